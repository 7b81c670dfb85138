#pragma once
// The onsets that the RRULE of one STANDARD or DAYLIGHT block gives after the block's DTSTART,
// for placing times in a file's own zone. Zones change their clocks by yearly rules, so only
// those are followed: BYMONTH, BYMONTHDAY, BYYEARDAY, BYDAY (with or without an ordinal) and
// BYSETPOS, with INTERVAL, COUNT and UNTIL; every onset is at DTSTART's time of day.
//
// A look-up costs the same whatever the rule's lists hold (a repeated value counts once) and
// however many years lie between DTSTART and the instant: the days a rule gives in a year
// depend only on the year's kind (leap or not, weekday of 1 January), and the kinds of the
// years INTERVAL steps through repeat within 400 years. Only the years that can hold the
// latest onset are looked at, and the end that COUNT sets is found by counting whole cycles.

#include "icrrule.h"

#include <array>
#include <bitset>
#include <memory>
#include <optional>
#include <vector>

namespace iCalendarParser {

class ICYearlyRule {
public:
    // Nothing when these clocks cannot follow the rule: it is not yearly, a number is out of
    // its range (BYMONTH 1 to 12; BYMONTHDAY ±1 to 31; BYYEARDAY and BYSETPOS ±1 to 366; a
    // BYDAY ordinal ±1 to 53; INTERVAL and COUNT 1 or more), it has a BYWEEKNO, or a BYHOUR,
    // BYMINUTE or BYSECOND other than DTSTART's. `startWall` is DTSTART on the block's clocks
    // before the change (seconds since 1970 read as UTC), in years 1 to 9999; `offsetFrom`
    // is those clocks' offset (seconds east).
    static std::optional<ICYearlyRule> make(const ICRRule &rule, qint64 startWall, int offsetFrom);

    // The latest onset the rule gives after DTSTART and at or before `utc` (seconds since
    // 1970), in years up to 9999; nothing when there is none.
    std::optional<qint64> latestAtOrBefore(qint64 utc) const;

private:
    ICYearlyRule() = default;

    // Day numbers within a year, 1 to 366, in order.
    using YearDays = std::vector<qint16>;
    // The rule's years, DTSTART's year after: how many onsets each kind of year along the
    // INTERVAL steps gives, over one cycle of `period` steps.
    struct Cycle {
        qint64 period = 1;
        std::vector<int> counts;       // by step modulo period
        std::vector<qint64> prefix;    // onsets of steps 1..j, j = 0..period
        std::vector<int> backToOnsets; // steps back to one that gives onsets (-1: none ever)
        qint64 total = 0;              // onsets of one whole cycle
    };

    bool readRule(const ICRRule &rule, int startMonth, int startDay);
    const YearDays &daysOf(qint64 year) const;
    // The days of one month that the rule's filters let through, appended.
    void addDaysOfMonth(YearDays &days, int before, int length, int daysInYear, int january1) const;
    const Cycle &cycle() const;
    // Onsets of the steps 1..k.
    qint64 countUpTo(qint64 k) const;
    qint64 yearOfStep(qint64 k) const { return m_startYear + k * m_interval; }
    qint64 wallOf(qint64 year, int day) const;

    // The rule's filters, each on when its part gives values; a value repeated in a list sets
    // its bit once.
    bool m_monthFilter = false;
    std::bitset<13> m_months; // 1 to 12
    bool m_monthDayFilter = false;
    std::bitset<63> m_monthDays; // day + 31
    bool m_yearDayFilter = false;
    std::bitset<733> m_yearDays; // day + 366
    bool m_dayFilter = false;
    std::bitset<7> m_weekdays;                  // every Monday (0) ... Sunday (6)
    std::array<std::bitset<107>, 7> m_ordinals; // ordinal + 53, by weekday
    bool m_ordinalsInMonth = false;             // with BYMONTH: the n-th of the month, else of the year
    bool m_setPosFilter = false;
    std::bitset<733> m_setPositions; // position + 366

    qint64 m_interval = 1;
    qint64 m_startYear = 1;
    int m_startDay = 1;  // DTSTART's day of its year
    int m_timeOfDay = 0; // seconds
    int m_offsetFrom = 0;
    qint64 m_lastStep = 0;            // the last step within year 9999
    std::optional<qint64> m_lastWall; // the last onset's wall time that COUNT or UNTIL allows
    YearDays m_startYearLater;        // days of DTSTART's year after DTSTART's

    // Filled on first use: the days of each kind of year, and the cycle.
    struct Cache {
        std::array<std::optional<YearDays>, 14> days;
        std::optional<Cycle> cycle;
    };
    std::shared_ptr<Cache> m_cache = std::make_shared<Cache>();
};

} // namespace iCalendarParser
