/*
 * Reads an iCalendar text in stages. Unfolding joins continuation lines in place; cutting then
 * splits at CR LF into property lines that all share the unfolded buffer. components groups the
 * lines between matching BEGIN and END, and the make functions turn VEVENT and VTIMEZONE groups
 * into records. parseCalendar runs these steps in order after checking PRODID, and it creates one
 * read context that serves every event read and then every zone read.
 */
#include "icparser.h"

#include "icconstant.h"

#include <cstring>

namespace iCalendarParser {

namespace {

// True when the CR at `cr` starts a fold: CR, LF, then a space or tab. A CR LF at the very end of
// the text, with nothing after it, is no fold.
bool isFold(QStringView text, qsizetype cr)
{
    return cr + 2 < text.size() && text[cr + 1] == u'\n' && (text[cr + 2] == u' ' || text[cr + 2] == u'\t');
}

// The text with every fold removed, in place: a text handed over (not shared) is not copied.
QString unfolded(QString text)
{
    // Finds the next CR that begins a fold, skipping lone CRs and plain line ends; -1 when there
    // is none.
    const auto firstFold = [](QStringView view, qsizetype from) {
        qsizetype cr = view.indexOf(u'\r', from);
        while (cr >= 0 && !isFold(view, cr))
            cr = view.indexOf(u'\r', cr + 1);
        return cr;
    };
    qsizetype fold = firstFold(text, 0);
    // Without any fold the text comes back as handed over, without being detached.
    if (fold < 0)
        return text;
    const qsizetype size = text.size();
    QChar *data = text.data(); // copies a shared text once
    // Reading runs ahead of writing, so the scan sees the text as it was.
    const QStringView view(data, size);
    // Text before the first fold is already in place, so writing starts at the fold.
    qsizetype write = fold;
    while (fold >= 0) {
        // Skips the three characters CR, LF and the blank, then moves the run up to the next fold
        // (or the end) left to `write`. Example: "A\r\n B" has a fold at 1, so from is 4 and "B"
        // moves to 1, giving "AB".
        const qsizetype from = fold + 3;
        fold = firstFold(view, from);
        const qsizetype end = fold < 0 ? size : fold;
        // memmove, because source and target overlap; the source always lies at or after the
        // target.
        std::memmove(data + write, data + from, size_t(end - from) * sizeof(QChar));
        write += end - from;
    }
    text.truncate(write);
    return text;
}

// The colon that ends a line's name: the first one outside double quotes, since a quoted
// parameter value may hold colons (CN="Martin: RH"); the first colon of all when a quote before
// it is never closed. -1 without a colon.
qsizetype nameEnd(QStringView line, qsizetype nameBegin)
{
    const qsizetype colon = line.indexOf(u':', nameBegin);
    if (colon < 0)
        return colon;
    // Quoting matters only when a quote comes before the first colon; otherwise that colon ends
    // the name.
    const qsizetype quote = line.sliced(nameBegin, colon - nameBegin).indexOf(u'"');
    if (quote < 0)
        return colon;
    bool inQuotes = false;
    // Walks from the first quote, toggling on each quote, and the first colon outside quotes ends
    // the name. Example: in X;CN="a:b":v this is the colon before v.
    for (qsizetype i = nameBegin + quote; i < line.size(); ++i) {
        if (line[i] == u'"')
            inQuotes = !inQuotes;
        else if (!inQuotes && line[i] == u':')
            return i;
    }
    // A quote that is never closed falls back to the first colon.
    return colon;
}

void appendLine(ICPropertyLines &lines, const QString &buffer, qsizetype begin, qsizetype end)
{
    const QStringView line = QStringView(buffer).sliced(begin, end - begin);
    // Leading colons are skipped, so ":a:b" gets the name "a".
    qsizetype nameBegin = 0;
    while (nameBegin < line.size() && line[nameBegin] == u':')
        ++nameBegin;
    if (nameBegin == line.size())
        return; // empty, or colons only
    const qsizetype colon = nameEnd(line, nameBegin);
    if (colon < 0 || colon + 1 == line.size())
        return; // no value
    // The line keeps the shared buffer plus its offsets into it, so the buffer must not change
    // while lines exist.
    lines.append(ICPropertyLine(buffer, begin + nameBegin, begin + colon, end));
}

} // namespace

ICPropertyLines ICParser::unfoldLines(QString text)
{
    const QString buffer = unfolded(std::move(text));
    const QStringView view(buffer);
    ICPropertyLines lines;
    qsizetype lineBegin = 0;
    // Only CR LF ends a line; a lone CR is passed over and stays in the line's text.
    qsizetype cr = view.indexOf(u'\r');
    while (cr >= 0) {
        if (cr + 1 < view.size() && view[cr + 1] == u'\n') {
            appendLine(lines, buffer, lineBegin, cr);
            lineBegin = cr + 2;
            cr = view.indexOf(u'\r', lineBegin);
        } else {
            cr = view.indexOf(u'\r', cr + 1);
        }
    }
    // The piece after the last CR LF, or the whole text when there is none, is appended as well;
    // appendLine drops it when it is empty.
    appendLine(lines, buffer, lineBegin, view.size());
    return lines;
}

QList<ICComponent> ICParser::components(QStringView named, const ICPropertyLines &in, qsizetype limit)
{
    QList<ICComponent> found;
    // A limit of 0 gives nothing; a negative limit means no limit.
    if (limit == 0)
        return found;
    // Lines outside an open component are skipped until a BEGIN whose value is exactly `named`.
    bool open = false;
    ICPropertyLines properties;
    ICPropertyLines children;
    bool inChildren = false;
    for (const ICPropertyLine &line : in) {
        const bool begin = line.name() == u"BEGIN";
        if (!open) {
            if (!begin || line.value() != named)
                continue;
            open = true;
        }
        if (inChildren) {
            children.append(line);
        } else if (begin && line.value() != named) {
            inChildren = true;
            children.append(line);
        } else {
            // The component's own lines include its BEGIN and its END.
            properties.append(line);
        }
        // The matching END closes the component even while in children. A nested block's END does
        // not close it, since its value differs.
        if (line.name() == u"END" && line.value() == named) {
            // std::exchange hands both lists over and leaves them empty for the next component.
            found.append(ICComponent(std::exchange(properties, {}), std::exchange(children, {})));
            open = false;
            inChildren = false;
            if (limit > 0 && found.size() >= limit)
                break;
        }
    }
    return found;
}

QList<ICEvent> ICParser::makeEvents(const ICPropertyLines &lines, ICReadContext &context)
{
    QList<ICEvent> events;
    for (const ICComponent &component : components(Constant::Component::vevent, lines))
        events.append(ICEvent::fromComponent(component, context));
    return events;
}

QList<ICTimeZone> ICParser::makeTimeZones(const ICPropertyLines &lines, ICReadContext &context)
{
    QList<ICTimeZone> zones;
    for (const ICComponent &component : components(Constant::Component::vtimezone, lines)) {
        if (auto zone = ICTimeZone::fromComponent(component, context))
            zones.append(std::move(*zone));
    }
    return zones;
}

std::optional<ICalendar> ICParser::parseCalendar(QString text)
{
    const ICPropertyLines lines = unfoldLines(std::move(text));
    // PRODID is looked up over every line of the text in order, nested blocks included.
    const ICPropertyLine *prodId = findProperty(u"PRODID", lines);
    if (!prodId)
        return std::nullopt;
    ICalendar calendar;
    calendar.productId.raw = prodId->value().toString();
    // A PRODID such as "-//" has no segments and rejects the whole calendar.
    if (calendar.productId.segments().isEmpty())
        return std::nullopt;
    if (const ICPropertyLine *method = findProperty(u"METHOD", lines))
        calendar.method = method->value().toString();
    if (const ICPropertyLine *scale = findProperty(u"CALSCALE", lines))
        calendar.calendarScale = scale->value().toString();
    // One context for the whole call, shared first by the events and then by the zones.
    ICReadContext context;
    calendar.events = makeEvents(lines, context);
    calendar.timeZones = makeTimeZones(lines, context);
    // The version comes from the constant, not from the text's VERSION line.
    calendar.version = Constant::ICalSpec::version.toString();
    return calendar;
}

QString ICParser::normalizedLineEnds(const QString &text)
{
    // A single CR LF anywhere makes the text count as already converted, so mixed line ends stay
    // mixed.
    if (text.contains(u"\r\n"))
        return text;
    QString out = text;
    // Example: "A\nB" becomes "A\r\nB"; a lone CR stays as it is.
    out.replace(u'\n', QStringLiteral("\r\n"));
    return out;
}

} // namespace iCalendarParser
