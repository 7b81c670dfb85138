#pragma once
// What one reading of a calendar shares between its values: the present instant and the
// device's zone, each taken once, and the zones that TZID texts named so far. It lives for
// one call on one thread; nothing of it survives the call.

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QTimeZone>
#include <functional>
#include <optional>

namespace iCalendarParser {

class ICReadContext {
public:
    ICReadContext();

    // The moment of reading (UTC).
    const QDateTime &now() const { return m_now; }
    // The device's zone; an invalid zone when the system names none Qt can read (local-time
    // conversions are then left to the C library).
    const QTimeZone &deviceZone() const { return m_deviceZone; }
    // knownTimeZone(tzId), looked up once per distinct text.
    const std::optional<QTimeZone> &zone(QStringView tzId);

private:
    QDateTime m_now;
    QTimeZone m_deviceZone;
    QHash<QString, std::optional<QTimeZone>> m_zones;
};

// The zone named by a TZID text, when the system's zone database lists it: Qt lists it
// (QTimeZone::isTimeZoneIdAvailable), or the zone folder holds a compiled zone file of that
// name (Qt 6.4 lists only the canonical ids, not the database's links such as "Asia/Calcutta",
// "US/Eastern" or "Etc/GMT+11"). Qt alone would take any word of three letters or more
// ("Eastern") for a zone at UTC+0. A text is looked up only when it has the shape of a zone
// name: components of [A-Za-z0-9_+-] joined by "/", none starting with "-", 64 characters at
// most (the name is opened as a file under the zone folder, so no other text may reach the
// look-up). Any other text, a Windows zone name such as "Romance Standard Time" included, is
// no known zone.
std::optional<QTimeZone> knownTimeZone(QStringView tzId);

// The zone of a POSIX TZ rule text that carries an offset: a name of three letters or more
// (or one in angle brackets), an offset of at most 24 hours, and optionally a summer-time
// name, its offset and its two change rules ("EST5EDT", "CET-1CEST,M3.5.0,M10.5.0/3",
// "<+0330>-3:30"). Nothing for any other text (a bare word such as "Eastern" has no offset)
// or when Qt does not read it.
std::optional<QTimeZone> posixRuleZone(QStringView text);

// The instant at which the clocks of `zone` show `day` `time`. A time that a clock change
// repeats is its first occurrence; a time that a change skips moves forward by the change
// (02:30 on the night the clocks go from 02:00 to 03:00 is 03:30). An invalid zone stands for
// the device's local time as the C library sees it.
QDateTime wallClockInstant(QDate day, QTime time, const QTimeZone &zone);
// The same for clocks whose offset from UTC (seconds east) at an instant (ms since 1970) is
// `offsetAt`; the clocks are taken to change at most once within a day of that time.
QDateTime wallClockInstant(QDate day, QTime time, const std::function<int(qint64)> &offsetAt);

} // namespace iCalendarParser
