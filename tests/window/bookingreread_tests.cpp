// A booking the back end accepted while the week's bookings cannot be read again after it
// ("Ajouter" in the booking form, an Alt-copy of a booking block): the week pane says that the
// booking is made and the week not read again, and Ctrl+R, with the back end answering again,
// draws it and takes the notice away.

#include "bookingfooter.h"
#include "daysgrid.h"
#include "mainviewstate.h"
#include "readfailurenotice.h"
#include "reservationview.h"
#include "sectiontitleview.h"
#include "sheetopener.h"
#include "sprintview.h"
#include "symbolbutton.h"
#include "timegrid.h"
#include "windowtest.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

const QString bookingPath = QStringLiteral("/equipment-room-booking/");
const QString heading = QStringLiteral("La réservation est enregistrée, mais la semaine n'a pas pu être relue");
const QString doNotBookAgain = QStringLiteral(" Ne la refaites pas : elle s'affichera dès que la semaine sera relue.");

class BookingRereadTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        fake.seed("EquipmentRoom", QJsonArray{QJsonObject{{"id", "1"}, {"label", "Clio"}, {"description", "1E90FF"}}});
        // Monday 9:00 to 11:00, for lea.
        fake.seed("EquipmentRoomBooking", QJsonArray{QJsonObject{{"id", "201"},
                                                                 {"equipment_room_id", "1"},
                                                                 {"title", "Livraison imprimeur"},
                                                                 {"start_date", "2026-03-02 09:00:00"},
                                                                 {"end_date", "2026-03-02 11:00:00"},
                                                                 {"assign_to", "4"}}});
        settings->setValue(QStringLiteral("selectPeople"),
                           QByteArray(R"([{"id":"4","pseudo":"lea","entity":"7_tisserans","api_id":"2ECC71"}])"));
        makeWindow();
        ASSERT_TRUE(waitForWeekLoads(1));
        settle();
        state().setCarEnable(true);
        ASSERT_TRUE(testing_support::spinUntil(
            [&] { return !store().equipments().isEmpty() && grid().reservationBlockFor("201") != nullptr; }, 5s));
        pumpEvents(50ms);
    }

    DaysGrid &grid() { return *view().calendarView()->daysGrid(); }
    const ReadFailureNotice &notice() { return *view().calendarView()->readFailureNotice(); }
    double columnWidth() { return view().calendarView()->columnWidth(); }
    // A point of the rows: a day column (0 = Monday) at a time, 08:00 being the first row.
    QPoint at(int day, int hour, int minute = 0)
    {
        return QPoint(int(40 + day * columnWidth() + columnWidth() / 2),
                      int((hour - 8 + minute / 60.0) * grid().hourHeight()) + 1);
    }

    // Pointer events as the window delivers them: the pressed widget gets the moves and the
    // release (the implicit grab), in its own coordinates.
    void press(QPoint point)
    {
        QWidget *rows = grid().timeGrid();
        QWidget *under = rows->childAt(point);
        m_grab = under ? under : rows;
        QTest::mousePress(m_grab, Qt::LeftButton, Qt::NoModifier, m_grab->mapFrom(rows, point));
    }
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers atRelease = Qt::NoModifier, bool hold = false)
    {
        press(from);
        if (hold)
            QTest::qWait(260);
        const QPoint delta = to - from;
        const int steps = std::max(1, int(std::ceil(std::hypot(delta.x(), delta.y()) / 10.0)));
        for (int i = 1; i <= steps; ++i)
            QTest::mouseMove(m_grab, m_grab->mapFrom(grid().timeGrid(), from + delta * i / steps));
        QTest::mouseRelease(m_grab, Qt::LeftButton, atRelease, m_grab->mapFrom(grid().timeGrid(), to));
        m_grab.clear();
        pumpEvents(20ms);
    }

    // The booking form opened on that day (0 = Monday) from 14:00 to 15:30, given a title,
    // and "Ajouter".
    void bookInTheForm(int day)
    {
        drag(at(day, 14), at(day, 15, 29), Qt::NoModifier, true);
        QPointer<SprintView> sheet = grid().sheetOpener()->sheet();
        ASSERT_TRUE(sheet);
        ASSERT_NE(sheet->bookingFooter(), nullptr);
        auto *title = qobject_cast<SectionTitleView *>(sheet->section(SprintView::Section::title));
        ASSERT_NE(title, nullptr);
        title->titleField()->setFocus();
        QTest::keyClicks(title->titleField(), QStringLiteral("Livraison salon"));
        QPushButton *add = sheet->bookingFooter()->addButton();
        ASSERT_TRUE(add->isEnabled());
        QTest::mouseClick(add, Qt::LeftButton);
        // The booking exists: the sheet closes, whatever the read after it gave.
        ASSERT_TRUE(testing_support::spinUntil([&] { return sheet.isNull(); }, 10s));
    }
    // Booking 201 dragged one day and one hour later, Alt held at the drop.
    void copyWithAlt()
    {
        ReservationView *block = grid().reservationBlockFor("201");
        ASSERT_NE(block, nullptr);
        const QPoint from = (block->contentRect().topLeft() + QPointF(20, 10)).toPoint();
        drag(from, from + QPoint(int(columnWidth()), int(grid().hourHeight())), Qt::AltModifier);
        ASSERT_TRUE(testing_support::spinUntil(
            [&] {
                ReservationView *b = grid().reservationBlockFor("201");
                return b && !b->isUpdating();
            },
            10s));
    }
    // The id the back end gave the booking made last.
    QString newestBookingId() const
    {
        const QJsonArray bookings = fake.collection("EquipmentRoomBooking");
        return bookings.isEmpty() ? QString() : bookings.last().toObject()["id"].toString();
    }

