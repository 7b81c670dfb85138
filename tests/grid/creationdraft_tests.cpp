// The arithmetic of a creation drag: the day and quarter-hour times of the drafted range
// for pointer positions, and where the ghost of the drafted sprint is drawn.

#include "creationdraft.h"
#include "sprintkind.h"
#include "testsupport.h"

#include <ctime>

namespace {

constexpr double columnWidth = 100;
constexpr double hourHeight = 40;
constexpr int calStart = 16; // 08:00

// The drafted slot's "start_date start_hour → end_date end_hour".
QString range(const records::Sprint &s)
{
    return s.start_date + u' ' + s.start_hour.value_or(QString()) + QStringLiteral(" → ") + s.end_date + u' ' +
           s.end_hour.value_or(QString());
}

// The middle of day column d (0 = Monday).
double column(int d)
{
    return 40 + d * columnWidth + columnWidth / 2;
}

TEST(CreationDraft, DayAndQuarterHoursOfADrag)
{
    const QDateTime wednesday = local(2026, 3, 4, 10, 30);
    struct Case {
        const char *name;
        QPointF start, location;
        const char *range;
        double height;
    };
    const Case cases[] = {
        {"down over Tuesday 10:00-11:30", {column(1), 81}, {column(1), 139}, "2026-03-03 10:00 → 2026-03-03 11:30", 60},
        {"the same dragged up", {column(1), 139}, {column(1), 81}, "2026-03-03 10:00 → 2026-03-03 11:30", 60},
        {"4.9 points snap to 08:00", {column(0), 4.9}, {column(0), 4.9}, "2026-03-02 08:00 → 2026-03-02 08:00", 0},
        {"half a quarter hour rounds away from zero",
         {column(0), 5},
         {column(0), 5},
         "2026-03-02 08:15 → 2026-03-02 08:15",
         0},
        {"the column under the pointer, not the press's",
         {column(1), 80},
         {column(3), 120},
         "2026-03-05 10:00 → 2026-03-05 11:00",
         40},
        {"the gutter within one column of Monday is Monday",
         {10, 0},
         {-55, 40},
         "2026-03-02 08:00 → 2026-03-02 09:00",
         40},
        {"further left stays on Monday", {-300, 0}, {-300, 40}, "2026-03-02 08:00 → 2026-03-02 09:00", 40},
        {"right of Friday stays on Friday",
         {column(4), 0},
         {column(4) + 3 * columnWidth, 40},
         "2026-03-06 08:00 → 2026-03-06 09:00",
         40},
        {"above the rows: hours before the first row",
         {column(2), 0},
         {column(2), -60},
         "2026-03-04 06:30 → 2026-03-04 08:00",
         60},
        {"never before the day's start",
         {column(2), 0},
         {column(2), -9 * hourHeight},
         "2026-03-04 00:00 → 2026-03-04 08:00",
         320},
        {"the day's end is the next day's 00:00",
         {column(2), 14 * hourHeight},
         {column(2), 20 * hourHeight},
         "2026-03-04 22:00 → 2026-03-05 00:00",
         80},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const CreationDraft::Range r =
            CreationDraft::fromDrag(c.location, c.start, columnWidth, hourHeight, calStart, wednesday);
        const records::Sprint drafted = CreationDraft::drafted(SprintKind::placeholder(), r);
        EXPECT_EQ(range(drafted), QString::fromUtf8(c.range));
        EXPECT_DOUBLE_EQ(r.height, c.height);
        // Nothing else of the slot changes.
        records::Sprint rest = drafted;
        rest.start_date.clear();
        rest.end_date.clear();
        rest.start_hour.reset();
        rest.end_hour.reset();
        EXPECT_EQ(rest, SprintKind::placeholder());
    }
    // An odd first slot: slot 17 starts at 08:30.
    const auto r = CreationDraft::fromDrag({column(0), 20}, {column(0), 0}, columnWidth, hourHeight, 17, wednesday);
    EXPECT_EQ(range(CreationDraft::drafted(SprintKind::placeholder(), r)),
              QStringLiteral("2026-03-02 08:30 → 2026-03-02 09:00"));
}

TEST(CreationDraft, APressHeldInPlaceDraftsAnHourFromThePressedQuarter)
{
    const QDateTime wednesday = local(2026, 3, 4, 10, 30);
    struct Case {
        const char *name;
        QPointF point;
        const char *range;
        double height;
    };
    const Case cases[] = {
        {"Thursday 16:00", {column(3), 8 * hourHeight}, "2026-03-05 16:00 → 2026-03-05 17:00", 40},
        {"anywhere in a quarter hour is that quarter",
         {column(1), 8 * hourHeight + 9.9},
         "2026-03-03 16:00 → 2026-03-03 17:00",
         40},
        {"the next quarter", {column(1), 8 * hourHeight + 10}, "2026-03-03 16:15 → 2026-03-03 17:15", 40},
        {"the gutter is Monday", {10, 0}, "2026-03-02 08:00 → 2026-03-02 09:00", 40},
        {"ends at the day's end at the latest",
         {column(4), 15.5 * hourHeight},
         "2026-03-06 23:30 → 2026-03-07 00:00",
         20},
        {"the day's last quarter at the latest",
         {column(4), 16 * hourHeight},
         "2026-03-06 23:45 → 2026-03-07 00:00",
         10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const CreationDraft::Range r = CreationDraft::fromPress(c.point, columnWidth, hourHeight, calStart, wednesday);
        EXPECT_EQ(range(CreationDraft::drafted(SprintKind::placeholder(), r)), QString::fromUtf8(c.range));
        EXPECT_DOUBLE_EQ(r.height, c.height);
    }
}

// In a zone far east of UTC, 08:00 local on Tuesday is still Monday in UTC: the drafted day
// must be the column's day all the same.
TEST(CreationDraft, TheDraftedDayIsTheColumnsDayInAZoneFarFromUTC)
{
    const QByteArray saved = qgetenv("TZ");
    for (const char *zone : {"Asia/Tokyo", "America/Los_Angeles", "Europe/Paris"}) {
        SCOPED_TRACE(zone);
        qputenv("TZ", zone);
        tzset();
        if (QByteArray(zone) == "Asia/Tokyo") { // the zone is in force: 08:00 there is the day before in UTC
            ASSERT_EQ(local(2026, 3, 3, 8, 0).toUTC().date(), QDate(2026, 3, 2));
        }
        const CreationDraft::Range r = CreationDraft::fromDrag({column(1), 0}, {column(1), 40}, columnWidth, hourHeight,
                                                               calStart, local(2026, 3, 4, 10, 30));
        EXPECT_EQ(range(CreationDraft::drafted(SprintKind::placeholder(), r)),
                  QStringLiteral("2026-03-03 08:00 → 2026-03-03 09:00"));
    }
    qputenv("TZ", saved);
    tzset();
}

TEST(CreationDraft, TheGhostCoversTheDraftedRange)
{
    records::Sprint slot = SprintKind::placeholder();
    const auto draft = [&](const char *day, const char *start, const char *end) {
        slot.start_date = slot.end_date = QString::fromLatin1(day);
        slot.start_hour = QString::fromLatin1(start);
        slot.end_hour = QString::fromLatin1(end);
        return CreationDraft::ghostRect(slot, columnWidth, hourHeight, calStart);
    };
    // Tuesday 10:00-11:30: 10 points into Tuesday's column, 20 narrower, half a point down.
    EXPECT_EQ(draft("2026-03-03", "10:00", "11:30"), QRectF(150, 80.5, 80, 60));
    // A quarter hour is drawn 30 points high.
    EXPECT_EQ(draft("2026-03-02", "08:00", "08:15"), QRectF(50, 0.5, 80, 30));
    // Before the first row the ghost lies above it.
    EXPECT_EQ(draft("2026-03-06", "07:30", "09:00"), QRectF(450, -19.5, 80, 60));
    // A very narrow column keeps the ghost 10 points wide.
    EXPECT_EQ(CreationDraft::ghostRect(slot, 25, hourHeight, calStart).width(), 10);
    EXPECT_EQ(CreationDraft::blockPosition(slot, columnWidth, hourHeight, calStart), QPointF(440, -20));
}

} // namespace
