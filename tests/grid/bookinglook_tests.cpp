// A booking block's size and place, the arithmetic of its drags and what it shows, as pure
// functions: tables of the documented numbers, with the time zone pinned to Europe/Paris.

#include "blockdrag.h"
#include "blockgeometry.h"
#include "blocklook.h"
#include "namedcolors.h"
#include "schedulecalendar.h"
#include "testsupport.h"

using records::Equipment;
using records::Reservation;
using records::User;

namespace {

// Builds reservation 57 on equipment 2, assigned to user 4, with start and end as "yyyy-MM-dd
// HH:mm:ss" text; the overlap column and column count stay empty unless given, and the layout
// cases treat that like a single column.
Reservation booking(const char *start, const char *end, std::optional<qint64> column = std::nullopt,
                    std::optional<qint64> total = std::nullopt)
{
    Reservation r;
    r.id = QStringLiteral("57");
    r.equipment_room_id = QStringLiteral("2");
    r.title = QStringLiteral("Tournage");
    r.start_date = QString::fromLatin1(start);
    r.end_date = QString::fromLatin1(end);
    r.assign_to = QStringLiteral("4");
    r._columnIndex = column;
    r._totalColumns = total;
    return r;
}

// Any instant of the week of Monday 2 March 2026.
QDateTime weekOfMarch2()
{
    // Wednesday 10:30 lies inside the week, so the tests that count days from it through
    // startOfWeek reach Monday 2 March as day 0.
    return QDateTime(QDate(2026, 3, 4), QTime(10, 30));
}

TEST(BookingGeometry, LayoutInTheGridsWeek)
{
    struct Case {
        const char *name;
        Reservation booking;
        double columnWidth, hourHeight;
        SlotWindow window;
        double width, height;
        QPointF position;
    };
    // The expected numbers follow one pattern: x is 40 plus the day index times the column width
    // (Wednesday: 40 + 2 × 200 = 440), y counts from 08:00 at 40 points an hour, and the height is
    // the hours shown × 40 − 2 (two hours give 78). Slots 16 to 38 are half hours, so nothing
    // shows before 08:00 or after 19:30. The second of three columns is 190/3 − 5 wide and sits
    // that width plus 5 to the right.
    const Case cases[] = {
        {"Wednesday 08:00 to 10:00, one column",
         booking("2026-03-04 08:00:00", "2026-03-04 10:00:00"),
         200,
         40,
         {16, 38},
         185,
         78,
         {440, 0}},
        {"the second of three overlap columns",
         booking("2026-03-04 08:00:00", "2026-03-04 10:00:00", 1, 3),
         200,
         40,
         {16, 38},
         190.0 / 3 - 5,
         78,
         {40 + 400 + (190.0 / 3 - 5) + 5, 0}},
        {"07:00 to 09:00 starts above the first row",
         booking("2026-03-02 07:00:00", "2026-03-02 09:00:00"),
         200,
         40,
         {16, 38},
         185,
         38,
         {40, 0}},
        {"ending at 20:00 loses half an hour below the last row",
         booking("2026-03-02 18:00:00", "2026-03-02 20:00:00"),
         200,
         40,
         {16, 38},
         185,
         58,
         {40, 400}},
        {"a Saturday has no place: the origin",
         booking("2026-03-07 09:00:00", "2026-03-07 10:00:00"),
         200,
         40,
         {16, 38},
         185,
         38,
         {0, 0}},
        {"the week before has no place either",
         booking("2026-02-27 09:00:00", "2026-02-27 10:00:00"),
         200,
         40,
         {16, 38},
         185,
         38,
         {0, 0}},
        {"absent and single column count alike; a narrow column keeps 10 points",
         booking("2026-03-06 09:00:00", "2026-03-06 10:00:00", 0, 1),
         20,
         40,
         {16, 38},
         10,
         38,
         {40 + 4 * 20, 40}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const BlockLayout layout =
            BlockGeometry::layout(c.booking, weekOfMarch2(), c.columnWidth, c.hourHeight, c.window);
        // The 1e-9 tolerance absorbs the thirds of 190 in the overlap case.
        EXPECT_NEAR(layout.eventWidth, c.width, 1e-9);
        EXPECT_NEAR(layout.eventHeight, c.height, 1e-9);
        EXPECT_NEAR(layout.eventPosition.x(), c.position.x(), 1e-9);
        EXPECT_NEAR(layout.eventPosition.y(), c.position.y(), 1e-9);
    }
    // Days count from the grid's week, not the booking's: the same booking shown with the
    // following week has no place.
    const BlockLayout later = BlockGeometry::layout(booking("2026-03-04 08:00:00", "2026-03-04 10:00:00"),
                                                    weekOfMarch2().addDays(7), 200, 40, {16, 38});
    // A booking outside the grid's week falls back to the origin, as a Saturday does.
    EXPECT_EQ(later.eventPosition, QPointF(0, 0));
    // Friday at 23:00 is still column 4; Saturday at 09:00 has no column.
    EXPECT_EQ(BlockGeometry::workdayColumn(startOfWeek(weekOfMarch2()), QDateTime(QDate(2026, 3, 6), QTime(23, 0))), 4);
    EXPECT_EQ(BlockGeometry::workdayColumn(startOfWeek(weekOfMarch2()), QDateTime(QDate(2026, 3, 7), QTime(9, 0))),
              std::nullopt);
}

// A booking from Thursday 07:00 to Friday 20:00 is drawn on both days within the visible rows,
// in each day's overlap column, and not as one block taller than the grid on Thursday.
TEST(BookingGeometry, ABookingOverTwoDaysIsDrawnOnBothDays)
{
    Reservation r = booking("2026-03-05 07:00:00", "2026-03-06 20:00:00", 0, 3);
    r._laterDayColumns = QList<records::DayColumns>{{1, 2}};
    const BlockLayout layout = BlockGeometry::layout(r, weekOfMarch2(), 200, 40, {16, 38});
    // One rectangle for each day the booking crosses, Thursday first.
    const QList<QRectF> pieces = BlockGeometry::pieceRects(layout, 0);
    ASSERT_EQ(pieces.size(), 2);
    // 23 half-hour rows (slots 16 to 38) of 20 points each make 460 points; both pieces fill this
    // height, from 0.5 down to 1.5 short of the bottom.
    const double rows = (38 - 16 + 1) * 20.0;
    // Thursday is day 3, column 0 of 3: 40 + 3 × 200 + 5.
    EXPECT_NEAR(pieces[0].left(), 645, 1e-9);
    EXPECT_NEAR(pieces[0].width(), 190.0 / 3 - 5, 1e-9);
    EXPECT_NEAR(pieces[0].top(), 0.5, 1e-9);
    EXPECT_NEAR(pieces[0].bottom(), rows - 1.5, 1e-9);
    // Friday's piece takes its own column from _laterDayColumns, the second of two: 40 + 4 × 200 +
    // 190/2 + 5, and 95 − 5 = 90 wide.
    EXPECT_NEAR(pieces[1].left(), 40 + 800 + 95 + 5, 1e-9);
    EXPECT_NEAR(pieces[1].width(), 90, 1e-9);
    EXPECT_NEAR(pieces[1].top(), 0.5, 1e-9);
    EXPECT_NEAR(pieces[1].bottom(), rows - 1.5, 1e-9);
    // Shown with the following week it has no place, on no day.
    const BlockLayout later = BlockGeometry::layout(r, weekOfMarch2().addDays(7), 200, 40, {16, 38});
    EXPECT_FALSE(later.inWeek);
    EXPECT_TRUE(later.laterDays.isEmpty());
}

TEST(BookingDrag, AMoveKeepsTheLengthAndWritesLocalDateTimes)
{
    struct Case {
        const char *name;
        Reservation booking;
        QPointF translation;
        const char *start, *end;
    };
    // hourHeight 40, columnWidth 200, calStart 16; the blocks start at (x0, 0).
    const Case cases[] = {
        {"14 points down snap to a quarter hour",
         booking("2026-03-02 08:00:00", "2026-03-02 10:00:00"),
         {0, 14},
         "2026-03-02 08:15:00",
         "2026-03-02 10:15:00"},
        {"5 points: a half rounds away from zero",
         booking("2026-03-02 08:00:00", "2026-03-02 10:00:00"),
         {0, 5},
         "2026-03-02 08:15:00",
         "2026-03-02 10:15:00"},
        {"0.6 of a column to the right: the next day, same time",
         booking("2026-03-03 08:00:00", "2026-03-03 09:30:00"),
         {120, 0},
         "2026-03-04 08:00:00",
         "2026-03-04 09:30:00"},
        {"beyond Friday: Saturday all the same",
         booking("2026-03-06 08:00:00", "2026-03-06 09:00:00"),
         {200, 40},
         "2026-03-07 09:00:00",
         "2026-03-07 10:00:00"},
        {"a booking over two days keeps its length",
         booking("2026-03-03 07:30:00", "2026-03-04 19:00:00"),
         {-200, 20},
         "2026-03-02 08:30:00",
         "2026-03-03 20:00:00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const BlockLayout layout = BlockGeometry::layout(c.booking, weekOfMarch2(), 200, 40, {16, 38});
        const QPointF snapped = BlockDrag::snappedMove(layout.eventPosition, c.translation, 200, 40);
        // movedReservation turns the snapped position back into dates from slot 16. In the two-day
        // case, −200, 20 means a day earlier and half an hour later on both ends, so the 35.5
        // hours hold.
        const Reservation moved = BlockDrag::movedReservation(c.booking, weekOfMarch2(), snapped, 200, 40, 16);
        EXPECT_EQ(moved.start_date, QLatin1String(c.start));
        EXPECT_EQ(moved.end_date, QLatin1String(c.end));
        EXPECT_EQ(moved.id, c.booking.id);
        EXPECT_EQ(moved.equipment_room_id, c.booking.equipment_room_id);
    }
}

TEST(BookingDrag, AResizeChangesOnlyTheEndByQuarterHours)
{
    struct Case {
        double dy;
        double offset;
        const char *end;
    };
    // A two-hour booking from 09:00, hourHeight 40: eventHeight 78.
    const Case cases[] = {{25, 30, "2026-03-02 11:45:00"},
                          {-1000, -1000, "2026-03-02 09:15:00"},
                          {0, 0, "2026-03-02 11:00:00"},
                          {-40, -40, "2026-03-02 10:00:00"}};
    const Reservation r = booking("2026-03-02 09:00:00", "2026-03-02 11:00:00");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dy);
        // resizeOffset snaps the drag to 10-point quarters, so 25 points (2.5 quarters) become 30
        // and the end moves 45 minutes to 11:45. An offset of −1000 is kept as it is, but the end
        // never goes earlier than a quarter hour after the start (09:15).
        const double offset = BlockDrag::resizeOffset(c.dy, 40);
        EXPECT_DOUBLE_EQ(offset, c.offset);
        // 78 is the height layout gives a two-hour block (2 × 40 − 2).
        const Reservation resized = BlockDrag::resizedReservation(r, 78, offset, 40);
        EXPECT_EQ(resized.start_date, r.start_date);
        EXPECT_EQ(resized.end_date, QLatin1String(c.end));
    }
}

TEST(BookingLook, EquipmentColourLabelAndPerson)
{
    // Colours come from each equipment's description: "#1E90FF" and "1E90FF" alike give (30, 144,
    // 255). Labels are the names in capitals, accents kept, and an unknown id gives gray and an
    // empty label.
    const QList<Equipment> equipments{{"1", "Clio blanche", "#1E90FF"}, {"2", "Kangoo", "1E90FF"},
                                      {"3", "Zoé", "#1E90F"},           {"4", "Salle", ""},
                                      {"5", "Studio", "Fond blanc"},    {"6", "Vélo", " 0x01F"}};
    struct Case {
        const char *id;
        QColor color;
        const char *label;
    };
    const Case cases[] = {
        {"1", QColor(30, 144, 255), "CLIO BLANCHE"},
        {"2", QColor(30, 144, 255), "KANGOO"},
        {"3", NamedColors::black(), "ZOÉ"},    // five digits
        {"4", NamedColors::gray(), "SALLE"},   // no description
        {"5", NamedColors::black(), "STUDIO"}, // a free text
        {"6", QColor(0, 0, 0x1F), "VÉLO"},     // read as a hexadecimal number would be
        {"9", NamedColors::gray(), ""},        // no such equipment
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(BlockLook::equipmentColor(equipments, QString::fromLatin1(c.id)), c.color);
        EXPECT_EQ(BlockLook::equipmentLabel(equipments, QString::fromLatin1(c.id)), QString::fromUtf8(c.label));
    }
    const QList<User> users{{"4", "lea", "7_tisserans", "2ECC71"}, {"5", "malik", "interne", ""}};
    // Users are found by id only: "5" finds malik, while the pseudo "lea" and a missing id give an
    // empty string.
    EXPECT_EQ(BlockLook::assigneePseudo(users, QStringLiteral("5")), QStringLiteral("malik"));
    EXPECT_EQ(BlockLook::assigneePseudo(users, QStringLiteral("lea")), QString()); // an id, not a pseudo
    EXPECT_EQ(BlockLook::assigneePseudo(users, std::nullopt), QString());
}

} // namespace
