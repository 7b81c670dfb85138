// How a VTIMEZONE's STANDARD and DAYLIGHT blocks place a time: the onsets of each block and
// the offset in force at an instant.

#include "icreadcontext.h"
#include "ictimezone.h"

#include <QList>
#include <algorithm>

namespace iCalendarParser {

namespace {

// One block with its offsets read: onsets are wall-clock times of the offset before them.
struct Observance {
    QDateTime firstOnset; // UTC
    QDateTime localStart; // the first onset's wall-clock time, as a UTC-less date and time
    int offsetFrom = 0;
    int offsetTo = 0;
    const ICRRule *rule = nullptr; // only a yearly rule
};

std::optional<Observance> observance(const std::optional<ICSubTimeZone> &block)
{
    if (!block || !block->dtStart.isValid())
        return std::nullopt;
    const auto from = utcOffsetSeconds(block->timeZoneOffsetFrom);
    const auto to = utcOffsetSeconds(block->timeZoneOffsetTo);
    if (!from || !to)
        return std::nullopt;
    Observance o;
    o.firstOnset = block->dtStart.toUTC();
    o.localStart = o.firstOnset.addSecs(*from);
    o.offsetFrom = *from;
    o.offsetTo = *to;
    if (block->recurrenceRule && block->recurrenceRule->frequency == ICRRule::Frequency::yearly)
        o.rule = &*block->recurrenceRule;
    return o;
}

// The days of `month` of `year` that the rule's BYDAY and BYMONTHDAY give; without either,
// `fallbackDay` (the first onset's day of the month, when the month has it).
QList<QDate> ruleDays(const ICRRule &rule, int year, int month, int fallbackDay)
{
    const QDate first(year, month, 1);
    const int length = first.daysInMonth();
    const auto monthDayAllowed = [&](int day) {
        if (!rule.byDayOfMonth || rule.byDayOfMonth->isEmpty())
            return true;
        return std::any_of(rule.byDayOfMonth->cbegin(), rule.byDayOfMonth->cend(),
                           [&](qint64 d) { return d == day || (d < 0 && length + 1 + d == day); });
    };
    QList<QDate> days;
    if (rule.byDay && !rule.byDay->isEmpty()) {
        for (const ICRRule::Day &wanted : *rule.byDay) {
            // Qt counts Monday as 1; the rule's weekdays count Sunday as 1.
            const int weekday = (calendarWeekday(wanted.dayOfWeek()) + 5) % 7 + 1;
            QList<int> matching; // days of the month on that weekday, in order
            for (int day = 1 + (weekday - first.dayOfWeek() + 7) % 7; day <= length; day += 7)
                matching.append(day);
            if (const auto week = wanted.week()) {
                const qint64 n = *week;
                if (n > 0 && n <= matching.size() && monthDayAllowed(matching[n - 1]))
                    days.append(QDate(year, month, matching[n - 1]));
                else if (n < 0 && -n <= matching.size() && monthDayAllowed(matching[matching.size() + n]))
                    days.append(QDate(year, month, matching[matching.size() + n]));
            } else {
                for (const int day : matching) {
                    if (monthDayAllowed(day))
                        days.append(QDate(year, month, day));
                }
            }
        }
    } else if (rule.byDayOfMonth && !rule.byDayOfMonth->isEmpty()) {
        for (int day = 1; day <= length; ++day) {
            if (monthDayAllowed(day))
                days.append(QDate(year, month, day));
        }
    } else if (fallbackDay <= length) {
        days.append(QDate(year, month, fallbackDay));
    }
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    return days;
}

// The block's onsets (UTC) from `fromYear` to `toYear`, in order. A zone changes its clocks
// once a year per block: with several days in a year, the first is the onset.
QList<QDateTime> onsets(const Observance &o, int fromYear, int toYear)
{
    QList<QDateTime> out;
    const int startYear = o.localStart.date().year();
    if (startYear >= fromYear && startYear <= toYear)
        out.append(o.firstOnset);
    if (!o.rule)
        return out;
    const ICRRule &rule = *o.rule;
    const qint64 interval = std::max<qint64>(1, rule.interval.value_or(1));
    QList<int> months;
    if (rule.byMonth) {
        for (const qint64 m : *rule.byMonth) {
            if (m >= 1 && m <= 12)
                months.append(int(m));
        }
    }
    if (months.isEmpty())
        months.append(o.localStart.date().month());
    std::sort(months.begin(), months.end());
    const int lastYear = std::min(toYear, 9999);
    for (int year = std::max(fromYear, startYear + 1); year <= lastYear; ++year) {
        if ((year - startYear) % interval != 0)
            continue;
        if (rule.count() && (year - startYear) / interval >= *rule.count())
            break; // the first onset is the first of the count
        std::optional<QDate> day;
        for (const int month : months) {
            const QList<QDate> days = ruleDays(rule, year, month, o.localStart.date().day());
            if (!days.isEmpty()) {
                day = days.front();
                break;
            }
        }
        if (!day)
            continue;
        const QDateTime onset = QDateTime(*day, o.localStart.time(), Qt::UTC).addSecs(-o.offsetFrom);
        if (rule.until() && onset > rule.until()->date)
            break;
        out.append(onset);
    }
    return out;
}

} // namespace

std::optional<int> ICTimeZone::offsetFromUtc(const QDateTime &instant) const
{
    QList<Observance> observances; // they point into this zone's blocks
    for (const std::optional<ICSubTimeZone> *block : {&standard, &daylight}) {
        if (auto o = observance(*block))
            observances.append(*o);
    }
    if (observances.isEmpty())
        return std::nullopt;
    const QDateTime at = instant.toUTC();
    const int year = at.date().year();
    // The latest onset at or before the instant; the year before holds it when the instant
    // comes before this year's first change (a southern summer begins in the year before).
    std::optional<std::pair<QDateTime, int>> latest;
    std::optional<std::pair<QDateTime, int>> earliest;
    for (const Observance &o : observances) {
        for (const QDateTime &onset : onsets(o, year - 1, year + 1)) {
            if (onset <= at && (!latest || onset > latest->first))
                latest = std::pair(onset, o.offsetTo);
        }
        if (!earliest || o.firstOnset < earliest->first)
            earliest = std::pair(o.firstOnset, o.offsetFrom);
    }
    if (latest)
        return latest->second;
    if (at < earliest->first)
        return earliest->second;
    // After the first onset, yet no onset within a year of the instant: the rules have
    // stopped; the last onset before the instant decides.
    for (const Observance &o : observances) {
        const QList<QDateTime> all = onsets(o, o.localStart.date().year(), year);
        for (const QDateTime &onset : all) {
            if (onset <= at && (!latest || onset > latest->first))
                latest = std::pair(onset, o.offsetTo);
        }
    }
    return latest ? latest->second : earliest->second;
}

std::optional<QDateTime> ICTimeZone::wallClockInstant(QDate day, QTime time) const
{
    const QDateTime probe(day, time, Qt::UTC);
    if (!offsetFromUtc(probe))
        return std::nullopt;
    return iCalendarParser::wallClockInstant(
        day, time, [this](qint64 ms) { return *offsetFromUtc(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC)); });
}

} // namespace iCalendarParser
