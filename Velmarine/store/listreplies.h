#pragma once
// The list replies of the back end, decoded strictly: a reply that holds more elements than
// its query's own limit asked for is malformed and refused before its records are read.

#include "json.h"

namespace ListReplies {

// Throws DecodingError when data.<entity> is a list longer than `limit`.
void checkLimit(const QJsonValue &reply, const char *entity, int limit);

template <class Reply>
Reply decode(const QByteArray &bytes, const char *entity, int limit)
{
    const QJsonValue value = json::parse(bytes);
    checkLimit(value, entity, limit);
    return json::decode<Reply>(value);
}

} // namespace ListReplies
