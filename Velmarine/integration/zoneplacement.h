#pragma once
// Where the import places a date-time whose TZID the system's zone database does not list:
// the reader read it in the device's zone and kept the time as written.

#include "icalendarparser.h"

#include <QDateTime>
#include <QList>

// The instant of one date of an event. A date whose TZID the zone database lists, or without
// a TZID, was placed by the reader and stays. For any other TZID, the time as written is
// placed in the first of: the zone of a Windows zone name (ICSParser::TZConvert), the file's
// own VTIMEZONE of that TZID (the first one), the zone of a POSIX rule text that carries an
// offset ("EST5EDT"); a time those clocks skip moves forward, a repeated one is its first
// occurrence. Without any of them, or when the file's zone gives no usable offset, one
// diagnostic line names the TZID, `unplaced` (when given) is set to it, and the device's
// reading stands.
QDateTime placedInItsZone(const iCalendarParser::ICDateTime &value, const QList<iCalendarParser::ICTimeZone> &zones,
                          QString *unplaced = nullptr);
