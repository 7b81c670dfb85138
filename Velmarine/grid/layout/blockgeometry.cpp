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

// A time of day as a position in half-hour slots: 09:30 is 19, 24:00 is 48.
double slotOf(int minutes)
{
    return minutes / 30.0;
}

int minutesOf(QTime time)
{
    return time.hour() * 60 + time.minute();
}

// blockPosition() once the day column and the start and end (as minutes of the day, the end
// up to 24:00) are known.
Placement placeInDay(qint64 day, int startMinutes, int endMinutes, double eventHeight, double eventWidth,
                     std::optional<qint64> columnIndex, std::optional<qint64> totalColumns, double columnWidth,
                     double hourHeight, SlotWindow window)
{
    Placement out;
    out.eventHeight = eventHeight;
    int h = startMinutes / 60;
    int m = startMinutes % 60;
    const double firstSlot = slotOf(startMinutes);
    if (firstSlot < window.calStart) {
        out.eventHeight -= (window.calStart - firstSlot) * 0.5 * hourHeight;
        h = window.calStart / 2;
        m = window.calStart % 2 != 0 ? 30 : 0;
    }
    const double lastSlot = slotOf(endMinutes) - 1;
    if (lastSlot > window.calEnd)
        out.eventHeight -= (lastSlot - window.calEnd) * 0.5 * hourHeight;

    const double y = (h - window.calStart / 2.0) * hourHeight + m / 60.0 * hourHeight;
    const qint64 overlapColumn = columnIndex.value_or(0);
    const double gap = totalColumns && *totalColumns > 1 ? 5 : 15;
    out.dayLeft = GridGutter::width + double(day) * columnWidth;
    out.point = QPointF(out.dayLeft + double(overlapColumn) * (eventWidth + gap), y);
    return out;
}

// One day's part of a block, placed in day column `day`.
BlockPiece pieceAt(qint64 day, int startMinutes, int endMinutes, double eventHeight, std::optional<qint64> columnIndex,
                   std::optional<qint64> totalColumns, double columnWidth, double hourHeight, SlotWindow window)
{
    BlockPiece out;
    out.eventWidth = eventWidth(columnWidth, totalColumns);
    const Placement placed = placeInDay(day, startMinutes, endMinutes, eventHeight, out.eventWidth, columnIndex,
                                        totalColumns, columnWidth, hourHeight, window);
    out.eventHeight = placed.eventHeight;
    out.eventPosition = *placed.point;
    out.dayLeft = placed.dayLeft;
    return out;
}

// A record's start and end on the machine's calendar.
struct WallClock {
    QDate startDay;
    QTime startTime;
    QDate endDay;
    QTime endTime;
};

// A block's layout once its length, its day column (none: not Monday to Friday of its week)
// and, with a column, its local start and end are known. A record that ends on a later day
// than it starts is drawn on each of its days: from its start to the day's end, then whole
// days, then from the last day's start to its end; days past Friday, and later days whose
// part ends before the first visible row, are left out.
BlockLayout layoutAt(qint64 durationMinutes, std::optional<qint64> day, const WallClock &wall,
                     std::optional<qint64> columnIndex, std::optional<qint64> totalColumns,
                     const std::optional<QList<records::DayColumns>> &laterDayColumns, double columnWidth,
                     double hourHeight, SlotWindow window)
{
    BlockLayout out;
    out.eventHeight = untrimmedHeight(durationMinutes, hourHeight);
    out.eventWidth = eventWidth(columnWidth, totalColumns);
    if (!day)
        return out;
    out.inWeek = true;
    const int startMinutes = minutesOf(wall.startTime);
    // An end at 00:00 closes the day before: that day is the last one with a part.
    const qint64 days = wall.startDay.daysTo(wall.endDay) - (wall.endTime == QTime(0, 0) ? 1 : 0);
    if (durationMinutes <= 0 || days <= 0) {
        static_cast<BlockPiece &>(out) = pieceAt(*day, startMinutes, minutesOf(wall.endTime), out.eventHeight,
                                                 columnIndex, totalColumns, columnWidth, hourHeight, window);
        return out;
    }
    constexpr int dayEnd = 24 * 60;
    static_cast<BlockPiece &>(out) =
        pieceAt(*day, startMinutes, dayEnd, untrimmedHeight(dayEnd - startMinutes, hourHeight), columnIndex,
                totalColumns, columnWidth, hourHeight, window);
    for (qint64 k = 1; k <= days && *day + k <= 4; ++k) {
        const int endMinutes = k == days && wall.endTime != QTime(0, 0) ? minutesOf(wall.endTime) : dayEnd;
        // Nothing of it shows when it ends before the first visible row.
        if (slotOf(endMinutes) <= window.calStart)
            continue;
        std::optional<qint64> column;
        std::optional<qint64> total;
        if (laterDayColumns && k <= laterDayColumns->size()) {
            column = laterDayColumns->at(k - 1)._columnIndex;
            total = laterDayColumns->at(k - 1)._totalColumns;
        }
        out.laterDays.append(pieceAt(*day + k, 0, endMinutes, untrimmedHeight(endMinutes, hourHeight), column, total,
                                     columnWidth, hourHeight, window));
    }
    return out;
}

