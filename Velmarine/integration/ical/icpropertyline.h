#pragma once
// One property line of an iCalendar text, and the lookups over a list of them.
//
// A line is a `name` (the property name with its parameters, "DTSTART;TZID=Europe/Paris")
// and a `value` (everything after the colon that ends the name, further colons included),
// both exactly as written: no trimming, no case folding, no unescaping. Lines made by the
// reader share the unfolded text of the whole calendar, so copying one costs a reference
// count and its views stay valid as long as the line lives.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringView>
#include <optional>

namespace iCalendarParser {

class ICPropertyLine {
public:
    // The line with an empty name and an empty value.
    ICPropertyLine()
        : m_text(QStringLiteral(":"))
    {
    }
    ICPropertyLine(const QString &name, const QString &value);
    // A line whose name is [nameBegin, colon) and whose value is (colon, end) of `text`.
    ICPropertyLine(const QString &text, qsizetype nameBegin, qsizetype colon, qsizetype end)
        : m_text(text)
        , m_nameBegin(nameBegin)
        , m_colon(colon)
        , m_end(end)
    {
    }

    QStringView name() const { return QStringView(m_text).sliced(m_nameBegin, m_colon - m_nameBegin); }
    QStringView value() const { return QStringView(m_text).sliced(m_colon + 1, m_end - m_colon - 1); }

    friend bool operator==(const ICPropertyLine &a, const ICPropertyLine &b)
    {
        return a.name() == b.name() && a.value() == b.value();
    }

private:
    QString m_text;
    qsizetype m_nameBegin = 0;
    qsizetype m_colon = 0;
    qsizetype m_end = 1;
};

using ICPropertyLines = QList<ICPropertyLine>;

// A line matches a wanted text when its name starts with it (exact, case-sensitive), so
// parameters after the property name do not hinder the match. Every lookup scans the list
// from its start; the pointers stay valid while the list is neither changed nor destroyed.

// The first matching line, or nullptr.
const ICPropertyLine *findProperty(QStringView named, const ICPropertyLines &in);
// Every matching line, in order.
QList<const ICPropertyLine *> findProperties(QStringView named, const ICPropertyLines &in);
// The value of the first matching line read by the integer rule; nothing when no line
// matches or its value fails the rule (later matching lines are not tried).
std::optional<qint64> findIntProperty(QStringView named, const ICPropertyLines &in);
// Full name (parameters included) to value of every line whose name starts with "X-"; the
// later of two lines with the same full name wins. Nothing (not an empty map) without such
// a line.
std::optional<QMap<QString, QString>> nonStandardProperties(const ICPropertyLines &in);

// The integer rule: a 64-bit signed decimal written as at most one leading "+" or "-" and
// one or more ASCII digits, nothing else (no blanks); nothing when out of range.
std::optional<qint64> parseInteger(QStringView text);

} // namespace iCalendarParser
