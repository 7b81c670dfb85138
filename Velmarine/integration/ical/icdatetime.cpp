/*
 * Reads iCalendar date and date-time values into instants. Fixed-width ASCII fields are checked
 * first; makeICalDateFormatter then chooses a pattern and a zone from the VALUE and TZID
 * parameters, with the read context supplying known zones and the device's zone.
 * ICDateTime::fromProperty combines these and, for a TZID the context does not know, also keeps
 * the wall clock as written. daysLater moves a value by calendar days and re-reads the result in
 * the same zone, so the shown time of day stays put across clock changes.
 */
#include "icdatetime.h"

#include "ictext.h"

namespace iCalendarParser {

QString caseName(DateTimeType type)
{
    // Every non-date type names itself "dateTime".
    return type == DateTimeType::date ? QStringLiteral("date") : QStringLiteral("dateTime");
}

DateTimeType icalValueType(QStringView propertyName)
{
    const auto value = firstParameter(propertyName, u"VALUE");
    // Only the exact text "DATE" selects a day value; "date" or any other value reads as a
    // date-time.
    return value && *value == u"DATE" ? DateTimeType::date : DateTimeType::dateTime;
}

std::optional<QString> icalTimeZoneId(QStringView propertyName)
{
    return firstParameter(propertyName, u"TZID");
}

namespace {

// `count` ASCII digits from `at`, or -1.
int digits(QStringView text, qsizetype at, int count)
{
    // The caller has already checked the text's length, so at + count stays inside it.
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = text[at + i].unicode();
        // A single non-digit fails the field: "20x5" gives -1.
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c - u'0');
    }
    return n;
}

std::optional<QDate> dateAt(QStringView text)
{
    const int y = digits(text, 0, 4);
    const int m = digits(text, 4, 2);
    const int d = digits(text, 6, 2);
    // QDate has no year 0 and would take it for 1 BC.
    if (y <= 0 || m < 0 || d < 0 || !QDate::isValid(y, m, d))
        return std::nullopt;
    return QDate(y, m, d);
}

} // namespace

std::optional<QDate> parseICalDate(QStringView text)
{
    // Exactly eight characters; a longer text such as a date-time is refused here.
    if (text.size() != 8)
        return std::nullopt;
    return dateAt(text);
}

std::optional<std::pair<QDate, QTime>> parseICalDateTime(QStringView text)
{
    // Exactly fifteen characters with 'T' at index 8; the hour, minute and second follow at 9, 11
    // and 13. QTime::isValid rejects hour 24 and second 60, so "235960" fails.
    if (text.size() != 15 || text[8] != u'T')
        return std::nullopt;
    const auto day = dateAt(text);
    if (!day)
        return std::nullopt;
    const int h = digits(text, 9, 2);
    const int mi = digits(text, 11, 2);
    const int s = digits(text, 13, 2);
    if (h < 0 || mi < 0 || s < 0 || !QTime::isValid(h, mi, s))
        return std::nullopt;
    return std::pair(*day, QTime(h, mi, s));
}

std::optional<QDateTime> ICalDateFormatter::parse(QStringView text) const
{
    switch (m_pattern) {
    case Pattern::date:
        if (const auto day = parseICalDate(text))
            return wallClockInstant(*day, QTime(0, 0), m_zone);
        return std::nullopt;
    case Pattern::zonedDateTime:
        if (const auto dt = parseICalDateTime(text))
            return wallClockInstant(dt->first, dt->second, m_zone);
        return std::nullopt;
    case Pattern::utcDateTime:
        // Sixteen characters ending in 'Z'; the rest is read as a fifteen-character date-time in
        // UTC.
        if (text.size() != 16 || text.back() != u'Z')
            return std::nullopt;
        if (const auto dt = parseICalDateTime(text.chopped(1)))
            return QDateTime(dt->first, dt->second, Qt::UTC);
        return std::nullopt;
    }
    // Only reached for a value outside the patterns.
    return std::nullopt;
}

