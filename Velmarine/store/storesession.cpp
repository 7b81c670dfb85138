// The session: login and token upkeep (the 5-second timer, the two expiry checks, the login
// request and how its reply is applied), then the authorised requests. The password and the
// token live only in the keychain.

#include "storesession.h"

#include "datetext.h"
#include "diagnostics.h"
#include "errors.h"
#include "secretstore.h"
#include "settings.h"
#include "tasks.h"
#include "transport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

bool hasControlCharacters(const QString &s)
{
    return std::any_of(s.begin(), s.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

} // namespace

StoreSession::StoreSession(const StoreEnvironment &environment, std::optional<QUrl> baseURL, QObject *parent)
    : QObject(parent)
    , m_env(environment)
    , m_baseURL(std::move(baseURL))
{
}

StoreSession::~StoreSession()
{
    m_lifetime.cancel();
}

void StoreSession::setAuthenticated(bool on)
{
    if (m_isAuthenticated == on)
        return;
    m_isAuthenticated = on;
    Q_EMIT authenticatedChanged(on);
}

void StoreSession::countCall(const QString &operation)
{
    print(QStringLiteral("Appel API - ") + operation);
    ++m_callCount;
    Q_EMIT callCountChanged(m_callCount);
}

QString StoreSession::dadudedTokenValidUntil() const
{
    return m_env.settings->get(SettingKeys::dadudedTokenValidUntil);
}

void StoreSession::setTokenValidUntil(const QString &text)
{
    m_env.settings->set(SettingKeys::dadudedTokenValidUntil, text);
}

void StoreSession::setToken(const QString &token)
{
    m_token = token;
    detach(m_env.secrets->write(QStringLiteral("dadudedToken"), token), QStringLiteral("Trousseau"));
}

void StoreSession::startTokenTimer()
{
    if (m_timer)
        return;
    m_timer = new QTimer(this);
    m_timer->setInterval(int(m_env.tokenTimerInterval.count()));
    QPointer<StoreSession> session(this);
    connect(m_timer, &QTimer::timeout, this, [session] {
        if (!session)
            return;
        // A tick may log in again after a login that was refused for its token.
        session->m_loginHeld = false;
        // Each tick starts its own check; a failure is dropped without a line.
        detach(session->checkToken(), [](const std::exception &) {});
    });
    m_timer->start();
}

std::optional<QDateTime> StoreSession::tokenExpiry() const
{
    // No token in the keychain: whatever the stored expiry says, there is nothing valid.
    if (m_token.isEmpty())
        return std::nullopt;
    static const QRegularExpression internetDateTime(
        QStringLiteral(R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(Z|[+-]\d{2}:\d{2})$)"));
    const QString text = dadudedTokenValidUntil();
    if (!internetDateTime.match(text).hasMatch())
        return std::nullopt;
    const QDateTime expiry = QDateTime::fromString(text, Qt::ISODate);
    if (!expiry.isValid())
        return std::nullopt;
    return expiry;
}

QCoro::Task<bool> StoreSession::loadToken()
{
    QPointer<StoreSession> self(this);
    SecretStore *secrets = m_env.secrets;
    std::optional<QString> token;
    try {
        token = co_await secrets->read(QStringLiteral("dadudedToken"));
    } catch (const Error &e) {
        if (self)
            self->print(QStringLiteral("❌ Trousseau : ") + Diagnostics::outside(e.description()));
        co_return false;
    }
    if (!self)
        co_return false;
    // A token written by the application never has control characters; one that does is ignored.
    if (token && !hasControlCharacters(*token))
        self->m_token = *token;
    co_return true;
}

void StoreSession::readTokenAhead()
{
    if (!m_tokenLoad)
        m_tokenLoad = std::make_unique<SharedResult<bool>>(loadToken());
}

QCoro::Task<void> StoreSession::ensureSecretsLoaded(CancelToken cancel)
{
    readTokenAhead();
    co_await m_tokenLoad->result(cancel);
}

QCoro::Task<void> StoreSession::checkToken()
{
    co_await checkExpiry(QStringLiteral("🔄 Token expiré, tentative de reconnexion..."), CancelToken::none());
}

QCoro::Task<void> StoreSession::ensureValidToken(CancelToken cancel)
{
    co_await checkExpiry(QStringLiteral("🔄 Token expiré (ensureValidToken), tentative de reconnexion..."), cancel);
}

QCoro::Task<void> StoreSession::checkExpiry(QString expiredLine, CancelToken cancel)
{
    // Without a back end there is nothing to check against, even with a stored token: the
    // start-up load ends here instead of going on with fetches that cannot happen.
    requireBaseURL();
    // No expiry: log in without a line. An expiry not yet passed: nothing to do.
    co_await ensureSecretsLoaded(cancel);
    if (const auto expiry = tokenExpiry()) {
        if (*expiry >= now())
            co_return;
        print(expiredLine);
    }
    // A login refused for its token waits for the next timer tick: the requests meanwhile go
    // out with the token there is, as after a refused login.
    if (m_loginHeld)
        co_return;
    co_await loginIfNeeded(cancel);
}

QCoro::Task<void> StoreSession::loginIfNeeded(CancelToken cancel)
{
    co_await ensureSecretsLoaded(cancel);
    if (const auto expiry = tokenExpiry(); expiry && *expiry > now()) {
        setAuthenticated(true);
        co_return;
    }
    requireBaseURL();
    QPointer<StoreSession> self(this);
    const QString login = m_env.settings->get(SettingKeys::dadudedLogin);
    const std::optional<QString> password = co_await m_env.secrets->read(QStringLiteral("dadudedPassword"));
    if (!self)
        throw CancelledError();
    cancel.check();
    if (login.isEmpty() || !password) {
        if (!m_reportedMissingAccount) {
            print(
                QStringLiteral("⚠️ Compte de service incomplet : réglez \"dadudedLogin\" et enregistrez le mot de "
                               "passe avec velmarine --set-password"));
            m_reportedMissingAccount = true;
        }
        throw ServiceAccountMissingError(login.isEmpty(), !password);
    }
    const AuthResponse reply = co_await authenticate(login, *password, cancel);
    if (!self)
        throw CancelledError();
    applyAuthResponse(reply);
    if (reply.success) {
        m_loginRefusal.reset();
    } else {
        // Kept to name the cause when the request that asked for the login is refused. The
        // reply's words, unless they would repeat the password.
        const QString message = reply.message.value_or(QString());
        m_loginRefusal = message.contains(*password) && !password->isEmpty() ? QString() : message;
    }
}

QCoro::Task<StoreSession::AuthResponse> StoreSession::authenticate(QString username, QString password,
                                                                   CancelToken cancel)
{
    const QJsonObject body{{QStringLiteral("action"), QStringLiteral("auth")},
                           {QStringLiteral("data"), QJsonObject{{QStringLiteral("username"), username},
                                                                {QStringLiteral("password"), password}}}};
    const QByteArray bytes = co_await sendJSON(QStringLiteral("authenticate"), QStringLiteral("/auth/"),
                                               QByteArrayLiteral("POST"), body, false, cancel);
    co_return json::decode<AuthResponse>(bytes);
}

void StoreSession::applyAuthResponse(const AuthResponse &response)
{
    if (!response.success)
        return;
    const QString token = response.token.value_or(QString());
    // A login that succeeds without a token, or with one that would inject header lines once
    // sent back, counts as refused: nothing is stored, and no login is sent again before the
    // next timer tick (otherwise every request and every tick would log in anew).
    if (token.isEmpty()) {
        print(QStringLiteral("❌ Token refusé : absent de la réponse"));
        m_loginHeld = true;
        return;
    }
    if (hasControlCharacters(token)) {
        print(QStringLiteral("❌ Token refusé : caractères de contrôle"));
        m_loginHeld = true;
        return;
    }
    setAuthenticated(true);
    setTokenValidUntil(datetext::internetDateTimeText(now().addSecs(response.expires_in.value_or(0))));
    setToken(token);
}

// ---- requests ----------------------------------------------------------------------------------

const QUrl &StoreSession::requireBaseURL() const
{
    if (!m_baseURL)
        throw NotConfiguredError(QStringLiteral("the back end address (dadudedBaseURL)"));
    return *m_baseURL;
}

QNetworkRequest StoreSession::backendRequest(const QUrl &url, bool withToken) const
{
    QNetworkRequest request = transport::makeRequest(url, m_env.transferTimeout);
    request.setRawHeader("Content-Type", "application/json");
    if (withToken) {
        const QByteArray token = m_token.toUtf8();
        if (std::any_of(token.begin(), token.end(), [](char c) { return uchar(c) < 0x20 || uchar(c) == 0x7F; }))
            throw InvalidRequestError(QStringLiteral("the stored token is not a valid header value"));
        request.setRawHeader("F-Auth-Token", token);
    }
    return request;
}

QCoro::Task<QByteArray> StoreSession::transmit(QString operation, QNetworkRequest request, QByteArray method,
                                               QByteArray body, CancelToken cancel)
{
    const QList<CancelToken> tokens{cancel, m_lifetime};
    const ReplyLimits limits = m_env.replyLimits;
    const QString path = request.url().path();
    QPointer<StoreSession> self(this);
    try {
        co_return co_await transport::send(*m_env.network, request, method, body, tokens, limits);
    } catch (const ReplyTooLargeError &) {
        // The request is named, never what came back.
        if (self)
            self->print(QStringLiteral("❌ Réponse refusée, plus de %1 : %2 %3")
                            .arg(ReplyLimits::sizeText(limits.maxBytes), operation, Diagnostics::outside(path)));
        throw;
    }
}

QCoro::Task<QByteArray> StoreSession::sendRead(QString operation, QString path, QString queryText, CancelToken cancel)
{
    cancel.check();
    const QNetworkRequest request = backendRequest(transport::readUrl(requireBaseURL(), path, queryText), true);
    countCall(operation);
    co_return co_await transmit(operation, request, QByteArrayLiteral("GET"), QByteArray(), cancel);
}

QCoro::Task<QByteArray> StoreSession::sendJSON(QString operation, QString path, QByteArray method, QJsonObject body,
                                               bool withToken, CancelToken cancel)
{
    cancel.check();
    const QUrl base = requireBaseURL();
    QUrl url = base;
    url.setPath(base.path() + path);
    const QNetworkRequest request = backendRequest(url, withToken);
    countCall(operation);
    co_return co_await transmit(operation, request, method, QJsonDocument(body).toJson(QJsonDocument::Compact), cancel);
}

QCoro::Task<QByteArray> StoreSession::withLoginCause(QCoro::Task<QByteArray> request)
{
    QPointer<StoreSession> self(this);
    try {
        co_return co_await std::move(request);
    } catch (const HttpStatusError &e) {
        if (self && e.status() == 401 && self->m_loginRefusal)
            throw LoginRefusedError(*self->m_loginRefusal);
        throw;
    }
}

QCoro::Task<QByteArray> StoreSession::authorizedGet(QString path, QVariantMap parameters, CancelToken cancel)
{
    co_await ensureValidToken(cancel);
    co_return co_await withLoginCause(
        sendRead(QStringLiteral("authorizedGet"), path, parameters.value(QStringLiteral("query")).toString(), cancel));
}

QCoro::Task<QByteArray> StoreSession::authorizedJSON(QString path, QByteArray method, QJsonObject parameters,
                                                     CancelToken cancel)
{
    co_await ensureValidToken(cancel);
    co_return co_await withLoginCause(
        sendJSON(QStringLiteral("authorizedJSON"), path, method, parameters, true, cancel));
}

QCoro::Task<QByteArray> StoreSession::directQuery(QString operation, QString path, QString queryText,
                                                  CancelToken cancel)
{
    co_await ensureSecretsLoaded(cancel); // the stored token, as it is: no expiry check here
    co_return co_await withLoginCause(sendRead(operation, path, queryText, cancel));
}
