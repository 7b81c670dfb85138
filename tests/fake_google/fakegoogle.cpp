/*
 * Runs a local HTTP server that imitates Google's OAuth authorisation, token and user-info
 * endpoints and the Calendar event-insert endpoint for tests. Each accepted socket becomes an
 * HttpConnection whose requests go to onRequest. onRequest takes the next scripted reply for that
 * path or passes the request to a handler, then logs it and either sends or holds the reply. The
 * handlers share a serial counter for codes and tokens, the issued codes with their grants, the
 * sets of live access and refresh tokens, and a list of every secret handed out. A code is issued
 * by the authorisation step and redeemed once at the token step, and the bearer tokens issued
 * there gate user info and events.
 */
#include "fakegoogle.h"

#include "httpconnection.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTcpSocket>

using Fake::HttpConnection;
using Fake::HttpReply;
using Fake::HttpRequest;

namespace {

QByteArray json(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

HttpReply oauthError(int status, const QString &error, const QString &description, QString &detail)
{
    // detail receives "error: description", for example "invalid_grant: Malformed auth code.".
    detail = error + QStringLiteral(": ") + description;
    return {status, json({{QStringLiteral("error"), error}, {QStringLiteral("error_description"), description}}), {}};
}

HttpReply page(int status, const QString &text)
{
    // Plain-text body with an explicit UTF-8 content type, used for the authorisation pages and
    // the 404.
    return {status, text.toUtf8(), {{"Content-Type", "text/plain; charset=utf-8"}}};
}

QString requiredScopes()
{
    // Used only to word the missing-scopes message; the check itself names each scope separately.
    return QStringLiteral("https://www.googleapis.com/auth/calendar https://www.googleapis.com/auth/calendar.events");
}

bool isLoopbackRedirect(const QString &uri)
{
    const QUrl url(uri, QUrl::StrictMode);
    return url.isValid() && url.scheme() == QLatin1String("http") && url.host() == QLatin1String("127.0.0.1") &&
           url.port() > 0 && !url.hasQuery() && !url.hasFragment();
}

QString s256(const QString &verifier)
{
    // SHA-256 of the verifier's bytes, base64url-encoded without padding. The 32-byte hash always
    // gives 43 characters, the length the authorisation step demands of code_challenge.
    return QString::fromLatin1(QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

} // namespace

std::optional<QHash<QString, QString>> decodeForm(const QByteArray &raw)
{
    // Decodes form-urlencoded text; nullopt means the whole input is malformed.
    QHash<QString, QString> values;
    // An empty query or body is valid and yields no values.
    if (raw.isEmpty())
        return values;
    for (QByteArray pair : raw.split('&')) {
        const qsizetype equals = pair.indexOf('=');
        // A pair with no "=" or with an empty name makes the whole form invalid, including the
        // empty pair a trailing "&" leaves behind.
        if (equals <= 0)
            return std::nullopt;
        // "+" becomes a space before percent-decoding, so an encoded "%2B" still yields a literal
        // plus; "b=x+y%2Bz" gives b = "x y+z".
        pair.replace('+', ' ');
        const QString name = QString::fromUtf8(QByteArray::fromPercentEncoding(pair.left(equals)));
        // A repeated name rejects the whole form instead of keeping either value.
        if (values.contains(name))
            return std::nullopt;
        values.insert(name, QString::fromUtf8(QByteArray::fromPercentEncoding(pair.mid(equals + 1))));
    }
    return values;
}

FakeGoogle::FakeGoogle(QObject *parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // Drains every pending socket on each signal, since several can queue before the slot
        // runs.
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            // Parented to this object, so connections still open go with it. The lambda's raw
            // pointer is only used while that connection itself emits.
            auto *connection = new HttpConnection(socket, this);
            connect(connection, &HttpConnection::requestReceived, this,
                    [this, connection](const HttpRequest &request) { onRequest(connection, request); });
            // Deleted via deleteLater, so a close raised inside one of its own signals does not
            // destroy it mid-call.
            connect(connection, &HttpConnection::closed, connection, &QObject::deleteLater);
        }
    });
}

