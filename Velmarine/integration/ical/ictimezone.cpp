#include "ictimezone.h"

#include "icconstant.h"
#include "icparser.h"

namespace iCalendarParser {

std::optional<int> utcOffsetSeconds(QStringView text)
{
    if ((text.size() != 5 && text.size() != 7) || (text[0] != u'+' && text[0] != u'-'))
        return std::nullopt;
    int fields[3] = {0, 0, 0};
    for (qsizetype i = 1; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        int &field = fields[(i - 1) / 2];
        field = field * 10 + (c - u'0');
    }
    if (fields[0] > 23 || fields[1] > 59 || fields[2] > 59)
        return std::nullopt;
    const int seconds = fields[0] * 3600 + fields[1] * 60 + fields[2];
    return text[0] == u'-' ? -seconds : seconds;
}

std::optional<ICSubTimeZone> ICSubTimeZone::fromProperties(const ICPropertyLines &properties, ICReadContext &context)
{
    const ICPropertyLine *start = findProperty(u"DTSTART", properties);
    const ICPropertyLine *offsetTo = findProperty(u"TZOFFSETTO", properties);
    const ICPropertyLine *offsetFrom = findProperty(u"TZOFFSETFROM", properties);
    if (!start || !offsetTo || !offsetFrom)
        return std::nullopt;
    QDateTime dtStart;
    if (const auto utc = ICDateTime::fromProperty(u"DTSTART", start->value(), context)) {
        dtStart = utc->date;
    } else {
        // The usual local form: the wall-clock time in force before the block begins.
        const auto local = parseICalDateTime(start->value());
        const auto offset = utcOffsetSeconds(offsetFrom->value());
        if (!local || !offset)
            return std::nullopt;
        dtStart = QDateTime(local->first, local->second, Qt::UTC).addSecs(-*offset);
    }
    ICSubTimeZone sub;
    sub.dtStart = dtStart;
    if (const ICPropertyLine *name = findProperty(u"TZNAME", properties))
        sub.timeZoneName = name->value().toString();
    if (const ICPropertyLine *rule = findProperty(u"RRULE", properties))
        sub.recurrenceRule = ICRRule::fromValue(rule->value(), context);
    sub.timeZoneOffsetFrom = offsetFrom->value().toString();
    sub.timeZoneOffsetTo = offsetTo->value().toString();
    return sub;
}

std::optional<ICSubTimeZone> ICSubTimeZone::fromProperties(const ICPropertyLines &properties)
{
    ICReadContext context;
    return fromProperties(properties, context);
}

namespace {

std::optional<ICSubTimeZone> firstBlock(QStringView name, const ICPropertyLines &children, ICReadContext &context)
{
    const QList<ICComponent> blocks = ICParser::components(name, children, 1);
    if (blocks.isEmpty())
        return std::nullopt;
    return ICSubTimeZone::fromProperties(blocks.front().properties(), context);
}

} // namespace

std::optional<ICTimeZone> ICTimeZone::fromComponent(const ICComponent &component, ICReadContext &context)
{
    const ICPropertyLine *tzId = findProperty(u"TZID", component.properties());
    if (!tzId)
        return std::nullopt;
    ICTimeZone zone;
    zone.timeZoneId = tzId->value().toString();
    zone.standard = firstBlock(Constant::Component::standard, component.childProperties(), context);
    zone.daylight = firstBlock(Constant::Component::daylight, component.childProperties(), context);
    zone.nonStandardProperties = iCalendarParser::nonStandardProperties(component.properties());
    return zone;
}

std::optional<ICTimeZone> ICTimeZone::fromComponent(const ICComponent &component)
{
    ICReadContext context;
    return fromComponent(component, context);
}

} // namespace iCalendarParser
