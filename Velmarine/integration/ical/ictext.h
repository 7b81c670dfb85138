#pragma once
// Parameters of a property name and the escapes of TEXT values.

#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

namespace iCalendarParser {

struct ICParameter {
    QString name;
    QString value; // its quoted strings read as their content

    friend bool operator==(const ICParameter &, const ICParameter &) = default;
};

// The parameters of a property name, in order. The name is cut at every ";" that stands
// outside double quotes, each piece at every "=" outside them; a piece that gave at least two
// parts yields (first part, second part), later parts are dropped. A value's quoted strings
// read as their content: the quotes go, and ";", ":", "," and "=" inside them cut nothing
// (CN="Martin, Élise: RH; Paris" gives the value Martin, Élise: RH; Paris). A name with an
// odd number of quotes has no quoting: it is cut at every ";" and "=", quotes kept. The
// property name itself (no "=") yields nothing.
QList<ICParameter> icalParameters(QStringView name);

namespace detail {

// Calls `visit(name, value)` for each piece of `text` cut at every ";" and each piece at every
// "=", as above; `quoted` says whether double quotes protect what they hold.
template <class Visit>
void forEachPart(QStringView text, bool quoted, Visit &&visit)
{
    QString scratch; // a value whose quotes cannot be left out by slicing
    qsizetype start = 0;
    while (start <= text.size()) {
        // The piece [start, end), its first "=" and the "=" after it, outside quotes.
        qsizetype end = start;
        qsizetype eq = -1;
        qsizetype valueEnd = -1;
        bool inQuotes = false;
        bool hasQuote = false;
        for (; end < text.size(); ++end) {
            const QChar c = text[end];
            if (quoted && c == u'"') {
                inQuotes = !inQuotes;
                hasQuote = true;
            } else if (!inQuotes && c == u';') {
                break;
            } else if (!inQuotes && c == u'=') {
                if (eq < 0)
                    eq = end;
                else if (valueEnd < 0)
                    valueEnd = end;
            }
        }
        if (eq >= 0) {
            if (valueEnd < 0)
                valueEnd = end;
            QStringView value = text.sliced(eq + 1, valueEnd - eq - 1);
            if (hasQuote && value.contains(u'"')) {
                const qsizetype last = value.size() - 1;
                if (last > 0 && value.front() == u'"' && value.back() == u'"' &&
                    !value.sliced(1, last - 1).contains(u'"')) {
                    value = value.sliced(1, last - 1);
                } else {
                    scratch = value.toString();
                    scratch.remove(u'"');
                    value = scratch;
                }
            }
            if (!visit(text.sliced(start, eq - start), value))
                return;
        }
        start = end + 1;
    }
}

} // namespace detail

// The same cutting without copies where it can: calls `visit(name, value)` for each parameter
// in order, with views that hold only during the call; stops early when `visit` returns false.
template <class Visit>
void forEachParameter(QStringView text, Visit &&visit)
{
    detail::forEachPart(text, text.count(u'"') % 2 == 0, std::forward<Visit>(visit));
}

// The parts of a recurrence rule ("FREQ=WEEKLY;BYDAY=MO"), cut like parameters but without
// any quoting.
template <class Visit>
void forEachRulePart(QStringView text, Visit &&visit)
{
    detail::forEachPart(text, false, std::forward<Visit>(visit));
}

// The value of the first parameter named exactly `name`, or nothing.
std::optional<QString> firstParameter(QStringView propertyName, QStringView name);
// The value of the first rule part named exactly `name`, or nothing.
std::optional<QStringView> firstRulePart(QStringView rule, QStringView name);

// A parameter value without one pair of surrounding double quotes ("\"Léa Martin\"" gives
// "Léa Martin"); other values unchanged.
QStringView unquoted(QStringView value);

// A TEXT value with its escapes read: "\\" "\;" "\," give the character, "\n" and "\N" a
// line feed. Any other backslash is kept with the character after it.
QString unescapeText(QStringView text);

} // namespace iCalendarParser
