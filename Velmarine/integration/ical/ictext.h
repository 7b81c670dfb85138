#pragma once
// Parameters of a property name and the escapes of TEXT values.

#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

namespace iCalendarParser {

struct ICParameter {
    QString name;
    QString value; // as written: quotes are kept

    friend bool operator==(const ICParameter &, const ICParameter &) = default;
};

// The parameters of a property name, in order: the name is cut at every ";", each piece at
// every "="; a piece that gave at least two parts yields (first part, second part), later
// parts are dropped. There is no quoting: a ";" or "=" inside quotes cuts like any other.
// The property name itself (no "=") yields nothing.
QList<ICParameter> icalParameters(QStringView name);

// The same cutting without copies: calls `visit(name, value)` for each parameter in order,
// with views into `text`; stops early when `visit` returns false.
template <class Visit>
void forEachParameter(QStringView text, Visit &&visit)
{
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype end = text.indexOf(u';', start);
        if (end < 0)
            end = text.size();
        const QStringView piece = text.sliced(start, end - start);
        const qsizetype eq = piece.indexOf(u'=');
        if (eq >= 0) {
            qsizetype valueEnd = piece.indexOf(u'=', eq + 1);
            if (valueEnd < 0)
                valueEnd = piece.size();
            if (!visit(piece.first(eq), piece.sliced(eq + 1, valueEnd - eq - 1)))
                return;
        }
        start = end + 1;
    }
}

// The value of the first parameter named exactly `name`, or nothing.
std::optional<QStringView> firstParameter(QStringView propertyName, QStringView name);

// A parameter value without one pair of surrounding double quotes ("\"Léa Martin\"" gives
// "Léa Martin"); other values unchanged.
QStringView unquoted(QStringView value);

// A TEXT value with its escapes read: "\\" "\;" "\," give the character, "\n" and "\N" a
// line feed. Any other backslash is kept with the character after it.
QString unescapeText(QStringView text);

} // namespace iCalendarParser
