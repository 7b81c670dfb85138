#pragma once
// A direct reader of JSON bytes into records, for the common case: well-formed, plain JSON
// that decodes without error. It reads each value once, straight into its field, with no
// document in between. It gives up (nothing) at anything else: malformed or unusual text,
// a value the record refuses, a repeated key. The caller then decodes through the document,
// which is the reference and reports the error, so both ways give the same records and the
// same errors. What it accepts, it reads exactly as the document would.

#include "json.h"

#include <QByteArray>
#include <string_view>

namespace json::direct {

// A JSON number as the document keeps it: an integer when the text is one that fits in
// 64 bits, otherwise a double.
struct Number {
    bool isInteger = false;
    qint64 integer = 0;
    double real = 0;
};

class Reader {
public:
    Reader(const char *begin, const char *end)
        : m_p(begin)
        , m_end(end)
    {
    }

    // The next significant character (0 at the end), whitespace skipped.
    char peek()
    {
        skipSpace();
        return m_p < m_end ? *m_p : '\0';
    }
    bool consume(char c)
    {
        if (peek() != c)
            return false;
        ++m_p;
        return true;
    }
    bool atEnd() { return peek() == '\0' && m_p == m_end; }
    const char *position() const { return m_p; }
    qsizetype remaining() const { return m_end - m_p; }

    bool readNull() { return literal("null"); }
    bool readBool(bool &out);
    bool readString(QString &out);
    // An object key of printable ASCII without escapes, as a view into the bytes.
    bool readPlainKey(std::string_view &key);
    bool readNumber(Number &out);
    // Any value, checked and dropped (unknown keys), at most `depth` containers deep.
    bool skipValue(int depth = 32);

private:
    void skipSpace()
    {
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t'))
            ++m_p;
    }
    bool literal(std::string_view word);
    bool readStringSlow(const char *start, QString &out);

    const char *m_p;
    const char *m_end;
};

template <class T, class = void>
struct Direct;

template <>
struct Direct<QString> {
    static bool read(Reader &r, QString &out) { return r.readString(out); }
};

template <>
struct Direct<bool> {
    static bool read(Reader &r, bool &out) { return r.readBool(out); }
};

template <>
struct Direct<qint64> {
    static bool read(Reader &r, qint64 &out)
    {
        Number n;
        if (!r.readNumber(n))
            return false;
        if (n.isInteger) {
            out = n.integer;
            return true;
        }
        // An integral double in range, as the document's integer rule takes it.
        if (std::trunc(n.real) != n.real || n.real < -9223372036854775808.0 || n.real >= 9223372036854775808.0)
            return false;
        out = qint64(n.real);
        return true;
    }
};

template <>
struct Direct<double> {
    static bool read(Reader &r, double &out)
    {
        Number n;
        if (!r.readNumber(n))
            return false;
        out = n.isInteger ? double(n.integer) : n.real;
        return true;
    }
};

template <>
struct Direct<float> {
    static bool read(Reader &r, float &out)
    {
        double d;
        if (!Direct<double>::read(r, d) || !(std::fabs(d) <= double(std::numeric_limits<float>::max())))
            return false;
        out = float(d);
        return true;
    }
};

template <class E>
struct Direct<E, std::enable_if_t<std::is_enum_v<E>>> {
    static bool read(Reader &r, E &out)
    {
        QString s;
        if (!r.readString(s))
            return false;
        const auto e = enumFromText<E>(s);
        if (!e)
            return false;
        out = *e;
        return true;
    }
};

template <class T>
struct Direct<QList<T>> {
    static bool read(Reader &r, QList<T> &out)
    {
        if (!r.consume('['))
            return false;
        out.clear();
        if (r.consume(']'))
            return true;
        const char *first = r.position();
        do {
            if (r.peek() == 'n') // null is refused for every element type
                return false;
            T item{};
            if (!Direct<T>::read(r, item))
                return false;
            if constexpr (IsRecord<T>::value) {
                // A list of records (a week's sprints) gets room for as many as the first one's
                // size suggests, so that it is not moved again and again as it grows. Only
                // after a first record of 64 bytes or more, so that the guess stays within a
                // few records per 64 bytes of the text left.
                if (out.isEmpty()) {
                    const qsizetype firstSize = r.position() - first;
                    if (firstSize >= 64)
                        out.reserve(1 + r.remaining() / firstSize + r.remaining() / firstSize / 8);
                }
            }
            out.append(std::move(item));
        } while (r.consume(','));
        return r.consume(']');
    }
};

template <class V>
struct Direct<QMap<QString, V>> {
    static bool read(Reader &r, QMap<QString, V> &out)
    {
        if (!r.consume('{'))
            return false;
        out.clear();
        if (r.consume('}'))
            return true;
        do {
            QString key;
            if (!r.readString(key) || !r.consume(':') || out.contains(key) || r.peek() == 'n')
                return false;
            V value{};
            if (!Direct<V>::read(r, value))
                return false;
            out.insert(key, std::move(value));
        } while (r.consume(','));
        return r.consume('}');
    }
};

// A record: one pass over the object's members, each key looked up in the record's key
// table (from the entry after the previous match, as members usually come in one order).
template <class R>
struct Direct<R, std::enable_if_t<IsRecord<R>::value>> {
    using Fields = std::remove_cv_t<decltype(RecordTraits<R>::fields)>;
    static constexpr size_t count = std::tuple_size_v<Fields>;
    using Setter = bool (*)(Reader &, R &);
    struct Entry {
        std::string_view key;
        Setter set;
    };

