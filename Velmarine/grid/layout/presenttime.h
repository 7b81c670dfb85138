#pragma once
// Where the red present-time marker goes: the middle of today's day column at the present
// hour, in the grid's coordinates. Days are counted from the Monday 00:00 UTC of the shown
// week to the present instant on the machine's calendar, as the rest of the grid counts them.

#include <QDateTime>
#include <QPointF>
#include <optional>

class PresentTime {
public:
    static constexpr double markerHeight = 15; // the triangle; the line is 2 points high

    // Whole days from `from` to `to` on the machine's calendar (wall-clock), truncated toward zero.
    static qint64 wholeDays(const QDateTime &from, const QDateTime &to);
    // The same count between two instants in ms since 1970, where the machine's calendar
    // keeps one UTC offset (`offsetSeconds`) from `fromMSecs` to `toMSecs`.
    static qint64 wholeDays(qint64 fromMSecs, qint64 toMSecs, int offsetSeconds);
    // Both instants lie in one week of the machine's calendar, weeks starting on `firstDay`.
    static bool sameWeek(const QDateTime &a, const QDateTime &b, Qt::DayOfWeek firstDay);

    // The marker's centre, or nothing unless the present instant lies Monday to Friday of
    // the week of `weekDate`. Not clamped: before the first visible row y is negative.
    static std::optional<QPointF> markerPoint(const QDateTime &now, const QDateTime &weekDate, int calStart,
                                              double columnWidth, double hourHeight);
    // The point where the marker is drawn: the same, and only when `weekDate` and the
    // present instant fall in the same week of the user's locale.
    static std::optional<QPointF> shownMarkerPoint(const QDateTime &now, const QDateTime &weekDate, int calStart,
                                                   double columnWidth, double hourHeight, Qt::DayOfWeek firstDay);
    // The marker's frame is max(columnWidth, 30) wide.
    static double markerWidth(double columnWidth);
};
