#pragma once
// The clocks of a VTIMEZONE, made once from its blocks to place many times: every onset of
// every STANDARD and DAYLIGHT block (its DTSTART, its RDATEs, its RRULE's occurrences), and
// the offset in force at an instant, the TZOFFSETTO of the latest onset at or before it
// (before every onset, the TZOFFSETFROM of the earliest). One look-up costs a search among
// the fixed onsets and, for each block with a rule, a few years of that rule (icyearlyrule.h).

#include "ictimezone.h"
#include "icyearlyrule.h"

#include <QDateTime>
#include <optional>
#include <vector>

namespace iCalendarParser {

class ICTimeZoneRules {
public:
    // The blocks of `standards` and `daylights`, or `standard` and `daylight` when both lists
    // are empty.
    explicit ICTimeZoneRules(const ICTimeZone &zone);

    // Whether the zone gives offsets: at least one block is readable, and every block has
    // readable offsets and a rule these clocks can follow (or none).
    bool isUsable() const { return m_usable; }
    // Seconds east of UTC at `utcSeconds` (seconds since 1970); nothing when not usable.
    std::optional<int> offsetFromUtc(qint64 utcSeconds) const;
    // The instant at which these clocks show `day` `time`: a time the clocks skip moves
    // forward by the change, a repeated one is its first occurrence. Nothing when not usable.
    std::optional<QDateTime> wallClockInstant(QDate day, QTime time) const;

private:
    struct Onset {
        qint64 utc; // seconds since 1970
        int offsetTo;
        int offsetFrom;
    };
    struct RuledBlock {
        ICYearlyRule rule;
        int offsetTo;
    };
    bool add(const ICSubTimeZone &block);

    std::vector<Onset> m_onsets; // DTSTARTs and RDATEs, by time
    std::vector<RuledBlock> m_rules;
    bool m_usable = false;
};

} // namespace iCalendarParser
