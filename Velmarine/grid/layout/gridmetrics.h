#pragma once
// The measures of the half-hour grid: the hour height that makes the rows fill the height
// left under the all-day band, and the rectangles of rows, labels, cells and hour lines in
// the grid's coordinates (x = 0 at the left edge of the 40-point label gutter, so day d
// starts at 40 + d × columnWidth; y = 0 at the top of the first visible row).

#include "calendarhours.h"
#include "gridgutter.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

class GridMetrics {
public:
    static constexpr double minimumHourHeight = 10;
    static constexpr double minimumCellWidth = 30;
    static constexpr double minimumCellHeight = 10;

    // max(2 × max(totalHeigth − bandHeight, 0) ÷ max(rows, 1), 10).
    static double hourHeight(double totalHeigth, double bandHeight, int rows);
    // "8h" for slot 16, "-" for an odd slot.
    static QString slotLabel(int slot);

    // `labelHeight`: the height of one gutter label; a row is as tall as its label or its cells.
    GridMetrics(SlotWindow window, double columnWidth, double hourHeight, double labelHeight = 0);

    SlotWindow window() const { return m_window; }
    int rowCount() const { return m_window.rowCount(); }
    double columnWidth() const { return m_columnWidth; }
    double hourHeight() const { return m_hourHeight; }
    double cellWidth() const;
    double cellHeight() const;
    double rowHeight() const;
    QSizeF size() const;

    // The row of a visible slot; the label, the five cells and the line that marks a full hour.
    QRectF rowRect(int slot) const;
    QRectF labelRect(int slot) const;
    QRectF cellRect(int slot, int day) const;
    // Even slots only: the 1-point line at the row's top edge across the five cells.
    QRectF hourLineRect(int slot) const;

    bool operator==(const GridMetrics &) const = default;

private:
    SlotWindow m_window;
    double m_columnWidth;
    double m_hourHeight;
    double m_labelHeight;
};
