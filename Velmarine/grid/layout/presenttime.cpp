/*
 * Places the present-time marker. markerPoint counts whole local days from the start of the shown
 * week to now and, for days 0–4, turns the local hour and minute into grid x and y.
 * shownMarkerPoint first checks that both instants share a week. The two wholeDays overloads count
 * the same way, one through QDateTime and one from milliseconds with a fixed offset.
 */
#include "presenttime.h"

#include "datetext.h"
#include "gridgutter.h"
#include "schedulecalendar.h"

#include <algorithm>

qint64 PresentTime::wholeDays(const QDateTime &from, const QDateTime &to)
{
    const QDateTime a = from.toLocalTime();
    const QDateTime b = to.toLocalTime();
    qint64 days = a.date().daysTo(b.date());
    // The date difference overcounts when `to` is earlier in the day: from Mon 18:00 to Wed 09:00
    // the dates differ by 2, but Mon + 2 days is Wed 18:00 > Wed 09:00, so it drops to 1.
    if (days > 0 && a.addDays(days) > b)
        --days;
    else if (days < 0 && a.addDays(days) < b)
        ++days;
    return days;
}

qint64 PresentTime::wholeDays(qint64 fromMSecs, qint64 toMSecs, int offsetSeconds)
{
    // As above: with one offset throughout, `from` moved by whole days is `from` plus days of
    // 86,400 s.
    constexpr qint64 dayMSecs = 86400000;
    qint64 days =
        datetext::wallClock(fromMSecs, offsetSeconds).first.daysTo(datetext::wallClock(toMSecs, offsetSeconds).first);
    const qint64 sameTimeThatDay = fromMSecs + days * dayMSecs;
    if (days > 0 && sameTimeThatDay > toMSecs)
        --days;
    else if (days < 0 && sameTimeThatDay < toMSecs)
        ++days;
    return days;
}

bool PresentTime::sameWeek(const QDateTime &a, const QDateTime &b, Qt::DayOfWeek firstDay)
{
    const auto weekStart = [firstDay](const QDateTime &instant) {
        const QDate d = instant.toLocalTime().date();
        // Steps back to the week's first day: with firstDay Monday (1), a Sunday (7) goes back (7
        // − 1 + 7) % 7 = 6 days.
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
    if (day < 0 || day > 4)
        return std::nullopt;
    const QTime time = now.toLocalTime().time();
    // calStart counts half-hours, so calStart / 2 is the first row's hour: with calStart 16 and
    // hour height 40, 9:30 gives (9 − 8) × 40 + 30/60 × 40 = 60.
    const double y = (time.hour() - calStart / 2.0) * hourHeight + time.minute() / 60.0 * hourHeight;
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
    return std::max(columnWidth, 30.0);
}
