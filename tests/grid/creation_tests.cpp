// Creating a sprint by holding and dragging on the empty rows of a week from the loopback
// back end: the ghost block while dragging, the sheet it opens in creation or booking mode
// with the drafted hours, the one create a save sends, and the presses that open nothing.

#include "gridedittest.h"

#include "bookingfooter.h"
#include "namedcolors.h"
#include "reservationview.h"

namespace {

class CreationTest : public GridEditTest {};

// A drafted sprint's id, then "start_date start_hour → end_date end_hour".
QString draftOf(const records::Sprint &s)
{
    return s.id + u' ' + s.start_date + u' ' + s.start_hour.value_or(QString()) + QStringLiteral(" → ") + s.end_date +
           u' ' + s.end_hour.value_or(QString());
}

TEST_F(CreationTest, ADragOverTuesdayOpensTheCreationSheetAndSavingCreatesOneSprint)
{
    showWeek(QJsonArray{sprintJson("1", "hugo", "2026-03-02", "09:00", "10:30")});
    ASSERT_EQ(sheet(), nullptr);
    ASSERT_FALSE(ghost()->isVisible());

    // Held, then dragged from 10:00 to 11:30 in Tuesday's column, one step at a time.
    press(at(1, 10, 1));
    QTest::qWait(260);
    moveTo(at(1, 10, 30));
    // The ghost is there from the first change, over the drafted range, in lea's colour.
    ASSERT_TRUE(ghost()->isVisible());
    EXPECT_EQ(ghost()->hoursText(), QStringLiteral("10:00 - 10:30"));
    EXPECT_EQ(NewEventView::titleText(), QStringLiteral("Nouvel événement"));
    EXPECT_EQ(ghost()->userLine(), QStringLiteral("lea"));
    EXPECT_EQ(ghost()->projectLine(), std::nullopt);
    EXPECT_EQ(ghost()->accentColor(), NamedColors::withOpacity(QColor(0x2E, 0xCC, 0x71), 0.7));
    for (int y = 40; y <= 89; y += 7)
        moveTo(at(1, 10, y));
    EXPECT_EQ(ghost()->hoursText(), QStringLiteral("10:00 - 11:30"));
    EXPECT_EQ(ghost()->contentRect(), QRectF(250, 120.5, 180, 90));
    EXPECT_EQ(sheet(), nullptr); // nothing opens before the release
    release(at(1, 10, 89));
    pumpEvents(20ms);

    // The sheet edits the drafted new sprint in creation mode, with exactly those hours.
    ASSERT_NE(sheet(), nullptr);
    EXPECT_TRUE(grid->sheetOpener()->isNewSprintSheet());
    EXPECT_EQ(session().sprintViewType(), records::SprintViewType::creation);
    EXPECT_EQ(sheet()->sprintViewType(), records::SprintViewType::creation);
    const records::Sprint drafted = sheet()->sprint();
    EXPECT_EQ(drafted.id, QLatin1String("x"));
    EXPECT_EQ(drafted.start_date, QLatin1String("2026-03-03"));
    EXPECT_EQ(drafted.start_hour, QStringLiteral("10:00"));
    EXPECT_EQ(drafted.end_date, QLatin1String("2026-03-03"));
    EXPECT_EQ(drafted.end_hour, QStringLiteral("11:30"));
    EXPECT_EQ(session().newEventSize(), 90);
    EXPECT_TRUE(ghost()->isVisible()); // the ghost stays while the sheet is open

    // A title, then "Ajouter": one create, for the current user, with those hours.
    typeTitle(QStringLiteral("Atelier logo"));
    EXPECT_EQ(session().sprintViewEvent().title, QStringLiteral("Atelier logo")); // the slot follows the editor
    ASSERT_TRUE(saveSheet());
    EXPECT_EQ(writes(), QStringList{"POST create lea"});
    const QJsonObject sent = writeData(0);
    EXPECT_EQ(sent["sprint_name"], "Atelier logo");
    EXPECT_EQ(sent["start_date"], "2026-03-03");
    EXPECT_EQ(sent["start_hour"], "10:00");
    EXPECT_EQ(sent["end_date"], "2026-03-03");
    EXPECT_EQ(sent["end_hour"], "11:30");
    EXPECT_TRUE(captured->lines().contains(QStringLiteral("create / resa")));

    // Closed: both slots hold the placeholder, the ghost is gone, the new block is there.
    EXPECT_EQ(session().sprintViewType(), std::nullopt);
    EXPECT_EQ(session().sprintViewEvent(), SprintKind::placeholder());
    EXPECT_FALSE(ghost()->isVisible());
    ASSERT_TRUE(settle());
    bool shown = false;
    for (EventView *b : grid->sprintBlocks())
        shown = shown || b->sprint().title == QLatin1String("Atelier logo");
    EXPECT_TRUE(shown);
}

TEST_F(CreationTest, DraggingUpOrAcrossDaysDraftsTheRangeUnderThePointer)
{
    showWeek(QJsonArray{});
    press(at(4, 11, 30));
    QTest::qWait(260);
    moveTo(at(4, 11, 25));
    const QRectF first = ghost()->contentRect();
    for (int minutes = 20; minutes >= -90; minutes -= 10)
        moveTo(at(4, 11, minutes));
    moveTo(at(2, 10, 0));
    // Up from 11:30 to 10:00 on Friday, ending over Wednesday: the ghost covers the range it drafts.
    EXPECT_EQ(ghost()->hoursText(), QStringLiteral("10:00 - 11:30"));
    EXPECT_EQ(ghost()->contentRect(), QRectF(450, 120.5, 180, 90));
    EXPECT_NE(ghost()->contentRect(), first);
    release(at(2, 10, 0));
    pumpEvents(20ms);
    ASSERT_NE(sheet(), nullptr);
    EXPECT_EQ(sheet()->sprint().start_date, QLatin1String("2026-03-04"));
    // Closed without saving: nothing is sent and the ghost goes.
    closeSheet();
    EXPECT_EQ(sheet(), nullptr);
    EXPECT_EQ(session().sprintViewEvent(), SprintKind::placeholder());
    EXPECT_FALSE(ghost()->isVisible());
    pumpEvents(50ms);
    EXPECT_TRUE(writes().isEmpty());
}

TEST_F(CreationTest, InVehicleModeTheSameGestureOpensTheBookingForm)
{
    showWeek(QJsonArray{});
    state->setCarEnable(true);
    holdAndDrag(at(1, 10, 1), at(1, 11, 29));
    ASSERT_NE(sheet(), nullptr);
    EXPECT_EQ(session().sprintViewType(), records::SprintViewType::reservation);
    EXPECT_EQ(sheet()->sprintViewType(), records::SprintViewType::reservation);
    EXPECT_NE(sheet()->bookingFooter(), nullptr);
    EXPECT_EQ(sheet()->footer(), nullptr);
    EXPECT_EQ(sheet()->sprint().start_hour, QStringLiteral("10:00"));
    EXPECT_EQ(sheet()->sprint().end_hour, QStringLiteral("11:30"));
    closeSheet();
    EXPECT_EQ(sheet(), nullptr);
}

// The booking form's "Ajouter": once the back end has taken the booking, its block is in the
// week with the id the back end gave it, without a reload by the user; a refused booking
// leaves the form open and no block.
TEST_F(CreationTest, ABookingMadeInTheFormShowsAtOnce)
{
    struct Case {
        const char *name;
        std::optional<QByteArray> reply; // nothing: the back end's own answer
    };
    const Case cases[] = {
        {"accepted", std::nullopt},
        {"refused", QByteArray(R"({"success":false,"message":"Véhicule indisponible"})")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        showWeek(QJsonArray{});
        fake.seed("EquipmentRoom", QJsonArray{QJsonObject{{"id", "1"}, {"label", "Clio"}, {"description", "1E90FF"}}});
        fake.seed("EquipmentRoomBooking", QJsonArray{});
        runTask(store().reference().loadEquipments(false));
        runTask(store().fetchWeekReservations(clock->now()));
        showGrid(true);
        ASSERT_TRUE(grid->reservationBlocks().isEmpty());
        if (c.reply)
            fake.script("POST", "/equipment-room-booking/", "create", FakeBackend::Script().withBody(*c.reply));

        holdAndDrag(at(1, 10, 1), at(1, 11, 29));
        QPointer<SprintView> shown = sheet();
        ASSERT_TRUE(shown);
        typeTitle(QStringLiteral("Livraison salon"));
        ASSERT_TRUE(shown->bookingFooter()->addButton()->isEnabled());
        QTest::mouseClick(shown->bookingFooter()->addButton(), Qt::LeftButton);
        ASSERT_TRUE(testing_support::spinUntil([&] { return !shown || !shown->bookingFooter()->isBooking(); }, 5s));
        settleUntil([] { return true; });

        const QJsonArray onBackEnd = fake.collection("EquipmentRoomBooking");
        if (!c.reply) {
            EXPECT_TRUE(shown.isNull());
            ASSERT_EQ(onBackEnd.size(), 1);
            ASSERT_EQ(grid->reservationBlocks().size(), 1);
            const ReservationView *block = grid->reservationBlocks().first();
            EXPECT_EQ(block->reservation().id, onBackEnd[0].toObject()["id"].toString());
            EXPECT_EQ(block->reservation().title, QStringLiteral("Livraison salon"));
            EXPECT_EQ(block->eventPosition(), QPointF(40 + columnWidth, 2 * hourHeight));
        } else {
            EXPECT_FALSE(shown.isNull());
            EXPECT_TRUE(onBackEnd.isEmpty());
            EXPECT_TRUE(grid->reservationBlocks().isEmpty());
            closeSheet();
        }
        grid.reset();
        resetStore();
        fake.clearScripts();
    }
}

// A press held and released where it was drafts the pressed hour, as a drag over it would:
// the editor opens in creation mode on that new sprint, never on the sprint an earlier
// confirmation left in the edit slot (saving would create a copy of it).
TEST_F(CreationTest, AHeldPressReleasedInPlaceDraftsThePressedHour)
{
    showWeek(QJsonArray{sprintJson("1", "lea", "2026-03-02", "09:00", "10:30")});
    grid->sprintActions()->requestDelete(block("1")->ref());
    answer(QStringLiteral("Annuler"));
    ASSERT_EQ(session().sprintViewEventUpdate().id, QLatin1String("1")); // "Annuler" leaves it there

    // Wednesday, in the quarter hour from 14:00.
    press(at(2, 14, 10));
    QTest::qWait(260);
    release(at(2, 14, 12));
    pumpEvents(20ms);
    ASSERT_NE(sheet(), nullptr);
    EXPECT_TRUE(grid->sheetOpener()->isNewSprintSheet());
    EXPECT_EQ(session().sprintViewType(), records::SprintViewType::creation);
    EXPECT_EQ(draftOf(sheet()->sprint()), QStringLiteral("x 2026-03-04 14:00 → 2026-03-04 15:00"));
    EXPECT_EQ(session().newEventSize(), 60);
    // The ghost covers the hour, as after a drag over it.
    ASSERT_TRUE(ghost()->isVisible());
    EXPECT_EQ(ghost()->hoursText(), QStringLiteral("14:00 - 15:00"));
    EXPECT_EQ(ghost()->contentRect(), QRectF(450, 360.5, 180, 60));

    typeTitle(QStringLiteral("Atelier logo"));
    ASSERT_TRUE(saveSheet());
    EXPECT_EQ(writes(), QStringList{"POST create lea"});
    const QJsonObject sent = writeData(0);
    EXPECT_EQ(QStringList({sent["start_date"].toString(), sent["start_hour"].toString(), sent["end_hour"].toString()}),
              (QStringList{"2026-03-04", "14:00", "15:00"}));
    ASSERT_TRUE(settle());

    // In vehicle mode the same press opens the booking form on that hour.
    state->setCarEnable(true);
    pumpEvents(20ms);
    press(at(1, 16));
    QTest::qWait(260);
    release(at(1, 16));
    pumpEvents(20ms);
    ASSERT_NE(sheet(), nullptr);
    EXPECT_EQ(sheet()->sprintViewType(), records::SprintViewType::reservation);
    EXPECT_EQ(draftOf(sheet()->sprint()), QStringLiteral("x 2026-03-03 16:00 → 2026-03-03 17:00"));
    closeSheet();
    EXPECT_EQ(sheet(), nullptr);
}

TEST_F(CreationTest, AQuickOrWanderingPressOpensNothing)
{
    showWeek(QJsonArray{sprintJson("1", "lea", "2026-03-02", "09:00", "10:30")});
    // A click.
    press(at(1, 14));
    release(at(1, 14));
    // Moved more than 10 points before 0.2 s, then held and dragged on.
    press(at(1, 14));
    moveTo(at(1, 14, 12));
    QTest::qWait(260);
    moveTo(at(1, 15, 30));
    release(at(1, 15, 30));
    // A press on a block is the block's: a click there opens the edit sheet, never a creation.
    pumpEvents(20ms);
    EXPECT_EQ(sheet(), nullptr);
    EXPECT_EQ(session().sprintViewType(), std::nullopt);
    EXPECT_EQ(session().sprintViewEvent(), SprintKind::placeholder());
    EXPECT_FALSE(ghost()->isVisible());
    press(inside(block("1")));
    QTest::qWait(260);
    release(inside(block("1")));
    pumpEvents(20ms);
    ASSERT_NE(sheet(), nullptr);
    EXPECT_EQ(session().sprintViewType(), records::SprintViewType::edition);
    closeSheet();
}

TEST_F(CreationTest, TheGhostRedrawsWhenItsProjectsNameReachesACopy)
{
    showWeek(QJsonArray{});
    // A draft on a project the store does not know yet.
    records::Sprint draft = session().sprintViewEvent();
    draft.start_date = QStringLiteral("2026-03-03");
    draft.end_date = QStringLiteral("2026-03-03");
    draft.start_hour = QStringLiteral("10:00");
    draft.end_hour = QStringLiteral("11:00");
    draft.project_id = QStringLiteral("33");
    session().setSprintViewEvent(draft);
    pumpEvents(30ms);
    ASSERT_TRUE(ghost()->isVisible());
    ASSERT_EQ(ghost()->projectLine(), QStringLiteral("Projet #33"));

    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            paints += event->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    } counter;
    ghost()->installEventFilter(&counter);
    pumpEvents(30ms);
    counter.paints = 0;
    syncStore->setData(QStringLiteral("projectsData"),
                       json::encode(QList<records::Project>{
                           {"33", "Catalogue printemps", {}, {}, {}, {}, {}, {}, {}, QStringLiteral("0")}}));
    pumpEvents(30ms);
    EXPECT_EQ(ghost()->projectLine(), QStringLiteral("Catalogue printemps"));
    EXPECT_GE(counter.paints, 1); // drawn again with the name
    ghost()->removeEventFilter(&counter);
    session().setSprintViewEvent(SprintKind::placeholder());
}

TEST_F(CreationTest, WithoutAColourOfItsOwnTheGhostIsBlue)
{
    showWeek(QJsonArray{});
    settings->setValue(QStringLiteral("userName"), QStringLiteral("zoe"));
    press(at(0, 9));
    QTest::qWait(260);
    moveTo(at(0, 9, 30));
    EXPECT_EQ(ghost()->accentColor(), NamedColors::blue());
    EXPECT_EQ(ghost()->userLine(), QStringLiteral("zoe"));
    settings->setValue(QStringLiteral("userName"), QString());
    EXPECT_EQ(ghost()->userLine(), std::nullopt);
    release(at(0, 9, 30));
    pumpEvents(20ms);
    closeSheet();
}

} // namespace
