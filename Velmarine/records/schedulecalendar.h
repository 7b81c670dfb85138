#pragma once
// Weeks and working days: ISO-8601 weeks starting on Monday whatever the locale says.
// Week bounds are built in UTC (the schedule calendar); labels and day tests use the
// machine's zone.

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

struct IsoWeek {
    int week = 0;     // 1 to 53
    int weekYear = 0; // the ISO week-numbering year
    bool operator==(const IsoWeek &) const = default;
};

// Week and week-numbering year of an instant, in the machine's zone.
IsoWeek isoWeekOf(const QDateTime &instant);

// Monday 00:00 UTC of the ISO week holding the instant's UTC date.
QDateTime startOfWeek(const QDateTime &instant);

// Monday 02:00 local time of the local week holding the instant.
QDateTime workWeekMonday(const QDateTime &instant);

// Labels of the five working days of the instant's week, Monday first, each with
// true for the day whose day of the year is today's.
QList<QPair<QString, bool>> weekDayLabels(const QDateTime &instant);

// Both instants lie in Monday 00:00 to Friday 23:59:59 (local) of one ISO week.
bool isInSameWorkWeek(const QDateTime &self, const QDateTime &other);

// isInSameWorkWeek() with `self` fixed: its week and bounds are read once, for testing many
// instants against one week (a value, read when made: make one per pass over a list).
class WorkWeek {
public:
    explicit WorkWeek(const QDateTime &self);
    // Same as isInSameWorkWeek(self, other).
    bool contains(const QDateTime &other) const;
    // The same for an instant as ms since 1970; inside a datetext::ZonePass its local day is
    // read from the zone's offset rather than from a local date-time.
    bool contains(qint64 otherMSecs) const;

private:
    IsoWeek m_week;
    QDateTime m_start;
    QDateTime m_end;
    bool m_valid = false; // the week exists and holds `self`
    // m_start and m_end as ms, when both are valid date-times.
    std::optional<std::pair<qint64, qint64>> m_boundsMSecs;
};

// 1 for Sunday to 7 for Saturday, in the machine's zone.
int weekdayNumber(const QDateTime &instant);

// Monday and Friday day texts of an ISO week, or nothing when the week does not exist.
std::optional<QPair<QString, QString>> weekDateRange(int week, int year);

// The Monday of an ISO week (nothing when the week does not exist).
std::optional<QDate> isoWeekMonday(int week, int year);