FakeGoogle::~FakeGoogle() = default;

bool FakeGoogle::listen()
{
    // Port 0 lets the system choose a free port; port() and the URL getters read it afterwards,
    // and give port 0 before a successful listen.
    return m_server.listen(QHostAddress::LocalHost, 0);
}

quint16 FakeGoogle::port() const
{
    return m_server.serverPort();
}

QUrl FakeGoogle::calendarBase() const
{
    // The other URL getters append fixed paths to this base.
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port()));
}

QUrl FakeGoogle::authUrl() const
{
    return QUrl(calendarBase().toString() + QStringLiteral("/o/oauth2/v2/auth"));
}

QUrl FakeGoogle::tokenUrl() const
{
    return QUrl(calendarBase().toString() + QStringLiteral("/token"));
}

QUrl FakeGoogle::userInfoUrl() const
{
    return QUrl(calendarBase().toString() + QStringLiteral("/v1/userinfo"));
}

void FakeGoogle::revokeRefreshTokens()
{
    // Later refresh grants then fail with invalid_grant; secretsHandedOut still lists the cleared
    // tokens.
    m_refreshTokens.clear();
}

void FakeGoogle::expireAccessTokens()
{
    // Later user-info and event calls get 401 until a new access token is issued.
    m_accessTokens.clear();
}

QStringList FakeGoogle::secretsHandedOut() const
{
    return m_handedOut;
}

QStringList FakeGoogle::liveAccessTokens() const
{
    // Built from QSets, whose order is unspecified, so callers should compare these lists as sets.
    return QStringList(m_accessTokens.begin(), m_accessTokens.end());
}

QStringList FakeGoogle::liveRefreshTokens() const
{
    return QStringList(m_refreshTokens.begin(), m_refreshTokens.end());
}

void FakeGoogle::scriptEvents(const QList<ScriptedReply> &replies)
{
    // Scripts append, so several calls queue replies in call order, and each matching request
    // takes one from the front.
    m_eventScript += replies;
}

void FakeGoogle::scriptTokens(const QList<ScriptedReply> &replies)
{
    m_tokenScript += replies;
}

void FakeGoogle::scriptUserInfo(const QList<ScriptedReply> &replies)
{
    m_userInfoScript += replies;
}

int FakeGoogle::releaseHeld()
{
    // The list is swapped out before sending. The returned count therefore includes replies whose
    // connection had already closed and was skipped.
    const auto held = std::exchange(m_held, {});
    for (const auto &[connection, reply] : held) {
        if (connection)
            connection->sendReply(reply);
    }
    return int(held.size());
}

int FakeGoogle::heldCount() const
{
    return int(m_held.size());
}

QString FakeGoogle::meetLink(int n)
{
    // n is zero-padded to four digits, so 7 appears as 0007.
    return QStringLiteral("https://meet.google.com/vlm-%1-ret").arg(n, 4, 10, QLatin1Char('0'));
}

QString FakeGoogle::eventLink(int n)
{
    return QStringLiteral("https://www.google.com/calendar/event?eid=ZXZ0%1").arg(n);
}

QList<FakeGoogle::Logged> FakeGoogle::requests(const QByteArray &path) const
{
    QList<Logged> found;
    for (const Logged &logged : m_log) {
        // Matches the path exactly; the query string is kept apart in rawQuery and does not affect
        // the match.
        if (logged.request.path == path)
            found.append(logged);
    }
    return found;
}

QString FakeGoogle::newAccessToken()
{
    // One serial numbers access tokens, codes and refresh tokens, so no two secrets repeat. Here
    // it is padded to six digits, so 7 appears as 000007.
    const QString token = QStringLiteral("ya29.a0Velm%1Tok").arg(++m_serial, 6, 10, QLatin1Char('0'));
    m_accessTokens.insert(token);
    // m_handedOut records every secret issued, even after it stops being live.
    m_handedOut.append(token);
    return token;
}

