/*
 * Places the current-time marker on the week grid. wholeDays counts whole local days between two
 * instants, and sameWeek compares local week starts for a given first weekday. markerPoint turns
 * the current time into grid coordinates from the row window, column width and hour height;
 * shownMarkerPoint applies it only when now is in the shown week.
 */
#include "presenttime.h"

#include "gridgutter.h"
#include "schedulecalendar.h"

#include <algorithm>

qint64 PresentTime::wholeDays(const QDateTime &from, const QDateTime &to)
{
    const QDateTime a = from.toLocalTime();
    const QDateTime b = to.toLocalTime();
    qint64 days = a.date().daysTo(b.date());
    // The calendar difference is reduced when the time of day falls short: from Monday 18:00 to
    // Tuesday 09:00 gives 1, then 0.
    if (days > 0 && a.addDays(days) > b)
        --days;
    else if (days < 0 && a.addDays(days) < b)
        ++days;
    return days;
}

bool PresentTime::sameWeek(const QDateTime &a, const QDateTime &b, Qt::DayOfWeek firstDay)
{
    const auto weekStart = [firstDay](const QDateTime &instant) {
        const QDate d = instant.toLocalTime().date();
        // For example, with Monday as first day a Wednesday moves back (3 − 1 + 7) % 7 = 2 days
        // and a Sunday moves back 6.
        return d.addDays(-((d.dayOfWeek() - int(firstDay) + 7) % 7));
    };
    return a.isValid() && b.isValid() && weekStart(a) == weekStart(b);
}

std::optional<QPointF> PresentTime::markerPoint(const QDateTime &now, const QDateTime &weekDate, int calStart,
                                                double columnWidth, double hourHeight)
{
    if (!now.isValid() || !weekDate.isValid())
        return std::nullopt;
    const qint64 day = wholeDays(startOfWeek(weekDate), now);
    // Only offsets 0 to 4 are placed, so weekends and other weeks get no marker.
    if (day < 0 || day > 4)
        return std::nullopt;
    const QTime time = now.toLocalTime().time();
    // calStart counts half-hour slots, so halving it gives its hour. With calStart 16, 09:30 and
    // an hour height of 60, y = 60 + 30 = 90.
    const double y = (time.hour() - calStart / 2.0) * hourHeight + time.minute() / 60.0 * hourHeight;
    // The x coordinate is the middle of the day's column, to the right of the gutter.
    const double x = day * columnWidth + GridGutter::width + columnWidth * 0.5;
    return QPointF(x, y);
}

std::optional<QPointF> PresentTime::shownMarkerPoint(const QDateTime &now, const QDateTime &weekDate, int calStart,
                                                     double columnWidth, double hourHeight, Qt::DayOfWeek firstDay)
{
    if (!sameWeek(weekDate, now, firstDay))
        return std::nullopt;
    return markerPoint(now, weekDate, calStart, columnWidth, hourHeight);
}

double PresentTime::markerWidth(double columnWidth)
{
    // The marker is never narrower than 30, even for narrow columns.
    return std::max(columnWidth, 30.0);
}
