#pragma once
// A calendar as the reader gives it: its events and time zones in text order, and the
// PRODID, METHOD and CALSCALE found anywhere in the text.

#include "icevent.h"
#include "icproductidentifier.h"
#include "ictimezone.h"

#include <QList>
#include <optional>

namespace iCalendarParser {

struct ICalendar {
    std::optional<QString> calendarScale;    // the first CALSCALE line's value
    QList<ICEvent> events;                   // one per complete VEVENT, in text order
    std::optional<QString> method;           // the first METHOD line's value
    ICProductIdentifier productId;           // the first PRODID line's value
    QList<ICTimeZone> timeZones;             // one per complete VTIMEZONE with a TZID, in text order
    QString version = QStringLiteral("2.0"); // always "2.0": the text's VERSION is not read

    // The event, or the time zone, when there is exactly one.
    std::optional<ICEvent> singleEvent() const;
    std::optional<ICTimeZone> singleTimeZone() const;
    // The first time zone whose TZID is exactly `timeZoneId`, or nullptr.
    const ICTimeZone *timeZone(QStringView timeZoneId) const;

    // Each field by its own equality: events by UID, time zones by TZID, product
    // identifiers by segments.
    friend bool operator==(const ICalendar &, const ICalendar &) = default;
};

} // namespace iCalendarParser