    template <size_t I>
    static bool setField(Reader &r, R &out)
    {
        const auto &f = std::get<I>(RecordTraits<R>::fields);
        using T = typename FieldValue<std::remove_cvref_t<decltype(f)>>::type;
        if constexpr (IsOptional<T>::value) {
            if (r.peek() == 'n') {
                if (!r.readNull())
                    return false;
                out.*(f.member) = std::nullopt;
                return true;
            }
            typename T::value_type value{};
            if (!Direct<typename T::value_type>::read(r, value))
                return false;
            out.*(f.member) = std::move(value);
            return true;
        } else {
            return r.peek() != 'n' && Direct<T>::read(r, out.*(f.member));
        }
    }

    template <size_t... I>
    static constexpr std::array<Entry, count> makeTable(std::index_sequence<I...>)
    {
        return {Entry{std::get<I>(RecordTraits<R>::fields).key, &setField<I>}...};
    }

    template <size_t... I>
    static constexpr quint64 requiredMask(std::index_sequence<I...>)
    {
        return ((IsOptional<typename FieldValue<std::tuple_element_t<I, Fields>>::type>::value ? quint64(0)
                                                                                               : quint64(1) << I) |
                ... | quint64(0));
    }

    static bool read(Reader &r, R &out)
    {
        static constexpr auto table = makeTable(std::make_index_sequence<count>{});
        static constexpr quint64 required = requiredMask(std::make_index_sequence<count>{});
        if (!r.consume('{'))
            return false;
        quint64 seen = 0;
        if (!r.consume('}')) {
            size_t next = 0;
            do {
                std::string_view key;
                if (!r.readPlainKey(key) || !r.consume(':'))
                    return false;
                bool known = false;
                for (size_t step = 0; step < count; ++step) {
                    const size_t i = (next + step) % count;
                    if (table[i].key == key) {
                        const quint64 bit = quint64(1) << i;
                        if ((seen & bit) || !table[i].set(r, out))
                            return false;
                        seen |= bit;
                        next = i + 1;
                        known = true;
                        break;
                    }
                }
                if (!known && !r.skipValue())
                    return false;
            } while (r.consume(','));
            if (!r.consume('}'))
                return false;
        }
        return (seen & required) == required;
    }
};

// The value of a whole reply (an object or a list), or nothing when the document must decide.
template <class T>
std::optional<T> read(const QByteArray &bytes)
{
    Reader r(bytes.constData(), bytes.constData() + bytes.size());
    const char first = r.peek();
    if (first != '{' && first != '[')
        return std::nullopt;
    T value{};
    if (!Direct<T>::read(r, value) || !r.atEnd())
        return std::nullopt;
    return value;
}

} // namespace json::direct
