/*
 * Builds errors from a domain, a numeric code and a description; decoding errors take their code
 * from the kind and get a description that names the path.
 */
#include "error.h"

Error::Error(QString domain, int code, QString description)
    : m_domain(std::move(domain))
    , m_code(code)
    , m_description(std::move(description))
    , m_what(m_description.toUtf8())
{
}

static QString kindText(DecodingError::Kind kind)
{
    switch (kind) {
    case DecodingError::KeyNotFound:
        return QStringLiteral("key not found");
    case DecodingError::ValueNotFound:
        return QStringLiteral("value is null");
    case DecodingError::TypeMismatch:
        return QStringLiteral("type mismatch");
    case DecodingError::DataCorrupted:
        break;
    }
    return QStringLiteral("data corrupted");
}

DecodingError::DecodingError(Kind kind, const QString &path, const QString &reason)
    : Error(QStringLiteral("DecodingError"), kind,
            QStringLiteral("%1 at \"%2\": %3").arg(kindText(kind), path.isEmpty() ? QStringLiteral("$") : path, reason))
{
}
