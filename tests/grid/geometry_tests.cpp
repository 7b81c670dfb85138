// The week pane's and the half-hour grid's measures, without a screen.

#include "gridmetrics.h"
#include "testsupport.h"
#include "weekpanegeometry.h"

#include <cmath>
#include <limits>

namespace {

struct PaneCase {
    double width, height;
    int days;
    double columnWidth, totalHeight;
    bool showsGrid;
};

class PaneGeometryTest : public ::testing::TestWithParam<PaneCase> {};

TEST_P(PaneGeometryTest, ColumnWidthTotalHeightAndWhetherTheGridIsDrawn)
{
    const PaneCase c = GetParam();
    const WeekPaneGeometry g = WeekPaneGeometry::forPane(QSizeF(c.width, c.height), c.days);
    // Infinity never passes EXPECT_DOUBLE_EQ, so the zero-day case only checks that the column
    // width is infinite.
    if (std::isinf(c.columnWidth))
        EXPECT_TRUE(std::isinf(g.columnWidth));
    else
        EXPECT_DOUBLE_EQ(g.columnWidth, c.columnWidth);
    EXPECT_DOUBLE_EQ(g.totalHeight, c.totalHeight);
    EXPECT_EQ(g.showsGrid(), c.showsGrid);
}

const double inf = std::numeric_limits<double>::infinity();

// Each case expects a column of (width − 40) / days and a grid height of height − 40, e.g. (1000 −
// 40) / 5 = 192 and 700 − 40 = 660; the grid is expected to be drawn while both stay below 3000
// and there is a day, as the 3000 / 2999.8 and 3000 / 2999 pairs bound it.
INSTANTIATE_TEST_SUITE_P(Panes, PaneGeometryTest,
                         ::testing::Values(PaneCase{1000, 700, 5, 192, 660, true},
                                           // below 300 points the pane is laid out as if 300
                                           PaneCase{200, 200, 5, 52, 260, true}, PaneCase{0, 0, 5, 52, 260, true},
                                           PaneCase{1000, 700, 0, inf, 660, false}, // first appearance: no day yet
                                           PaneCase{15040, 700, 5, 3000, 660, false},
                                           PaneCase{15039, 700, 5, 2999.8, 660, true},
                                           PaneCase{1000, 3040, 5, 192, 3000, false},
                                           PaneCase{1000, 3039, 5, 192, 2999, true},
                                           PaneCase{840, 640, 4, 200, 600, true}));

TEST(PaneGeometry, HeaderCellsStartWhereTheGridColumnsStart)
{
    const WeekPaneGeometry g = WeekPaneGeometry::forPane(QSizeF(1000, 700), 5);
    EXPECT_EQ(g.weekCellRect(), QRectF(0, 0, 40, 40));
    EXPECT_EQ(g.dayHeaderRect(0), QRectF(40, 0, 192, 40));
    // The fifth header starts at 40 + 4 × 192 = 808 and ends at the pane's 1000-point edge, the
    // same 40 + 5 × 192 that headerWidth(5) gives.
    EXPECT_EQ(g.dayHeaderRect(4), QRectF(808, 0, 192, 40));
    EXPECT_DOUBLE_EQ(g.headerWidth(5), 1000);
    // Without days the header is the week cell alone, whatever the column width.
    EXPECT_DOUBLE_EQ(WeekPaneGeometry::forPane(QSizeF(1000, 700), 0).headerWidth(0), 40);
}

struct HourCase {
    double totalHeigth, band;
    int rows;
    double hourHeight;
};

class HourHeightTest : public ::testing::TestWithParam<HourCase> {};

TEST_P(HourHeightTest, RowsFillTheHeightUnderTheBandAndNeverGoBelowTen)
{
    const HourCase c = GetParam();
    EXPECT_NEAR(GridMetrics::hourHeight(c.totalHeigth, c.band, c.rows), c.hourHeight, 1e-9);
}

// Each expected height is twice what is left under the band, split over the rows: (660 − 60) × 2 /
// 23 = 1200 / 23.
INSTANTIATE_TEST_SUITE_P(Heights, HourHeightTest,
                         ::testing::Values(HourCase{660, 0, 23, 1320.0 / 23},  // ≈ 57.39
                                           HourCase{660, 60, 23, 1200.0 / 23}, // ≈ 52.17
                                           HourCase{660, 0, 1, 1320},          // "calHours" 20: one row
                                           HourCase{100, 0, 23, 10},           // 200 / 23 < 10
                                           HourCase{660, 700, 23, 10},         // a band taller than the grid
                                           HourCase{660, 0, 0, 1320}));        // no row: divided by one

TEST(GridMetrics, DefaultWindowHasTwentyThreeLabelledRows)
{
    // Slots 16 to 38 inclusive give 38 − 16 + 1 = 23 rows, each half of the 1320 / 23 hour height.
    const GridMetrics m(SlotWindow{16, 38}, 192, 1320.0 / 23, 12);
    EXPECT_EQ(m.rowCount(), 23);
    QStringList labels;
    // An even slot s is labelled s / 2 followed by "h" and an odd slot by a dash, so slot 16 reads
    // "8h" and slot 38 reads "19h".
    for (int s = 16; s <= 38; ++s)
        labels.append(GridMetrics::slotLabel(s));
    EXPECT_EQ(labels.first(), "8h");
    EXPECT_EQ(labels.mid(0, 4), (QStringList{"8h", "-", "9h", "-"}));
    EXPECT_EQ(labels.last(), "19h");
    EXPECT_EQ(GridMetrics::slotLabel(0), "0h");
    EXPECT_EQ(GridMetrics::slotLabel(21), "-");
    // The rows fill the 660 points exactly at this scale.
    EXPECT_NEAR(m.size().height(), 660, 1e-9);
    // The width is the 40-point label column plus five 192-point day columns.
    EXPECT_DOUBLE_EQ(m.size().width(), 1000);
}

TEST(GridMetrics, CellsRowsAndHourLinesInGridCoordinates)
{
    // With an hour height of 40, each half-hour cell is 20 high, so slot s starts at (s − 16) × 20
    // and day d at 40 + d × 192.
    const GridMetrics m(SlotWindow{16, 38}, 192, 40, 12);
    EXPECT_EQ(m.cellRect(16, 0), QRectF(40, 0, 192, 20));
    EXPECT_EQ(m.cellRect(17, 2), QRectF(40 + 2 * 192, 20, 192, 20));
    EXPECT_EQ(m.labelRect(18), QRectF(0, 40, 40, 12));
    // The line spans all five day columns and is one point thick.
    EXPECT_EQ(m.hourLineRect(18), QRectF(40, 40, 5 * 192, 1));
    EXPECT_TRUE(m.hourLineRect(19).isNull()); // only full hours have a line
}

TEST(GridMetrics, SmallSizesKeepTheCellMinimaAndRowsAsTallAsTheirLabel)
{
    // hourHeight 10: half an hour is 5 points at the blocks' scale, but a cell is at least 10.
    const GridMetrics tiny(SlotWindow{16, 38}, 20, 10, 0);
    EXPECT_DOUBLE_EQ(tiny.cellHeight(), 10);
    // The 20-point column is raised to the 30-point cell minimum.
    EXPECT_DOUBLE_EQ(tiny.cellWidth(), 30);
    EXPECT_DOUBLE_EQ(tiny.rowHeight(), 10);
    // A 13-point label is taller than the 10-point half hour, so each row grows to 13 and slot 18,
    // two rows down, starts at 26.
    const GridMetrics labelled(SlotWindow{16, 38}, 192, 20, 13);
    EXPECT_DOUBLE_EQ(labelled.rowHeight(), 13);
    EXPECT_DOUBLE_EQ(labelled.rowRect(18).top(), 26);
}

} // namespace
