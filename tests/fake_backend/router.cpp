/*
 * Routes each request the fake receives. Paths under the public-holidays prefix go to their own
 * handler. Every other path must lie under the back-end base and be either the auth route or a
 * route of the read table, else it gets a 404. A back-end request then passes, in order, the
 * method check (405), the Content-Type check (400) and, except for login, the token check (401).
 * After that a GET is answered through the query parser and the collections, and a write is handed
 * to handleWrite with the token book's clock.
 */
#include "router.h"

#include "percentcoding.h"
#include "querylanguage.h"
#include "writehandlers.h"

#include <QJsonDocument>
#include <QRegularExpression>

namespace Fake {

namespace {

// Route under the back-end base → the entity its queries must name.
const QHash<QByteArray, QString> &readRoutes()
{
    // A function-local static, built on the first call. Routes are matched exactly, so "/sprint"
    // without its trailing slash is a 404. The login route "/auth/" is not in this table; handle
    // lets it through on its own.
    static const QHash<QByteArray, QString> routes{
        {"/user/", QStringLiteral("User")},       {"/equipment-room/", QStringLiteral("EquipmentRoom")},
        {"/sprint/", QStringLiteral("Sprint")},   {"/absence/", QStringLiteral("Absence")},
        {"/postit/", QStringLiteral("Postit")},   {"/equipment-room-booking/", QStringLiteral("EquipmentRoomBooking")},
        {"/crm/", QStringLiteral("Clients")},     {"/proposal/", QStringLiteral("Proposal")},
        {"/project/", QStringLiteral("Project")}, {"/project-rate-card/", QStringLiteral("ProjectRateCard")},
    };
    return routes;
}

HttpReply notFound(QString *detail)
{
    return failure(404, QStringLiteral("Not found"), detail);
}

HttpReply methodNotAllowed(QString *detail)
{
    return failure(405, QStringLiteral("Method not allowed"), detail);
}

// Example: "Application/JSON ; charset=utf-8" keeps "Application/JSON " before the ';', which
// trims and lowers to "application/json" and passes; "text/json" fails.
bool isJsonContentType(const QByteArray &value)
{
    // Parameters such as "; charset=utf-8" are tolerated; the media type is not.
    const QByteArray type = value.split(';').first().trimmed().toLower();
    return type == "application/json";
}

} // namespace

Router::Router(Collections &collections, TokenBook &tokens, Holidays &holidays)
    : m_collections(collections)
    , m_tokens(tokens)
    , m_holidays(holidays)
{
}

HttpReply Router::handle(const HttpRequest &request, QString *detail)
{
    // Holidays are tested first because they have their own prefix and need neither a token nor a
    // Content-Type.
    if (request.path.startsWith(holidaysPrefix))
        return holidays(request, detail);
    if (!request.path.startsWith(backendPrefix))
        return notFound(detail);
    // The route is what follows the back-end base, e.g. "/api/v2/sprint/" gives "/sprint/", the
    // form used as key of readRoutes.
    const QByteArray route = request.path.mid(backendPrefix.size());
    const bool isLogin = route == "/auth/";
    if (!isLogin && !readRoutes().contains(route))
        return notFound(detail);

    // On a route that takes writes every write method reaches the body check, so that a
    // method that does not go with the action (a booking delete sent by DELETE) is a 400.
    const bool writeMethod = request.method == "POST" || request.method == "PUT" || request.method == "DELETE";
    // Login takes only POST. Other routes take GET, and take POST, PUT or DELETE only where
    // routeTakesWrites allows writes; otherwise the method is a 405 before any header or body is
    // looked at.
    const bool allowed =
        isLogin ? request.method == "POST" : request.method == "GET" || (writeMethod && routeTakesWrites(route));
    if (!allowed)
        return methodNotAllowed(detail);

    // This check comes before login and token, so reads and the login must carry application/json
    // too. A missing and a wrong media type get the same reply message and differ only in the
    // reason passed for the log.
    if (!request.hasHeader("Content-Type"))
        return failure(400, QStringLiteral("Content-Type manquant"), detail);
    if (!isJsonContentType(request.header("Content-Type")))
        return failure(400, QStringLiteral("Content-Type manquant"), detail,
                       QStringLiteral("Content-Type is not application/json"));
    if (isLogin)
        return login(request, detail);

    // hasHeader is tested before isLive, so a request without the header never reaches the token
    // lookup.
    const QString token = QString::fromLatin1(request.header("F-Auth-Token"));
    if (!request.hasHeader("F-Auth-Token") || !m_tokens.isLive(token))
        return failure(401, QStringLiteral("Token invalide"), detail);

    // A read gets the route's entity so that read can refuse a query naming another one. A write
    // gets the time from the token book, the same clock that ages tokens.
    if (request.method == "GET")
        return read(readRoutes().value(route), request, detail);
    return handleWrite(route, request, m_collections, m_tokens.now(), detail);
}

HttpReply Router::login(const HttpRequest &request, QString *detail)
{
    // A body that is not JSON gives a null document whose object() is empty, so wellFormed fails
    // on doc.isObject().
    const QJsonDocument doc = QJsonDocument::fromJson(request.body);
    const QJsonObject body = doc.object();
    const QJsonObject data = body.value(QLatin1String("data")).toObject();
    // The two size tests pin the shape exactly: one extra key at either level makes the body a
    // 400.
    const bool wellFormed = doc.isObject() && body.size() == 2 &&
                            body.value(QLatin1String("action")) == QJsonValue(QStringLiteral("auth")) &&
                            body.value(QLatin1String("data")).isObject() && data.size() == 2 &&
                            data.value(QLatin1String("username")).isString() &&
                            data.value(QLatin1String("password")).isString();
    if (!wellFormed)
        return failure(400, QStringLiteral("Requête invalide"), detail,
                       QStringLiteral("login body is not {\"action\":\"auth\",\"data\":{username,password}}"));
    // Wrong credentials are answered with status 200 and a failure message, not with an error
    // status.
    if (!m_tokens.matches(data.value(QLatin1String("username")).toString(),
                          data.value(QLatin1String("password")).toString()))
        return failure(200, QStringLiteral("Identifiants invalides"), detail);

    QJsonObject reply{{QStringLiteral("success"), true},
                      {QStringLiteral("message"), QStringLiteral("Authentification réussie")}};
    // Tests can make the reply leave out the token or expires_in. A token is only issued, and so
    // only becomes live, when it is put in the reply.
    if (!m_tokens.tokenOmitted())
        reply.insert(QStringLiteral("token"), m_tokens.issue());
    if (m_tokens.expiresIn())
        reply.insert(QStringLiteral("expires_in"), *m_tokens.expiresIn());
    return jsonReply(200, reply);
}

HttpReply Router::read(const QString &entity, const HttpRequest &request, QString *detail)
{
    const QString invalid = QStringLiteral("Requête invalide");
    if (!request.body.isEmpty())
        return failure(400, invalid, detail, QStringLiteral("a read carries a body"));
    // Exactly one parameter, "query"; its value must be in the client's own encoding.
    if (!request.hasQuery || !request.rawQuery.startsWith("query="))
        return failure(400, invalid, detail, QStringLiteral("no \"query\" parameter"));
    // A second parameter shows up here too: its raw '&' is outside the encoding.
    const std::optional<QByteArray> decoded = decodeQueryValueStrictly(request.rawQuery.mid(6));
    if (!decoded)
        return failure(400, QStringLiteral("Encodage invalide"), detail);
    const QString text = QString::fromUtf8(*decoded);
    // Round trip: invalid UTF-8 is replaced while decoding, so re-encoding differs from the bytes;
    // e.g. a lone 0xFF byte becomes U+FFFD, three bytes in UTF-8.
    if (text.toUtf8() != *decoded)
        return failure(400, QStringLiteral("Encodage invalide"), detail, QStringLiteral("not UTF-8"));

    const QueryParse parse = parseQuery(text);
    if (!parse.query)
        return failure(400, invalid, detail, parse.error);
    // The parser accepts any entity, so this is where a Sprint query sent to "/user/" is refused.
    if (parse.query->entity != entity)
        return failure(400, invalid, detail,
                       QStringLiteral("entity '%1' on the route of '%2'").arg(parse.query->entity, entity));
    QString why;
    // answer reports its own refusal through `why`, which becomes the logged reason of the 400.
    const std::optional<QJsonObject> reply = m_collections.answer(*parse.query, &why);
    if (!reply)
        return failure(400, invalid, detail, why);
    return jsonReply(200, *reply);
}

HttpReply Router::holidays(const HttpRequest &request, QString *detail)
{
    // Static so that the pattern is compiled once. The year must be four digits and the country
    // one path segment, of which only FR is served: "/api/v3/PublicHolidays/2026/FR" gives year
    // 2026, while "/2026/DE" is a 404.
    static const QRegularExpression shape(QStringLiteral("^/api/v3/PublicHolidays/([0-9]{4})/([^/]+)$"));
    const QRegularExpressionMatch m = shape.match(QString::fromLatin1(request.path));
    if (!m.hasMatch() || m.captured(2) != QLatin1String("FR"))
        return notFound(detail);
    // The path is checked before the method, so a POST for an unserved country is a 404, not a
    // 405.
    if (request.method != "GET")
        return methodNotAllowed(detail);
    if (request.hasQuery || !request.body.isEmpty())
        return failure(400, QStringLiteral("Requête invalide"), detail,
                       QStringLiteral("the holidays route takes no query and no body"));
    const QJsonArray list = m_holidays.forYear(m.captured(1).toInt());
    // The reply is a bare JSON array serialized here directly, not an object.
    return {200, QJsonDocument(list).toJson(QJsonDocument::Compact)};
}

} // namespace Fake
