/*
 * Parses a query text of the form { Entity( limit: N filter:{...} ) { fields } } into a Query
 * holding the entity name, an optional limit followed by an optional filter, and the selected
 * field names. parseQuery runs a fresh Parser, which walks the text with one position and skips
 * spaces, line feeds, tabs and carriage returns before each token. Every step returns false on
 * error, and the && chain in run stops there. Only the first error is kept, prefixed with its
 * offset, and it comes back in place of the query. Names are checked only for syntax, and in or eq
 * each accept either a string or a list.
 */
#include "querylanguage.h"

namespace Fake {

namespace {

// Recursive descent over the text; the first error stops everything.
class Parser {
public:
    explicit Parser(const QString &text)
        : m_text(text)
    {
    }

    // Example: "{ Clients( limit: 3 ) { id } }" yields entity Clients, limit 3, no conditions and
    // the fields [id].
    QueryParse run()
    {
        Query query;
        if (expect(u'{') && name(&query.entity) && expect(u'(') && arguments(&query) && expect(u')') && expect(u'{') &&
            selection(&query) && expect(u'}') && expect(u'}') && atEnd())
            return {query, {}};
        return {std::nullopt, m_error};
    }

private:
    void skipBlanks()
    {
        while (m_pos < m_text.size()) {
            const QChar c = m_text.at(m_pos);
            if (c != u' ' && c != u'\n' && c != u'\t' && c != u'\r')
                break;
            ++m_pos;
        }
    }

    // Returns false so that callers can return it directly; a later failure never overwrites the
    // first message, whose offset is the position reached at that point.
    bool fail(const QString &what)
    {
        if (m_error.isEmpty())
            m_error = QStringLiteral("offset %1: %2").arg(m_pos).arg(what);
        return false;
    }

    // Blanks are skipped even when the answer is false, so the position can move past them.
    bool peek(QChar c)
    {
        skipBlanks();
        return m_pos < m_text.size() && m_text.at(m_pos) == c;
    }

    bool expect(QChar c)
    {
        if (!peek(c))
            return fail(QStringLiteral("expected '%1'").arg(c));
        ++m_pos;
        return true;
    }

    // A missing comma is not an error; it just ends the list.
    bool takeComma()
    {
        if (!peek(u','))
            return false;
        ++m_pos;
        return true;
    }

    bool atEnd()
    {
        skipBlanks();
        // Trailing blanks are allowed; anything else, such as " #", fails.
        return m_pos == m_text.size() || fail(QStringLiteral("text after the final '}'"));
    }

