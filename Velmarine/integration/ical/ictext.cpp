/*
 * Collects and looks up parameters and rule parts with forEachParameter and forEachRulePart,
 * copying a view into a QString only where the result must outlive the visit call, and reads TEXT
 * escapes.
 */
#include "ictext.h"

namespace iCalendarParser {

QList<ICParameter> icalParameters(QStringView name)
{
    QList<ICParameter> parameters;
    forEachParameter(name, [&](QStringView n, QStringView v) {
        // The views hold only during the call, so each one is copied.
        parameters.append({n.toString(), v.toString()});
        return true;
    });
    return parameters;
}

std::optional<QString> firstParameter(QStringView propertyName, QStringView name)
{
    std::optional<QString> found;
    forEachParameter(propertyName, [&](QStringView n, QStringView v) {
        if (n != name)
            return true;
        found = v.toString();
        // Returning false stops at the first match, so later parameters of the same name are never
        // seen.
        return false;
    });
    return found;
}

std::optional<QStringView> firstRulePart(QStringView rule, QStringView name)
{
    std::optional<QStringView> found;
    forEachRulePart(rule, [&](QStringView n, QStringView v) {
        if (n != name)
            return true;
        // Without quoting the value is always a slice of `rule`, so the view stays valid as long
        // as the caller's text does.
        found = v;
        return false;
    });
    return found;
}

QStringView unquoted(QStringView value)
{
    // A lone `"` stays as it is, and `""` gives an empty view.
    if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"')
        return value.sliced(1, value.size() - 2);
    return value;
}

QString unescapeText(QStringView text)
{
    qsizetype backslash = text.indexOf(u'\\');
    if (backslash < 0)
        return text.toString();
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    while (backslash >= 0) {
        out.append(text.sliced(from, backslash - from));
        // A backslash that ends the text is kept as it is.
        if (backslash + 1 == text.size()) {
            out.append(u'\\');
            from = text.size();
            break;
        }
        const QChar next = text[backslash + 1];
        if (next == u'n' || next == u'N')
            out.append(u'\n');
        else if (next == u'\\' || next == u';' || next == u',')
            out.append(next);
        else
            out.append(text.sliced(backslash, 2));
        // Skipping both characters means a backslash-backslash-n sequence gives a backslash
        // followed by "n", not a line feed.
        from = backslash + 2;
        backslash = text.indexOf(u'\\', from);
    }
    out.append(text.sliced(from));
    return out;
}

} // namespace iCalendarParser
