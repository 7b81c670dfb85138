/*
 * Rejects list replies whose named data array is longer than the query's limit.
 */
#include "listreplies.h"

#include "error.h"

namespace ListReplies {

void checkLimit(const QJsonValue &reply, const char *entity, int limit)
{
    const QJsonValue list = reply[QLatin1String("data")][QLatin1String(entity)];
    if (list.isArray() && list.toArray().size() > limit)
        throw DecodingError(
            DecodingError::DataCorrupted, QStringLiteral("data.%1").arg(QLatin1String(entity)),
            QStringLiteral("%1 elements, more than the query's limit of %2").arg(list.toArray().size()).arg(limit));
}

} // namespace ListReplies
