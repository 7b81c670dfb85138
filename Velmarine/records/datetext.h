#pragma once
// Fixed-format day, hour and date-time texts: one fast parser (digits and separators
// checked, then QDate/QTime) and the shared formatters of the schedule. Day texts built
// from the schedule calendar are UTC; hours and date-times are in the machine's zone.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTime>
#include <optional>

namespace datetext {

// "yyyy-MM-dd"
std::optional<QDate> parseDay(QStringView s);
// "HH:mm"
std::optional<QTime> parseHour(QStringView s);
// "yyyy-MM-dd HH:mm" and "yyyy-MM-dd HH:mm:ss" as a date and a time, no zone yet.
std::optional<std::pair<QDate, QTime>> parseDayHour(QStringView s);
std::optional<std::pair<QDate, QTime>> parseDayHourSeconds(QStringView s);

QString dayText(QDate d);               // "yyyy-MM-dd"
QString hourText(QTime t);              // "HH:mm"
QString dateTimeText(QDate d, QTime t); // "yyyy-MM-dd HH:mm:ss"
// "yyyy-MM-ddTHH:mm:ssZ": the instant in UTC, as the back end and the calendar service read it.
QString internetDateTimeText(const QDateTime &instant);

// A local wall-clock date and time as an instant in the machine's zone (always valid: a
// time skipped by a clock change moves forward by the change).
QDateTime localInstant(QDate d, QTime t);
// The same instant as ms since 1970 (valid `d` and `t` only), without a local date-time made.
qint64 localMSecs(QDate d, QTime t);

// One pass over many local date-times (a week's sprints laid out, say): while one lives on
// this thread, localInstant() converts with the machine's zone as it was read when the
// outermost pass began, rather than reading it again on every call (a zone read looks at the
// zone files each time). The zone is let go when the outermost pass ends: a pass is one
// synchronous run of code, and the next one reads the zone anew, so a change of TZ or of
// /etc/localtime is seen from the next pass on. Passes nest; the inner ones add nothing.
class ZonePass {
public:
    ZonePass();
    ~ZonePass();
    ZonePass(const ZonePass &) = delete;
    ZonePass &operator=(const ZonePass &) = delete;
};

// Inside a ZonePass: the pass zone's offset from UTC, in seconds, when one offset holds over
// the whole of [fromMSecs, toMSecs] (ms since 1970) with no clock change in it; nothing
// otherwise (outside a pass, an unknown zone, a change within the span, or instants
// before 1970 or past 2037, which Qt's local time handles apart). Local dates and times
// in such a span are the instant plus the offset, as a local QDateTime shows them.
// The pass keeps the steady stretch it found last (the zone's transitions around it) and
// lets it go with the zone when the outermost pass ends.
std::optional<int> steadyOffset(qint64 fromMSecs, qint64 toMSecs);

// The wall-clock date and time of an instant moved by `offsetSeconds` (UTC for 0).
std::pair<QDate, QTime> wallClock(qint64 msecs, int offsetSeconds);

} // namespace datetext

// One of the schedule's shared formatters: a fixed pattern in a fixed zone.
class DateFormatter {
public:
    enum class Pattern { Hour, Day, DayHour, DateTime, DayLabel, ShortDayLabel };
    enum class Zone { Utc, Local };

    DateFormatter(Pattern pattern, Zone zone)
        : m_pattern(pattern)
        , m_zone(zone)
    {
    }

    QString format(const QDateTime &instant) const;
    // Labels cannot be parsed back; they give nothing.
    std::optional<QDateTime> parse(QStringView text) const;

    Pattern pattern() const { return m_pattern; }
    Zone zone() const { return m_zone; }

private:
    Pattern m_pattern;
    Zone m_zone;
};

const DateFormatter &hourFormatter();          // "HH:mm", local
const DateFormatter &dayFormatter();           // "yyyy-MM-dd", UTC
const DateFormatter &localDayFormatter();      // "yyyy-MM-dd", local (day of a local instant)
const DateFormatter &dayHourFormatter();       // "yyyy-MM-dd HH:mm", local
const DateFormatter &dateTimeFormatter();      // "yyyy-MM-dd HH:mm:ss", local
const DateFormatter &utcDateTimeFormatter();   // "yyyy-MM-dd HH:mm:ss", UTC
const DateFormatter &dayLabelFormatter();      // "E d MMMM", local, French
const DateFormatter &shortDayLabelFormatter(); // "E d", local, French
