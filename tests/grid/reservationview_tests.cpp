// Booking blocks in vehicle mode, in a week loaded from the loopback back end and handled
// with real mouse and key events: what a block shows and where, the move, the copy with Alt,
// the resize, refused and failed writes, the delete and its confirmation, ids that are no
// numbers, and a booking moved out of the working week.

#include "accessibility.h"
#include "alertdialog.h"
#include "busyindicator.h"
#include "creationdrag.h"
#include "editorheader.h"
#include "fonts.h"
#include "linechecks.h"
#include "menulook.h"
#include "namedcolors.h"
#include "neweventview.h"
#include "optionmonitor.h"
#include "reservationview.h"
#include "sheetopener.h"
#include "sprintkind.h"
#include "sprintview.h"
#include "sprintweektest.h"
#include "symbolicon.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>

namespace {

std::optional<Qt::CursorShape> overrideShape()
{
    const QCursor *cursor = QGuiApplication::overrideCursor();
    return cursor ? std::optional<Qt::CursorShape>(cursor->shape()) : std::nullopt;
}

// The week of Monday 2 March 2026 in vehicle mode (columns 200 points wide, one hour 60
// points high, 08:00 at the top of the rows).
class ReservationViewTest : public SprintWeekTest {
protected:
    static QJsonObject bookingJson(const char *id, const char *equipment, const char *title, const char *start,
                                   const char *end, const char *person = nullptr)
    {
        QJsonObject o{
            {"id", id}, {"equipment_room_id", equipment}, {"title", title}, {"start_date", start}, {"end_date", end}};
        if (person)
            o["assign_to"] = person;
        return o;
    }

    // Monday 09:00 to 11:00 with the Clio, for lea.
    static QJsonObject livraison()
    {
        return bookingJson("201", "1", "Livraison imprimeur", "2026-03-02 09:00:00", "2026-03-02 11:00:00", "3");
    }

    // Seeds the equipment and the bookings, loads the week's bookings and shows the grid.
    void showBookings(const QJsonArray &bookings)
    {
        fake.seed("EquipmentRoom",
                  QJsonArray{QJsonObject{{"id", "1"}, {"label", "Clio blanche"}, {"description", "#1E90FF"}},
                             QJsonObject{{"id", "2"}, {"label", "Kangoo"}, {"description", "2ECC71"}},
                             QJsonObject{{"id", "3"}, {"label", "Zoé"}, {"description", "1E90F"}}});
        fake.seed("EquipmentRoomBooking", bookings);
        TestStore &api = store();
        loadPeople({{"1", "hugo", "7_tisserans", "3498DB"}, {"3", "lea", "7_tisserans", "2ECC71"}});
        runTask(api.reference().loadEquipments(false));
        runTask(api.fetchWeekReservations(clock->now()));
        showGrid(true);
    }