bool FakeGoogle::isLiveBearer(const HttpRequest &request) const
{
    const QByteArray authorization = request.header("Authorization");
    // The header must begin with exactly "Bearer " (that case, one space), and the remainder must
    // be in the live set, so expired tokens fail.
    return authorization.startsWith("Bearer ") &&
           m_accessTokens.contains(QString::fromLatin1(authorization.mid(int(qstrlen("Bearer ")))));
}

void FakeGoogle::onRequest(HttpConnection *connection, const HttpRequest &request)
{
    Logged logged{request, 0, {}};
    HttpReply reply;
    bool hold = false;
    // Only /token and /v1/userinfo are scripted here. Event scripts are consumed inside
    // handleEvent, where the bearer and query checks still apply.
    QList<ScriptedReply> *script = request.path == "/token"         ? &m_tokenScript
                                   : request.path == "/v1/userinfo" ? &m_userInfoScript
                                                                    : nullptr;
    if (script && !script->isEmpty()) {
        // A scripted reply replaces the handler entirely, skipping its checks and state changes;
        // an absent body is sent empty.
        const ScriptedReply scripted = script->takeFirst();
        reply = {scripted.status, scripted.body.value_or(QByteArray()), {}, scripted.dripMs};
        hold = scripted.hold;
    } else if (request.path == "/o/oauth2/v2/auth")
        reply = handleAuthorization(request, logged.detail);
    else if (request.path == "/token")
        reply = handleToken(request, logged.detail);
    else if (request.path == "/v1/userinfo")
        reply = handleUserInfo(request, logged.detail);
    else if (request.path == "/calendar/v3/calendars/primary/events")
        reply = handleEvent(request, logged.detail, hold);
    else
        reply = page(404, QStringLiteral("Not Found"));
    // The log entry records the reply's status even when the reply is held rather than sent.
    logged.status = reply.status;
    m_log.append(logged);
    // A held reply waits with a guarded pointer until releaseHeld, which skips connections closed
    // in the meantime.
    if (hold)
        m_held.append({QPointer<HttpConnection>(connection), reply});
    else
        connection->sendReply(reply);
    // Emitted after the log append and the send or hold, so a listener finds the entry already
    // logged.
    Q_EMIT requestLogged();
}

