#pragma once
// The week pane's measures, worked out from the pane's size: one day column's width, the
// height left for the grid under the 40-point header row, and where the header cells sit.
// Points are logical pixels.

#include "gridgutter.h"

#include <QRectF>
#include <QSizeF>

struct WeekPaneGeometry {
    static constexpr double headerHeight = 40;
    static constexpr double minimumSide = 300; // a smaller pane is laid out as if this size
    static constexpr double maximumGridSide = 3000;

    double columnWidth = 0; // +infinity while there is no day to share the width
    double totalHeight = 0; // the grid's height: the all-day band and the half-hour rows

    static WeekPaneGeometry forPane(QSizeF pane, int dayCount);

    // The grid is drawn only for 0 < columnWidth < 3000 and 0 < totalHeight < 3000.
    bool showsGrid() const;
    // The header row: the week cell and one cell per day.
    double headerWidth(int dayCount) const;
    QRectF weekCellRect() const { return QRectF(0, 0, GridGutter::width, headerHeight); }
    QRectF dayHeaderRect(int day) const;
    // The left edge of day column `day` (0 = Monday), in header and grid coordinates alike.
    double dayColumnX(int day) const { return GridGutter::width + day * columnWidth; }
};