    ReservationView *booking(const char *id) const { return grid->reservationBlockFor(QString::fromLatin1(id)); }
    // A point inside the block's content, `dy` points below its top.
    static QPoint inside(const ReservationView *b, double dy = 10)
    {
        return (b->contentRect().topLeft() + QPointF(20, dy)).toPoint();
    }
    // A point on the bottom strip.
    static QPoint onStrip(const ReservationView *b)
    {
        return (b->contentRect().topLeft() + QPointF(30, b->eventHeight() - 2)).toPoint();
    }
    // The store's entry of a booking.
    records::Reservation stored(const char *id)
    {
        for (const records::Reservation &r : store().reservations()) {
            if (r.id == QLatin1String(id))
                return r;
        }
        return {};
    }
    // The back end's record of a booking.
    QJsonObject onBackEnd(const char *id) const
    {
        for (const QJsonValue &v : fake.collection("EquipmentRoomBooking")) {
            if (v.toObject()["id"] == QLatin1String(id))
                return v.toObject();
        }
        return {};
    }
    // Waits until no booking block is committing and the store has published its bookings.
    bool settleBookings()
    {
        return settleUntil([&] {
            for (ReservationView *b : grid->reservationBlocks()) {
                if (b->isUpdating())
                    return false;
            }
            return true;
        });
    }
    bool printedByStore(const QString &prefix) const
    {
        for (const QString &line : lines()) {
            if (line.startsWith(prefix))
                return true;
        }
        return false;
    }
};

TEST_F(ReservationViewTest, TwoOverlappingBookingsSideBySideWithTheirLabels)
{
    showBookings(QJsonArray{
        bookingJson("201", "1", "Livraison imprimeur", "2026-03-04 09:00:00", "2026-03-04 11:00:00", "3"),
        bookingJson("202", "2", "Rendez-vous Maison Verdier", "2026-03-04 10:00:00", "2026-03-04 12:00:00", "1"),
        bookingJson("203", "3", "Repérages", "2026-03-02 14:00:00", "2026-03-02 15:30:00"),
        bookingJson("204", "9", "Prêt", "2026-03-03 09:00:00", "2026-03-03 10:00:00", "99")});
    ASSERT_EQ(grid->reservationBlocks().size(), 4);
    EXPECT_TRUE(grid->sprintBlocks().isEmpty());

    // The two Wednesday bookings overlap: (200 − 10) ÷ 2 − 5 = 90 points each, side by side.
    ReservationView *first = booking("201");
    ReservationView *second = booking("202");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_DOUBLE_EQ(first->eventWidth(), 90);
    EXPECT_DOUBLE_EQ(second->eventWidth(), 90);
    EXPECT_EQ(first->eventPosition(), QPointF(440, 60));
    EXPECT_EQ(second->eventPosition(), QPointF(440 + 95, 120));
    EXPECT_DOUBLE_EQ(first->eventHeight(), 118);
    EXPECT_EQ(first->geometry(), first->contentRect().toAlignedRect());
    EXPECT_FALSE(first->geometry().intersects(second->geometry()));
    EXPECT_EQ(first->resizeHandleRect(), QRectF(0, 113, 90, 5));

    EXPECT_EQ(first->equipmentLabel(), QStringLiteral("CLIO BLANCHE"));
    EXPECT_EQ(first->titleText(), QStringLiteral("Livraison imprimeur"));
    EXPECT_EQ(first->assigneeText(), QStringLiteral("lea"));
    EXPECT_EQ(first->equipmentColor(), QColor(30, 144, 255));
    EXPECT_EQ(second->equipmentLabel(), QStringLiteral("KANGOO"));
    EXPECT_EQ(second->assigneeText(), QStringLiteral("hugo"));
    EXPECT_EQ(second->equipmentColor(), QColor(0x2E, 0xCC, 0x71));

    // Alone in its day: the whole column; a malformed colour is black; nobody assigned.
    ReservationView *alone = booking("203");
    ASSERT_NE(alone, nullptr);
    EXPECT_DOUBLE_EQ(alone->eventWidth(), 185);
    EXPECT_EQ(alone->eventPosition(), QPointF(40, 360));
    EXPECT_EQ(alone->equipmentLabel(), QStringLiteral("ZOÉ"));
    EXPECT_EQ(alone->equipmentColor(), NamedColors::black());
    EXPECT_EQ(alone->assigneeText(), QString());
    // Unknown equipment and person: gray, no label, no name.
    ReservationView *unknown = booking("204");
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->equipmentColor(), NamedColors::gray());
    EXPECT_EQ(unknown->equipmentLabel(), QString());
    EXPECT_EQ(unknown->assigneeText(), QString());
    EXPECT_TRUE(captured->lines().isEmpty()); // nothing was made anew since the grid appeared

    // Out of vehicle mode no booking is drawn; back in, they are again.
    state->setCarEnable(false);
    EXPECT_TRUE(grid->reservationBlocks().isEmpty());
    state->setCarEnable(true);
    EXPECT_EQ(grid->reservationBlocks().size(), 4);
    EXPECT_TRUE(captured->lines().contains("init resa view"));

    // While the week's bookings load again, none is drawn.
    fake.script("GET", "/equipment-room-booking/", FakeBackend::Script().held());
    auto reload = store().fetchWeekReservations(clock->now());
    ASSERT_TRUE(testing_support::spinUntil([&] { return fake.heldCount() == 1; }, 5s));
    EXPECT_TRUE(grid->reservationBlocks().isEmpty());
    fake.releaseHeld();
    runTask(std::move(reload));
    EXPECT_EQ(grid->reservationBlocks().size(), 4);
}

TEST_F(ReservationViewTest, NarrowBlocksBreakTheirTextsBetweenWordsOnlyAndEndCleanly)
{
    // Two overlapping bookings on Wednesday (90 points each), four on Thursday (42.5 each).
    QJsonArray bookings{
        bookingJson("201", "1", "Livraison imprimeur", "2026-03-04 09:00:00", "2026-03-04 11:00:00", "3"),
        bookingJson("202", "2", "Rendez-vous Maison Verdier", "2026-03-04 10:00:00", "2026-03-04 12:00:00", "1")};
    for (const char *id : {"211", "212", "213", "214"})
        bookings.append(bookingJson(id, "1", "Livraison imprimeur Boulangerie Pétrin", "2026-03-05 09:00:00",
                                    "2026-03-05 12:00:00", "3"));
    showBookings(bookings);
    ASSERT_EQ(grid->reservationBlocks().size(), 6);
    const Fonts fonts;
    for (ReservationView *b : grid->reservationBlocks()) {
        SCOPED_TRACE(b->id().toStdString());
        EXPECT_LT(b->eventWidth(), 100);
        const ReservationView::TextLayout texts = b->textLayout();
        double top = 0;
        const auto check = [&](const QList<BlockText::Line> &lines, const QString &text, const QFont &font) {
            SCOPED_TRACE(text.toStdString());
            ASSERT_FALSE(lines.isEmpty());
            for (const BlockText::Line &line : lines) {
                // The block's width less its padding; each text under the one before.
                EXPECT_DOUBLE_EQ(line.box.left(), 5);
                EXPECT_DOUBLE_EQ(line.box.right(), b->eventWidth() - 5);
                EXPECT_GE(line.box.top(), top);
                top = line.box.bottom();
            }
            // Every word whole ("imprimeur", never "imprime" and "ur"), or cut short with an
            // ellipsis when it is wider than the block; every line whole within the block.
            EXPECT_TRUE(LineChecks::readAs(lines, text));
            EXPECT_TRUE(LineChecks::wholeWithin(lines, font, QRectF(QPointF(0, 0), b->contentRect().size())));
        };
        check(texts.label, b->equipmentLabel(), fonts.relative(-3, QFont::Medium, true));
        check(texts.title, b->titleText(), fonts.relative(0, QFont::Medium));
        check(texts.assignee, b->assigneeText(), fonts.relative(-2, QFont::Light, true));
    }
    // In the narrowest block the title takes a line per word; nothing goes below the block.
    const ReservationView::TextLayout narrow = booking("211")->textLayout();
    EXPECT_EQ(narrow.title.size(), 4);
    EXPECT_LE(narrow.assignee.last().box.bottom(), booking("211")->contentRect().height());
}

