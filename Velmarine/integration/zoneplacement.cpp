/*
 * Places a date-time that has a TZID at the instant its written wall clock means. It tries, in
 * order, a Windows zone name mapped to an IANA zone, the file's own VTIMEZONE rules, and a POSIX
 * rule text. The first one that yields an instant wins. When none does, the reader's instant is
 * kept, a diagnostic is printed and the TZID is reported through `unplaced`.
 */
#include "zoneplacement.h"

#include "diagnostics.h"
#include "icsparser.h"
#include "ictimezonerules.h"

#include <algorithm>

using iCalendarParser::ICDateTime;
using iCalendarParser::ICTimeZone;

QDateTime placedInItsZone(const ICDateTime &value, const QList<ICTimeZone> &zones, QString *unplaced)
{
    // Without a TZID or the time as written, there is nothing to place again, so the reader's
    // instant is returned.
    if (!value.tzId || !value.writtenWallClock)
        return value.date;
    const QString &tzId = *value.tzId;
    const QDate day = value.writtenWallClock->day;
    const QTime time = value.writtenWallClock->time;
    const QString iana = ICSParser::TZConvert::ianaIdentifier(tzId);
    // The mapping returns the TZID unchanged when it is not a Windows name, so only a name that
    // really mapped is looked up. A mapped zone the system lacks falls through to the next steps.
    if (iana != tzId) {
        if (const auto zone = iCalendarParser::knownTimeZone(iana))
            return iCalendarParser::wallClockInstant(day, time, *zone);
    }
    // Only the first VTIMEZONE with this id is used; later duplicates are ignored.
    const auto own =
        std::find_if(zones.cbegin(), zones.cend(), [&](const ICTimeZone &z) { return z.timeZoneId == tzId; });
    if (own != zones.cend()) {
        if (const auto placed = iCalendarParser::ICTimeZoneRules(*own).wallClockInstant(day, time))
            return *placed;
    }
    if (const auto zone = iCalendarParser::posixRuleZone(tzId))
        return iCalendarParser::wallClockInstant(day, time, *zone);
    // The time stays as the device's clocks read it; the line names the zone that could not place it.
    const QString why =
        own != zones.cend() ? QStringLiteral(" du fichier sans décalage utilisable") : QStringLiteral(" inconnu");
    Diagnostics::print(QStringLiteral("⚠️ Fuseau horaire « ") + Diagnostics::outside(tzId) + QStringLiteral(" »") +
                       why + QStringLiteral(" : heure lue dans le fuseau de l'appareil"));
    // Set only on this failure path; a successful placement leaves the caller's string as it was.
    if (unplaced)
        *unplaced = tzId;
    return value.date;
}
