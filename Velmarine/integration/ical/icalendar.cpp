/*
 * Gives the parsed calendar's lookups: its only event, its only time zone, and a time zone by
 * exact TZID.
 */
#include "icalendar.h"

namespace iCalendarParser {

std::optional<ICEvent> ICalendar::singleEvent() const
{
    if (events.size() != 1)
        return std::nullopt;
    return events.front();
}

std::optional<ICTimeZone> ICalendar::singleTimeZone() const
{
    if (timeZones.size() != 1)
        return std::nullopt;
    return timeZones.front();
}

// A linear scan in text order; the first exact, case-sensitive TZID match wins.
const ICTimeZone *ICalendar::timeZone(QStringView timeZoneId) const
{
    for (const ICTimeZone &zone : timeZones) {
        if (zone.timeZoneId == timeZoneId)
            return &zone;
    }
    return nullptr;
}

} // namespace iCalendarParser