TEST_F(ReservationViewTest, AMoveSendsOneUpdateAndLandsSnapped)
{
    showBookings(
        QJsonArray{livraison(), bookingJson("202", "2", "Repérages", "2026-03-03 14:00:00", "2026-03-03 15:00:00")});
    ReservationView *b = booking("201");
    ASSERT_NE(b, nullptr);
    EXPECT_NE(grid->timeGrid()->children().last(), b); // the later booking lies over it
    const QPoint from = inside(b);
    // Two columns right and 1 h 20 down: Wednesday, 1.25 hours later (quarter-hour snap).
    press(from);
    moveTo(from + QPoint(0, 6)); // under 10 points: nothing moves yet
    EXPECT_EQ(b->eventPosition(), QPointF(40, 60));
    for (int step = 1; step <= 10; ++step)
        moveTo(from + QPoint(40 * step, 8 * step));
    EXPECT_EQ(grid->timeGrid()->children().last(), b); // dragged over the other blocks
    // The store's list follows the pointer; nothing is sent while it moves.
    EXPECT_EQ(b->eventPosition(), QPointF(440, 135));
    EXPECT_DOUBLE_EQ(b->eventHeight(), 118);
    EXPECT_EQ(stored("201").start_date, QLatin1String("2026-03-04 10:15:00"));
    EXPECT_EQ(stored("201").end_date, QLatin1String("2026-03-04 12:15:00"));
    EXPECT_EQ(overrideShape(), Qt::ArrowCursor);
    QTest::keyPress(grid.get(), Qt::Key_Alt, Qt::AltModifier);
    EXPECT_EQ(overrideShape(), Qt::DragCopyCursor);
    QTest::keyRelease(grid.get(), Qt::Key_Alt, Qt::NoModifier);
    EXPECT_TRUE(writes().isEmpty());

    release(from + QPoint(400, 80));
    EXPECT_EQ(overrideShape(), std::nullopt);
    EXPECT_TRUE(b->isUpdating());
    EXPECT_TRUE(b->progressIndicator()->isVisible());
    ASSERT_TRUE(settleBookings());

    // Exactly one update, in the back end's form: ids as strings, days and hours apart.
    EXPECT_EQ(writes(), (QStringList{"PUT update 201"}));
    EXPECT_EQ(writeData(0), (QJsonObject{{"id", "201"},
                                         {"equipment_room_id", "1"},
                                         {"title", "Livraison imprimeur"},
                                         {"start_date", "2026-03-04"},
                                         {"end_date", "2026-03-04"},
                                         {"start_hour", "10:15"},
                                         {"end_hour", "12:15"},
                                         {"assign_to", "3"}}));
    EXPECT_EQ(onBackEnd("201")["start_date"], "2026-03-04 10:15:00");
    // The rebuilt week draws it where it was dropped.
    ReservationView *moved = booking("201");
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->eventPosition(), QPointF(440, 135));
    EXPECT_FALSE(moved->isUpdating());
    EXPECT_FALSE(moved->progressIndicator()->isVisible());
    EXPECT_TRUE(lines().contains("update week"));
}

TEST_F(ReservationViewTest, AltAtTheDropCreatesACopyAndTheBookingStays)
{
    showBookings(QJsonArray{livraison()});
    ReservationView *b = booking("201");
    ASSERT_NE(b, nullptr);
    const records::Reservation before = stored("201");
    drag(inside(b), inside(b) + QPoint(200, 60), Qt::AltModifier);
    // The booking went back to its times before the store was called.
    EXPECT_EQ(stored("201").start_date, before.start_date);
    EXPECT_EQ(b->eventPosition(), QPointF(40, 60));
    EXPECT_TRUE(captured->lines().contains("Option enfoncée : Duplication du sprint"));
    ASSERT_TRUE(settleBookings());

    EXPECT_EQ(writes(), (QStringList{"POST create "}));
    EXPECT_EQ(writeData(0), (QJsonObject{{"equipment_room_id", 1},
                                         {"title", "Livraison imprimeur"},
                                         {"start_date", "2026-03-03"},
                                         {"end_date", "2026-03-03"},
                                         {"start_hour", "10:00"},
                                         {"end_hour", "12:00"},
                                         {"assign_to", "3"}}));
    EXPECT_EQ(fake.collection("EquipmentRoomBooking").size(), 2);
    EXPECT_EQ(onBackEnd("201")["start_date"], "2026-03-02 09:00:00");
    // The copy shows at once, with the id the back end gave it, at the dropped times; the
    // booking stays where it was.
    ASSERT_EQ(grid->reservationBlocks().size(), 2);
    ASSERT_NE(booking("201"), nullptr);
    EXPECT_EQ(booking("201")->eventPosition(), QPointF(40, 60));
    const QByteArray copyId = fake.collection("EquipmentRoomBooking")[1].toObject()["id"].toString().toLatin1();
    ReservationView *copy = booking(copyId.constData());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->eventPosition(), QPointF(240, 120));
    EXPECT_EQ(copy->reservation().start_date, QLatin1String("2026-03-03 10:00:00"));
}