HttpReply FakeGoogle::handleAuthorization(const HttpRequest &request, QString &detail)
{
    const auto query = decodeForm(request.rawQuery);
    // The query goes through the form rules, so a duplicated or nameless parameter makes the
    // request malformed.
    if (request.method != "GET" || !query) {
        detail = QStringLiteral("malformed authorisation request");
        return page(400, detail);
    }
    // Kept before validation, so tests can inspect refused requests too.
    m_lastAuthorization = *query;
    const auto value = [&](const char *name) { return query->value(QString::fromLatin1(name)); };
    const QStringList scopes = value("scope").split(u' ', Qt::SkipEmptyParts);
    QString problem;
    // The checks run in order, and only the first failure is reported.
    if (value("response_type") != QLatin1String("code"))
        problem = QStringLiteral("response_type must be code");
    else if (value("client_id") != clientId)
        problem = QStringLiteral("unknown client");
    else if (!isLoopbackRedirect(value("redirect_uri")))
        problem = QStringLiteral("redirect_uri must be a loopback address");
    else if (!scopes.contains(QStringLiteral("email")) ||
             !scopes.contains(QStringLiteral("https://www.googleapis.com/auth/calendar")) ||
             !scopes.contains(QStringLiteral("https://www.googleapis.com/auth/calendar.events")))
        problem = QStringLiteral("missing scopes (want email %1)").arg(requiredScopes());
    else if (value("state").size() < 16)
        problem = QStringLiteral("state missing or too short");
    else if (value("code_challenge_method") != QLatin1String("S256") || value("code_challenge").size() != 43)
        problem = QStringLiteral("PKCE S256 challenge required");
    if (!problem.isEmpty()) {
        detail = problem;
        return page(400, problem);
    }
    // Answers with a page instead of a redirect, so the client never receives a code.
    if (authorizationStalls)
        return page(200, QStringLiteral("Choisissez un compte"));

    QUrl target(value("redirect_uri"));
    // The loopback check guarantees the redirect URI has no query, so "?" starts a new one.
    QByteArray location = target.toString(QUrl::FullyEncoded).toLatin1() + '?';
    // When redirectState is set it replaces the client's state, letting a test send back a state
    // the client did not issue.
    const QString state = redirectState.value_or(value("state"));
    // With authorizationError set, the redirect carries only the error and the state, and no code
    // is stored.
    if (!authorizationError.isEmpty()) {
        location += "error=" + QUrl::toPercentEncoding(authorizationError) + "&state=" + QUrl::toPercentEncoding(state);
    } else {
        // A literal "%41" in the code: a client that decodes twice sends "A" back and fails.
        const QString code = QStringLiteral("4/0AVlm%41-%1_x~y.z").arg(++m_serial);
        // The grant ties the code to its redirect URI, challenge and scope for checking at the
        // token step; it starts unused.
        m_codes.insert(code, Grant{value("redirect_uri"), value("code_challenge"), value("scope"), false});
        m_handedOut.append(code);
        location += "state=" + QUrl::toPercentEncoding(state) + "&code=" + QUrl::toPercentEncoding(code) +
                    "&scope=" + QUrl::toPercentEncoding(value("scope"));
    }
    return {302, {}, {{"Location", location}}};
}

HttpReply FakeGoogle::handleToken(const HttpRequest &request, QString &detail)
{
    const auto form = decodeForm(request.body);
    // Parameters must be form-encoded in a POST body; a JSON body or a query string fails here.
    if (request.method != "POST" || !request.header("Content-Type").startsWith("application/x-www-form-urlencoded") ||
        !form)
        return oauthError(400, QStringLiteral("invalid_request"), QStringLiteral("malformed token request"), detail);
    const auto value = [&](const char *name) { return form->value(QString::fromLatin1(name)); };
    // Client id and secret are both compared exactly, whatever the grant type.
    if (value("client_id") != clientId || value("client_secret") != clientSecret)
        return oauthError(401, QStringLiteral("invalid_client"), QStringLiteral("The OAuth client was not found."),
                          detail);
    QJsonObject tokens{{QStringLiteral("expires_in"), expiresIn},
                       {QStringLiteral("token_type"), QStringLiteral("Bearer")}};
    if (value("grant_type") == QLatin1String("authorization_code")) {
        const auto grant = m_codes.find(value("code"));
        if (grant == m_codes.end() || grant->used)
            return oauthError(400, QStringLiteral("invalid_grant"), QStringLiteral("Malformed auth code."), detail);
        // Marked used before the remaining checks, so a failed exchange still consumes the code
        // and a retry gets invalid_grant.
        grant->used = true;
        if (value("redirect_uri") != grant->redirectUri)
            return oauthError(400, QStringLiteral("redirect_uri_mismatch"), QStringLiteral("Bad Request"), detail);
        // An empty verifier fails without hashing; any other verifier must hash to the stored
        // challenge.
        if (value("code_verifier").isEmpty() || s256(value("code_verifier")) != grant->challenge)
            return oauthError(400, QStringLiteral("invalid_grant"), QStringLiteral("Invalid code verifier."), detail);
        tokens.insert(QStringLiteral("scope"), grant->scope);
        // With issueRefreshToken off, a test gets an access token but no refresh token.
        if (issueRefreshToken) {
            // "+", "%" and "/" in it: a client that sends it unencoded loses it.
            const QString refresh = QStringLiteral("1//0gVlm+%1%2Ftok").arg(++m_serial);
            m_refreshTokens.insert(refresh);
            m_handedOut.append(refresh);
            tokens.insert(QStringLiteral("refresh_token"), refresh);
        }
    } else if (value("grant_type") == QLatin1String("refresh_token")) {
        // A refresh grant must name a live refresh token. It earns a new access token only, and
        // the refresh token stays live.
        if (!m_refreshTokens.contains(value("refresh_token")))
            return oauthError(400, QStringLiteral("invalid_grant"),
                              QStringLiteral("Token has been expired or revoked."), detail);
    } else {
        return oauthError(400, QStringLiteral("unsupported_grant_type"), QStringLiteral("Invalid grant_type."), detail);
    }
    // Both grant types end here with a freshly issued access token.
    tokens.insert(QStringLiteral("access_token"), newAccessToken());
    return {200, json(tokens), {}};
}