// The layout from local date-times: the day column counted as workdayColumn() counts it.
BlockLayout layoutOf(const QDateTime &start, const QDateTime &end, qint64 durationMinutes, const QDateTime &weekMonday,
                     std::optional<qint64> columnIndex, std::optional<qint64> totalColumns,
                     const std::optional<QList<records::DayColumns>> &laterDayColumns, double columnWidth,
                     double hourHeight, SlotWindow window)
{
    const std::optional<qint64> day = workdayColumn(weekMonday, start);
    WallClock wall;
    if (day) {
        const QDateTime localStart = start.toLocalTime();
        const QDateTime localEnd = end.toLocalTime();
        wall = WallClock{localStart.date(), localStart.time(), localEnd.date(), localEnd.time()};
    }
    return layoutAt(durationMinutes, day, wall, columnIndex, totalColumns, laterDayColumns, columnWidth, hourHeight,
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
    return placeInDay(*column, minutesOf(start.toLocalTime().time()), minutesOf(end.toLocalTime().time()), eventHeight,
                      eventWidth, columnIndex, totalColumns, columnWidth, hourHeight, window);
}

BlockLayout layout(const records::Sprint &sprint, double columnWidth, double hourHeight, SlotWindow window)
{
    // Read once: an unreadable date-time falls back to the present instant. The length and the
    // week come from the instants themselves, the days and the hours from the local date-times.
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
        const auto [startDay, startTime] = datetext::wallClock(startMSecs, *offset);
        const auto [endDay, endTime] = datetext::wallClock(endMSecs, *offset);
        return layoutAt(durationMinutes, workday ? std::optional<qint64>(day) : std::nullopt,
                        WallClock{startDay, startTime, endDay, endTime}, sprint._columnIndex, sprint._totalColumns,
                        sprint._laterDayColumns, columnWidth, hourHeight, window);
    }
    return layoutOf(QDateTime::fromMSecsSinceEpoch(startMSecs, Qt::LocalTime),
                    QDateTime::fromMSecsSinceEpoch(endMSecs, Qt::LocalTime), durationMinutes, weekMonday,
                    sprint._columnIndex, sprint._totalColumns, sprint._laterDayColumns, columnWidth, hourHeight,
                    window);
}

BlockLayout layout(const records::Reservation &reservation, const QDateTime &weekDate, double columnWidth,
                   double hourHeight, SlotWindow window)
{
    const QDateTime start = reservation.startDateValue();
    const QDateTime end = reservation.endDateValue();
    return layoutOf(start, end, start.secsTo(end) / 60, startOfWeek(weekDate), reservation._columnIndex,
                    reservation._totalColumns, reservation._laterDayColumns, columnWidth, hourHeight, window);
}

QPointF dragOrigin(const BlockLayout &layout)
{
    return QPointF(layout.dayLeft, layout.eventPosition.y());
}

QRectF frameRect(const BlockPiece &piece)
{
    const double width = std::max(piece.eventWidth, 1.0);
    const double height = std::max(piece.eventHeight - 5, 1.0);
    const QPointF centre(piece.eventPosition.x() + piece.eventWidth / 2 + 5,
                         piece.eventPosition.y() + piece.eventHeight / 2 - 2);
    return QRectF(centre.x() - width / 2, centre.y() - height / 2, width, height);
}

QRectF contentRect(const BlockPiece &piece, double dragOffset)
{
    const QRectF frame = frameRect(piece);
    return QRectF(frame.left(), frame.top(), frame.width(),
                  std::max(piece.eventHeight + dragOffset, minimumContentHeight));
}

QRectF resizeHandleRect(const BlockPiece &piece, double dragOffset)
{
    const QRectF content = contentRect(piece, dragOffset);
    return QRectF(0, piece.eventHeight + dragOffset - resizeHandleHeight, content.width(), resizeHandleHeight);
}

QList<QRectF> pieceRects(const BlockLayout &layout, double dragOffset)
{
    QList<QRectF> out{contentRect(layout, dragOffset)};
    for (const BlockPiece &piece : layout.laterDays)
        out.append(contentRect(piece, 0));
    return out;
}

} // namespace BlockGeometry
