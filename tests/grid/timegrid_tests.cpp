// The rows' drawn grid, kept between paints and handed to the next week's rows: what it is
// drawn from decides whether it is drawn again, and a grid drawn again never draws over the
// pixels another grid still shows.

#include "gridmetrics.h"
#include "timegrid.h"

#include "testsupport.h"

#include <QImage>
#include <memory>

namespace {

const QDateTime week = QDateTime(QDate(2026, 3, 2), QTime(0, 0), Qt::UTC);

GridMetrics metrics(double columnWidth, double hourHeight)
{
    return GridMetrics(SlotWindow{16, 38}, columnWidth, hourHeight, TimeGrid::labelHeight());
}

// Slot 18 (9:00) open on Monday only, or on no day.
const QList<QList<int>> mondayOpen{{18}, {}, {}, {}, {}};
const QList<QList<int>> allClosed{{}, {}, {}, {}, {}};

// The rows of the week `weeks` after the first one, shaded by `hoursOff`.
std::unique_ptr<TimeGrid> rowsOf(int weeks, const GridMetrics &m, const QList<QList<int>> &hoursOff)
{
    auto rows = std::make_unique<TimeGrid>(week.addDays(7 * weeks));
    rows->setMetrics(m);
    rows->setHoursOff(hoursOff);
    return rows;
}

QImage drawn(TimeGrid &rows)
{
    rows.resize(rows.metrics().size().toSize());
    return rows.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QRgb cellCentre(const QImage &image, const GridMetrics &m, int slot, int day)
{
    return image.pixel(m.cellRect(slot, day).center().toPoint());
}

} // namespace

TEST(TimeGrid, AnotherGridIsDrawnFromWhatItShowsNotFromTheLastOne)
{
    const GridMetrics m = metrics(120, 48);
    const QImage open = drawn(*rowsOf(0, m, mondayOpen));
    // Same size, other hours off: the next week's rows shade the cell closed.
    const QImage shut = drawn(*rowsOf(1, m, allClosed));
    EXPECT_NE(cellCentre(open, m, 18, 0), cellCentre(shut, m, 18, 0));
    EXPECT_EQ(cellCentre(open, m, 18, 1), cellCentre(shut, m, 18, 0));

    // And the same inputs draw the same pixels, however they were reached.
    const auto again = rowsOf(2, metrics(90, 40), mondayOpen);
    drawn(*again);
    again->setMetrics(m);
    EXPECT_EQ(drawn(*again), open);
}

TEST(TimeGrid, DrawingAgainLeavesThePixelsAnotherGridShows)
{
    const GridMetrics m = metrics(120, 48);
    const auto first = rowsOf(0, m, mondayOpen);
    const QImage before = drawn(*first);

    // The next week's rows take the grid just drawn; the first rows then change and draw
    // again, which must not be into the memory the second still shows.
    const auto second = rowsOf(1, m, mondayOpen);
    EXPECT_EQ(drawn(*second), before);
    first->setHoursOff(allClosed);
    EXPECT_NE(drawn(*first), before);
    EXPECT_EQ(drawn(*second), before);
}

TEST(TimeGrid, AGridDrawnAgainSmallerMatchesOneDrawnAtThatSizeFirst)
{
    // Drawn at the smaller size into fresh memory, then by another grid into the larger
    // memory a bigger drawing left behind: the same pixels, line for line.
    const GridMetrics small = metrics(97.3, 37.7);
    const QImage expected = drawn(*rowsOf(0, small, mondayOpen));

    const auto reused = rowsOf(1, metrics(151.6, 52.2), allClosed);
    drawn(*reused);
    reused->setHoursOff(mondayOpen);
    reused->setMetrics(metrics(151.6, 37.7));
    drawn(*reused);
    reused->setMetrics(small);
    EXPECT_EQ(drawn(*reused), expected);
}
