/*
 * Turns a VTIMEZONE's STANDARD and DAYLIGHT blocks into a time-sorted list of fixed onsets and one
 * yearly rule for each block that has an RRULE, then answers which offset is in force at an
 * instant. The constructor calls add() for each block; if any block is refused, both lists are
 * emptied and every query returns nothing. offsetFromUtc() takes the later of the latest fixed
 * onset and each rule's latest onset, and wallClockInstant() hands that look-up to the shared
 * wall-clock placer. The ICTimeZone methods build fresh rules on each call.
 */
#include "ictimezonerules.h"

#include "icreadcontext.h"

#include <algorithm>

namespace iCalendarParser {

ICTimeZoneRules::ICTimeZoneRules(const ICTimeZone &zone)
{
    // The plural lists are read first; the single optional blocks are read only when both lists
    // are empty, so a zone filled both ways is not counted twice.
    QList<ICSubTimeZone> blocks = zone.standards + zone.daylights;
    if (blocks.isEmpty()) {
        for (const std::optional<ICSubTimeZone> *block : {&zone.standard, &zone.daylight}) {
            if (*block)
                blocks.append(**block);
        }
    }
    // std::all_of stops at the first block add() refuses, so one unreadable block makes the whole
    // zone unusable; a zone with no blocks is unusable too.
    m_usable = !blocks.isEmpty() && std::all_of(blocks.cbegin(), blocks.cend(), [&](const auto &b) { return add(b); });
    if (!m_usable) {
        m_onsets.clear();
        m_rules.clear();
        return;
    }
    // Sorting brings equal times together so std::unique below can drop repeats that end up side
    // by side.
    std::stable_sort(m_onsets.begin(), m_onsets.end(), [](const Onset &a, const Onset &b) { return a.utc < b.utc; });
    // A date repeated in a block, or by two blocks with the same offsets, is one onset.
    m_onsets.erase(std::unique(m_onsets.begin(), m_onsets.end(),
                               [](const Onset &a, const Onset &b) {
                                   return a.utc == b.utc && a.offsetTo == b.offsetTo && a.offsetFrom == b.offsetFrom;
                               }),
                   m_onsets.end());
}

bool ICTimeZoneRules::add(const ICSubTimeZone &block)
{
    const auto from = utcOffsetSeconds(block.timeZoneOffsetFrom);
    const auto to = utcOffsetSeconds(block.timeZoneOffsetTo);
    if (!from || !to || !block.dtStart.isValid())
        return false;
    const qint64 start = block.dtStart.toSecsSinceEpoch();
    // DTSTART is read as an instant, while the rule gets it on the pre-change clocks: a DTSTART at
    // 01:00 UTC with TZOFFSETFROM +3600 gives the rule a wall start of 02:00.
    m_onsets.push_back({start, *to, *from});
    for (const QDateTime &date : block.recurrenceDates)
        m_onsets.push_back({date.toSecsSinceEpoch(), *to, *from});
    if (block.recurrenceRule) {
        auto rule = ICYearlyRule::make(*block.recurrenceRule, start + *from, *from);
        if (!rule)
            return false;
        m_rules.push_back({std::move(*rule), *to});
    }
    return true;
}

std::optional<int> ICTimeZoneRules::offsetFromUtc(qint64 utcSeconds) const
{
    if (!m_usable)
        return std::nullopt;
    std::optional<std::pair<qint64, int>> latest;
    // upper_bound finds the first onset strictly after the instant, so the one before it is the
    // latest at or before; an onset exactly at the instant already applies.
    const auto after = std::upper_bound(m_onsets.cbegin(), m_onsets.cend(), utcSeconds,
                                        [](qint64 t, const Onset &o) { return t < o.utc; });
    if (after != m_onsets.cbegin())
        latest = std::pair((after - 1)->utc, (after - 1)->offsetTo);
    for (const RuledBlock &block : m_rules) {
        const auto onset = block.rule.latestAtOrBefore(utcSeconds);
        // A rule onset replaces the fixed one only when strictly later; on a tie the fixed onset
        // keeps its offset.
        if (onset && (!latest || *onset > latest->first))
            latest = std::pair(*onset, block.offsetTo);
    }
    // Before every onset: the offset the earliest one changes from.
    return latest ? latest->second : m_onsets.front().offsetFrom;
}

std::optional<QDateTime> ICTimeZoneRules::wallClockInstant(QDate day, QTime time) const
{
    if (!m_usable)
        return std::nullopt;
    return iCalendarParser::wallClockInstant(
        day, time, [this](qint64 ms) { return *offsetFromUtc(ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000)); });
}

std::optional<int> ICTimeZone::offsetFromUtc(const QDateTime &instant) const
{
    return ICTimeZoneRules(*this).offsetFromUtc(instant.toSecsSinceEpoch());
}

std::optional<QDateTime> ICTimeZone::wallClockInstant(QDate day, QTime time) const
{
    return ICTimeZoneRules(*this).wallClockInstant(day, time);
}

} // namespace iCalendarParser