TEST_F(ReservationViewTest, AResizeChangesOnlyTheEndAndCountsTheDragOnce)
{
    showBookings(QJsonArray{livraison()});
    ReservationView *b = booking("201");
    ASSERT_NE(b, nullptr);
    ASSERT_DOUBLE_EQ(b->eventHeight(), 118);
    const QPoint from = onStrip(b);
    press(from);
    moveTo(from + QPoint(0, 12));
    moveTo(from + QPoint(3, 38)); // 38 ÷ 60 = 0.633 hours → 0.75
    moveTo(from + QPoint(3, 39)); // the same quarter: nothing adds up
    // The store's list has the new end, but the block keeps its height from before the drag.
    EXPECT_EQ(stored("201").end_date, QLatin1String("2026-03-02 11:45:00"));
    EXPECT_DOUBLE_EQ(b->dragOffset(), 45);
    EXPECT_DOUBLE_EQ(b->eventHeight(), 118);
    EXPECT_DOUBLE_EQ(b->contentRect().height(), 163);
    EXPECT_EQ(b->eventPosition(), QPointF(40, 60));
    EXPECT_EQ(overrideShape(), std::nullopt); // no Option cursor for a resize
    release(from + QPoint(3, 39));
    EXPECT_DOUBLE_EQ(b->eventHeight(), 163);
    EXPECT_DOUBLE_EQ(b->dragOffset(), 0);
    ASSERT_TRUE(settleBookings());

    EXPECT_EQ(writes(), (QStringList{"PUT update 201"}));
    EXPECT_EQ(writeData(0), (QJsonObject{{"id", "201"},
                                         {"equipment_room_id", "1"},
                                         {"title", "Livraison imprimeur"},
                                         {"start_date", "2026-03-02"},
                                         {"end_date", "2026-03-02"},
                                         {"start_hour", "09:00"},
                                         {"end_hour", "11:45"},
                                         {"assign_to", "3"}}));
    ASSERT_NE(booking("201"), nullptr);
    EXPECT_DOUBLE_EQ(booking("201")->eventHeight(), 163);
}

TEST_F(ReservationViewTest, ARefusedOrFailedChangeRestoresTheBookingAndStopsTheSpinner)
{
    enum Gesture { move, resize, copy };
    struct Case {
        const char *name;
        Gesture gesture;
        int status;
        const char *reply;
        const char *write;
        const char *line;
    };
    const Case cases[] = {
        {"a refused move", move, 200, R"({"success":false,"message":"verrouillé"})", "PUT update 201",
         "⚠️ Modification de la réservation non enregistrée : verrouillé"},
        {"a failed move", move, 500, "{}", "PUT update 201",
         "⚠️ Modification de la réservation non enregistrée : "},
        {"a refused resize", resize, 200, R"({"success":false,"message":"verrouillé"})", "PUT update 201",
         "⚠️ Modification de la réservation non enregistrée : verrouillé"},
        {"a failed resize", resize, 500, "{}", "PUT update 201",
         "⚠️ Modification de la réservation non enregistrée : "},
        {"a refused copy", copy, 200, R"({"success":false,"message":"complet"})", "POST create ",
         "⚠️ Copie de la réservation non enregistrée : complet"},
        {"a failed copy", copy, 500, "{}", "POST create ", "⚠️ Copie de la réservation non enregistrée : "},
        {"a copy refused without a word", copy, 200, R"({"success":false})", "POST create ",
         "⚠️ Copie de la réservation non enregistrée : "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        showBookings(QJsonArray{livraison()});
        const records::Reservation loaded = stored("201");
        fake.script(c.gesture == copy ? "POST" : "PUT", "/equipment-room-booking/",
                    FakeBackend::Script().withStatus(c.status).withBody(c.reply).held());
        ReservationView *b = booking("201");
        ASSERT_NE(b, nullptr);
        if (c.gesture == resize)
            drag(onStrip(b), onStrip(b) + QPoint(0, 60));
        else
            drag(inside(b), inside(b) + QPoint(200, 60), c.gesture == copy ? Qt::AltModifier : Qt::NoModifier);
        ASSERT_TRUE(testing_support::spinUntil([&] { return fake.heldCount() == 1; }, 5s));
        EXPECT_TRUE(b->isUpdating());
        EXPECT_TRUE(b->progressIndicator()->isVisible());

        // A second drag while the first change is written is ignored.
        const records::Reservation during = stored("201");
        const QPointF position = b->eventPosition();
        drag(inside(b), inside(b) + QPoint(200, 120));
        EXPECT_TRUE(json::recordEqual(stored("201"), during));
        EXPECT_EQ(b->eventPosition(), position);

        fake.releaseHeld();
        ASSERT_TRUE(settleBookings());
        EXPECT_EQ(writes(), QStringList{QString::fromUtf8(c.write)});
        // The loaded times again, in the store and on screen, without the spinner.
        EXPECT_TRUE(json::recordEqual(stored("201"), loaded));
        ReservationView *shown = booking("201");
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->eventPosition(), QPointF(40, 60));
        EXPECT_DOUBLE_EQ(shown->eventHeight(), 118);
        EXPECT_FALSE(shown->isUpdating());
        EXPECT_FALSE(shown->progressIndicator()->isVisible());
        EXPECT_EQ(onBackEnd("201")["start_date"], "2026-03-02 09:00:00");
        EXPECT_EQ(onBackEnd("201")["end_date"], "2026-03-02 11:00:00");
        EXPECT_EQ(fake.collection("EquipmentRoomBooking").size(), 1);
        EXPECT_EQ(grid->reservationBlocks().size(), 1);
        EXPECT_TRUE(printedByStore(QString::fromUtf8(c.line)));
        grid.reset();
        resetStore();
        fake.clearScripts();
    }
}

