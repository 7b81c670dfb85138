// The dates of an invitation's event as the import shows and writes them.

#include "icsparser.h"

#include <QLocale>

using iCalendarParser::ICEvent;

namespace {

// The instant of one date of an event. A TZID the system does not know was read as the
// device's wall-clock time; when it is a Windows zone name, the time as written is placed in
// the zone it names instead (a time that zone's clocks skip moves forward, a repeated one is
// its first occurrence).
QDateTime placedInItsZone(const iCalendarParser::ICDateTime &value)
{
    if (value.tzId && value.writtenWallClock) {
        if (const auto zone = iCalendarParser::knownTimeZone(ICSParser::TZConvert::ianaIdentifier(*value.tzId)))
            return iCalendarParser::wallClockInstant(value.writtenWallClock->day, value.writtenWallClock->time, *zone);
    }
    return value.date;
}

} // namespace

std::optional<ICSParser::EventDates> ICSParser::eventDateText(const ICEvent &event)
{
    if (!event.dtStart || !event.dtEnd)
        return std::nullopt;
    // Each date in its own zone: an invitation may give its end in another zone than its start.
    const QDateTime start = placedInItsZone(*event.dtStart);
    const QDateTime end = placedInItsZone(*event.dtEnd);
    // An end before the start makes no sprint: such an event counts as one without dates.
    if (end < start)
        return std::nullopt;

    const QLocale french(QLocale::French, QLocale::France);
    const auto fullDate = [&](const QDateTime &t) {
        return french.toString(t.toLocalTime().date(), QLocale::LongFormat);
    };
    const auto shortTime = [&](const QDateTime &t) {
        return french.toString(t.toLocalTime().time(), QLocale::ShortFormat);
    };
    const auto fullDateTime = [&](const QDateTime &t) { return fullDate(t) + QStringLiteral(" à ") + shortTime(t); };
    QString text;
    if (fullDate(start) == fullDate(end))
        text = QStringLiteral("le ") + fullDate(start) + QStringLiteral("\nde ") + shortTime(start) +
               QStringLiteral(" à ") + shortTime(end);
    else
        text = QStringLiteral("du ") + fullDateTime(start) + QStringLiteral("\nau  ") + fullDateTime(end);
    return EventDates{start, end, text};
}
