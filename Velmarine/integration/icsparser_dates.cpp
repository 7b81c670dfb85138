// The dates of an invitation's event as the import shows and writes them.

#include "icsparser.h"

#include <QLocale>

using iCalendarParser::ICEvent;

namespace {

// Seconds east of UTC of the device's zone at that instant.
int deviceOffset(const QDateTime &instant)
{
    return instant.toLocalTime().offsetFromUtc();
}

} // namespace

std::optional<ICSParser::EventDates> ICSParser::eventDateText(const ICEvent &event)
{
    if (!event.dtStart || !event.dtEnd)
        return std::nullopt;
    QDateTime start = event.dtStart->date;
    QDateTime end = event.dtEnd->date;
    // A TZID the system does not know was read as the device's wall-clock time; a Windows
    // zone name maps to the zone the writer meant, and both dates move by the difference.
    // The start's TZID serves for both.
    if (event.dtStart->hasUnknownZone()) {
        if (const auto zone = iCalendarParser::knownTimeZone(TZConvert::ianaIdentifier(*event.dtStart->tzId))) {
            start = start.addSecs(deviceOffset(start) - zone->offsetFromUtc(start));
            end = end.addSecs(deviceOffset(end) - zone->offsetFromUtc(end));
        }
    }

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
