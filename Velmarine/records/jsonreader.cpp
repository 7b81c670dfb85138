/*
 * Reads JSON tokens straight from a byte range by moving one pointer, m_p, toward m_end, and
 * refuses anything outside a strict, plain subset of JSON. Strings take a fast path while the
 * bytes are printable ASCII. At the first escape, control character or high byte they switch to a
 * slow path that rebuilds the text as checked UTF-8. Numbers are first matched against the JSON
 * grammar and only then converted with std::from_chars. skipValue checks and drops unknown values
 * recursively, and on failure m_p is left wherever reading stopped.
 */
#include "jsonreader.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <string>

namespace json::direct {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

void appendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

bool isNonCharacter(char32_t c)
{
    // Covers U+FDD0..U+FDEF and every code point whose low 16 bits are FFFE or FFFF, such as
    // U+1FFFE.
    return (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
}

// The length of the well-formed UTF-8 sequence at p (shortest form, no surrogate, at most
// U+10FFFF, no noncharacter), or 0.
int utf8Sequence(const unsigned char *p, const unsigned char *end)
{
    const unsigned char b = p[0];
    int length;
    char32_t c;
    // Only the second byte gets tighter bounds: after 0xE0 or 0xF0 they refuse overlong forms,
    // after 0xED they refuse surrogates, and after 0xF4 they cap the value at U+10FFFF; lead bytes
    // 0xC0, 0xC1, 0xF5 and above, and bare continuation bytes, return 0 below.
    unsigned char low = 0x80, high = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
        c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        c = b & 0x0F;
        if (b == 0xE0)
            low = 0xA0;
        else if (b == 0xED)
            high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        c = b & 0x07;
        if (b == 0xF0)
            low = 0x90;
        else if (b == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the buffer counts as malformed.
    if (end - p < length)
        return 0;
    for (int i = 1; i < length; ++i) {
        const unsigned char n = p[i];
        if (n < (i == 1 ? low : 0x80) || n > (i == 1 ? high : 0xBF))
            return 0;
        c = (c << 6) | (n & 0x3F);
    }
    return isNonCharacter(c) ? 0 : length;
}

} // namespace

bool Reader::literal(std::string_view word)
{
    skipSpace();
    // Matches the exact bytes only, so "trueX" passes here and the caller's next consume then
    // fails on the X.
    if (size_t(m_end - m_p) < word.size() || std::string_view(m_p, word.size()) != word)
        return false;
    m_p += word.size();
    return true;
}

bool Reader::readBool(bool &out)
{
    const char c = peek();
    if (c == 't' && literal("true")) {
        out = true;
        return true;
    }
    if (c == 'f' && literal("false")) {
        out = false;
        return true;
    }
    return false;
}

bool Reader::readString(QString &out)
{
    if (!consume('"'))
        return false;
    const char *start = m_p;
    // Printable ASCII up to the closing quote: the text as it stands.
    while (m_p < m_end) {
        const char c = *m_p;
        if (c == '"') {
            // Latin-1 decoding is exact here because this loop has let through only bytes below
            // 0x80.
            out = QString::fromLatin1(start, m_p - start);
            ++m_p;
            return true;
        }
        if (c == '\\' || static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x80)
            return readStringSlow(start, out);
        ++m_p;
    }
    return false;
}

bool Reader::readStringSlow(const char *start, QString &out)
{
    std::string text(start, m_p);
    while (m_p < m_end) {
        const auto c = static_cast<unsigned char>(*m_p);
        if (c == '"') {
            ++m_p;
            out = QString::fromUtf8(text.data(), qsizetype(text.size()));
            return true;
        }
        // JSON refuses raw control characters inside a string.
        if (c < 0x20)
            return false;
        if (c < 0x80 && c != '\\') {
            text += char(c);
            ++m_p;
            continue;
        }
        if (c >= 0x80) {
            const int n = utf8Sequence(reinterpret_cast<const unsigned char *>(m_p),
                                       reinterpret_cast<const unsigned char *>(m_end));
            // Invalid UTF-8 is refused here, so fromUtf8 below never sees bytes it would have to
            // replace.
            if (n == 0)
                return false;
            text.append(m_p, size_t(n));
            m_p += n;
            continue;
        }
        // An escape: the usual ones, and \u of a character that is neither NUL nor half of a
        // surrogate pair (the document decides those).
        if (m_end - m_p < 2)
            return false;
        const char e = m_p[1];
        m_p += 2;
        switch (e) {
        case '"':
        case '\\':
        case '/':
            text += e;
            break;
        case 'b':
            text += '\b';
            break;
        case 'f':
            text += '\f';
            break;
        case 'n':
            text += '\n';
            break;
        case 'r':
            text += '\r';
            break;
        case 't':
            text += '\t';
            break;
        case 'u': {
            if (m_end - m_p < 4)
                return false;
            char32_t u = 0;
            for (int i = 0; i < 4; ++i) {
                const int h = hexValue(m_p[i]);
                if (h < 0)
                    return false;
                u = (u << 4) | char32_t(h);
            }
            m_p += 4;
            if (u == 0 || (u >= 0xD800 && u <= 0xDFFF) || isNonCharacter(u))
                return false;
            appendUtf8(text, u);
            break;
        }
        default:
            return false;
        }
    }
    return false;
}

bool Reader::readPlainKey(std::string_view &key)
{
    if (!consume('"'))
        return false;
    const char *start = m_p;
    while (m_p < m_end) {
        const auto c = static_cast<unsigned char>(*m_p);
        if (c == '"') {
            // The view points into the caller's bytes and is valid only while they live; with no
            // escapes or high bytes allowed, it can be compared byte for byte with a record's key
            // table.
            key = std::string_view(start, size_t(m_p - start));
            ++m_p;
            return true;
        }
        if (c == '\\' || c < 0x20 || c >= 0x80)
            return false;
        ++m_p;
    }
    return false;
}

bool Reader::readNumber(Number &out)
{
    skipSpace();
    // Strictly -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
    const char *start = m_p;
    const char *p = m_p;
    if (p < m_end && *p == '-')
        ++p;
    if (p >= m_end || !isDigit(*p))
        return false;
    // A leading zero ends the integer part, so for "012" only "0" is taken and the '1' is left for
    // the caller to refuse.
    if (*p == '0')
        ++p;
    else
        while (p < m_end && isDigit(*p))
            ++p;
    bool integral = true;
    if (p < m_end && *p == '.') {
        integral = false;
        ++p;
        if (p >= m_end || !isDigit(*p))
            return false;
        while (p < m_end && isDigit(*p))
            ++p;
    }
    if (p < m_end && (*p == 'e' || *p == 'E')) {
        integral = false;
        ++p;
        if (p < m_end && (*p == '+' || *p == '-'))
            ++p;
        if (p >= m_end || !isDigit(*p))
            return false;
        while (p < m_end && isDigit(*p))
            ++p;
    }
    // The document wants something after a number (a number cannot end the text).
    if (p >= m_end)
        return false;
    if (integral) {
        // Integers that do not fit in 64 bits become doubles there: left to the document.
        const auto [end, ec] = std::from_chars(start, p, out.integer);
        if (ec != std::errc() || end != p)
            return false;
        out.isInteger = true;
    } else {
        const auto [end, ec] = std::from_chars(start, p, out.real, std::chars_format::general);
        if (ec != std::errc() || end != p || !std::isfinite(out.real))
            return false;
        // Underflow and subnormals are left to the document.
        const char *mantissaEnd = std::find_if(start, p, [](char c) { return c == 'e' || c == 'E'; });
        // This refuses a nonzero result below DBL_MIN (a subnormal) and a zero that came from a
        // nonzero mantissa: "1e-400" gives 0 with mantissa "1" and is refused, while "0.0e5" is
        // accepted as 0.
        if (out.real != 0 ? std::fabs(out.real) < DBL_MIN
                          : std::any_of(start, mantissaEnd, [](char c) { return c >= '1' && c <= '9'; }))
            return false;
        out.isInteger = false;
    }
    // The position moves only once the whole number is accepted.
    m_p = p;
    return true;
}

bool Reader::skipValue(int depth)
{
    // Anything that is not a string, literal or container goes to readNumber, which refuses stray
    // characters such as ']' and also the end of the text.
    const char c = peek();
    switch (c) {
    case '"': {
        QString ignored;
        return readString(ignored);
    }
    case 't':
        return literal("true");
    case 'f':
        return literal("false");
    case 'n':
        return literal("null");
    case '[':
        // depth counts nested containers, so at depth 0 any array or object is refused.
        if (depth <= 0)
            return false;
        ++m_p;
        if (consume(']'))
            return true;
        // A trailing comma, as in "[1,]", fails because the ']' is then read as a value and
        // readNumber refuses it.
        do {
            if (!skipValue(depth - 1))
                return false;
        } while (consume(','));
        return consume(']');
    case '{':
        if (depth <= 0)
            return false;
        ++m_p;
        if (consume('}'))
            return true;
        do {
            QString key;
            // The keys of a skipped object go through the full string check but are dropped.
            if (!readString(key) || !consume(':') || !skipValue(depth - 1))
                return false;
        } while (consume(','));
        return consume('}');
    default: {
        Number ignored;
        return readNumber(ignored);
    }
    }
}

} // namespace json::direct