    // ASCII letters and the underscore only; digits may follow but may not lead, so "2x" is not a
    // name.
    static bool isNameStart(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_'; }
    static bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
    static bool isHexDigit(QChar c) { return isDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

    bool peekName()
    {
        skipBlanks();
        return m_pos < m_text.size() && isNameStart(m_text.at(m_pos));
    }

    bool name(QString *out)
    {
        if (!peekName())
            return fail(QStringLiteral("expected a name"));
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && (isNameStart(m_text.at(m_pos)) || isDigit(m_text.at(m_pos))))
            ++m_pos;
        *out = m_text.mid(start, m_pos - start);
        return true;
    }

    // Looks at the next name without taking it.
    QString upcomingName()
    {
        // Restores the position afterwards; name cannot fail once peekName has succeeded, so no
        // error is recorded.
        const qsizetype saved = m_pos;
        QString word;
        if (peekName())
            name(&word);
        m_pos = saved;
        return word;
    }

    bool arguments(Query *query)
    {
        QString word;
        // limit, if present, must come before filter. Any other word after '(' is left for the ')'
        // expected in run to refuse, which is how "filter:{ } limit: 3" fails.
        if (upcomingName() == QLatin1String("limit")) {
            name(&word);
            if (!expect(u':'))
                return false;
            skipBlanks();
            // Digits only, with no sign: an empty run, as in "limit: many", converts with ok
            // false, and so does a run too long for qint64.
            const qsizetype start = m_pos;
            while (m_pos < m_text.size() && isDigit(m_text.at(m_pos)))
                ++m_pos;
            bool ok = false;
            const qint64 limit = m_text.mid(start, m_pos - start).toLongLong(&ok);
            if (!ok)
                return fail(QStringLiteral("expected a decimal limit"));
            query->limit = limit;
        }
        if (upcomingName() == QLatin1String("filter")) {
            name(&word);
            if (!expect(u':') || !expect(u'{'))
                return false;
            // Field blocks follow one another without commas, and an empty "{ }" adds no
            // condition; the loop ends when peek sees the '}', which is then taken.
            while (!peek(u'}')) {
                if (!conditionField(query))
                    return false;
            }
            ++m_pos;
        }
        return true;
    }

    bool conditionField(Query *query)
    {
        QString field;
        if (!name(&field) || !expect(u':') || !expect(u'{'))
            return false;
        // Several operators on one field give separate conditions sharing that field:
        // start_date:{gte:"a",leq:"b"} adds two.
        do {
            QueryCondition condition;
            condition.field = field;
            if (!name(&condition.op))
                return false;
            static const QStringList ops{QStringLiteral("eq"), QStringLiteral("in"), QStringLiteral("gte"),
                                         QStringLiteral("leq")};
            if (!ops.contains(condition.op))
                return fail(QStringLiteral("unknown operator '%1'").arg(condition.op));
            if (!expect(u':') || !value(&condition))
                return false;
            query->conditions.append(condition);
        } while (takeComma());
        return expect(u'}');
    }

    bool value(QueryCondition *condition)
    {
        // A string gives one value with isList left false; '[' gives a list, which may be empty,
        // as with in:[].
        if (!peek(u'[')) {
            QString text;
            if (!string(&text))
                return false;
            condition->values = {text};
            return true;
        }
        ++m_pos;
        condition->isList = true;
        if (peek(u']')) {
            ++m_pos;
            return true;
        }
        do {
            QString text;
            if (!string(&text))
                return false;
            condition->values.append(text);
        } while (takeComma());
        return expect(u']');
    }

    bool string(QString *out)
    {
        // Only a double quote opens a string, so '62' is refused; every character other than a
        // backslash, line feeds included, is taken literally.
        if (!expect(u'"'))
            return false;
        while (m_pos < m_text.size()) {
            const QChar c = m_text.at(m_pos++);
            if (c == u'"')
                return true;
            if (c != u'\\') {
                out->append(c);
                continue;
            }
            // A backslash as the last character falls through to the unterminated error.
            if (m_pos >= m_text.size())
                break;
            const QChar e = m_text.at(m_pos++);
            switch (e.unicode()) {
            case u'\\':
                out->append(u'\\');
                break;
            case u'"':
                out->append(u'"');
                break;
            case u'\'':
                out->append(u'\'');
                break;
            case u'n':
                out->append(u'\n');
                break;
            case u't':
                out->append(u'\t');
                break;
            case u'r':
                out->append(u'\r');
                break;
            case u'0':
                out->append(QChar(0));
                break;
            case u'u':
                if (!unicodeEscape(out))
                    return false;
                break;
            default:
                return fail(QStringLiteral("unknown escape '\\%1'").arg(e));
            }
        }
        return fail(QStringLiteral("unterminated string"));
    }

    // "\u{1F600}": one code point in hexadecimal between braces.
    bool unicodeEscape(QString *out)
    {
        if (m_pos >= m_text.size() || m_text.at(m_pos) != u'{')
            return fail(QStringLiteral("expected '{' after \\u"));
        const qsizetype start = ++m_pos;
        while (m_pos < m_text.size() && isHexDigit(m_text.at(m_pos)))
            ++m_pos;
        bool ok = m_pos < m_text.size() && m_text.at(m_pos) == u'}' && m_pos > start && m_pos - start <= 8;
        const uint code = ok ? m_text.mid(start, m_pos - start).toUInt(&ok, 16) : 0;
        if (!ok || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return fail(QStringLiteral("bad \\u{...} escape"));
        ++m_pos;
        const char32_t point = code;
        out->append(QString::fromUcs4(&point, 1));
        return true;
    }

    bool selection(Query *query)
    {
        // At least one name is needed; names are separated by blanks only and duplicates are kept,
        // while the closing '}' is left for run to take.
        do {
            QString field;
            if (!name(&field))
                return false;
            query->fields.append(field);
        } while (!peek(u'}'));
        return true;
    }

    // A reference, so the text must outlive the Parser, which holds for the temporary built in
    // parseQuery.
    const QString &m_text;
    qsizetype m_pos = 0;
    QString m_error;
};

} // namespace

QueryParse parseQuery(const QString &text)
{
    return Parser(text).run();
}

} // namespace Fake
