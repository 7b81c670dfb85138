/*
 * Derives the week pane's column width and grid height from the pane size, each side first raised
 * to 300. The header and the grid share the gutter offset, so their day columns line up.
 */
#include "weekpanegeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

WeekPaneGeometry WeekPaneGeometry::forPane(QSizeF pane, int dayCount)
{
    WeekPaneGeometry g;
    const double usableWidth = std::max(pane.width(), minimumSide) - GridGutter::width;
    if (dayCount <= 0) {
        g.columnWidth = std::numeric_limits<double>::infinity();
    } else {
        g.columnWidth = usableWidth / dayCount;
        // The negated test also turns a NaN width, from a NaN pane size, into 0.
        if (!(g.columnWidth > 0))
            g.columnWidth = 0;
    }
    g.totalHeight = std::max(pane.height(), minimumSide) - headerHeight;
    return g;
}

bool WeekPaneGeometry::showsGrid() const
{
    // NaN and infinity fail these comparisons, as they should.
    return columnWidth > 0 && columnWidth < maximumGridSide && totalHeight > 0 && totalHeight < maximumGridSide;
}

double WeekPaneGeometry::headerWidth(int dayCount) const
{
    return dayCount > 0 ? GridGutter::width + dayCount * columnWidth : GridGutter::width;
}

QRectF WeekPaneGeometry::dayHeaderRect(int day) const
{
    return QRectF(dayColumnX(day), 0, columnWidth, headerHeight);
}
