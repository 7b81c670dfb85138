// The dates of an invitation's event as the import shows and writes them.

#include "icsparser.h"

#include <QLocale>

using iCalendarParser::ICDateTime;
using iCalendarParser::ICEvent;
using iCalendarParser::ICTimeZone;

namespace {

// The instant of one date of an event. A TZID the system does not know was read as the
// device's wall-clock time; the time as written is placed instead in the zone the TZID names
// as a Windows zone name, else by the file's own VTIMEZONE of that TZID (a time those clocks
// skip moves forward, a repeated one is its first occurrence); only without either does the
// device's reading stand.
QDateTime placedInItsZone(const ICDateTime &value, const QList<ICTimeZone> &zones)
{
    if (value.tzId && value.writtenWallClock) {
        const QDate day = value.writtenWallClock->day;
        const QTime time = value.writtenWallClock->time;
        if (const auto zone = iCalendarParser::knownTimeZone(ICSParser::TZConvert::ianaIdentifier(*value.tzId)))
            return iCalendarParser::wallClockInstant(day, time, *zone);
        for (const ICTimeZone &own : zones) {
            if (own.timeZoneId != *value.tzId)
                continue;
            if (const auto placed = own.wallClockInstant(day, time))
                return *placed;
            break; // the first of that TZID, as the reader's lookups
        }
    }
    return value.date;
}

// The instant at which the device's clocks begin `day`.
QDateTime localMidnight(QDate day)
{
    return iCalendarParser::wallClockInstant(day, QTime(0, 0), QTimeZone::systemTimeZone());
}

// The days of an all-day event: its first day, and its last, the day before its DTEND (which
// is exclusive); one day without a DTEND or with a DTEND on its first day. Nothing when it
// ends before it starts.
std::optional<std::pair<QDate, QDate>> allDayDays(const ICEvent &event, const QList<ICTimeZone> &zones)
{
    const QDate first = event.dtStart->date.toLocalTime().date();
    if (!event.dtEnd)
        return std::pair(first, first);
    const QDateTime end = placedInItsZone(*event.dtEnd, zones).toLocalTime();
    // A day value, or a time at midnight, ends with the day before; a later time, on its day.
    const QDate last = end.time() == QTime(0, 0) ? end.date().addDays(-1) : end.date();
    if (last < first.addDays(-1))
        return std::nullopt;
    return std::pair(first, std::max(first, last));
}

} // namespace

std::optional<ICSParser::EventDates> ICSParser::eventDateText(const ICEvent &event, const QList<ICTimeZone> &zones)
{
    const QLocale french(QLocale::French, QLocale::France);
    const auto fullDate = [&](QDate d) { return french.toString(d, QLocale::LongFormat); };

    if (event.dtStart && event.dtStart->type == iCalendarParser::DateTimeType::date) {
        const auto days = allDayDays(event, zones);
        if (!days)
            return std::nullopt;
        const auto [first, last] = *days;
        const QString text = first == last
                                 ? QStringLiteral("le ") + fullDate(first)
                                 : QStringLiteral("du ") + fullDate(first) + QStringLiteral("\nau  ") + fullDate(last);
        return EventDates{localMidnight(first), localMidnight(last.addDays(1)), text, days};
    }

    if (!event.dtStart || !event.dtEnd)
        return std::nullopt;
    // Each date in its own zone: an invitation may give its end in another zone than its start.
    const QDateTime start = placedInItsZone(*event.dtStart, zones);
    const QDateTime end = placedInItsZone(*event.dtEnd, zones);
    // An end before the start makes no sprint: such an event counts as one without dates.
    if (end < start)
        return std::nullopt;

    const auto shortTime = [&](const QDateTime &t) {
        return french.toString(t.toLocalTime().time(), QLocale::ShortFormat);
    };
    const auto localDate = [&](const QDateTime &t) { return fullDate(t.toLocalTime().date()); };
    const auto fullDateTime = [&](const QDateTime &t) { return localDate(t) + QStringLiteral(" à ") + shortTime(t); };
    QString text;
    if (localDate(start) == localDate(end))
        text = QStringLiteral("le ") + localDate(start) + QStringLiteral("\nde ") + shortTime(start) +
               QStringLiteral(" à ") + shortTime(end);
    else
        text = QStringLiteral("du ") + fullDateTime(start) + QStringLiteral("\nau  ") + fullDateTime(end);
    return EventDates{start, end, text, std::nullopt};
}
