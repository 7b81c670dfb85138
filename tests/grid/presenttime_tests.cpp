// Where the present-time marker goes, for a fixed present instant (zone pinned to Paris).

#include "presenttime.h"
#include "testsupport.h"

#include <optional>

namespace {

struct MarkerCase {
    const char *name;
    QDateTime now;
    int calStart;
    std::optional<QPointF> point;
};

class MarkerPointTest : public ::testing::TestWithParam<MarkerCase> {};

// The shown week: Wednesday 4 March 2026 (its Monday 00:00 UTC is 01:00 in Paris).
const QDateTime weekDate = local(2026, 3, 4, 12, 0);

TEST_P(MarkerPointTest, MiddleOfTodaysColumnAtThePresentHour)
{
    const MarkerCase c = GetParam();
    const auto point = PresentTime::markerPoint(c.now, weekDate, c.calStart, 192, 40);
    ASSERT_EQ(point.has_value(), c.point.has_value()) << c.name;
    if (point) {
        EXPECT_DOUBLE_EQ(point->x(), c.point->x()) << c.name;
        EXPECT_DOUBLE_EQ(point->y(), c.point->y()) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Instants, MarkerPointTest,
    ::testing::Values(MarkerCase{"wednesday 10:30", local(2026, 3, 4, 10, 30), 16, QPointF(520, 100)},
                      MarkerCase{"monday 08:00", local(2026, 3, 2, 8, 0), 16, QPointF(136, 0)},
                      MarkerCase{"friday 19:15", local(2026, 3, 6, 19, 15), 16, QPointF(904, 450)},
                      MarkerCase{"before the first row", local(2026, 3, 4, 7, 30), 16, QPointF(520, -20)},
                      MarkerCase{"odd first slot", local(2026, 3, 4, 9, 0), 17, QPointF(520, 20)},
                      // Days count from Monday 00:00 UTC: Tuesday 00:30 in Paris is not yet a
                      // whole day after Monday 01:00, so the marker stays on Monday.
                      MarkerCase{"tuesday 00:30", local(2026, 3, 3, 0, 30), 16, QPointF(136, -300)},
                      MarkerCase{"saturday", local(2026, 3, 7, 10, 0), 16, std::nullopt},
                      // Less than a whole day before that Monday counts as day 0 too; the
                      // week test keeps it from being drawn (below).
                      MarkerCase{"sunday 23:00 before", local(2026, 3, 1, 23, 0), 16, QPointF(136, 600)},
                      MarkerCase{"sunday 00:30 before", local(2026, 3, 1, 0, 30), 16, std::nullopt},
                      MarkerCase{"next week", local(2026, 3, 10, 10, 0), 16, std::nullopt}),
    [](const auto &info) {
        std::string n = info.param.name;
        for (char &ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

TEST(PresentTime, WholeDaysAreCountedOnTheLocalCalendarTowardZero)
{
    const QDateTime mondayUtc = utc(2026, 3, 2); // 01:00 in Paris
    EXPECT_EQ(PresentTime::wholeDays(mondayUtc, local(2026, 3, 4, 10, 30)), 2);
    EXPECT_EQ(PresentTime::wholeDays(mondayUtc, local(2026, 3, 3, 0, 59)), 0);
    EXPECT_EQ(PresentTime::wholeDays(mondayUtc, local(2026, 3, 3, 1, 0)), 1);
    EXPECT_EQ(PresentTime::wholeDays(mondayUtc, local(2026, 3, 2, 0, 30)), 0);
    EXPECT_EQ(PresentTime::wholeDays(mondayUtc, local(2026, 3, 1, 0, 30)), -1);
    EXPECT_EQ(PresentTime::wholeDays(mondayUtc, local(2026, 3, 1, 2, 0)), 0);
}

TEST(PresentTime, MarkerIsShownOnlyWhenTheWeekIsThePresentOne)
{
    const QDateTime now = local(2026, 3, 4, 10, 30);
    EXPECT_TRUE(PresentTime::shownMarkerPoint(now, weekDate, 16, 192, 40, Qt::Monday).has_value());
    EXPECT_FALSE(PresentTime::shownMarkerPoint(local(2026, 3, 1, 23, 0), weekDate, 16, 192, 40, Qt::Monday));
    // Monday 9 March 00:30 in Paris is still Sunday in UTC, so its UTC Monday is 2 March and
    // a point exists; but it is another week of the calendar: no marker.
    const QDateTime nextMondayEarly = local(2026, 3, 9, 0, 30);
    EXPECT_TRUE(PresentTime::markerPoint(now, nextMondayEarly, 16, 192, 40).has_value());
    EXPECT_FALSE(PresentTime::shownMarkerPoint(now, nextMondayEarly, 16, 192, 40, Qt::Monday).has_value());
    // Where weeks start on Sunday, Sunday 8 March belongs to the next week.
    const QDateTime sunday = local(2026, 3, 8, 12, 0);
    EXPECT_TRUE(PresentTime::shownMarkerPoint(now, sunday, 16, 192, 40, Qt::Monday).has_value());
    EXPECT_FALSE(PresentTime::shownMarkerPoint(now, sunday, 16, 192, 40, Qt::Sunday).has_value());
}

TEST(PresentTime, MarkerFrameSpansTheColumnButNeverLessThanThirtyPoints)
{
    EXPECT_DOUBLE_EQ(PresentTime::markerWidth(192), 192);
    EXPECT_DOUBLE_EQ(PresentTime::markerWidth(12), 30);
}

} // namespace
