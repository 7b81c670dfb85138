#pragma once
// VTIMEZONE components: the zone identifier and its STANDARD and DAYLIGHT blocks as
// written. The reader places date-times by their own TZID (see icdatetime.h), never by these
// blocks; a user of the reader may place a time whose TZID the system does not know by the
// file's own zone of that TZID (wallClockInstant, ICTimeZoneRules).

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
    // Every item of every RDATE line, in text order, placed as DTSTART is (a local time with
    // TZOFFSETFROM); a day (VALUE=DATE) at its midnight, a period (VALUE=PERIOD) at its start.
    // Unreadable items are left out.
    QList<QDateTime> recurrenceDates;

    // The lines of one STANDARD or DAYLIGHT block. Nothing unless DTSTART, TZOFFSETTO and
    // TZOFFSETFROM are there and DTSTART is read.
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
    // Every readable STANDARD and every readable DAYLIGHT block, each in text order: a zone
    // written with its history has one block per period of its rules. Of each kind, the
    // first maxBlocksPerKind blocks are read; later ones are left out.
    QList<ICSubTimeZone> standards;
    QList<ICSubTimeZone> daylights;
    static constexpr int maxBlocksPerKind = 500;

    // The UTC offset, in seconds east, in force at `instant` (see ICTimeZoneRules): the
    // TZOFFSETTO of the latest onset at or before it, over every block (before every onset,
    // the TZOFFSETFROM of the earliest). The blocks are those of `standards` and `daylights`,
    // or `standard` and `daylight` when both lists are empty. Nothing when no block is
    // readable or a block's rule is one these clocks cannot follow.
    std::optional<int> offsetFromUtc(const QDateTime &instant) const;
    // The instant at which this zone's clocks show `day` `time`; a time the clocks skip moves
    // forward by the change, a repeated one is its first occurrence. Nothing when the zone
    // gives no offset.
    std::optional<QDateTime> wallClockInstant(QDate day, QTime time) const;

    // Nothing without a TZID line among the component's own lines: one written after the
    // first STANDARD or DAYLIGHT block lies in the child lines and is not found.
    static std::optional<ICTimeZone> fromComponent(const ICComponent &component, ICReadContext &context);

    friend bool operator==(const ICTimeZone &a, const ICTimeZone &b) { return a.timeZoneId == b.timeZoneId; }
};

} // namespace iCalendarParser
