/*
 * Expands one yearly RRULE into the days of a year it yields, cached per kind of year, and finds
 * the latest onset at or before an instant without walking the years. make() checks the rule,
 * fills the filter bitsets through readRule() and turns COUNT or UNTIL into a last wall time;
 * daysOf() applies the filters month by month and then BYSETPOS; cycle() sums those day counts
 * over the steps whose year kinds repeat, which countUpTo() and latestAtOrBefore() use to jump
 * straight to the right step. The cache sits behind a shared_ptr, so copies of a rule share what
 * was filled.
 */
#include "icyearlyrule.h"

#include <QDate>
#include <algorithm>
#include <numeric>

namespace iCalendarParser {

namespace {

constexpr qint64 daySeconds = 86400;
constexpr qint64 epochJulianDay = 2440588; // 1970-01-01
constexpr qint64 lastYear = 9999;

qint64 floorDiv(qint64 a, qint64 b)
{
    // Division rounding toward minus infinity: floorDiv(-1, 86400) is -1 where plain / gives 0, so
    // instants before 1970 land on the previous day.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// A year of the same kind as `year` (the Gregorian calendar repeats every 400 years), kept
// where QDate works at ease.
int sameKindYear(qint64 year)
{
    // The double modulo keeps negative years positive: year -1 gives ((-1 % 400) + 400) % 400 =
    // 399, so 2399.
    return int(2000 + ((year % 400) + 400) % 400);
}

int monthLength(int month, bool leap)
{
    static constexpr int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Callers pass months 1 to 12 only; February gains a day in a leap year.
    return lengths[month - 1] + (month == 2 && leap);
}

// 0 to 13: leap or not, and the weekday of 1 January (Monday 0).
int kindOf(qint64 year)
{
    const int y = sameKindYear(year);
    // Common years take 0 to 6 and leap years 7 to 13; this index picks the cache slot in
    // daysOf().
    return (QDate::isLeapYear(y) ? 7 : 0) + QDate(y, 1, 1).dayOfWeek() - 1;
}

// Every value of an optional list within [low, high] (zero excluded when `noZero`): false
// when one is out of it.
template <class Set>
bool setBits(const std::optional<QList<qint64>> &list, qint64 low, qint64 high, qint64 shift, bool noZero, Set &bits,
             bool &filter)
{
    if (!list || list->isEmpty())
        return true;
    for (const qint64 v : *list) {
        if (v < low || v > high || (noZero && v == 0))
            return false;
        // The shift makes negative values indexable: BYMONTHDAY -1 with shift 31 sets bit 30.
        bits.set(size_t(v + shift));
    }
    // The filter is turned on only when the list held a value, so an absent or empty list leaves
    // it off instead of excluding every day.
    filter = true;
    return true;
}

// A BYHOUR, BYMINUTE or BYSECOND list that only repeats DTSTART's own value.
bool onlyStartValue(const std::optional<QList<qint64>> &list, int value)
{
    // An absent list passes, and so does an empty one, since all_of over nothing is true.
    return !list || std::all_of(list->cbegin(), list->cend(), [&](qint64 v) { return v == value; });
}

} // namespace

bool ICYearlyRule::readRule(const ICRRule &rule, int startMonth, int startDay)
{
    if (!setBits(rule.byMonth, 1, 12, 0, false, m_months, m_monthFilter) ||
        !setBits(rule.byDayOfMonth, -31, 31, 31, true, m_monthDays, m_monthDayFilter) ||
        !setBits(rule.byDayOfYear, -366, 366, 366, true, m_yearDays, m_yearDayFilter) ||
        !setBits(rule.bySetPos, -366, 366, 366, true, m_setPositions, m_setPosFilter))
        return false;
    // Each BYDAY entry names either every such weekday or, with an ordinal, only the n-th one;
    // both kinds turn on m_dayFilter.
    for (const ICRRule::Day &day : rule.byDay.value_or(QList<ICRRule::Day>{})) {
        const size_t weekday = size_t(day.dayOfWeek()); // Monday 0
        if (const auto n = day.week()) {
            if (*n == 0 || *n < -53 || *n > 53)
                return false;
            m_ordinals[weekday].set(size_t(*n + 53));
        } else {
            m_weekdays.set(weekday);
        }
        m_dayFilter = true;
    }
    // Ordinals count within the month only with BYMONTH: 1SU with BYMONTH=3 is the first Sunday of
    // March, while 1SU alone is the first Sunday of the year.
    m_ordinalsInMonth = m_monthFilter;
    // Without any day part, the onset keeps DTSTART's day (and month, without BYMONTH).
    if (!m_monthDayFilter && !m_yearDayFilter && !m_dayFilter) {
        // DTSTART's day goes in as a positive month day: day 25 sets bit 56.
        m_monthDays.set(size_t(startDay + 31));
        m_monthDayFilter = true;
        if (!m_monthFilter) {
            m_months.set(size_t(startMonth));
            m_monthFilter = true;
        }
    }
    return true;
}

std::optional<ICYearlyRule> ICYearlyRule::make(const ICRRule &rule, qint64 startWall, int offsetFrom)
{
    // BYWEEKNO is refused because the filters have no week-of-year part.
    if (rule.frequency != ICRRule::Frequency::yearly || (rule.byWeekOfYear && !rule.byWeekOfYear->isEmpty()))
        return std::nullopt;
    // startWall is split into whole days and seconds into the day; with floorDiv a start at -3600
    // is day -1 at 82800 s.
    const qint64 startDays = floorDiv(startWall, daySeconds);
    const QDate start = QDate::fromJulianDay(startDays + epochJulianDay);
    if (start.year() < 1 || start.year() > lastYear)
        return std::nullopt;
    ICYearlyRule r;
    r.m_timeOfDay = int(startWall - startDays * daySeconds);
    // BYHOUR, BYMINUTE and BYSECOND are accepted only when they repeat DTSTART's time, since every
    // onset uses m_timeOfDay.
    if (!onlyStartValue(rule.byHour, r.m_timeOfDay / 3600) || !onlyStartValue(rule.byMinute, r.m_timeOfDay / 60 % 60) ||
        !onlyStartValue(rule.bySecond, r.m_timeOfDay % 60))
        return std::nullopt;
    if (!r.readRule(rule, start.month(), start.day()))
        return std::nullopt;
    r.m_interval = rule.interval.value_or(1);
    if (r.m_interval < 1 || (rule.count() && *rule.count() < 1))
        return std::nullopt;
    r.m_startYear = start.year();
    r.m_startDay = start.dayOfYear();
    r.m_offsetFrom = offsetFrom;
    // The number of INTERVAL steps that stay within 9999: start 2000 with interval 3 gives (9999 -
    // 2000) / 3 = 2666; an interval above 9999 gives none.
    r.m_lastStep = r.m_interval > lastYear ? 0 : (lastYear - r.m_startYear) / r.m_interval;
    // Only the days of DTSTART's year after DTSTART's own are onsets of the rule; DTSTART itself
    // is a fixed onset of the zone.
    for (const qint16 day : r.daysOf(r.m_startYear)) {
        if (day > r.m_startDay)
            r.m_startYearLater.push_back(day);
    }
    if (rule.until())
        r.m_lastWall = rule.until()->date.toSecsSinceEpoch() + offsetFrom;
    if (const auto count = rule.count()) {
        // DTSTART is the first onset; then those of its year after it, then the steps'.
        const qint64 later = *count - 1;
        const auto inStartYear = qint64(r.m_startYearLater.size());
        std::optional<qint64> lastWall;
        // COUNT=1 ends at DTSTART; a COUNT reached within the start year picks that day directly,
        // e.g. COUNT=3 with two later days picks the second.
        if (later == 0) {
            lastWall = startWall;
        } else if (later <= inStartYear) {
            lastWall = r.wallOf(r.m_startYear, r.m_startYearLater[size_t(later - 1)]);
        } else if (const qint64 wanted = later - inStartYear; wanted <= r.countUpTo(r.m_lastStep)) {
            const Cycle &c = r.cycle();
            // Whole cycles are skipped by arithmetic: with 2 onsets per cycle and wanted 7,
            // wholeCycles = 3 and counted = 6, then one cycle is walked to the step holding the
            // 7th.
            const qint64 wholeCycles = (wanted - 1) / c.total;
            qint64 counted = wholeCycles * c.total;
            for (qint64 j = 1; j <= c.period; ++j) {
                const int here = c.counts[size_t(j % c.period)];
                if (counted + here >= wanted) {
                    const qint64 year = r.yearOfStep(wholeCycles * c.period + j);
                    // wanted - counted - 1 is the 0-based position of the wanted onset among that
                    // year's days.
                    lastWall = r.wallOf(year, r.daysOf(year)[size_t(wanted - counted - 1)]);
                    break;
                }
                counted += here;
            }
        }
        if (lastWall)
            r.m_lastWall = std::min(r.m_lastWall.value_or(*lastWall), *lastWall);
    }
    return r;
}

void ICYearlyRule::addDaysOfMonth(YearDays &days, int before, int length, int daysInYear, int january1) const
{
    for (int d = 1; d <= length; ++d) {
        const int yd = before + d;
        // A month day matches by its positive bit or its negative one: in a 30-day month, day 30
        // is also 30 - 30 - 1 = -1.
        if (m_monthDayFilter && !m_monthDays.test(size_t(d + 31)) && !m_monthDays.test(size_t(d - length - 1 + 31)))
            continue;
        // The same from the year's end: day 365 of a common year is also -1.
        if (m_yearDayFilter && !m_yearDays.test(size_t(yd + 366)) &&
            !m_yearDays.test(size_t(yd - daysInYear - 1 + 366)))
            continue;
        if (m_dayFilter) {
            // Weekday with Monday 0: if 1 January is a Wednesday (2), day 6 gives (2 + 5) % 7 = 0,
            // a Monday.
            const size_t weekday = size_t((january1 + yd - 1) % 7);
            // first and last are the day's ordinal among its weekday from the start and from the
            // end of the month or year: day 29 of a 31-day month is the 5th and the -1st.
            const int first = m_ordinalsInMonth ? (d - 1) / 7 + 1 : (yd - 1) / 7 + 1;
            const int last = m_ordinalsInMonth ? -((length - d) / 7 + 1) : -((daysInYear - yd) / 7 + 1);
            if (!m_weekdays.test(weekday) && !m_ordinals[weekday].test(size_t(first + 53)) &&
                !m_ordinals[weekday].test(size_t(last + 53)))
                continue;
        }
        // Days are appended in increasing order, which the binary search in latestAtOrBefore()
        // needs.
        days.push_back(qint16(yd));
    }
}

const ICYearlyRule::YearDays &ICYearlyRule::daysOf(qint64 year) const
{
    // Each of the 14 year kinds is expanded once and reused for every year of that kind.
    std::optional<YearDays> &cached = m_cache->days[size_t(kindOf(year))];
    if (cached)
        return *cached;
    const int y = sameKindYear(year);
    const bool leap = QDate::isLeapYear(y);
    const int daysInYear = leap ? 366 : 365;
    const int january1 = QDate(y, 1, 1).dayOfWeek() - 1;
    YearDays days;
    int before = 0; // days of the months before
    // before advances in the loop header, so months the filter skips still count their days.
    for (int month = 1; month <= 12; before += monthLength(month, leap), ++month) {
        if (!m_monthFilter || m_months.test(size_t(month)))
            addDaysOfMonth(days, before, monthLength(month, leap), daysInYear, january1);
    }
    if (m_setPosFilter) {
        YearDays chosen;
        const auto n = qint64(days.size());
        for (qint64 i = 0; i < n; ++i) {
            // BYSETPOS picks by 1-based position or from the end: with 5 days, index 4 matches -1
            // since 4 - 5 = -1.
            if (m_setPositions.test(size_t(i + 1 + 366)) || m_setPositions.test(size_t(i - n + 366)))
                chosen.push_back(days[size_t(i)]);
        }
        days = std::move(chosen);
    }
    cached = std::move(days);
    return *cached;
}

const ICYearlyRule::Cycle &ICYearlyRule::cycle() const
{
    if (m_cache->cycle)
        return *m_cache->cycle;
    Cycle c;
    // The kinds of the step years repeat after 400 / gcd(INTERVAL mod 400, 400) steps: INTERVAL 1
    // gives 400, INTERVAL 100 gives 4, INTERVAL 400 gives 1 because gcd(0, 400) = 400.
    c.period = 400 / std::gcd(m_interval % 400, qint64(400));
    c.counts.assign(size_t(c.period), 0);
    c.prefix.assign(size_t(c.period + 1), 0);
    for (qint64 j = 1; j <= c.period; ++j) {
        // counts is indexed by step modulo period, so the step equal to period lands at index 0.
        c.counts[size_t(j % c.period)] = int(daysOf(yearOfStep(j)).size());
        c.prefix[size_t(j)] = c.prefix[size_t(j - 1)] + c.counts[size_t(j % c.period)];
    }
    c.total = c.prefix[size_t(c.period)];
    // Over two turns of the cycle, the distance back to the latest step that gives onsets.
    c.backToOnsets.assign(size_t(c.period), -1);
    qint64 latest = -1;
    // The second turn lets a position reach onsets in the previous turn: with counts 0, 3, 0,
    // position 0 finds position 1 two steps back.
    for (qint64 i = 0; i < 2 * c.period; ++i) {
        const size_t position = size_t(i % c.period);
        if (c.counts[position] > 0)
            latest = i;
        if (i >= c.period && latest >= 0)
            c.backToOnsets[position] = int(i - latest);
    }
    m_cache->cycle = std::move(c);
    return *m_cache->cycle;
}

qint64 ICYearlyRule::countUpTo(qint64 k) const
{
    if (k <= 0)
        return 0;
    const Cycle &c = cycle();
    // Whole cycles times their total plus the prefix of the remainder: period 4, total 6 and k =
    // 10 give 2 × 6 + prefix[2].
    return (k / c.period) * c.total + c.prefix[size_t(k % c.period)];
}

qint64 ICYearlyRule::wallOf(qint64 year, int day) const
{
    // Day 1 is 1 January, so day n is n - 1 days after it; the result is a wall time read as UTC.
    const qint64 julian = QDate(int(year), 1, 1).toJulianDay() + day - 1;
    return (julian - epochJulianDay) * daySeconds + m_timeOfDay;
}

std::optional<qint64> ICYearlyRule::latestAtOrBefore(qint64 utc) const
{
    // The instant is moved onto the pre-change clocks to compare with wall onsets, then clipped to
    // the COUNT or UNTIL end.
    qint64 wallBound = utc + m_offsetFrom;
    if (m_lastWall)
        wallBound = std::min(wallBound, *m_lastWall);
    // The latest day whose onset is at or before the bound, and its year.
    const qint64 boundDays = floorDiv(wallBound - m_timeOfDay, daySeconds);
    const QDate boundDate = QDate::fromJulianDay(boundDays + epochJulianDay);
    // Before DTSTART's year, or outside QDate's range, the rule has no onset yet.
    if (!boundDate.isValid() || boundDate.year() < m_startYear)
        return std::nullopt;
    const qint64 year = std::min<qint64>(boundDate.year(), lastYear);
    // A bound past 9999 is clamped to year 9999 with all of its days allowed.
    const int lastDay = year < boundDate.year() ? 366 : boundDate.dayOfYear();
    const auto latestIn = [](const YearDays &days, int upTo) -> std::optional<int> {
        const auto after = std::upper_bound(days.cbegin(), days.cend(), qint16(upTo));
        return after == days.cbegin() ? std::nullopt : std::optional<int>(*(after - 1));
    };
    const auto onset = [&](qint64 y, int day) { return wallOf(y, day) - m_offsetFrom; };
    const auto fromStartYear = [&]() -> std::optional<qint64> {
        if (m_startYearLater.empty())
            return std::nullopt;
        return onset(m_startYear, m_startYearLater.back());
    };
    // In DTSTART's year only the days after DTSTART count.
    if (year == m_startYear) {
        if (const auto day = latestIn(m_startYearLater, lastDay))
            return onset(m_startYear, *day);
        return std::nullopt;
    }
    // Steps run from the start year by INTERVAL: start 2000, interval 4 and bound year 2010 give
    // step 2, year 2008, where all 366 day numbers are allowed.
    const qint64 step = std::min((year - m_startYear) / m_interval, m_lastStep);
    if (step < 1)
        return fromStartYear();
    const qint64 stepYear = yearOfStep(step);
    if (const auto day = latestIn(daysOf(stepYear), stepYear == year ? lastDay : 366))
        return onset(stepYear, *day);
    // That year gives no onset early enough: the latest earlier step that gives any.
    const Cycle &c = cycle();
    // backToOnsets at the step's position tells how far back the nearest step with days lies; if
    // that falls before step 1, the start year's later days are the fallback.
    const int back = c.backToOnsets[size_t((step - 1) % c.period)];
    if (back < 0 || step - 1 - back < 1)
        return fromStartYear();
    const qint64 earlier = yearOfStep(step - 1 - back);
    // back() is that year's last day, the latest onset it can give.
    return onset(earlier, daysOf(earlier).back());
}

} // namespace iCalendarParser