TEST_F(ReservationViewTest, APressOnABookingNeverStartsTheCreationDrag)
{
    showBookings(QJsonArray{livraison()});
    ReservationView *b = booking("201");
    ASSERT_NE(b, nullptr);
    const auto nothingDrafted = [&] {
        EXPECT_EQ(session().sprintViewType(), std::nullopt);
        EXPECT_EQ(session().sprintViewEvent(), SprintKind::placeholder());
        EXPECT_FALSE(grid->newEventView()->isVisible());
    };
    // Held longer than the creation gesture asks and released in place: a click on the block,
    // which opens nothing.
    press(inside(b));
    QTest::qWait(260);
    release(inside(b));
    pumpEvents(20ms);
    nothingDrafted();
    EXPECT_EQ(grid->creationDrag()->recognizer().state(), LongPressDragRecognizer::State::idle);

    // Held, then dragged: the booking moves, nothing is drafted.
    fake.script("PUT", "/equipment-room-booking/", FakeBackend::Script().held());
    const QPoint from = inside(b);
    press(from);
    QTest::qWait(260);
    for (int step = 1; step <= 6; ++step)
        moveTo(from + QPoint(0, 10 * step));
    nothingDrafted();
    release(from + QPoint(0, 60));
    ASSERT_TRUE(testing_support::spinUntil([&] { return fake.heldCount() == 1; }, 5s));
    EXPECT_EQ(writes(), (QStringList{"PUT update 201"}));

    // While its change is written the block takes no drag, and still no press reaches the rows.
    ASSERT_TRUE(b->isUpdating());
    press(inside(b));
    QTest::qWait(260);
    moveTo(inside(b) + QPoint(0, 40));
    release(inside(b) + QPoint(0, 40));
    pumpEvents(20ms);
    nothingDrafted();
    fake.releaseHeld();
    ASSERT_TRUE(settleBookings());
    nothingDrafted();
    EXPECT_EQ(writes(), (QStringList{"PUT update 201"}));

    // The same gesture on the empty rows beside it does draft a booking.
    const QPoint empty(40 + 200 * 2 + 50, 60 * 3);
    press(empty);
    QTest::qWait(260);
    moveTo(empty + QPoint(0, 60));
    EXPECT_TRUE(grid->newEventView()->isVisible());
    release(empty + QPoint(0, 60));
    pumpEvents(20ms);
    EXPECT_EQ(session().sprintViewType(), records::SprintViewType::reservation);
    QPointer<SprintView> sheet = grid->sheetOpener()->sheet();
    ASSERT_TRUE(sheet);
    sheet->header()->requestClose();
    pumpEvents(20ms);
}

