/*
 * Holds the non-template parts of the JSON codec: rendering a key path, throwing decoding errors
 * that carry it, reading integers out of JSON numbers, and turning bytes into a document value and
 * back.
 */
#include "json.h"

#include <QJsonParseError>

namespace json {

QString Path::toString() const
{
    QString out;
    // Walks from the leaf up to the root, prepending each step; a key gets a dot only when
    // something comes before it. For root, child items, element 2 and child name, this gives
    // items[2].name.
    for (const Path *p = this; p; p = p->parent) {
        if (p->key)
            out.prepend((p->parent && (p->parent->key || p->parent->index >= 0) ? QStringLiteral(".") : QString()) +
                        QString::fromUtf8(p->key));
        else if (p->index >= 0)
            out.prepend(QStringLiteral("[%1]").arg(p->index));
    }
    return out;
}

void fail(DecodingError::Kind kind, const Path &path, const QString &reason)
{
    throw DecodingError(kind, path.toString(), reason);
}

static const char *typeName(QJsonValue::Type type)
{
    switch (type) {
    case QJsonValue::Null:
        return "null";
    case QJsonValue::Bool:
        return "a truth value";
    case QJsonValue::Double:
        return "a number";
    case QJsonValue::String:
        return "a text";
    case QJsonValue::Array:
        return "a list";
    case QJsonValue::Object:
        return "an object";
    case QJsonValue::Undefined:
        break;
    }
    // Undefined falls through to here, and so does any type outside the switch.
    return "nothing";
}

void typeMismatch(const Path &path, const char *expected, QJsonValue::Type got)
{
    fail(DecodingError::TypeMismatch, path,
         QStringLiteral("expected %1, found %2").arg(QLatin1String(expected), QLatin1String(typeName(got))));
}

qint64 Codec<qint64>::integer(const QVariant &number, const Path &p)
{
    // Qt keeps integral JSON numbers that fit in 64 bits exactly; anything else is a double.
    if (number.typeId() == QMetaType::LongLong)
        return number.toLongLong();
    const double d = number.toDouble();
    // A double is accepted only when it is whole and within qint64: 3.0 gives 3, while 1.5 fails
    // as a type mismatch. The upper bound is exclusive because 2^63 itself does not fit.
    if (std::trunc(d) != d || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
        fail(DecodingError::TypeMismatch, p, QStringLiteral("expected an integer, found %1").arg(d));
    return qint64(d);
}

void Codec<float>::outOfFloatRange(const Path &p, double d)
{
    fail(DecodingError::DataCorrupted, p, QStringLiteral("%1 is outside the range of a 32-bit float").arg(d));
}

QJsonValue parse(const QByteArray &bytes)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        fail(DecodingError::DataCorrupted, Path{},
             QStringLiteral("not valid JSON (%1 at offset %2)").arg(error.errorString()).arg(error.offset));
    // Only an object or a list comes back as a value; any other document fails as corrupted.
    if (doc.isArray())
        return doc.array();
    if (doc.isObject())
        return doc.object();
    fail(DecodingError::DataCorrupted, Path{}, QStringLiteral("not a JSON object or list"));
}

QByteArray toBytes(const QJsonValue &value)
{
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    // Scalars: wrap in a list and strip the brackets.
    QByteArray b = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return b.mid(1, b.size() - 2);
}

} // namespace json