private:
    QPointer<QWidget> m_grab;
};

TEST_F(BookingRereadTest, ABookingMadeWhileTheWeekCannotBeReadAgainIsSaidAndCtrlRShowsIt)
{
    struct Failure {
        const char *name;
        FakeBackend::Script script;
        QString reason;
    };
    const Failure failures[] = {
        {"an error status", FakeBackend::Script().withStatus(500), "L'ERP a répondu par une erreur (statut 500)."},
        // Qt may send a dropped request once more: both are dropped.
        {"no answer", FakeBackend::Script().dropped().forRequests(2),
         "L'ERP est injoignable (réseau ou serveur indisponible)."},
    };
    struct Gesture {
        const char *name;
        std::function<void()> book;
    };
    int emptyDay = 1; // each booking of the form on a day of its own
    const Gesture gestures[] = {{"« Ajouter »", [&] { bookInTheForm(emptyDay++); }},
                                {"an Alt-copy", [&] { copyWithAlt(); }}};
    for (const Gesture &g : gestures) {
        for (const Failure &f : failures) {
            SCOPED_TRACE(std::string(g.name) + ", " + f.name);
            const qsizetype before = fake.collection("EquipmentRoomBooking").size();
            fake.script("GET", bookingPath, f.script);
            g.book();
            ASSERT_FALSE(HasFatalFailure());

            // Made on the back end, not drawn, and said over the week pane.
            ASSERT_EQ(fake.collection("EquipmentRoomBooking").size(), before + 1);
            const QString made = newestBookingId();
            ASSERT_TRUE(testing_support::spinUntil([&] { return notice().isVisible(); }, 5s));
            EXPECT_EQ(grid().reservationBlockFor(made), nullptr);
            EXPECT_EQ(notice().heading(), heading);
            EXPECT_EQ(notice().reason(), f.reason + doNotBookAgain);
            EXPECT_EQ(notice().accessibleName(), heading);
            EXPECT_EQ(view().calendarView()->shownFailure(), CalendarView::Read::newBooking);
            const QStringList output = lines();
            EXPECT_TRUE(std::any_of(output.cbegin(), output.cend(), [](const QString &line) {
                return line.startsWith(QStringLiteral("⚠️ Réservations de la semaine non relues : "));
            }));

            // The back end answers again: Ctrl+R draws the booking and the notice goes.
            fake.clearScripts();
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
            QTest::keyClick(window.get(), Qt::Key_R, Qt::ControlModifier);
            ASSERT_TRUE(testing_support::spinUntil([&] { return grid().reservationBlockFor(made) != nullptr; }, 5s));
            settle();
            EXPECT_FALSE(notice().isVisible());
            EXPECT_EQ(view().calendarView()->shownFailure(), std::nullopt);
        }
    }
}

} // namespace
