/*
 * Computes where a sprint's block sits on the week grid and how large it is. layout reads the
 * start and end once. It takes a height from the duration and a width from how many overlapping
 * columns share the day. blockPosition then trims that height to the visible slot window and
 * places the block by day and column. frameRect, contentRect and resizeHandleRect derive the drawn
 * rectangles from the layout, and a drag offset stretches the content and moves the handle during
 * a resize.
 */
#include "blockgeometry.h"

#include "presenttime.h"
#include "schedulecalendar.h"

#include <algorithm>

namespace BlockGeometry {

double eventWidth(double columnWidth, std::optional<qint64> totalColumns)
{
    const qint64 n = totalColumns.value_or(1);
    // Example: a 200-wide column shared by 3 blocks gives (200 − 10) / 3 − 5 ≈ 58.3; a lone block
    // gives 185; nothing goes below 10.
    const double width = n >= 2 ? (columnWidth - 10) / double(n) - 5 : columnWidth - 15;
    return std::max(width, 10.0);
}

double untrimmedHeight(qint64 durationMinutes, double hourHeight)
{
    return double(durationMinutes) / 60.0 * hourHeight - 2;
}

Placement blockPosition(const QDateTime &start, const QDateTime &end, double eventHeight, double eventWidth,
                        std::optional<qint64> columnIndex, std::optional<qint64> totalColumns, double columnWidth,
                        double hourHeight, SlotWindow window)
{
    Placement out;
    out.eventHeight = eventHeight;
    // Days are counted from the Monday 00:00 UTC of the start's week, as the present-time
    // marker counts them, so blocks and marker share their columns.
    const qint64 day = PresentTime::wholeDays(startOfWeek(start), start);
    // Only columns 0 to 4 are placed; any other day returns the Placement with no point, which
    // layout turns into (0, 0).
    if (day < 0 || day > 4)
        return out;

    const QTime startTime = start.toLocalTime().time();
    const QTime endTime = end.toLocalTime().time();
    int h = startTime.hour();
    int m = startTime.minute();
    // Slots are half hours from midnight, so 09:30 is slot 19; a start before calStart loses the
    // hidden half hours from its height and is drawn from calStart's time.
    const double firstSlot = 2.0 * h + m / 30.0;
    if (firstSlot < window.calStart) {
        out.eventHeight -= (window.calStart - firstSlot) * 0.5 * hourHeight;
        h = window.calStart / 2;
        m = window.calStart % 2 != 0 ? 30 : 0;
    }
    // The end's slot minus one is the last slot the block covers; each half hour past calEnd is
    // cut from the height.
    const double lastSlot = 2.0 * endTime.hour() + endTime.minute() / 30.0 - 1;
    if (lastSlot > window.calEnd)
        out.eventHeight -= (lastSlot - window.calEnd) * 0.5 * hourHeight;

    // Example: calStart 16, a start at 09:30 and hourHeight 60 give (9 − 8) × 60 + 30 = 90.
    const double y = (h - window.calStart / 2.0) * hourHeight + m / 60.0 * hourHeight;
    const qint64 column = columnIndex.value_or(0);
    // The gap matches eventWidth's layout: 5 between shared columns, 15 for a lone block.
    const double gap = totalColumns && *totalColumns > 1 ? 5 : 15;
    const double x = GridGutter::width + double(day) * columnWidth + double(column) * (eventWidth + gap);
    out.point = QPointF(x, y);
    return out;
}

BlockLayout layout(const records::Sprint &sprint, double columnWidth, double hourHeight, SlotWindow window)
{
    BlockLayout out;
    // Read once: an unreadable date-time falls back to the present instant.
    const QDateTime start = sprint.startDateTime();
    const QDateTime end = sprint.endDateTime();
    out.eventHeight = untrimmedHeight(start.secsTo(end) / 60, hourHeight);
    out.eventWidth = eventWidth(columnWidth, sprint._totalColumns);
    const Placement placed = blockPosition(start, end, out.eventHeight, out.eventWidth, sprint._columnIndex,
                                           sprint._totalColumns, columnWidth, hourHeight, window);
    out.eventHeight = placed.eventHeight;
    out.eventPosition = placed.point.value_or(QPointF(0, 0));
    return out;
}

QRectF frameRect(const BlockLayout &layout)
{
    const double width = std::max(layout.eventWidth, 1.0);
    const double height = std::max(layout.eventHeight - 5, 1.0);
    const QPointF centre(layout.eventPosition.x() + layout.eventWidth / 2 + 5,
                         layout.eventPosition.y() + layout.eventHeight / 2 - 2);
    return QRectF(centre.x() - width / 2, centre.y() - height / 2, width, height);
}

QRectF contentRect(const BlockLayout &layout, double dragOffset)
{
    const QRectF frame = frameRect(layout);
    return QRectF(frame.left(), frame.top(), frame.width(),
                  std::max(layout.eventHeight + dragOffset, minimumContentHeight));
}

QRectF resizeHandleRect(const BlockLayout &layout, double dragOffset)
{
    const QRectF content = contentRect(layout, dragOffset);
    return QRectF(0, layout.eventHeight + dragOffset - resizeHandleHeight, content.width(), resizeHandleHeight);
}

} // namespace BlockGeometry
