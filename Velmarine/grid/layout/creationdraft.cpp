#include "creationdraft.h"

#include "datetext.h"
#include "gridgutter.h"
#include "presenttime.h"
#include "schedulecalendar.h"

#include <algorithm>
#include <cmath>

namespace CreationDraft {

namespace {

constexpr int minutesPerDay = 24 * 60;
constexpr int lastDay = 4;

// The quarter hour nearest to y, counted from the first visible row (halves away from zero).
qint64 quarters(double y, double hourHeight)
{
    return qint64(std::llround(y / hourHeight * 4));
}

// The instant `minutes` after midnight of `day`, local time; 24:00 is the next day's start.
QDateTime at(QDate day, int minutes)
{
    if (minutes >= minutesPerDay)
        return datetext::localInstant(day.addDays(1), QTime(0, 0));
    return datetext::localInstant(day, QTime(minutes / 60, minutes % 60));
}

// The minutes after midnight of `q` quarter hours below the first visible row, kept within
// the day (00:00 to 24:00).
int minutesOf(qint64 q, int calStart)
{
    return int(std::clamp<qint64>(qint64(calStart) * 30 + q * 15, 0, minutesPerDay));
}

// The range from minute `a` to minute `b` (either way) of the day column under x, kept to
// Monday–Friday of the shown week.
Range rangeIn(double x, int a, int b, double columnWidth, double hourHeight, const QDateTime &weekDate)
{
    Range out;
    const double column = std::trunc((x - GridGutter::width) / columnWidth);
    out.day = int(std::clamp(column, 0.0, double(lastDay)));
    // The Monday of the shown week is the UTC date of its start, whatever the machine's zone.
    const QDate day = startOfWeek(weekDate).toUTC().date().addDays(out.day);
    out.start = at(day, std::min(a, b));
    out.end = at(day, std::max(a, b));
    out.height = std::abs(b - a) / 60.0 * hourHeight;
    return out;
}

} // namespace

Range fromDrag(QPointF location, QPointF start, double columnWidth, double hourHeight, int calStart,
               const QDateTime &weekDate)
{
    const int a = minutesOf(quarters(start.y(), hourHeight), calStart);
    const int b = minutesOf(quarters(location.y(), hourHeight), calStart);
    return rangeIn(location.x(), a, b, columnWidth, hourHeight, weekDate);
}

Range fromPress(QPointF point, double columnWidth, double hourHeight, int calStart, const QDateTime &weekDate)
{
    // The quarter hour under the pointer, and at the latest the day's last one.
    const qint64 pressed = qint64(std::floor(point.y() / hourHeight * 4));
    const int start = std::min(minutesOf(pressed, calStart), minutesPerDay - 15);
    return rangeIn(point.x(), start, std::min(start + 60, minutesPerDay), columnWidth, hourHeight, weekDate);
}

records::Sprint drafted(records::Sprint slot, const Range &range)
{
    slot.setStartDateTime(range.start);
    slot.setEndDateTime(range.end);
    return slot;
}

QPointF blockPosition(const records::Sprint &slot, double columnWidth, double hourHeight, int calStart)
{
    const QDateTime t = slot.startDateTime();
    const qint64 d = std::clamp<qint64>(PresentTime::wholeDays(startOfWeek(t), t), 0, lastDay);
    const QTime time = t.toLocalTime().time();
    const double y = (time.hour() - calStart / 2.0) * hourHeight + time.minute() / 60.0 * hourHeight;
    return QPointF(GridGutter::width + double(d) * columnWidth, y);
}

QRectF ghostRect(const records::Sprint &slot, double columnWidth, double hourHeight, int calStart)
{
    const QPointF anchor = blockPosition(slot, columnWidth, hourHeight, calStart);
    const double width = std::max(columnWidth - contentPadding, 10.0);
    const double minutes = std::max<qint64>(slot.startDateTime().secsTo(slot.endDateTime()) / 60, 0);
    const double height = minutes / 60.0 * hourHeight;
    // The frame, max(height − 5, 1) high, is centred 2 points above the range's middle: its
    // top lies half a point below the anchor; the content hangs from that top.
    const double frameHeight = std::max(height - 5, 1.0);
    const double top = anchor.y() + height / 2 - 2 - frameHeight / 2;
    return QRectF(anchor.x() + leftInset, top, width, std::max(height, minimumGhostHeight));
}

} // namespace CreationDraft
