#pragma once
// VTIMEZONE components: the zone identifier and its STANDARD and DAYLIGHT blocks as
// written. The blocks are kept for users of the reader; date-times are placed in time by
// their own TZID (see icdatetime.h), never by these blocks.

#include "iccomponent.h"
#include "icrrule.h"

#include <QDateTime>
#include <QMap>
#include <QUrl>
#include <optional>

namespace iCalendarParser {

struct ICSubTimeZone {
    // The block's DTSTART: the UTC form ("...Z"), or the local form placed with the block's
    // TZOFFSETFROM (16010101T030000 with +0200 is 1601-01-01 01:00 UTC).
    QDateTime dtStart;
    std::optional<ICRRule> recurrenceRule; // RRULE
    std::optional<QString> timeZoneName;   // TZNAME
    QString timeZoneOffsetFrom;            // TZOFFSETFROM as written, e.g. "+0100"
    QString timeZoneOffsetTo;              // TZOFFSETTO as written

    // The lines of one STANDARD or DAYLIGHT block. Nothing unless DTSTART, TZOFFSETTO and
    // TZOFFSETFROM are there and DTSTART is read.
    static std::optional<ICSubTimeZone> fromProperties(const ICPropertyLines &properties);
    static std::optional<ICSubTimeZone> fromProperties(const ICPropertyLines &properties, ICReadContext &context);

    friend bool operator==(const ICSubTimeZone &, const ICSubTimeZone &) = default;
};

// A UTC offset text "+HHMM" or "-HHMMSS" in seconds east of UTC; nothing when malformed.
std::optional<int> utcOffsetSeconds(QStringView text);

struct ICTimeZone {
    static constexpr ICComponentType type = ICComponentType::timeZone;
    std::optional<ICSubTimeZone> daylight; // the first DAYLIGHT block
    // The VTIMEZONE's own "X-" lines (not those of its blocks); absent when none.
    std::optional<QMap<QString, QString>> nonStandardProperties;
    std::optional<ICSubTimeZone> standard; // the first STANDARD block
    QString timeZoneId;                    // TZID as written
    std::optional<QUrl> timeZoneUrl;       // never filled by reading

    // Nothing without a TZID line among the component's own lines: one written after the
    // first STANDARD or DAYLIGHT block lies in the child lines and is not found.
    static std::optional<ICTimeZone> fromComponent(const ICComponent &component);
    static std::optional<ICTimeZone> fromComponent(const ICComponent &component, ICReadContext &context);

    friend bool operator==(const ICTimeZone &a, const ICTimeZone &b) { return a.timeZoneId == b.timeZoneId; }
};

} // namespace iCalendarParser