ICalDateFormatter makeICalDateFormatter(std::optional<QStringView> timeZoneId, bool isDateTime, ICReadContext &context)
{
    // A date-time with a TZID is zoned, one without is UTC, and any day value uses the date
    // pattern whatever its TZID.
    const auto pattern =
        isDateTime ? (timeZoneId ? ICalDateFormatter::Pattern::zonedDateTime : ICalDateFormatter::Pattern::utcDateTime)
                   : ICalDateFormatter::Pattern::date;
    if (pattern == ICalDateFormatter::Pattern::utcDateTime)
        return ICalDateFormatter(pattern, QTimeZone::utc());
    if (timeZoneId && isDateTime) {
        // A TZID the context does not know falls through to the device's zone, as does every day
        // value.
        if (const auto &zone = context.zone(*timeZoneId))
            return ICalDateFormatter(pattern, *zone);
    }
    return ICalDateFormatter(pattern, context.deviceZone());
}

ICalDateFormatter makeICalDateFormatter(std::optional<QStringView> timeZoneId, bool isDateTime)
{
    // A fresh context for one call, so nothing is shared between calls.
    ICReadContext context;
    return makeICalDateFormatter(timeZoneId, isDateTime, context);
}

std::optional<ICDateTime> ICDateTime::fromProperty(QStringView name, QStringView value, ICReadContext &context)
{
    const DateTimeType type = icalValueType(name);
    const std::optional<QString> tzId = icalTimeZoneId(name);
    // The view points into tzId, which lives until this function returns.
    const auto zoneName = tzId ? std::optional<QStringView>(*tzId) : std::nullopt;
    const auto instant = makeICalDateFormatter(zoneName, type == DateTimeType::dateTime, context).parse(value);
    if (!instant)
        return std::nullopt;
    // A day value drops its TZID, as the table in the header sets out.
    if (type == DateTimeType::date)
        return fromDate(*instant);
    ICDateTime read = fromDateTime(*instant, tzId);
    if (tzId && !context.zone(*tzId)) {
        // The same text already matched the zoned pattern, so this reading succeeds; it keeps the
        // written clock, which the device-zone instant may have lost in a clock change.
        if (const auto written = parseICalDateTime(value))
            read.writtenWallClock = ICWallClock{written->first, written->second};
    }
    return read;
}

std::optional<ICDateTime> ICDateTime::fromProperty(QStringView name, QStringView value)
{
    ICReadContext context;
    return fromProperty(name, value, context);
}

std::optional<ICDateTime> ICDateTime::daysLater(qint64 days, ICReadContext &context) const
{
    const auto zoneName = tzId ? std::optional<QStringView>(*tzId) : std::nullopt;
    const ICalDateFormatter reading = makeICalDateFormatter(zoneName, type == DateTimeType::dateTime, context);
    // The wall-clock time this value shows in the zone it was read in.
    ICWallClock shown;
    // The written clock is preferred because the stored instant may have been shifted by a gap in
    // the device's zone.
    if (writtenWallClock) {
        shown = *writtenWallClock;
    } else {
        // An invalid zone means the device's local time, the same meaning the formatter gives it.
        const QDateTime there = reading.zone().isValid() ? date.toTimeZone(reading.zone()) : date.toLocalTime();
        // A day value always shows midnight, whatever time the instant has.
        shown = {there.date(), type == DateTimeType::date ? QTime(0, 0) : there.time()};
    }
    // QDate spans some 1.6 * 10^12 days: a longer move gives no date, and is not added, since
    // the sum could overflow.
    constexpr qint64 beyondAnyDate = 10'000'000'000'000;
    if (days > beyondAnyDate || days < -beyondAnyDate)
        return std::nullopt;
    const QDate day = shown.day.addDays(days);
    // The sum can still leave QDate's range; the day is then invalid and nothing is returned.
    if (!day.isValid())
        return std::nullopt;
    ICDateTime later = *this;
    // Re-read in the same zone, so a move across a clock change keeps the wall-clock time and the
    // instant shifts by 23 or 25 hours.
    later.date = wallClockInstant(day, shown.time, reading.zone());
    if (later.writtenWallClock)
        later.writtenWallClock = ICWallClock{day, shown.time};
    return later;
}

} // namespace iCalendarParser
