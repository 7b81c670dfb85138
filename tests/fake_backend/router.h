#pragma once
// Decides the reply of every request the fake receives: the route table, the checks shared
// by all back-end routes (Content-Type, token, the encoding of the "query" parameter),
// login, reads, writes and the public-holidays route.

#include "collections.h"
#include "holidays.h"
#include "httprequest.h"
#include "tokenbook.h"

namespace Fake {

class Router {
public:
    Router(Collections &collections, TokenBook &tokens, Holidays &holidays);

    // `detail` receives the reason of a refusal, for the request log.
    HttpReply handle(const HttpRequest &request, QString *detail);

    static constexpr QByteArrayView backendPrefix = "/api/v2";
    static constexpr QByteArrayView holidaysPrefix = "/api/v3/PublicHolidays/";

private:
    HttpReply login(const HttpRequest &request, QString *detail);
    HttpReply read(const QString &entity, const HttpRequest &request, QString *detail);
    HttpReply holidays(const HttpRequest &request, QString *detail);

    Collections &m_collections;
    TokenBook &m_tokens;
    Holidays &m_holidays;
};

} // namespace Fake
