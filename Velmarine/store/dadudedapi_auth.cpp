// Login and token upkeep: the 5-second timer, the two expiry checks, the login request and
// how its reply is applied. The password and the token live only in the keychain.

#include "dadudedapi.h"

#include "diagnostics.h"
#include "errors.h"
#include "secretstore.h"
#include "settings.h"
#include "tasks.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

bool hasControlCharacters(const QString &s)
{
    return std::any_of(s.begin(), s.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

} // namespace

void DadudedAPI::startTokenTimer()
{
    if (m_timer)
        return;
    m_timer = new QTimer(this);
    m_timer->setInterval(int(m_env.tokenTimerInterval.count()));
    QPointer<DadudedAPI> store(this);
    connect(m_timer, &QTimer::timeout, this, [store] {
        if (!store)
            return;
        // A tick may log in again after a login that was refused for its token.
        store->m_loginHeld = false;
        // Each tick starts its own check; a failure is dropped without a line.
        detach(store->checkToken(), [](const std::exception &) {});
    });
    m_timer->start();
}

QString DadudedAPI::iso8601UTC(const QDateTime &instant)
{
    return instant.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
}

std::optional<QDateTime> DadudedAPI::tokenExpiry() const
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

QCoro::Task<bool> DadudedAPI::loadToken()
{
    QPointer<DadudedAPI> self(this);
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

void DadudedAPI::readTokenAhead()
{
    if (!m_tokenLoad)
        m_tokenLoad = std::make_unique<SharedResult<bool>>(loadToken());
}

QCoro::Task<void> DadudedAPI::ensureSecretsLoaded(CancelToken cancel)
{
    readTokenAhead();
    co_await m_tokenLoad->result(cancel);
}

QCoro::Task<void> DadudedAPI::checkToken()
{
    co_await checkExpiry(QStringLiteral("🔄 Token expiré, tentative de reconnexion..."), CancelToken::none());
}

QCoro::Task<void> DadudedAPI::ensureValidToken(CancelToken cancel)
{
    co_await checkExpiry(QStringLiteral("🔄 Token expiré (ensureValidToken), tentative de reconnexion..."), cancel);
}

QCoro::Task<void> DadudedAPI::checkExpiry(QString expiredLine, CancelToken cancel)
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

QCoro::Task<void> DadudedAPI::loginIfNeeded(CancelToken cancel)
{
    co_await ensureSecretsLoaded(cancel);
    if (const auto expiry = tokenExpiry(); expiry && *expiry > now()) {
        setAuthenticated(true);
        co_return;
    }
    requireBaseURL();
    QPointer<DadudedAPI> self(this);
    const QString login = settings().text(QStringLiteral("dadudedLogin"));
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
        throw NotConfiguredError(QStringLiteral("the service account"));
    }
    const AuthResponse reply = co_await authenticate(login, *password, cancel);
    if (!self)
        throw CancelledError();
    applyAuthResponse(reply);
}

QCoro::Task<DadudedAPI::AuthResponse> DadudedAPI::authenticate(QString username, QString password, CancelToken cancel)
{
    const QJsonObject body{{QStringLiteral("action"), QStringLiteral("auth")},
                           {QStringLiteral("data"), QJsonObject{{QStringLiteral("username"), username},
                                                                {QStringLiteral("password"), password}}}};
    const QByteArray bytes = co_await sendJSON(QStringLiteral("authenticate"), QStringLiteral("/auth/"),
                                               QByteArrayLiteral("POST"), body, false, cancel);
    co_return json::decode<AuthResponse>(bytes);
}

void DadudedAPI::applyAuthResponse(const AuthResponse &response)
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
    setDadudedTokenValidUntil(iso8601UTC(now().addSecs(response.expires_in.value_or(0))));
    setDadudedToken(token);
}
