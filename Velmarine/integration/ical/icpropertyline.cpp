/*
 * Builds property lines and the lookups over them, all of which match names by exact prefix
 * through one inline helper. It also reads integers by the integer rule. The lookups scan the list
 * in order and return pointers into it, and findIntProperty applies parseInteger to what
 * findProperty finds.
 */
#include "icpropertyline.h"

#include <limits>

namespace iCalendarParser {

namespace {

// QStringView::startsWith with exact comparison, inlined: lookups call it for every line,
// and most lines differ in their first character.
inline bool hasPrefix(QStringView text, QStringView prefix)
{
    // A prefix longer than the text cannot match, and after this check the loop never reads past
    // the text.
    if (text.size() < prefix.size())
        return false;
    const QChar *t = text.data();
    for (const QChar c : prefix) {
        if (*t++ != c)
            return false;
    }
    return true;
}

} // namespace

// Builds its own text "name:value", so the name spans [0, name size) and the value starts after
// the colon.
ICPropertyLine::ICPropertyLine(const QString &name, const QString &value)
    : m_text(name + u':' + value)
    , m_nameBegin(0)
    , m_colon(name.size())
    , m_end(m_text.size())
{
}

const ICPropertyLine *findProperty(QStringView named, const ICPropertyLines &in)
{
    for (const ICPropertyLine &line : in) {
        if (hasPrefix(line.name(), named))
            return &line;
    }
    return nullptr;
}

QList<const ICPropertyLine *> findProperties(QStringView named, const ICPropertyLines &in)
{
    QList<const ICPropertyLine *> found;
    for (const ICPropertyLine &line : in) {
        if (hasPrefix(line.name(), named))
            found.append(&line);
    }
    return found;
}

std::optional<qint64> findIntProperty(QStringView named, const ICPropertyLines &in)
{
    const ICPropertyLine *line = findProperty(named, in);
    if (!line)
        return std::nullopt;
    return parseInteger(line->value());
}

std::optional<QMap<QString, QString>> nonStandardProperties(const ICPropertyLines &in)
{
    // The map is created only at the first "X-" line, so a list without one gives nothing rather
    // than an empty map.
    std::optional<QMap<QString, QString>> map;
    for (const ICPropertyLine &line : in) {
        if (!hasPrefix(line.name(), u"X-"))
            continue;
        if (!map)
            map.emplace();
        // insert replaces an existing key, so a later line with the same full name wins.
        map->insert(line.name().toString(), line.value().toString());
    }
    return map;
}

std::optional<qint64> parseInteger(QStringView text)
{
    qsizetype i = 0;
    bool negative = false;
    if (!text.isEmpty() && (text[0] == u'+' || text[0] == u'-')) {
        negative = text[0] == u'-';
        i = 1;
    }
    // Empty text or a lone sign gives nothing.
    if (i == text.size())
        return std::nullopt;
    // Accumulated as a negative number, whose range holds the minimum as well.
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    qint64 n = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c - u'0';
        // Checks before multiplying that n*10-digit stays at or above the minimum; division
        // truncates toward zero, which rounds this negative bound up. Example: for
        // -9223372036854775808, n is -922337203685477580 before the last digit 8, equal to the
        // bound, so the last step reaches exactly the minimum.
        if (n < (lowest + digit) / 10)
            return std::nullopt;
        n = n * 10 - digit;
    }
    // The positive side reaches one less than the minimum's magnitude, so +9223372036854775808
    // gives nothing.
    if (!negative) {
        if (n == lowest)
            return std::nullopt;
        return -n;
    }
    return n;
}

} // namespace iCalendarParser