TEST_F(ReservationViewTest, DeleteAsksFirstAndRemovesTheBookingOnlyAfterSuccess)
{
    showBookings(
        QJsonArray{livraison(), bookingJson("202", "2", "Repérages", "2026-03-03 09:00:00", "2026-03-03 11:00:00")});
    ReservationView *b = booking("201");
    ASSERT_NE(b, nullptr);

    // The context menu: one destructive item.
    const QPoint local = (b->contentRect().topLeft() + QPointF(20, 10) - QPointF(b->pos())).toPoint();
    QContextMenuEvent event(QContextMenuEvent::Mouse, local, b->mapToGlobal(local));
    QApplication::sendEvent(b, &event);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    QAction *remove = menu->actions().first();
    EXPECT_EQ(remove->text(), QStringLiteral("Supprimer"));
    EXPECT_EQ(SymbolIcon::nameOf(remove), QStringLiteral("trash"));
    EXPECT_TRUE(remove->property("destructive").toBool());
    // Drawn in red, like "Supprimer" in a sprint block's menu.
    EXPECT_GT(menulook::redPixelsIn(menu, remove), 20);
    remove->trigger();
    menu->close();

    // The confirmation, then "Annuler": nothing is sent.
    AlertDialog *alert = b->deleteAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(b->showAlert());
    EXPECT_EQ(alert->title(), QStringLiteral("Confirmer la suppression"));
    EXPECT_EQ(alert->message(), QStringLiteral("Êtes-vous sûr de vouloir supprimer cette réservation ? \n\n"
                                               "Livraison imprimeur\n\n Cette action est irréversible."));
    QStringList buttons;
    for (QPushButton *button : alert->buttons())
        buttons.append(button->text());
    EXPECT_EQ(buttons, (QStringList{"Annuler", "Supprimer"}));
    EXPECT_EQ(alert->buttonSpecs()[1].role, AlertButton::Role::destructive);
    QTest::mouseClick(alert->button(QStringLiteral("Annuler")), Qt::LeftButton);
    pumpEvents(20ms);
    EXPECT_FALSE(b->showAlert());
    EXPECT_TRUE(writes().isEmpty());

    struct Case {
        const char *name;
        int status;
        const char *reply;
        const char *line;
    };
    const Case refusals[] = {
        {"refused", 200, R"({"success":false,"id":[],"message":{"error":"verrouillé"}})",
         R"(❌ Erreur de suppression : ["error": "verrouillé"])"},
        {"failed", 500, "{}", "Erreur lors de la suppression : "},
    };
    for (const Case &c : refusals) {
        SCOPED_TRACE(c.name);
        fake.clearLog();
        fake.script("POST", "/equipment-room-booking/", "delete",
                    FakeBackend::Script().withStatus(c.status).withBody(c.reply));
        b->requestDelete();
        QTest::mouseClick(b->deleteAlert()->button(QStringLiteral("Supprimer")), Qt::LeftButton);
        ASSERT_TRUE(testing_support::spinUntil([&] { return printedByStore(QString::fromUtf8(c.line)); }, 5s));
        pumpEvents(20ms);
        EXPECT_EQ(writes(), (QStringList{"POST delete 201"}));
        EXPECT_EQ(booking("201"), b);
        EXPECT_FALSE(b->isUpdating());
        EXPECT_EQ(store().reservations().size(), 2);
        fake.clearScripts();
    }

    // Accepted: the booking stays while the reply is on its way, then leaves.
    fake.clearLog();
    fake.script("POST", "/equipment-room-booking/", "delete", FakeBackend::Script().held());
    b->requestDelete();
    QTest::mouseClick(b->deleteAlert()->button(QStringLiteral("Supprimer")), Qt::LeftButton);
    ASSERT_TRUE(testing_support::spinUntil([&] { return fake.heldCount() == 1; }, 5s));
    EXPECT_EQ(store().reservations().size(), 2);
    EXPECT_NE(booking("201"), nullptr);
    fake.releaseHeld();
    // The week is loaded again after the delete (its bookings may be published empty first):
    // waits for the end of it.
    ASSERT_TRUE(settleUntil(
        [&] { return booking("201") == nullptr && booking("202") != nullptr && store().reservations().size() == 1; }));
    EXPECT_EQ(writes(), (QStringList{"POST delete 201"}));
    EXPECT_EQ(writeData(0), (QJsonObject{{"id", 201}}));
    EXPECT_TRUE(lines().contains(R"(✅ Sprint supprimé avec succès : [["id": 201]])"));
    EXPECT_EQ(store().reservations().size(), 1);
    ASSERT_EQ(grid->reservationBlocks().size(), 1);
    EXPECT_NE(booking("202"), nullptr);
    EXPECT_EQ(fake.collection("EquipmentRoomBooking").size(), 1);
}

// As a screen reader or voice control meets it: a button named by its title, hours, person
// and equipment, whose only action opens its menu (a click on a booking does nothing).
TEST_F(ReservationViewTest, ABookingIsNamedByItsTextsAndOpensItsMenuThroughTheAccessibilityInterface)
{
    showBookings(QJsonArray{livraison()});
    ReservationView *b = booking("201");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(accessibility::facts(b), (accessibility::Facts{QAccessible::Button,
                                                             "Livraison imprimeur, 09:00 - 11:00, lea, CLIO BLANCHE",
                                                             std::nullopt,
                                                             {accessibility::showMenu}}));
    ASSERT_TRUE(accessibility::act(b, accessibility::showMenu));
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().first()->text(), QStringLiteral("Supprimer"));
    menu->close();
}

