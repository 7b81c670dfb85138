// The week grid: hour height and its triggers, the settings that shape the rows, the rows'
// identity per week, the all-day band's slot and the present-time marker.

#include "bandslot.h"
#include "daysgrid.h"
#include "mainviewstate.h"
#include "nowmarker.h"
#include "schedulechanges.h"
#include "storefixture.h"
#include "timegrid.h"

#include <QPointer>
#include <QSignalSpy>

using namespace std::chrono_literals;

namespace {

// A band content of a fixed height, as the all-day band will report it.
class FixedHeightContent : public QWidget {
public:
    // Only the height matters: the band is sized from this sizeHint, whose width of 100 plays no
    // part in the tests below.
    explicit FixedHeightContent(int height)
        : m_height(height)
    {
    }
    QSize sizeHint() const override { return QSize(100, m_height); }
    // updateGeometry() tells the layout that sizeHint() changed; the grid picks the new height up
    // later, so the test waits for it.
    void setHeight(int height)
    {
        m_height = height;
        updateGeometry();
    }

private:
    int m_height;
};

// Each test starts with the clock on Wednesday 4 March 2026 at 10:30 and a grid of 192-point
// columns and 660 points of height.
class DaysGridTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        clock.emplace(local(2026, 3, 4, 10, 30)); // Wednesday
        state = std::make_unique<MainViewState>();
        grid = std::make_unique<DaysGrid>(store(), *state);
        grid->setGeometryValues(192, 660);
        grid->resize(grid->sizeHint());
        grid->show();
        pumpEvents();
    }
    // Teardown runs in reverse order of creation; the fixed clock is dropped last, after the
    // store's own teardown.
    void TearDown() override
    {
        grid.reset();
        state.reset();
        StoreTest::TearDown();
        clock.reset();
    }

    std::optional<FixedClock> clock;
    std::unique_ptr<MainViewState> state;
    std::unique_ptr<DaysGrid> grid;
};

TEST_F(DaysGridTest, RowsFillTheHeightAndFollowTheBandAndTheGridHeight)
{
    // The default window runs from slot 16 to slot 38, 23 half-hour rows, so an hour is 2 × 660 ÷
    // 23 points.
    EXPECT_NEAR(grid->hourHeight(), 1320.0 / 23, 1e-9);
    EXPECT_EQ(grid->timeGrid()->y(), 0);
    EXPECT_NEAR(grid->contentSize().height(), 660, 1e-9);

    auto *band = new FixedHeightContent(60);
    grid->bandSlot()->setContent(band);
    EXPECT_DOUBLE_EQ(grid->hStackHeight(), 60);
    // A 60-point band leaves 600 points for the rows: 2 × 600 ÷ 23 = 1200 ÷ 23.
    EXPECT_NEAR(grid->hourHeight(), 1200.0 / 23, 1e-9);
    EXPECT_EQ(grid->timeGrid()->y(), 60);
    EXPECT_EQ(grid->bandSlot()->height(), 60);

    // A band that grows later is measured again.
    band->setHeight(100);
    ASSERT_TRUE(testing_support::spinUntil([&] { return grid->hStackHeight() == 100; }, 2s));
    EXPECT_NEAR(grid->hourHeight(), 1120.0 / 23, 1e-9);

    // The 100-point band is still there: 460 − 100 = 360, and 2 × 360 ÷ 23 = 720 ÷ 23.
    grid->setGeometryValues(192, 460);
    EXPECT_NEAR(grid->hourHeight(), 720.0 / 23, 1e-9);
}

TEST_F(DaysGridTest, ChangingCalHoursReshapesTheRowsAndTheHourHeightAtOnce)
{
    // One signal from one settings change shows that the new window and the new hour height come
    // in a single step.
    QSignalSpy heights(grid.get(), &DaysGrid::hourHeightChanged);
    settings->setValue(QStringLiteral("calHours"), QStringLiteral("20,29"));
    EXPECT_EQ(grid->calStart(), 20);
    EXPECT_EQ(grid->calEnd(), 29);
    EXPECT_DOUBLE_EQ(grid->hourHeight(), 132); // 2 × 660 ÷ 10 rows
    EXPECT_EQ(heights.count(), 1);
    // Slot 20 is 10:00; each hour is labelled once and its half-hour row shows "-".
    EXPECT_EQ(grid->timeGrid()->rowLabels(), (QStringList{"10h", "-", "11h", "-", "12h", "-", "13h", "-", "14h", "-"}));

    // A window that cannot form rows falls back to the default one.
    settings->setValue(QStringLiteral("calHours"), QStringLiteral("38,16"));
    // Start 38 after end 16 forms no rows, so the default 16 to 38 comes back with the default
    // hour height.
    EXPECT_EQ(grid->calStart(), 16);
    EXPECT_EQ(grid->calEnd(), 38);
    EXPECT_NEAR(grid->hourHeight(), 1320.0 / 23, 1e-9);
}