HttpReply FakeGoogle::handleUserInfo(const HttpRequest &request, QString &detail)
{
    // A wrong method and a bad bearer give the same 401 reply.
    if (request.method != "GET" || !isLiveBearer(request)) {
        detail = QStringLiteral("invalid bearer");
        return {401, json({{QStringLiteral("error"), QStringLiteral("invalid_token")}}), {}};
    }
    QJsonObject profile{{QStringLiteral("sub"), QStringLiteral("110248495921238986420")}};
    // Without an email set, the profile carries only "sub".
    if (email) {
        profile.insert(QStringLiteral("email"), *email);
        profile.insert(QStringLiteral("email_verified"), true);
    }
    return {200, json(profile), {}};
}

HttpReply FakeGoogle::handleEvent(const HttpRequest &request, QString &detail, bool &hold)
{
    // The next event script is taken for every request, including ones refused below, so a refused
    // call still uses up an entry. With none queued, a default-constructed ScriptedReply applies.
    const ScriptedReply script = m_eventScript.isEmpty() ? ScriptedReply() : m_eventScript.takeFirst();
    // The hold flag applies to the refusals below as well.
    hold = script.hold;
    if (!isLiveBearer(request)) {
        detail = QStringLiteral("invalid bearer");
        return {401,
                json({{QStringLiteral("error"),
                       QJsonObject{{QStringLiteral("code"), 401},
                                   {QStringLiteral("status"), QStringLiteral("UNAUTHENTICATED")}}}}),
                {}};
    }
    // Only a POST whose query is exactly this one parameter counts as event creation; extra or
    // reordered parameters are refused.
    if (request.method != "POST" || request.rawQuery != "conferenceDataVersion=1") {
        detail = QStringLiteral("not an event creation with conference data");
        return {400, json({{QStringLiteral("error"), QStringLiteral("badRequest")}}), {}};
    }
    // A scripted body replaces the built event and does not advance the event counter.
    if (script.body)
        return {script.status, *script.body, {}, script.dripMs};
    // Events are numbered from 1, so the first gets id "evt1" and meet link 1.
    const int n = ++m_events;
    const QJsonObject entry{{QStringLiteral("entryPointType"), QStringLiteral("video")},
                            {QStringLiteral("uri"), meetLink(n)},
                            {QStringLiteral("label"), meetLink(n).mid(8)}};
    const QJsonObject event{
        {QStringLiteral("kind"), QStringLiteral("calendar#event")},
        {QStringLiteral("id"), QStringLiteral("evt%1").arg(n)},
        {QStringLiteral("htmlLink"), eventLink(n)},
        {QStringLiteral("conferenceData"),
         QJsonObject{{QStringLiteral("entryPoints"), QJsonArray{entry}},
                     {QStringLiteral("conferenceSolution"),
                      QJsonObject{{QStringLiteral("key"),
                                   QJsonObject{{QStringLiteral("type"), QStringLiteral("hangoutsMeet")}}},
                                  {QStringLiteral("name"), QStringLiteral("Google Meet")}}}}}};
    // The status comes from the script entry, or from a default-constructed one when nothing is
    // queued.
    return {script.status, json(event), {}};
}