TEST_F(ReservationViewTest, ABookingWhoseIdsAreNoNumbersIsNeverSent)
{
    struct Case {
        const char *name;
        const char *id;
        const char *equipment;
    };
    const Case cases[] = {{"booking id", "B-201", "1"}, {"equipment id", "201", "kangoo"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        showBookings(
            QJsonArray{bookingJson(c.id, c.equipment, "Livraison", "2026-03-02 09:00:00", "2026-03-02 11:00:00")});
        const records::Reservation loaded = stored(c.id);
        ReservationView *b = booking(c.id);
        ASSERT_NE(b, nullptr);
        // A move and a copy: nothing goes out, the line says why, the booking is back.
        drag(inside(b), inside(b) + QPoint(200, 0));
        ASSERT_TRUE(settleBookings());
        EXPECT_TRUE(printedByStore(QStringLiteral("⚠️ Modification de la réservation non enregistrée : ")));
        drag(inside(booking(c.id)), inside(booking(c.id)) + QPoint(200, 0), Qt::AltModifier);
        ASSERT_TRUE(settleBookings());
        EXPECT_TRUE(printedByStore(QStringLiteral("⚠️ Copie de la réservation non enregistrée : ")));
        EXPECT_TRUE(json::recordEqual(stored(c.id), loaded));
        EXPECT_EQ(booking(c.id)->eventPosition(), QPointF(40, 60));
        EXPECT_TRUE(writes().isEmpty());
        grid.reset();
        resetStore();
    }
    // A delete of a booking whose id is no number: nothing goes out either.
    showBookings(QJsonArray{bookingJson("B-201", "1", "Livraison", "2026-03-02 09:00:00", "2026-03-02 11:00:00")});
    booking("B-201")->deleteReservation();
    ASSERT_TRUE(testing_support::spinUntil(
        [&] { return printedByStore(QStringLiteral("Erreur lors de la suppression : ")); }, 5s));
    EXPECT_TRUE(writes().isEmpty());
    EXPECT_NE(booking("B-201"), nullptr);
}

TEST_F(ReservationViewTest, ABookingMovedPastFridayIsWrittenAndNoLongerDrawn)
{
    showBookings(QJsonArray{bookingJson("201", "1", "Livraison", "2026-03-06 09:00:00", "2026-03-06 10:00:00"),
                            bookingJson("202", "2", "Repérages", "2026-03-05 09:00:00", "2026-03-05 10:00:00")});
    ReservationView *b = booking("201");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->eventPosition(), QPointF(840, 60));
    const QPoint from = inside(b);
    press(from);
    for (int step = 1; step <= 20; ++step)
        moveTo(from + QPoint(10 * step, 0));
    // The block stays under the pointer, in the column after Friday.
    EXPECT_EQ(b->eventPosition(), QPointF(1040, 60));
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(stored("201").start_date, QLatin1String("2026-03-07 09:00:00"));
    release(from + QPoint(200, 0));
    ASSERT_TRUE(settleBookings());
    EXPECT_EQ(writes(), (QStringList{"PUT update 201"}));
    EXPECT_EQ(writeData(0)["start_date"], "2026-03-07");
    // It has no place in this week any more: no block, the other one stays.
    EXPECT_EQ(booking("201"), nullptr);
    EXPECT_NE(booking("202"), nullptr);
    EXPECT_EQ(stored("201").start_date, QLatin1String("2026-03-07 09:00:00"));
}

// Thursday 10:00 to Friday 16:00 beside two Thursday bookings and one on Friday (the rows
// run from 08:00 to 19:00, 660 points): drawn on both days within the rows, and the Friday
// booking shares Friday with it alone.
class TwoDayBookingTest : public ReservationViewTest {
protected:
    void showTwoDays()
    {
        showBookings(QJsonArray{
            bookingJson("301", "1", "Tournage Maison Verdier", "2026-03-05 10:00:00", "2026-03-06 16:00:00", "3"),
            bookingJson("302", "2", "Livraison", "2026-03-05 11:00:00", "2026-03-05 12:00:00"),
            bookingJson("303", "3", "Repérages", "2026-03-05 11:00:00", "2026-03-05 12:00:00"),
            bookingJson("304", "2", "Salon", "2026-03-06 11:00:00", "2026-03-06 12:00:00")});
    }
    // A point of the rows inside a day's part of a block, `dy` points below its top.
    static QPoint insidePiece(const ReservationView *b, qsizetype piece, double dy = 10)
    {
        return (b->pieceRects().at(piece).topLeft() + QPointF(20, dy)).toPoint();
    }
};

