/*
 * Turns pane measures into the grid's rectangles. The static hourHeight spreads the height left
 * under the all-day band over the half-hour rows. An instance clamps cell and row sizes to their
 * minimums and places each row, label, cell and hour line from them. Rows stack downward from the
 * window's calStart.
 */
#include "gridmetrics.h"

#include <algorithm>
#include <cmath>

double GridMetrics::hourHeight(double totalHeigth, double bandHeight, int rows)
{
    const double freeHeight = std::max(totalHeigth - bandHeight, 0.0);
    // Each row is half an hour, hence the 2: a total of 500 with a 100 band over 20 rows gives 2 ×
    // 400 ÷ 20 = 40.
    return std::max(2 * freeHeight / std::max(rows, 1), minimumHourHeight);
}

QString GridMetrics::slotLabel(int slot)
{
    if (slot % 2 != 0)
        return QStringLiteral("-");
    return QString::number(slot / 2) + QLatin1Char('h');
}

GridMetrics::GridMetrics(SlotWindow window, double columnWidth, double hourHeight, double labelHeight)
    : m_window(window)
    , m_columnWidth(columnWidth)
    , m_hourHeight(hourHeight)
    , m_labelHeight(labelHeight)
{
}

double GridMetrics::cellWidth() const
{
    return std::max(m_columnWidth, minimumCellWidth);
}

double GridMetrics::cellHeight() const
{
    return std::max(m_hourHeight * 0.5, minimumCellHeight);
}

double GridMetrics::rowHeight() const
{
    // A label taller than half an hour stretches every row, so rows can be taller than cellHeight.
    return std::max(cellHeight(), m_labelHeight);
}

QSizeF GridMetrics::size() const
{
    return QSizeF(GridGutter::width + CalendarHours::dayCount * cellWidth(), std::max(rowCount(), 0) * rowHeight());
}

QRectF GridMetrics::rowRect(int slot) const
{
    // Slot calStart sits at y = 0; an earlier slot gets a negative y.
    return QRectF(0, (slot - m_window.calStart) * rowHeight(), size().width(), rowHeight());
}

QRectF GridMetrics::labelRect(int slot) const
{
    // With no label height given (0), the label takes the whole row.
    return QRectF(0, rowRect(slot).top(), GridGutter::width, m_labelHeight > 0 ? m_labelHeight : rowHeight());
}

QRectF GridMetrics::cellRect(int slot, int day) const
{
    // The cells sit at the top of their row, centred in their own frame.
    const QRectF row = rowRect(slot);
    return QRectF(GridGutter::width + day * cellWidth(), row.top(), cellWidth(), cellHeight());
}

QRectF GridMetrics::hourLineRect(int slot) const
{
    // Half-hour rows get an empty QRectF, so nothing is drawn for them.
    if (slot % 2 != 0)
        return {};
    return QRectF(GridGutter::width, rowRect(slot).top(), CalendarHours::dayCount * cellWidth(), 1);
}
