#pragma once
// The strict JSON codec layer under every record. A record declares its fields once
// (RecordTraits<R>::fields, a tuple of key/member pairs in declaration order) and gets
// decoding, encoding, equality and hashing from that one table.
//
// Decoding rules: a required field must be present and non-null; an optional field is
// absent when its key is missing or null; a value of the wrong JSON type fails; unknown
// keys are ignored; one bad element fails the whole value. Errors name the key path.

#include "error.h"
#include "text.h"

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace json {

// Where a value sits in the document; a chain of stack nodes, rendered only on error.
struct Path {
    const Path *parent = nullptr;
    const char *key = nullptr; // object member, or nullptr for an array element
    qsizetype index = -1;

    Path child(const char *k) const { return Path{this, k, -1}; }
    Path element(qsizetype i) const { return Path{this, nullptr, i}; }
    QString toString() const;
};

[[noreturn]] void fail(DecodingError::Kind kind, const Path &path, const QString &reason);
[[noreturn]] void typeMismatch(const Path &path, const char *expected, QJsonValue::Type got);

inline size_t combine(size_t seed, size_t h)
{
    return seed ^ (h + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

// ---- field tables -------------------------------------------------------------------

template <class R, class T>
struct Field {
    const char *key;
    T R::*member;
};

template <class F>
struct FieldValue;
template <class R, class T>
struct FieldValue<Field<R, T>> {
    using type = T;
};

template <class R, class T>
constexpr Field<R, T> field(const char *key, T R::*member)
{
    return Field<R, T>{key, member};
}

// Specialised next to each record: `static constexpr auto fields = std::make_tuple(...)`.
template <class R>
struct RecordTraits;

template <class R, class = void>
struct IsRecord : std::false_type {
};
template <class R>
struct IsRecord<R, std::void_t<decltype(RecordTraits<R>::fields)>> : std::true_type {
};

// Specialised for enumerations whose JSON form is their text:
// `static constexpr std::array<std::pair<E, const char*>, N> values`.
template <class E>
struct EnumTraits;

template <class E>
std::optional<E> enumFromText(QStringView text)
{
    for (const auto &[value, name] : EnumTraits<E>::values) {
        if (text == QLatin1String(name))
            return value;
    }
    return std::nullopt;
}

template <class E>
QString enumText(E value)
{
    for (const auto &[v, name] : EnumTraits<E>::values) {
        if (v == value)
            return QString::fromLatin1(name);
    }
    return {};
}

template <class E>
QList<E> enumValues()
{
    QList<E> out;
    for (const auto &entry : EnumTraits<E>::values)
        out.append(entry.first);
    return out;
}

// ---- value codecs -------------------------------------------------------------------

template <class T, class = void>
struct Codec;

template <>
struct Codec<QString> {
    template <class V>
    static QString decode(const V &v, const Path &p)
    {
        if (!v.isString())
            typeMismatch(p, "a text", v.type());
        return v.toString();
    }
    static QJsonValue encode(const QString &v) { return v; }
    static bool equal(const QString &a, const QString &b) { return text::equal(a, b); }
    static size_t hash(const QString &v, size_t seed) { return text::hash(v, seed); }
};

template <>
struct Codec<bool> {
    template <class V>
    static bool decode(const V &v, const Path &p)
    {
        if (!v.isBool())
            typeMismatch(p, "a truth value", v.type());
        return v.toBool();
    }
    static QJsonValue encode(bool v) { return v; }
    static bool equal(bool a, bool b) { return a == b; }
    static size_t hash(bool v, size_t seed) { return qHash(v, seed); }
};

template <>
struct Codec<qint64> {
    template <class V>
    static qint64 decode(const V &v, const Path &p)
    {
        if (!v.isDouble())
            typeMismatch(p, "an integer", v.type());
        return integer(v.toVariant(), p);
    }
    static qint64 integer(const QVariant &number, const Path &p);
    static QJsonValue encode(qint64 v) { return v; }
    static bool equal(qint64 a, qint64 b) { return a == b; }
    static size_t hash(qint64 v, size_t seed) { return qHash(v, seed); }
};

template <>
struct Codec<double> {
    template <class V>
    static double decode(const V &v, const Path &p)
    {
        if (!v.isDouble())
            typeMismatch(p, "a number", v.type());
        return v.toDouble();
    }
    static QJsonValue encode(double v) { return v; }
    static bool equal(double a, double b) { return a == b; } // 0 == -0
    static size_t hash(double v, size_t seed) { return qHash(v == 0 ? 0.0 : v, seed); }
};

template <>
struct Codec<float> {
    template <class V>
    static float decode(const V &v, const Path &p)
    {
        const double d = Codec<double>::decode(v, p);
        // Converting a double outside the float range is undefined: such a number is refused.
        if (!(std::fabs(d) <= double(std::numeric_limits<float>::max())))
            outOfFloatRange(p, d);
        return float(d);
    }
    [[noreturn]] static void outOfFloatRange(const Path &p, double d);
    static QJsonValue encode(float v) { return double(v); }
    static bool equal(float a, float b) { return a == b; }
    static size_t hash(float v, size_t seed) { return qHash(v == 0 ? 0.0f : v, seed); }
};

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    template <class V>
    static E decode(const V &v, const Path &p)
    {
        if (!v.isString())
            typeMismatch(p, "a text", v.type());
        const QString s = v.toString();
        if (auto e = enumFromText<E>(s))
            return *e;
        fail(DecodingError::DataCorrupted, p, QStringLiteral("\"%1\" is not a known value").arg(s));
    }
    static QJsonValue encode(E v) { return enumText(v); }
    static bool equal(E a, E b) { return a == b; }
    static size_t hash(E v, size_t seed) { return text::hash(enumText(v), seed); }
};

template <class T>
struct Codec<QList<T>> {
    template <class V>
    static QList<T> decode(const V &v, const Path &p)
    {
        if (!v.isArray())
            typeMismatch(p, "a list", v.type());
        const QJsonArray a = v.toArray();
        QList<T> out;
        out.reserve(a.size());
        qsizetype i = 0;
        for (auto it = a.constBegin(); it != a.constEnd(); ++it, ++i)
            out.append(Codec<T>::decode(*it, p.element(i)));
        return out;
    }
    static QJsonValue encode(const QList<T> &v)
    {
        QJsonArray a;
        for (const T &item : v)
            a.append(Codec<T>::encode(item));
        return a;
    }
    static bool equal(const QList<T> &a, const QList<T> &b)
    {
        if (a.size() != b.size())
            return false;
        for (qsizetype i = 0; i < a.size(); ++i) {
            if (!Codec<T>::equal(a[i], b[i]))
                return false;
        }
        return true;
    }
    static size_t hash(const QList<T> &v, size_t seed)
    {
        size_t h = combine(seed, qHash(v.size()));
        for (const T &item : v)
            h = combine(h, Codec<T>::hash(item, seed));
        return h;
    }
};

// A text-keyed object (the write replies' "message" maps, the delete reply's id maps,
// the local label copies).
template <class V>
struct Codec<QMap<QString, V>> {
    template <class J>
    static QMap<QString, V> decode(const J &v, const Path &p)
    {
        if (!v.isObject())
            typeMismatch(p, "an object", v.type());
        const QJsonObject o = v.toObject();
        QMap<QString, V> out;
        for (auto it = o.begin(); it != o.end(); ++it) {
            const QByteArray key = it.key().toUtf8();
            out.insert(it.key(), Codec<V>::decode(it.value(), p.child(key.constData())));
        }
        return out;
    }
    static QJsonValue encode(const QMap<QString, V> &v)
    {
        QJsonObject o;
        for (auto it = v.begin(); it != v.end(); ++it)
            o.insert(it.key(), Codec<V>::encode(it.value()));
        return o;
    }
    static bool equal(const QMap<QString, V> &a, const QMap<QString, V> &b)
    {
        if (a.size() != b.size())
            return false;
        for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
            if (!text::equal(ia.key(), ib.key()) || !Codec<V>::equal(ia.value(), ib.value()))
                return false;
        }
        return true;
    }
    static size_t hash(const QMap<QString, V> &v, size_t seed)
    {
        size_t h = combine(seed, qHash(v.size()));
        for (auto it = v.begin(); it != v.end(); ++it)
            h = combine(combine(h, text::hash(it.key(), seed)), Codec<V>::hash(it.value(), seed));
        return h;
    }
};

// ---- records ------------------------------------------------------------------------

template <class T>
struct IsOptional : std::false_type {
};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {
};

// Decodes one present member into its field (null: absent for an optional field).
template <class R, class T, class V>
void decodeMember(R &out, const V &v, const Path &fp, const Field<R, T> &f)
{
    if constexpr (IsOptional<T>::value) {
        if (v.isNull())
            out.*(f.member) = std::nullopt;
        else
            out.*(f.member) = Codec<typename T::value_type>::decode(v, fp);
    } else {
        if (v.isNull())
            fail(DecodingError::ValueNotFound, fp, QStringLiteral("required value is null"));
        out.*(f.member) = Codec<T>::decode(v, fp);
    }
}

// Walks an object's members once (looking each key up in the record's sorted key table)
// rather than searching the object once per field: a member search is far costlier.
template <class R>
class RecordDecoder {
    using Fields = std::remove_cv_t<decltype(RecordTraits<R>::fields)>;
    static constexpr size_t count = std::tuple_size_v<Fields>;
    static_assert(count <= 64, "a record has at most 64 fields");
    using Setter = void (*)(R &, const QJsonValueConstRef &, const Path &);
    struct Entry {
        QString key; // UTF-16, compared like the object's own keys
        const char *name;
        Setter set;
        size_t index;
    };

    template <size_t I>
    static void setField(R &out, const QJsonValueConstRef &v, const Path &p)
    {
        const auto &f = std::get<I>(RecordTraits<R>::fields);
        decodeMember(out, v, p.child(f.key), f);
    }

    template <size_t... I>
    static std::array<Entry, count> makeTable(std::index_sequence<I...>)
    {
        std::array<Entry, count> t{Entry{QString::fromLatin1(std::get<I>(RecordTraits<R>::fields).key),
                                         std::get<I>(RecordTraits<R>::fields).key, &setField<I>, I}...};
        std::sort(t.begin(), t.end(), [](const Entry &a, const Entry &b) { return a.key < b.key; });
        return t;
    }

    static const std::array<Entry, count> &table()
    {
        static const auto t = makeTable(std::make_index_sequence<count>{});
        return t;
    }

    template <size_t... I>
    static void checkRequired(quint64 seen, const Path &p, std::index_sequence<I...>)
    {
        const auto check = [&](const auto &f, size_t index) {
            if constexpr (!IsOptional<typename FieldValue<std::remove_cvref_t<decltype(f)>>::type>::value) {
                if (!(seen & (quint64(1) << index)))
                    fail(DecodingError::KeyNotFound, p.child(f.key), QStringLiteral("required key is missing"));
            }
        };
        (check(std::get<I>(RecordTraits<R>::fields), I), ...);
    }

public:
    static R decode(const QJsonObject &o, const Path &p)
    {
        R out{};
        quint64 seen = 0;
        const auto &t = table();
        // The object's keys come sorted, like the table, so the match is usually the entry
        // after the previous one: scan on from there, wrapping around once.
        size_t next = 0;
        for (auto it = o.constBegin(); it != o.constEnd(); ++it) {
            const QString key = it.key();
            for (size_t step = 0; step < count; ++step) {
                const size_t i = (next + step) % count;
                if (t[i].key == key) {
                    t[i].set(out, it.value(), p);
                    seen |= quint64(1) << t[i].index;
                    next = i + 1;
                    break;
                }
            }
            // A key that matches no entry is ignored.
        }
        checkRequired(seen, p, std::make_index_sequence<count>{});
        return out;
    }
};

template <class R, class T>
void encodeField(QJsonObject &o, const R &in, const Field<R, T> &f)
{
    if constexpr (IsOptional<T>::value) {
        if (const auto &v = in.*(f.member))
            o.insert(QLatin1String(f.key), Codec<typename T::value_type>::encode(*v));
    } else {
        o.insert(QLatin1String(f.key), Codec<T>::encode(in.*(f.member)));
    }
}

template <class T>
bool valueEqual(const T &a, const T &b)
{
    if constexpr (IsOptional<T>::value) {
        if (a.has_value() != b.has_value())
            return false;
        return !a.has_value() || Codec<typename T::value_type>::equal(*a, *b);
    } else {
        return Codec<T>::equal(a, b);
    }
}

template <class T>
size_t valueHash(const T &v, size_t seed)
{
    if constexpr (IsOptional<T>::value)
        return v ? combine(1, Codec<typename T::value_type>::hash(*v, seed)) : 0;
    else
        return Codec<T>::hash(v, seed);
}

template <class R>
struct Codec<R, std::enable_if_t<IsRecord<R>::value>> {
    template <class V>
    static R decode(const V &v, const Path &p)
    {
        if (!v.isObject())
            typeMismatch(p, "an object", v.type());
        return RecordDecoder<R>::decode(v.toObject(), p);
    }
    static QJsonValue encode(const R &r)
    {
        QJsonObject o;
        std::apply([&](const auto &...f) { (encodeField(o, r, f), ...); }, RecordTraits<R>::fields);
        return o;
    }
    static bool equal(const R &a, const R &b) { return a == b; }
    static size_t hash(const R &r, size_t seed) { return qHash(r, seed); }
};

// Field-by-field equality and hash of a record, in declaration order.
template <class R>
bool recordEqual(const R &a, const R &b)
{
    return std::apply([&](const auto &...f) { return (valueEqual(a.*(f.member), b.*(f.member)) && ...); },
                      RecordTraits<R>::fields);
}

template <class R>
size_t recordHash(const R &r, size_t seed)
{
    size_t h = seed;
    std::apply([&](const auto &...f) { ((h = combine(h, valueHash(r.*(f.member), seed))), ...); },
               RecordTraits<R>::fields);
    return h;
}

// ---- bytes --------------------------------------------------------------------------

QJsonValue parse(const QByteArray &bytes);

template <class T>
T decode(const QJsonValue &value)
{
    const Path root;
    return Codec<T>::decode(value, root);
}

namespace direct {
template <class T>
std::optional<T> read(const QByteArray &bytes);
} // namespace direct

// Well-formed replies are read straight into records (jsonreader.h); anything the direct
// reader leaves (malformed text, refused values, unusual forms) goes through the document,
// which gives the same records and reports the errors.
template <class T>
T decode(const QByteArray &bytes)
{
    if (std::optional<T> value = direct::read<T>(bytes))
        return std::move(*value);
    return decode<T>(parse(bytes));
}

// The document's way only (the reference the direct reader is checked against).
template <class T>
T decodeThroughDocument(const QByteArray &bytes)
{
    return decode<T>(parse(bytes));
}

template <class T>
QJsonValue encodeValue(const T &value)
{
    return Codec<T>::encode(value);
}

QByteArray toBytes(const QJsonValue &value);

template <class T>
QByteArray encode(const T &value)
{
    return toBytes(Codec<T>::encode(value));
}

// Decoding that yields nothing instead of failing (caches that may be unreadable).
template <class T>
std::optional<T> tryDecode(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return std::nullopt;
    try {
        return decode<T>(bytes);
    } catch (const DecodingError &) {
        return std::nullopt;
    }
}

} // namespace json

// Equality and hash for every record declared with a field table, unless the record
// defines its own (bookings compare by id).
#define JSON_RECORD_COMPARISON(R)                                                                                      \
    inline bool operator==(const R &a, const R &b)                                                                     \
    {                                                                                                                  \
        return json::recordEqual(a, b);                                                                                \
    }                                                                                                                  \
    inline bool operator!=(const R &a, const R &b)                                                                     \
    {                                                                                                                  \
        return !(a == b);                                                                                              \
    }                                                                                                                  \
    inline size_t qHash(const R &r, size_t seed = 0)                                                                   \
    {                                                                                                                  \
        return json::recordHash(r, seed);                                                                              \
    }

#include "jsonreader.h"
