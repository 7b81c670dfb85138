/*
 * Reads RRULE values into ICRRule. fromValue takes the frequency from the first FREQ part via
 * firstRulePart, then passes every part, in written order, to applyPart. applyPart reads list
 * parts through parseIntList and parseDayList, which both cut items with forEachItem. The text
 * tables map enumerators to codes and names by position. COUNT and UNTIL share state through
 * setCount and setUntil, each of which clears the other when given a value.
 */
#include "icrrule.h"

#include "icpropertyline.h"
#include "ictext.h"

#include <array>

namespace iCalendarParser {

namespace {

// Position is the enumerator's value, so this order must match the Frequency declaration;
// frequencyFromRaw, rawText and caseName all convert by index.
constexpr std::array<QStringView, 7> frequencyRaw = {u"SECONDLY", u"MINUTELY", u"HOURLY", u"DAILY",
                                                     u"WEEKLY",   u"MONTHLY",  u"YEARLY"};
constexpr std::array<QStringView, 7> frequencyCase = {u"secondly", u"minutely", u"hourly", u"daily",
                                                      u"weekly",   u"monthly",  u"yearly"};
// Same rule for DayOfWeek: Monday at 0 through Sunday at 6, matching the enum.
constexpr std::array<QStringView, 7> dayRaw = {u"MO", u"TU", u"WE", u"TH", u"FR", u"SA", u"SU"};
constexpr std::array<QStringView, 7> dayCase = {u"monday", u"tuesday",  u"wednesday", u"thursday",
                                                u"friday", u"saturday", u"sunday"};

// Empty items are visited too: "" gives one empty item and "1,,2" gives "1", "", "2".
template <class Visit>
void forEachItem(QStringView value, Visit &&visit)
{
    qsizetype start = 0;
    // Using <= instead of < is what visits the piece after a final comma. For "1,2" the items are
    // [0,1) and [2,3), then start becomes 4 and the loop ends.
    while (start <= value.size()) {
        qsizetype end = value.indexOf(u',', start);
        if (end < 0)
            end = value.size();
        visit(value.sliced(start, end - start));
        start = end + 1;
    }
}

} // namespace

// The comparison is exact, so "weekly" or "Weekly" gives nothing.
std::optional<ICRRule::Frequency> frequencyFromRaw(QStringView raw)
{
    for (size_t i = 0; i < frequencyRaw.size(); ++i) {
        if (raw == frequencyRaw[i])
            return ICRRule::Frequency(i);
    }
    return std::nullopt;
}

// The index is unchecked: the argument must be one of the seven enumerators.
QString rawText(ICRRule::Frequency frequency)
{
    return frequencyRaw[size_t(frequency)].toString();
}

QString caseName(ICRRule::Frequency frequency)
{
    return frequencyCase[size_t(frequency)].toString();
}

std::optional<ICRRule::DayOfWeek> dayOfWeekFromRaw(QStringView raw)
{
    for (size_t i = 0; i < dayRaw.size(); ++i) {
        if (raw == dayRaw[i])
            return ICRRule::DayOfWeek(i);
    }
    return std::nullopt;
}

QString rawText(ICRRule::DayOfWeek day)
{
    return dayRaw[size_t(day)].toString();
}

QString caseName(ICRRule::DayOfWeek day)
{
    return dayCase[size_t(day)].toString();
}

int calendarWeekday(ICRRule::DayOfWeek day)
{
    // Monday (0) gives 2 and Saturday (5) gives 7; only Sunday, last in the enum, wraps to 1.
    return day == ICRRule::DayOfWeek::sunday ? 1 : int(day) + 2;
}

QList<qint64> parseIntList(QStringView value)
{
    QList<qint64> list;
    forEachItem(value, [&](QStringView item) {
        if (const auto n = parseInteger(item))
            list.append(*n);
    });
    return list;
}

QList<ICRRule::Day> parseDayList(QStringView value)
{
    QList<ICRRule::Day> list;
    forEachItem(value, [&](QStringView item) {
        if (const auto day = ICRRule::Day::fromText(item))
            list.append(*day);
    });
    return list;
}

std::optional<ICRRule::Day> ICRRule::Day::fromText(QStringView item)
{
    if (item.size() < 2)
        return std::nullopt;
    // For "-1FR" the code is "FR" and the ordinal text is "-1". An empty ordinal means every such
    // weekday, not a failed number.
    const auto day = dayOfWeekFromRaw(item.last(2));
    if (!day)
        return std::nullopt;
    const QStringView ordinal = item.chopped(2);
    return Day(ordinal.isEmpty() ? std::nullopt : parseInteger(ordinal), *day);
}

// Unlike setCount and setUntil, nothing is cleared here, so a rule built this way may hold both
// COUNT and UNTIL.
ICRRule::ICRRule(std::optional<QList<Day>> byDay, std::optional<QList<qint64>> byDayOfMonth,
                 std::optional<QList<qint64>> byDayOfYear, std::optional<QList<qint64>> byHour,
                 std::optional<QList<qint64>> byMinute, std::optional<QList<qint64>> byMonth,
                 std::optional<QList<qint64>> bySecond, std::optional<QList<qint64>> bySetPos,
                 std::optional<QList<qint64>> byWeekOfYear, std::optional<qint64> count, Frequency frequency,
                 std::optional<qint64> interval, std::optional<DayOfWeek> startOfWorkweek,
                 std::optional<ICDateTime> until)
    : byDay(std::move(byDay))
    , byDayOfMonth(std::move(byDayOfMonth))
    , byDayOfYear(std::move(byDayOfYear))
    , byHour(std::move(byHour))
    , byMinute(std::move(byMinute))
    , byMonth(std::move(byMonth))
    , bySecond(std::move(bySecond))
    , bySetPos(std::move(bySetPos))
    , byWeekOfYear(std::move(byWeekOfYear))
    , frequency(frequency)
    , interval(interval)
    , startOfWorkweek(startOfWorkweek)
    , m_count(count)
    , m_until(std::move(until))
{
}

void ICRRule::setCount(std::optional<qint64> count)
{
    // For "UNTIL=...;COUNT=5" the count arrives later, clears the until, and 5 is kept.
    if (count)
        m_until.reset();
    m_count = count;
}

void ICRRule::setUntil(std::optional<ICDateTime> until)
{
    if (until)
        m_count.reset();
    m_until = std::move(until);
}

void ICRRule::applyPart(QStringView name, QStringView value, ICReadContext &context)
{
    // Each part replaces the field's earlier value rather than adding to it. A list part that
    // reads no item, such as "BYHOUR=", still stores a present empty list. An unreadable INTERVAL
    // or WKST value stores absent over any earlier value. An unreadable UNTIL clears only the
    // until.
    if (name == u"INTERVAL")
        interval = parseInteger(value);
    else if (name == u"UNTIL")
        setUntil(ICDateTime::fromProperty(name, value, context));
    else if (name == u"COUNT")
        setCount(parseInteger(value));
    else if (name == u"BYSECOND")
        bySecond = parseIntList(value);
    else if (name == u"BYMINUTE")
        byMinute = parseIntList(value);
    else if (name == u"BYHOUR")
        byHour = parseIntList(value);
    else if (name == u"BYDAY")
        byDay = parseDayList(value);
    else if (name == u"BYMONTHDAY")
        byDayOfMonth = parseIntList(value);
    else if (name == u"BYYEARDAY")
        byDayOfYear = parseIntList(value);
    else if (name == u"BYWEEKNO")
        byWeekOfYear = parseIntList(value);
    else if (name == u"BYMONTH")
        byMonth = parseIntList(value);
    else if (name == u"BYSETPOS")
        bySetPos = parseIntList(value);
    else if (name == u"WKST")
        startOfWorkweek = dayOfWeekFromRaw(value);
}

std::optional<ICRRule> ICRRule::fromValue(QStringView value, ICReadContext &context)
{
    // Only the first FREQ part is checked: if its value is unknown, the result is nothing even
    // when a later FREQ part is valid, and later FREQ parts are ignored by applyPart.
    const auto freq = firstRulePart(value, u"FREQ");
    if (!freq)
        return std::nullopt;
    const auto frequency = frequencyFromRaw(*freq);
    if (!frequency)
        return std::nullopt;
    ICRRule rule(*frequency);
    forEachRulePart(value, [&](QStringView name, QStringView partValue) {
        rule.applyPart(name, partValue, context);
        // Returning true keeps the walk going through every part.
        return true;
    });
    return rule;
}

std::optional<ICRRule> ICRRule::fromValue(QStringView value)
{
    // A fresh context per call: the present instant and the zone look-ups are not shared with any
    // other reading.
    ICReadContext context;
    return fromValue(value, context);
}

} // namespace iCalendarParser