TEST_F(DaysGridTest, CellsAreOpenOrClosedByTheWeekdaysHoursOff)
{
    TimeGrid *rows = grid->timeGrid();
    // Defaults: lunch is closed, Friday closes at 17:30.
    EXPECT_TRUE(rows->isOpenCell(18, 0));
    EXPECT_FALSE(rows->isOpenCell(25, 2));
    EXPECT_TRUE(rows->isOpenCell(35, 3));
    EXPECT_FALSE(rows->isOpenCell(35, 4));
    EXPECT_FALSE(rows->isOpenCell(16, 0));

    // The value holds one ';'-separated group per weekday from Monday; Tuesday's group is empty
    // here, so its slot 18 is closed.
    settings->setValue(QStringLiteral("hoursOff"), QStringLiteral("18;;20;21;22"));
    EXPECT_TRUE(rows->isOpenCell(18, 0));
    EXPECT_FALSE(rows->isOpenCell(18, 1));
    EXPECT_TRUE(rows->isOpenCell(20, 2));
    EXPECT_TRUE(rows->isOpenCell(22, 4));

    // Fewer than five groups: the days it does not reach are closed.
    settings->setValue(QStringLiteral("hoursOff"), QStringLiteral("18"));
    EXPECT_TRUE(rows->isOpenCell(18, 0));
    for (int day = 1; day < 5; ++day)
        EXPECT_FALSE(rows->isOpenCell(18, day)) << day;
}

TEST_F(DaysGridTest, RowsAreMadeAnewOnlyForAnotherWeek)
{
    QList<TimeGrid *> replaced;
    QObject::connect(grid.get(), &DaysGrid::timeGridReplaced, [&](TimeGrid *rows) { replaced.append(rows); });
    QPointer<TimeGrid> before = grid->timeGrid();
    // The identity is the Monday of the shown week, in UTC.
    EXPECT_EQ(grid->weekIdentity(), utc(2026, 3, 2));

    // A date in the same week keeps the same TimeGrid object and sends no replacement signal.
    state->setWeekDate(local(2026, 3, 6, 9, 0)); // Friday of the same week
    EXPECT_EQ(grid->timeGrid(), before);
    EXPECT_EQ(replaced.count(), 0);

    state->setWeekDate(local(2026, 3, 11, 9, 0));
    // The QPointer turns null only if the old TimeGrid object was deleted.
    EXPECT_TRUE(before.isNull()); // the old rows, and every block in them, are gone
    ASSERT_NE(grid->timeGrid(), nullptr);
    EXPECT_EQ(replaced.count(), 1);
    EXPECT_EQ(replaced.first(), grid->timeGrid());
    EXPECT_EQ(grid->weekIdentity(), utc(2026, 3, 9));
    EXPECT_NEAR(grid->timeGrid()->metrics().hourHeight(), grid->hourHeight(), 1e-9);
}

TEST_F(DaysGridTest, MarkerSitsInTodaysColumnAtThePresentTime)
{
    const auto point = grid->nowPosition();
    ASSERT_TRUE(point.has_value());
    const double hour = grid->hourHeight();
    // Wednesday is column 2: 2 × 192 for the columns before it, 40 for the gutter and 96 to the
    // middle of its own column.
    EXPECT_DOUBLE_EQ(point->x(), 2 * 192 + 40 + 96);
    // 10:30 is 2.5 hours after the first row at 08:00.
    EXPECT_NEAR(point->y(), 2.5 * hour, 1e-9);
    NowMarker *marker = grid->nowMarker();
    EXPECT_TRUE(marker->isVisible());
    EXPECT_EQ(marker->geometry().center().x(), 520 - 1); // QRect's centre rounds down
    EXPECT_EQ(marker->width(), 192);
    // The frame is 15 points high, so its top plus 7.5 is the marker's centre; the tolerance of 1
    // allows for the integer widget geometry.
    EXPECT_NEAR(marker->geometry().y() + 7.5, 2.5 * hour, 1);

    // The band pushes the rows, and the marker with them.
    grid->bandSlot()->setContent(new FixedHeightContent(60));
    EXPECT_NEAR(marker->geometry().y() + 7.5, 60 + 2.5 * grid->hourHeight(), 1);

    state->setWeekDate(local(2026, 3, 11, 9, 0));
    EXPECT_FALSE(marker->isVisible());
    state->setWeekDate(local(2026, 3, 4, 9, 0));
    EXPECT_TRUE(marker->isVisible());
    // A Saturday present has no column, so the marker hides even though it lies in the shown week.
    clock->set(local(2026, 3, 7, 10, 0)); // Saturday of the shown week
    state->setWeekDate(local(2026, 3, 3, 9, 0));
    EXPECT_FALSE(marker->isVisible());
}

TEST(NowMarkerShape, TrianglePointsRightFromTheLeftEdge)
{
    const QPolygonF t = NowMarker::triangle(QRectF(0, 0, 15, 15));
    ASSERT_EQ(t.size(), 3);
    EXPECT_EQ(t.at(0), QPointF(15, 7.5));
    EXPECT_EQ(t.at(1), QPointF(0, 0));
    EXPECT_EQ(t.at(2), QPointF(0, 15));
    EXPECT_EQ(NowMarker::frameAround(QPointF(520, 100), 192), QRectF(424, 92.5, 192, 15));
    // A 20-point width gives a 30-point frame, centred on x = 60, so its left edge is at 45.
    EXPECT_EQ(NowMarker::frameAround(QPointF(60, 0), 20), QRectF(45, -7.5, 30, 15));
}

TEST_F(DaysGridTest, SelectedPseudosAreThoseOfTheChosenPeople)
{
    runTask(store().changes().setSelectPeople(
        {records::User{"1", "ana", "7_tisserans", ""}, records::User{"2", "bob", "interne", ""}}));
    // The set holds the pseudos of the chosen users, so any other field of a user leaves it
    // unchanged.
    EXPECT_EQ(grid->selectedPseudos(), (QSet<QString>{"ana", "bob"}));
}

} // namespace
