#pragma once
// Date-time values (DTSTART, DTEND, DTSTAMP, UNTIL...) and the parser of one value.
//
// A value is read in one of four forms, chosen by the property's parameters:
//
//   TZID     VALUE=DATE  text               instant
//   present  no          yyyyMMdd'T'HHmmss  that wall-clock time in the TZID's zone
//   absent   no          yyyyMMdd'T'HHmmssZ that time in UTC
//   either   yes         yyyyMMdd           midnight of that day in the device's zone
//
// A day is the same day wherever it is seen: a TZID on a day value (which files write,
// though iCalendar forbids it) is not read, so that the device's day of the instant is
// always the day written.
//
// A TZID that names no zone the system knows (see knownTimeZone) is read in the device's
// zone, and the value keeps its TZID text and the date and time as written, so a user that
// knows the zone otherwise (a Windows zone name, the file's own VTIMEZONE) can place them in
// that zone. Digits are read as fixed ASCII fields of the Gregorian calendar, whatever the
// user's locale; the whole text must match. A floating time (no TZID, no "Z") and a TZID
// value that ends in "Z" are not read.

#include "icreadcontext.h"

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <optional>

namespace iCalendarParser {

enum class DateTimeType { date, dateTime };

// A date and a time of day as a value wrote them, in no zone.
struct ICWallClock {
    QDate day;
    QTime time;

    friend bool operator==(const ICWallClock &, const ICWallClock &) = default;
};

// "date", "dateTime"
QString caseName(DateTimeType type);

struct ICDateTime {
    QDateTime date; // the instant read, in UTC
    DateTimeType type = DateTimeType::dateTime;
    // The TZID text as written (a quoted one without its quotes); only for dateTime values,
    // absent without a TZID.
    std::optional<QString> tzId;
    // Only for a dateTime value whose TZID names no zone the system knows: the date and time
    // as written. `date` cannot give them back when they fell in a clock change of the device.
    std::optional<ICWallClock> writtenWallClock;

    // A day value (type date, no zone).
    static ICDateTime fromDate(const QDateTime &instant) { return {instant, DateTimeType::date, std::nullopt, {}}; }
    // A date-time value, with the zone identifier it was written with.
    static ICDateTime fromDateTime(const QDateTime &instant, std::optional<QString> tzId = std::nullopt)
    {
        return {instant, DateTimeType::dateTime, std::move(tzId), {}};
    }

    // Reads a property line's value; `name` is the line's full name with its parameters
    // (VALUE and TZID are read from it). Nothing when the value does not match its form.
    static std::optional<ICDateTime> fromProperty(QStringView name, QStringView value);
    static std::optional<ICDateTime> fromProperty(QStringView name, QStringView value, ICReadContext &context);

    // The same wall-clock time `days` calendar days later (earlier for a negative count),
    // read as the reader reads a value written so, with this value's TZID: in its zone when
    // the system knows it (across a clock change a day lasts 23 or 25 hours), in UTC without
    // a TZID, and with the written wall-clock time moved for a TZID the system does not know.
    // A day value moves by whole days. Nothing when the day would be no date.
    std::optional<ICDateTime> daysLater(qint64 days, ICReadContext &context) const;

    // A date-time in UTC form (no TZID).
    bool isUtc() const { return type == DateTimeType::dateTime && !tzId; }
    // The zone of `tzId` when the system knows it.
    std::optional<QTimeZone> knownZone() const { return tzId ? knownTimeZone(*tzId) : std::nullopt; }
    // A TZID the system does not know: `date` is then the wall-clock time read in the
    // device's zone, not the instant the writer meant.
    bool hasUnknownZone() const { return tzId && !knownTimeZone(*tzId); }

    friend bool operator==(const ICDateTime &, const ICDateTime &) = default;
};

// VALUE=DATE (exact, case-sensitive) in the first VALUE parameter gives date; anything else,
// or no VALUE parameter, gives dateTime.
DateTimeType icalValueType(QStringView propertyName);
// The value of the first TZID parameter (a quoted one without its quotes).
std::optional<QString> icalTimeZoneId(QStringView propertyName);

// The parser of one date-time value: a pattern and a zone, per the table above.
class ICalDateFormatter {
public:
    enum class Pattern {
        zonedDateTime, // yyyyMMdd'T'HHmmss
        utcDateTime,   // yyyyMMdd'T'HHmmss'Z'
        date,          // yyyyMMdd
    };

    ICalDateFormatter(Pattern pattern, QTimeZone zone)
        : m_pattern(pattern)
        , m_zone(std::move(zone))
    {
    }

    Pattern pattern() const { return m_pattern; }
    const QTimeZone &zone() const { return m_zone; }
    // The instant of `text` (UTC), or nothing when the whole text does not match.
    std::optional<QDateTime> parse(QStringView text) const;

private:
    Pattern m_pattern;
    QTimeZone m_zone; // invalid: the device's local time as the C library sees it
};

// The parser for a value with that TZID (none: UTC for a date-time) and kind; a day is read
// in the device's zone, whatever its TZID.
ICalDateFormatter makeICalDateFormatter(std::optional<QStringView> timeZoneId, bool isDateTime);
ICalDateFormatter makeICalDateFormatter(std::optional<QStringView> timeZoneId, bool isDateTime, ICReadContext &context);

// "yyyyMMdd" and "yyyyMMdd'T'HHmmss" read as ASCII digits of the Gregorian calendar; nothing
// unless the text is exactly that long and every field is in range.
std::optional<QDate> parseICalDate(QStringView text);
std::optional<std::pair<QDate, QTime>> parseICalDateTime(QStringView text);

} // namespace iCalendarParser
