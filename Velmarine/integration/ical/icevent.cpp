/*
 * Builds an ICEvent from one VEVENT component by looking up each property among the component's
 * own lines with the prefix lookups of icpropertyline, and offers unescaped views of three text
 * fields. Small helpers turn a found line into a string, an ICDateTime, its instant or an absolute
 * URL. Each helper gives nothing when no line matches, so the event's field stays absent. One read
 * context is passed through every date read and supplies the stamp when DTSTAMP is missing.
 */
#include "icevent.h"

#include "ictext.h"

namespace iCalendarParser {

namespace {

// The value of the first line whose name starts with `named`, copied out as a QString with its
// TEXT escapes kept.
std::optional<QString> text(QStringView named, const ICPropertyLines &lines)
{
    if (const ICPropertyLine *line = findProperty(named, lines))
        return line->value().toString();
    return std::nullopt;
}

std::optional<ICDateTime> dateTime(QStringView named, const ICPropertyLines &lines, ICReadContext &context)
{
    if (const ICPropertyLine *line = findProperty(named, lines))
        return ICDateTime::fromProperty(line->name(), line->value(), context);
    return std::nullopt;
}

// Keeps only the QDateTime of the parsed value. It gives nothing both when no line matches and
// when the date read gives nothing.
std::optional<QDateTime> instant(QStringView named, const ICPropertyLines &lines, ICReadContext &context)
{
    if (const auto value = dateTime(named, lines, context))
        return value->date;
    return std::nullopt;
}

std::optional<QUrl> readUrl(const ICPropertyLines &lines)
{
    const ICPropertyLine *line = findProperty(u"URL", lines);
    if (!line)
        return std::nullopt;
    // StrictMode rejects malformed text instead of correcting it. A relative reference such as
    // "/event/1" is dropped as well, so only absolute URLs are kept.
    const QUrl url(line->value().toString(), QUrl::StrictMode);
    if (!url.isValid() || url.isRelative())
        return std::nullopt;
    return url;
}

std::optional<QString> unescaped(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    return unescapeText(*text);
}

} // namespace

ICEvent ICEvent::fromComponent(const ICComponent &component, ICReadContext &context)
{
    const ICPropertyLines &lines = component.properties();
    ICEvent event;
    // Every ATTENDEE line goes in, in text order.
    event.attendees = parseAttendees(findProperties(u"ATTENDEE", lines));
    event.classification = text(u"CLASS", lines);
    event.description = text(u"DESCRIPTION", lines);
    event.dtCreated = instant(u"CREATED", lines, context);
    event.dtEnd = dateTime(u"DTEND", lines, context);
    // Without a readable DTSTAMP the stamp falls back to the context's now().
    event.dtStamp = instant(u"DTSTAMP", lines, context).value_or(context.now());
    event.dtStart = dateTime(u"DTSTART", lines, context);
    // DURATION is kept as written and is not parsed here.
    event.duration = text(u"DURATION", lines);
    event.nonStandardProperties = iCalendarParser::nonStandardProperties(lines);
    event.lastModified = instant(u"LAST-MODIFIED", lines, context);
    event.location = text(u"LOCATION", lines);
    event.organizer = text(u"ORGANIZER", lines);
    event.priority = findIntProperty(u"PRIORITY", lines);
    event.recurrenceId = dateTime(u"RECURRENCE-ID", lines, context);
    // Only the first RRULE line is read. Without one, recurrenceRule stays absent.
    if (const ICPropertyLine *rule = findProperty(u"RRULE", lines))
        event.recurrenceRule = ICRRule::fromValue(rule->value(), context);
    event.sequence = findIntProperty(u"SEQUENCE", lines);
    event.status = text(u"STATUS", lines);
    event.summary = text(u"SUMMARY", lines);
    event.timeTransparency = text(u"TRANSP", lines);
    // A missing UID becomes the empty string, so events without a UID all compare equal under
    // operator==.
    event.uid = text(u"UID", lines).value_or(QString());
    event.url = readUrl(lines);
    return event;
}

// Each accessor unescapes anew on every call and gives nothing when the field is absent.
std::optional<QString> ICEvent::unescapedSummary() const
{
    return unescaped(summary);
}

std::optional<QString> ICEvent::unescapedLocation() const
{
    return unescaped(location);
}

std::optional<QString> ICEvent::unescapedDescription() const
{
    return unescaped(description);
}

} // namespace iCalendarParser
