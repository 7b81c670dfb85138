// Fuzz entry of the iCalendar reader: the input is read as a calendar (as given and with
// Unix line ends turned into CR LF), every event's dates are placed as the import places them
// (with the file's own zones) and its start in each of the file's zones; cut at its first
// line end, the input is also a property name and value handed to each value reader. Besides
// the sanitizers' own checks, the structure the reader promises is checked, and any breach
// stops the run.

#include "icalendarparser.h"
#include "icsparser.h"
#include "ictimezonerules.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace iCalendarParser;

namespace {

void check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "broken promise: %s\n", what);
        std::abort();
    }
}

// A quoted parameter value may hold colons; the colon that ends a name is the first outside
// quotes.
bool hasColonOutsideQuotes(QStringView name)
{
    bool inQuotes = false;
    for (const QChar c : name) {
        if (c == u'"')
            inQuotes = !inQuotes;
        else if (c == u':' && !inQuotes)
            return true;
    }
    return false;
}

void checkLines(const ICPropertyLines &lines)
{
    for (const ICPropertyLine &line : lines) {
        check(!line.name().isEmpty() && !line.value().isEmpty(), "a line has a name and a value");
        check(!hasColonOutsideQuotes(line.name()), "a name holds no colon outside double quotes");
        check(!line.name().contains(u"\r\n") && !line.value().contains(u"\r\n"), "no CR LF inside a line");
    }
}

void checkComponents(QStringView name, const ICPropertyLines &lines)
{
    for (const ICComponent &component : ICParser::components(name, lines)) {
        const ICPropertyLines &own = component.properties();
        check(!own.isEmpty() && own.front().name() == u"BEGIN" && own.front().value() == name,
              "a component starts with its BEGIN line");
        const ICPropertyLines &last = component.childProperties().isEmpty() ? own : component.childProperties();
        check(last.back().name() == u"END" && last.back().value() == name, "a component ends with its END line");
    }
}

void checkInstant(const QDateTime &instant)
{
    check(instant.isValid() && instant.timeSpec() == Qt::UTC, "instants are valid and in UTC");
}

void checkDateTime(const std::optional<ICDateTime> &value)
{
    if (!value)
        return;
    checkInstant(value->date);
    check(value->type == DateTimeType::dateTime || !value->tzId, "day values carry no zone");
}

void checkRule(const std::optional<ICRRule> &rule)
{
    if (rule)
        check(!(rule->count() && rule->until()), "COUNT and UNTIL exclude each other");
}

// The event's dates as the import places them, and its start placed in each of the file's
// zones (an input seldom names its own zones by their TZIDs).
void placeDates(const ICEvent &event, const QList<ICTimeZone> &zones)
{
    if (const auto dates = ICSParser::eventDateText(event, zones)) {
        check(dates->start.isValid() && dates->end.isValid(), "placed dates are valid");
        check(dates->start <= dates->end, "an event ends at or after its start");
        check(!dates->text.isEmpty(), "placed dates are told");
    }
    if (!event.dtStart)
        return;
    const QDateTime at = event.dtStart->date;
    for (const ICTimeZone &zone : zones) {
        const ICTimeZoneRules rules(zone);
        if (const auto offset = rules.offsetFromUtc(at.toSecsSinceEpoch()))
            check(*offset > -86400 && *offset < 86400, "an offset is less than a day");
        if (const auto placed = rules.wallClockInstant(at.date(), at.time()))
            checkInstant(*placed);
        check(rules.isUsable() == rules.offsetFromUtc(0).has_value(), "a usable zone gives offsets");
    }
}

void readCalendar(const QString &text)
{
    const ICPropertyLines lines = ICParser::unfoldLines(text);
    checkLines(lines);
    checkComponents(u"VEVENT", lines);
    checkComponents(u"VTIMEZONE", lines);
    const auto calendar = ICParser::parseCalendar(text);
    const ICPropertyLine *prodId = findProperty(u"PRODID", lines);
    check(calendar.has_value() == (prodId && !ICProductIdentifier{prodId->value().toString()}.segments().isEmpty()),
          "a calendar is read exactly when it has a PRODID with a segment");
    if (!calendar)
        return;
    for (const ICEvent &event : calendar->events) {
        check(event.attendees.has_value(), "attendees are never absent after reading");
        for (const ICAttendee &attendee : *event.attendees)
            check(attendee.email.has_value(), "an attendee has an address");
        checkDateTime(event.dtStart);
        checkDateTime(event.dtEnd);
        checkDateTime(event.recurrenceId);
        checkInstant(event.dtStamp);
        checkRule(event.recurrenceRule);
        if (event.recurrenceRule && event.recurrenceRule->until())
            checkDateTime(event.recurrenceRule->until());
        if (event.summary)
            check(event.unescapedSummary()->size() <= event.summary->size(), "unescaping never grows a text");
        if (event.description)
            check(event.unescapedDescription()->size() <= event.description->size(), "unescaping never grows a text");
        placeDates(event, calendar->timeZones);
    }
    for (const ICTimeZone &zone : calendar->timeZones) {
        for (const auto &sub : {zone.standard, zone.daylight}) {
            if (sub) {
                checkInstant(sub->dtStart);
                checkRule(sub->recurrenceRule);
            }
        }
    }
}

void readValues(const QString &text)
{
    const qsizetype cut = text.indexOf(u'\n');
    const QStringView name = cut < 0 ? QStringView(text) : QStringView(text).first(cut);
    const QStringView value = cut < 0 ? QStringView() : QStringView(text).sliced(cut + 1);
    checkDateTime(ICDateTime::fromProperty(name, value));
    checkRule(ICRRule::fromValue(value));
    const ICAttendee attendee = parseAttendee(ICPropertyLine(name.toString(), value.toString()));
    check(attendee.email.has_value() && attendee.email->size() <= value.size(), "an address is the value or less");
    check(icalParameters(name).size() <= name.count(u'='), "a parameter needs an equal sign");
    parseDayList(value);
    parseIntList(value);
    utcOffsetSeconds(value);
    knownTimeZone(value);
    posixRuleZone(value);
    unquoted(value);
    check(unescapeText(value).size() <= value.size(), "unescaping never grows a text");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    readCalendar(text);
    const QString crlf = ICParser::normalizedLineEnds(text);
    if (crlf != text)
        readCalendar(crlf);
    readValues(text);
    return 0;
}