TEST_F(TwoDayBookingTest, ItIsDrawnOnEachDayAndItsNeighboursTakeTheirDaysWidth)
{
    showTwoDays();
    ReservationView *both = booking("301");
    ReservationView *friday = booking("304");
    ASSERT_NE(both, nullptr);
    ASSERT_NE(friday, nullptr);
    const QList<QRectF> pieces = both->pieceRects();
    ASSERT_EQ(pieces.size(), 2);
    const double third = 190.0 / 3 - 5;
    // Thursday: column 0 of 3, from 10:00 to the end of the rows.
    EXPECT_NEAR(pieces[0].left(), 40 + 600 + 5, 1e-9);
    EXPECT_NEAR(pieces[0].width(), third, 1e-9);
    EXPECT_NEAR(pieces[0].top(), 120.5, 1e-9);
    EXPECT_NEAR(pieces[0].bottom(), 658.5, 1e-9);
    // Friday: column 0 of 2, from the first row to 16:00.
    EXPECT_NEAR(pieces[1].left(), 40 + 800 + 5, 1e-9);
    EXPECT_NEAR(pieces[1].width(), 90, 1e-9);
    EXPECT_NEAR(pieces[1].top(), 0.5, 1e-9);
    EXPECT_NEAR(pieces[1].bottom(), 8 * 60 - 1.5, 1e-9);
    // Friday's other booking is half of Friday beside it, not a third beside an empty column.
    EXPECT_DOUBLE_EQ(friday->eventWidth(), 90);
    EXPECT_EQ(friday->eventPosition(), QPointF(40 + 800 + 95, 180));
    EXPECT_FALSE(friday->contentRect().intersects(pieces[1]));
    EXPECT_DOUBLE_EQ(booking("302")->eventWidth(), third);

    // The pointer finds each part, and the blocks between them.
    QWidget *rows = grid->timeGrid();
    EXPECT_EQ(rows->childAt(insidePiece(both, 0)), both);
    EXPECT_EQ(rows->childAt(insidePiece(both, 1)), both);
    EXPECT_EQ(rows->childAt(inside(booking("302"))), booking("302"));
    EXPECT_EQ(rows->childAt(inside(booking("303"))), booking("303"));
    EXPECT_EQ(rows->childAt(inside(friday)), friday);
    // The texts are on each day.
    const ReservationView::TextLayout fridayTexts = both->textLayout(1);
    ASSERT_FALSE(fridayTexts.title.isEmpty());
    EXPECT_EQ(fridayTexts.title.first().text, QStringLiteral("Tournage"));
    EXPECT_TRUE(LineChecks::readAs(fridayTexts.title, both->titleText()));
    // The strip that moves the end is at the bottom of Friday's part.
    EXPECT_TRUE(pieces[1].contains(both->resizeStripRect().translated(both->pos()).center()));
    EXPECT_FALSE(pieces[0].contains(both->resizeStripRect().translated(both->pos()).center()));
}

TEST_F(TwoDayBookingTest, DraggingEitherDayMovesTheWholeBooking)
{
    showTwoDays();
    ReservationView *b = booking("301");
    ASSERT_NE(b, nullptr);
    // Friday's part, one column left and an hour down: the booking starts Wednesday 11:00.
    drag(insidePiece(b, 1), insidePiece(b, 1) + QPoint(-200, 60));
    ASSERT_TRUE(settleBookings());
    EXPECT_EQ(writes(), (QStringList{"PUT update 301"}));
    EXPECT_EQ(writeData(0)["start_date"], "2026-03-04");
    EXPECT_EQ(writeData(0)["start_hour"], "11:00");
    EXPECT_EQ(writeData(0)["end_date"], "2026-03-05");
    EXPECT_EQ(writeData(0)["end_hour"], "17:00");
    ReservationView *moved = booking("301");
    ASSERT_NE(moved, nullptr);
    ASSERT_EQ(moved->pieceRects().size(), 2);
    EXPECT_NEAR(moved->pieceRects().at(0).left(), 40 + 400 + 5, 1e-9);
    EXPECT_NEAR(moved->pieceRects().at(1).bottom(), 9 * 60 - 1.5, 1e-9);
    // The Friday booking is alone on its day now: the whole column.
    EXPECT_DOUBLE_EQ(booking("304")->eventWidth(), 185);
}

TEST_F(TwoDayBookingTest, ItsStripOnTheLastDayMovesTheEnd)
{
    showTwoDays();
    ReservationView *b = booking("301");
    ASSERT_NE(b, nullptr);
    const QPoint strip = (QPointF(b->pos()) + b->resizeStripRect().center()).toPoint();
    press(strip);
    moveTo(strip + QPoint(0, 30));
    moveTo(strip + QPoint(2, 60)); // an hour later
    // Live: Friday's part grows, Thursday's stays.
    EXPECT_EQ(stored("301").end_date, QLatin1String("2026-03-06 17:00:00"));
    EXPECT_NEAR(b->pieceRects().at(1).bottom(), 9 * 60 - 1.5, 1e-9);
    EXPECT_NEAR(b->pieceRects().at(0).top(), 120.5, 1e-9);
    release(strip + QPoint(2, 60));
    ASSERT_TRUE(settleBookings());
    EXPECT_EQ(writes(), (QStringList{"PUT update 301"}));
    EXPECT_EQ(writeData(0)["start_date"], "2026-03-05");
    EXPECT_EQ(writeData(0)["start_hour"], "10:00");
    EXPECT_EQ(writeData(0)["end_date"], "2026-03-06");
    EXPECT_EQ(writeData(0)["end_hour"], "17:00");

    // A press at the bottom of Thursday's part moves the booking: no strip there.
    ReservationView *again = booking("301");
    ASSERT_NE(again, nullptr);
    fake.clearLog();
    const QPoint thursdayBottom = (again->pieceRects().at(0).bottomLeft() + QPointF(20, -2)).toPoint();
    drag(thursdayBottom, thursdayBottom + QPoint(0, -60));
    ASSERT_TRUE(settleBookings());
    EXPECT_EQ(writes(), (QStringList{"PUT update 301"}));
    EXPECT_EQ(writeData(0)["start_hour"], "09:00");
    EXPECT_EQ(writeData(0)["end_hour"], "16:00");
}

} // namespace
