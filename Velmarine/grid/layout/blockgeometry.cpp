#include "blockgeometry.h"

#include "datetext.h"
#include "presenttime.h"
#include "schedulecalendar.h"

#include <algorithm>

namespace BlockGeometry {

double eventWidth(double columnWidth, std::optional<qint64> totalColumns)
{
    const qint64 n = totalColumns.value_or(1);
    const double width = n >= 2 ? (columnWidth - 10) / double(n) - 5 : columnWidth - 15;
    return std::max(width, 10.0);
}

double untrimmedHeight(qint64 durationMinutes, double hourHeight)
{
    return double(durationMinutes) / 60.0 * hourHeight - 2;
}

std::optional<qint64> workdayColumn(const QDateTime &weekMonday, const QDateTime &instant)
{
    // Days are counted from the Monday 00:00 UTC of the week, as the present-time marker
    // counts them, so blocks and marker share their columns.
    const qint64 day = PresentTime::wholeDays(weekMonday, instant);
    if (day < 0 || day > 4)
        return std::nullopt;
    return day;
}

namespace {

// blockPosition() once the day column and the local start and end times are known.
Placement placeInDay(qint64 day, QTime startTime, QTime endTime, double eventHeight, double eventWidth,
                     std::optional<qint64> columnIndex, std::optional<qint64> totalColumns, double columnWidth,
                     double hourHeight, SlotWindow window)
{
    Placement out;
    out.eventHeight = eventHeight;
    int h = startTime.hour();
    int m = startTime.minute();
    const double firstSlot = 2.0 * h + m / 30.0;
    if (firstSlot < window.calStart) {
        out.eventHeight -= (window.calStart - firstSlot) * 0.5 * hourHeight;
        h = window.calStart / 2;
        m = window.calStart % 2 != 0 ? 30 : 0;
    }
    const double lastSlot = 2.0 * endTime.hour() + endTime.minute() / 30.0 - 1;
    if (lastSlot > window.calEnd)
        out.eventHeight -= (lastSlot - window.calEnd) * 0.5 * hourHeight;

    const double y = (h - window.calStart / 2.0) * hourHeight + m / 60.0 * hourHeight;
    const qint64 overlapColumn = columnIndex.value_or(0);
    const double gap = totalColumns && *totalColumns > 1 ? 5 : 15;
    out.dayLeft = GridGutter::width + double(day) * columnWidth;
    out.point = QPointF(out.dayLeft + double(overlapColumn) * (eventWidth + gap), y);
    return out;
}

// A block's layout once its length, its day column (none: not Monday to Friday of its week)
// and, with a column, its local start and end times are known.
BlockLayout layoutAt(qint64 durationMinutes, std::optional<qint64> day, QTime startTime, QTime endTime,
                     std::optional<qint64> columnIndex, std::optional<qint64> totalColumns, double columnWidth,
                     double hourHeight, SlotWindow window)
{
    BlockLayout out;
    out.eventHeight = untrimmedHeight(durationMinutes, hourHeight);
    out.eventWidth = eventWidth(columnWidth, totalColumns);
    if (!day)
        return out;
    const Placement placed = placeInDay(*day, startTime, endTime, out.eventHeight, out.eventWidth, columnIndex,
                                        totalColumns, columnWidth, hourHeight, window);
    out.eventHeight = placed.eventHeight;
    out.eventPosition = placed.point.value_or(QPointF(0, 0));
    out.dayLeft = placed.point ? placed.dayLeft : 0;
    return out;
}

// The layout from local date-times: the day column counted as workdayColumn() counts it.
BlockLayout layoutOf(const QDateTime &start, const QDateTime &end, qint64 durationMinutes, const QDateTime &weekMonday,
                     std::optional<qint64> columnIndex, std::optional<qint64> totalColumns, double columnWidth,
                     double hourHeight, SlotWindow window)
{
    const std::optional<qint64> day = workdayColumn(weekMonday, start);
    return layoutAt(durationMinutes, day, day ? start.toLocalTime().time() : QTime(),
                    day ? end.toLocalTime().time() : QTime(), columnIndex, totalColumns, columnWidth, hourHeight,
                    window);
}

} // namespace

Placement blockPosition(const QDateTime &start, const QDateTime &end, const QDateTime &weekMonday, double eventHeight,
                        double eventWidth, std::optional<qint64> columnIndex, std::optional<qint64> totalColumns,
                        double columnWidth, double hourHeight, SlotWindow window)
{
    const std::optional<qint64> column = workdayColumn(weekMonday, start);
    if (!column) {
        Placement out;
        out.eventHeight = eventHeight;
        return out;
    }
    return placeInDay(*column, start.toLocalTime().time(), end.toLocalTime().time(), eventHeight, eventWidth,
                      columnIndex, totalColumns, columnWidth, hourHeight, window);
}

BlockLayout layout(const records::Sprint &sprint, double columnWidth, double hourHeight, SlotWindow window)
{
    // Read once: an unreadable date-time falls back to the present instant. The length and the
    // week come from the instants themselves, the day and the hours from the local date-times.
    const qint64 startMSecs = sprint.startMSecs();
    const qint64 endMSecs = sprint.endMSecs();
    const qint64 durationMinutes = (endMSecs - startMSecs) / 1000 / 60;
    const QDateTime weekMonday = startOfWeek(QDateTime::fromMSecsSinceEpoch(startMSecs, Qt::UTC));
    // Inside a zone pass, with no clock change from a day before the week's Monday to a day
    // after the end, the local days and times are the instants plus one offset: the same as
    // workdayColumn() and toLocalTime() give, without a local date-time made.
    const qint64 mondayMSecs = weekMonday.toMSecsSinceEpoch();
    constexpr qint64 dayMSecs = 86400000;
    if (const std::optional<int> offset = datetext::steadyOffset(std::min(mondayMSecs, startMSecs) - dayMSecs,
                                                                 std::max(startMSecs, endMSecs) + dayMSecs)) {
        const qint64 day = PresentTime::wholeDays(mondayMSecs, startMSecs, *offset);
        const bool workday = day >= 0 && day <= 4;
        return layoutAt(durationMinutes, workday ? std::optional<qint64>(day) : std::nullopt,
                        datetext::wallClock(startMSecs, *offset).second, datetext::wallClock(endMSecs, *offset).second,
                        sprint._columnIndex, sprint._totalColumns, columnWidth, hourHeight, window);
    }
    return layoutOf(QDateTime::fromMSecsSinceEpoch(startMSecs, Qt::LocalTime),
                    QDateTime::fromMSecsSinceEpoch(endMSecs, Qt::LocalTime), durationMinutes, weekMonday,
                    sprint._columnIndex, sprint._totalColumns, columnWidth, hourHeight, window);
}

BlockLayout layout(const records::Reservation &reservation, const QDateTime &weekDate, double columnWidth,
                   double hourHeight, SlotWindow window)
{
    const QDateTime start = reservation.startDateValue();
    const QDateTime end = reservation.endDateValue();
    return layoutOf(start, end, start.secsTo(end) / 60, startOfWeek(weekDate), reservation._columnIndex,
                    reservation._totalColumns, columnWidth, hourHeight, window);
}

QPointF dragOrigin(const BlockLayout &layout)
{
    return QPointF(layout.dayLeft, layout.eventPosition.y());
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
