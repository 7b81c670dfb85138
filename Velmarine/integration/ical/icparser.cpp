#include "icparser.h"

#include "icconstant.h"

namespace iCalendarParser {

namespace {

bool isFold(QStringView text, qsizetype cr)
{
    return cr + 2 < text.size() && text[cr + 1] == u'\n' && (text[cr + 2] == u' ' || text[cr + 2] == u'\t');
}

// The text with every fold removed; the text itself (shared) when it has none.
QString unfolded(const QString &text)
{
    const QStringView view(text);
    qsizetype cr = view.indexOf(u'\r');
    while (cr >= 0 && !isFold(view, cr))
        cr = view.indexOf(u'\r', cr + 1);
    if (cr < 0)
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    while (cr >= 0) {
        if (isFold(view, cr)) {
            out.append(view.sliced(from, cr - from));
            from = cr + 3;
            cr = view.indexOf(u'\r', from);
        } else {
            cr = view.indexOf(u'\r', cr + 1);
        }
    }
    out.append(view.sliced(from));
    return out;
}

void appendLine(ICPropertyLines &lines, const QString &buffer, qsizetype begin, qsizetype end)
{
    const QStringView line = QStringView(buffer).sliced(begin, end - begin);
    qsizetype nameBegin = 0;
    while (nameBegin < line.size() && line[nameBegin] == u':')
        ++nameBegin;
    if (nameBegin == line.size())
        return; // empty, or colons only
    const qsizetype colon = line.indexOf(u':', nameBegin);
    if (colon < 0 || colon + 1 == line.size())
        return; // no value
    lines.append(ICPropertyLine(buffer, begin + nameBegin, begin + colon, end));
}

} // namespace

ICPropertyLines ICParser::unfoldLines(const QString &text)
{
    const QString buffer = unfolded(text);
    const QStringView view(buffer);
    ICPropertyLines lines;
    qsizetype lineBegin = 0;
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
    appendLine(lines, buffer, lineBegin, view.size());
    return lines;
}

QList<ICComponent> ICParser::components(QStringView named, const ICPropertyLines &in, qsizetype limit)
{
    QList<ICComponent> found;
    if (limit == 0)
        return found;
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
            properties.append(line);
        }
        if (line.name() == u"END" && line.value() == named) {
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

std::optional<ICalendar> ICParser::parseCalendar(const QString &text)
{
    const ICPropertyLines lines = unfoldLines(text);
    const ICPropertyLine *prodId = findProperty(u"PRODID", lines);
    if (!prodId)
        return std::nullopt;
    ICalendar calendar;
    calendar.productId.raw = prodId->value().toString();
    if (calendar.productId.segments().isEmpty())
        return std::nullopt;
    if (const ICPropertyLine *method = findProperty(u"METHOD", lines))
        calendar.method = method->value().toString();
    if (const ICPropertyLine *scale = findProperty(u"CALSCALE", lines))
        calendar.calendarScale = scale->value().toString();
    ICReadContext context;
    calendar.events = makeEvents(lines, context);
    calendar.timeZones = makeTimeZones(lines, context);
    calendar.version = Constant::ICalSpec::version.toString();
    return calendar;
}

QString ICParser::normalizedLineEnds(const QString &text)
{
    if (text.contains(u"\r\n"))
        return text;
    QString out = text;
    out.replace(u'\n', QStringLiteral("\r\n"));
    return out;
}

} // namespace iCalendarParser
