/*
 * Builds ICTimeZone from a VTIMEZONE component. fromComponent takes the TZID, then reads the
 * STANDARD and DAYLIGHT child components through ICParser::components, up to maxBlocksPerKind of
 * each. Each block goes through ICSubTimeZone::fromProperties, which turns DTSTART and RDATE items
 * into UTC instants using the block's TZOFFSETFROM. Offset texts are stored as written;
 * utcOffsetSeconds converts them.
 */
#include "ictimezone.h"

#include "icconstant.h"
#include "icparser.h"
#include "ictext.h"

namespace iCalendarParser {

std::optional<int> utcOffsetSeconds(QStringView text)
{
    // Only a sign followed by 4 or 6 digits is accepted.
    if ((text.size() != 5 && text.size() != 7) || (text[0] != u'+' && text[0] != u'-'))
        return std::nullopt;
    int fields[3] = {0, 0, 0};
    for (qsizetype i = 1; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // Positions 1–2 give hours, 3–4 minutes and 5–6 seconds. For "-0530" the result is 5·3600
        // + 30·60 = 19800, so -19800.
        int &field = fields[(i - 1) / 2];
        field = field * 10 + (c - u'0');
    }
    if (fields[0] > 23 || fields[1] > 59 || fields[2] > 59)
        return std::nullopt;
    const int seconds = fields[0] * 3600 + fields[1] * 60 + fields[2];
    return text[0] == u'-' ? -seconds : seconds;
}

namespace {

// The instant of one DTSTART or RDATE item: the UTC form, or a local time (or a day's
// midnight) on the clocks of `offsetFrom`.
std::optional<QDateTime> onsetInstant(QStringView item, bool isDay, int offsetFrom)
{
    if (isDay) {
        const auto day = parseICalDate(item);
        if (!day)
            return std::nullopt;
        // A day's midnight on the old clocks: 20240331 with +0100 becomes 2024-03-30 23:00 UTC.
        return QDateTime(*day, QTime(0, 0), Qt::UTC).addSecs(-offsetFrom);
    }
    // Fifteen date-time characters plus "Z"; this form ignores offsetFrom.
    if (item.size() == 16 && item.back() == u'Z') {
        const auto utc = parseICalDateTime(item.chopped(1));
        if (!utc)
            return std::nullopt;
        return QDateTime(utc->first, utc->second, Qt::UTC);
    }
    const auto local = parseICalDateTime(item);
    if (!local)
        return std::nullopt;
    // Local clock minus the offset: 02:00 at +0100 is 01:00 UTC.
    return QDateTime(local->first, local->second, Qt::UTC).addSecs(-offsetFrom);
}

// Every item of the block's RDATE lines.
QList<QDateTime> readRecurrenceDates(const ICPropertyLines &properties, int offsetFrom)
{
    QList<QDateTime> dates;
    for (const ICPropertyLine *line : findProperties(u"RDATE", properties)) {
        const auto valueType = firstParameter(line->name(), u"VALUE");
        // VALUE is compared exactly; any other type, or none, is read as a date-time.
        const bool isDay = valueType && *valueType == u"DATE";
        const bool isPeriod = valueType && *valueType == u"PERIOD";
        for (QStringView item : line->value().tokenize(u',')) {
            if (isPeriod) {
                const qsizetype slash = item.indexOf(u'/');
                // A period "start/end" or "start/duration" keeps only its start.
                item = slash < 0 ? item : item.first(slash);
            }
            if (const auto instant = onsetInstant(item, isDay, offsetFrom))
                dates.append(*instant);
        }
    }
    return dates;
}

} // namespace

std::optional<ICSubTimeZone> ICSubTimeZone::fromProperties(const ICPropertyLines &properties, ICReadContext &context)
{
    const ICPropertyLine *start = findProperty(u"DTSTART", properties);
    const ICPropertyLine *offsetTo = findProperty(u"TZOFFSETTO", properties);
    const ICPropertyLine *offsetFrom = findProperty(u"TZOFFSETFROM", properties);
    if (!start || !offsetTo || !offsetFrom)
        return std::nullopt;
    QDateTime dtStart;
    // Read before DTSTART because an unreadable TZOFFSETFROM fails the block only when the local
    // form needs it.
    const auto from = utcOffsetSeconds(offsetFrom->value());
    if (const auto utc = ICDateTime::fromProperty(u"DTSTART", start->value(), context)) {
        dtStart = utc->date;
    } else {
        // The usual local form: the wall-clock time in force before the block begins.
        const auto local = parseICalDateTime(start->value());
        // The local form cannot be placed without both a readable time and a readable offset.
        if (!local || !from)
            return std::nullopt;
        dtStart = QDateTime(local->first, local->second, Qt::UTC).addSecs(-*from);
    }
    ICSubTimeZone sub;
    sub.dtStart = dtStart;
    if (const ICPropertyLine *name = findProperty(u"TZNAME", properties))
        sub.timeZoneName = name->value().toString();
    if (const ICPropertyLine *rule = findProperty(u"RRULE", properties))
        sub.recurrenceRule = ICRRule::fromValue(rule->value(), context);
    sub.timeZoneOffsetFrom = offsetFrom->value().toString();
    sub.timeZoneOffsetTo = offsetTo->value().toString();
    // With an unreadable TZOFFSETFROM, no RDATE item is read, not even the "Z" forms.
    if (from)
        sub.recurrenceDates = readRecurrenceDates(properties, *from);
    return sub;
}

namespace {

// The blocks of one kind: the first as read (nothing when unreadable), and every readable one.
std::pair<std::optional<ICSubTimeZone>, QList<ICSubTimeZone>> blocks(QStringView name, const ICPropertyLines &children,
                                                                     ICReadContext &context)
{
    std::pair<std::optional<ICSubTimeZone>, QList<ICSubTimeZone>> read;
    const QList<ICComponent> found = ICParser::components(name, children, ICTimeZone::maxBlocksPerKind);
    for (qsizetype i = 0; i < found.size(); ++i) {
        auto sub = ICSubTimeZone::fromProperties(found[i].properties(), context);
        // The first slot follows the first block even when it is unreadable, so `standard` can be
        // absent while `standards` holds later blocks.
        if (i == 0)
            read.first = sub;
        if (sub)
            read.second.append(std::move(*sub));
    }
    return read;
}

} // namespace

std::optional<ICTimeZone> ICTimeZone::fromComponent(const ICComponent &component, ICReadContext &context)
{
    // Only the component's own lines are searched, not those of its blocks.
    const ICPropertyLine *tzId = findProperty(u"TZID", component.properties());
    if (!tzId)
        return std::nullopt;
    ICTimeZone zone;
    zone.timeZoneId = tzId->value().toString();
    // std::tie spreads the pair into the first-block field and the list.
    std::tie(zone.standard, zone.standards) =
        blocks(Constant::Component::standard, component.childProperties(), context);
    std::tie(zone.daylight, zone.daylights) =
        blocks(Constant::Component::daylight, component.childProperties(), context);
    // Only the VTIMEZONE's own lines are scanned for non-standard ones.
    zone.nonStandardProperties = iCalendarParser::nonStandardProperties(component.properties());
    return zone;
}

} // namespace iCalendarParser
