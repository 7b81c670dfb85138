/*
 * Signs a user in to a Google account with the OAuth authorization-code flow and PKCE. The
 * browser's return is caught on a local loopback listener, and the refresh token is kept in the
 * secret store. signIn, restorePreviousSignIn, refresh and accessToken are coroutines that share
 * three things: the flow's tokens, the expiry time and a generation counter. signOut, a newer
 * signIn or a refused refresh bump that counter, so any older sign-in or restore finds it changed
 * and drops its result. Every request passes through GoogleNetworkAccess, which records the last
 * reply so the waiting side can match a token answer to its own request.
 */
#include "googlesignin.h"

#include "browseropener.h"
#include "clock.h"
#include "diagnostics.h"
#include "error.h"
#include "googlesettings.h"
#include "replylimits.h"
#include "secretstore.h"
#include "settings.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QOAuth2AuthorizationCodeFlow>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <qcoro/qcoronetworkreply.h>
#include <qcoro/qcorosignal.h>

// Every request of the account goes through here: a transfer timeout, same-origin redirects
// and the application's reply limits (size cap, overall deadline), also for the token
// requests that QtNetworkAuth makes itself, whose reply and limit watch are kept so that the
// waiting side knows which answer is its own and which limit, if any, cut it short.
class GoogleNetworkAccess : public QNetworkAccessManager {
public:
    using QNetworkAccessManager::QNetworkAccessManager;

    // The last request made, once.
    SentRequest takeLastSent() { return std::exchange(m_last, SentRequest()); }

    ReplyLimits limits() const { return m_limits; }
    void setLimits(ReplyLimits limits) { m_limits = limits; }

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &original, QIODevice *data) override
    {
        QNetworkRequest request(original);
        // Thirty seconds without any transferred data abort the request. The overall deadline is
        // separate and comes from the reply limits.
        request.setTransferTimeout(30'000);
        // Redirects are followed only to the same scheme, host and port, so a bearer header or
        // token parameters are not carried to another origin.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
        QNetworkReply *reply = QNetworkAccessManager::createRequest(op, request, data);
        // Each new request overwrites this record. Callers therefore clear it just before sending
        // and take it just after.
        m_last = {reply, ReplyLimits::watch(reply, m_limits)};
        return reply;
    }

private:
    SentRequest m_last;
    ReplyLimits m_limits;
};

// The flow, with the steps that QtNetworkAuth keeps to itself opened to the client.
class GoogleAuthFlow : public QOAuth2AuthorizationCodeFlow {
public:
    using QAbstractOAuth::setStatus;
    using QOAuth2AuthorizationCodeFlow::QOAuth2AuthorizationCodeFlow;
    using QOAuth2AuthorizationCodeFlow::requestAccessToken;
};

namespace {

const QString errorDomain = QStringLiteral("GoogleSignIn");

Error signInError(const QString &description)
{
    // Code 1 marks every sign-in failure; accessToken uses codes 2, 3 and 4 for its own cases.
    return Error(errorDomain, 1, description);
}

// 32 random bytes, base64url without padding (43 characters): the state and the verifier.
QString randomText()
{
    QByteArray bytes(32, Qt::Uninitialized);
    // fillRange works on 32-bit words, so the 32 bytes are filled as 8 of them.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString codeChallenge(const QString &verifier)
{
    // This is the S256 challenge: the verifier's SHA-256, in base64url without padding. It goes
    // with the authorization request, while the verifier itself goes only with the code exchange.
    return QString::fromLatin1(QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

} // namespace

QStringList GoogleSignInClient::baseScopes()
{
    return {QStringLiteral("openid"), QStringLiteral("email")};
}

GoogleSignInClient::GoogleSignInClient(OAuthClient client, Settings &settings, SecretStore &secrets, QObject *parent)
    : QObject(parent)
    , m_client(std::move(client))
    , m_settings(settings)
    , m_secrets(secrets)
    , m_network(new GoogleNetworkAccess(this))
    , m_redirect(new LoopbackRedirect(this))
    , m_flow(new GoogleAuthFlow(m_network, this))
{
    m_flow->setClientIdentifier(m_client.id);
    // The secret is set even when empty. The parameter function below then strips client_secret
    // from every request.
    m_flow->setClientIdentifierSharedKey(m_client.secret);
    m_flow->setUserAgent(QStringLiteral("Velmarine/") + QStringLiteral(VELMARINE_VERSION));
    m_flow->setReplyHandler(m_redirect);
    // Runs on each stage's parameters. The authorization stage returns early, so its values skip
    // the encoding loop. The other stages first get their additions or removals, then the
    // encoding.
    m_flow->setModifyParametersFunction([this](QAbstractOAuth::Stage stage, QMultiMap<QString, QVariant> *parameters) {
        using Stage = QAbstractOAuth::Stage;
        if (stage == Stage::RequestingAuthorization) {
            parameters->insert(QStringLiteral("code_challenge"), codeChallenge(m_verifier));
            parameters->insert(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
            // access_type=offline asks Google for a refresh token, which restorePreviousSignIn
            // depends on later.
            parameters->insert(QStringLiteral("access_type"), QStringLiteral("offline"));
            return;
        }
        if (stage == Stage::RequestingAccessToken)
            parameters->insert(QStringLiteral("code_verifier"), m_verifier);
        if (stage == Stage::RefreshingAccessToken)
            parameters->remove(QStringLiteral("redirect_uri"));
        if (m_client.secret.isEmpty())
            parameters->remove(QStringLiteral("client_secret"));
        // QtNetworkAuth encodes some values itself (the code) and sends others as they are
        // ("+" and "%" of a refresh token would change meaning): every text is encoded here,
        // once, the way it encodes the code.
        for (auto it = parameters->begin(); it != parameters->end(); ++it) {
            if (it.value().typeId() == QMetaType::QString)
                it.value() = QUrl::toPercentEncoding(it.value().toString());
        }
    });
    connect(m_flow, &QAbstractOAuth::authorizeWithBrowser, this,
            [this](const QUrl &url) { m_browserOpened = BrowserOpener::shared().open(url); });
}

GoogleSignInClient::~GoogleSignInClient()
{
    // A sign-in still waiting stays suspended: nothing may resume it into a dead client.
    m_redirect->blockSignals(true);
    blockSignals(true);
}

bool GoogleSignInClient::configureShared(Settings &settings)
{
    Diagnostics::print(QStringLiteral("check ") + SettingKeys::googleClientID.name);
    // One plain text only: a list (an unquoted "a,b") is no client.
    const std::optional<QString> id = settings.plainText(SettingKeys::googleClientID);
    if (!id)
        return false;
    // A function-local static, so the keychain store outlives the shared client, which receives it
    // by reference.
    static KeychainSecretStore keychain;
    // Replaces whichever shared client existed before.
    SignInClient::setShared(std::make_unique<GoogleSignInClient>(
        OAuthClient{*id, settings.get(SettingKeys::googleClientSecret)}, settings, keychain));
    Diagnostics::print(SettingKeys::googleClientID.name + QStringLiteral(" OK ") + Diagnostics::outside(*id));
    return true;
}

bool GoogleSignInClient::isWaitingForBrowser() const
{
    // A sign-in is waiting for the browser exactly while the loopback listener is open.
    return m_redirect->isListening();
}

void GoogleSignInClient::setReplyLimits(ReplyLimits limits)
{
    m_network->setLimits(limits);
}

QUrl GoogleSignInClient::checkedEndpoint(const SettingKey<QString> &key) const
{
    const BaseUrlCheck check = GoogleSettings::endpoint(m_settings, key);
    if (!check.url)
        throw signInError(QStringLiteral("adresse %1 refusée (%2)").arg(key.name, check.problem));
    return *check.url;
}

void GoogleSignInClient::setUser(std::optional<GoogleUser> user)
{
    // An unchanged user emits nothing.
    if (m_user == user)
        return;
    m_user = std::move(user);
    Q_EMIT googleUserChanged();
}

void GoogleSignInClient::adoptTokens(const QVariantMap &values)
{
    bool ok = false;
    const qint64 expiresIn = values.value(QStringLiteral("expires_in")).toLongLong(&ok);
    // A missing, unreadable or non-positive expires_in leaves the expiry invalid, which
    // accessToken treats as never expiring. For example, expires_in 3599 gives now plus 3599
    // seconds, and accessToken refreshes once fewer than 60 seconds remain.
    m_expiresAt = ok && expiresIn > 0 ? Clock::now().addSecs(expiresIn) : QDateTime();
}

void GoogleSignInClient::forgetTokens()
{
    // Clears only what is held in memory. The stored refresh token is removed only through
    // keepRefreshToken.
    m_flow->setToken(QString());
    m_flow->setRefreshToken(QString());
    m_flow->setStatus(QAbstractOAuth::Status::NotAuthenticated);
    m_expiresAt = QDateTime();
}

QCoro::Task<void> GoogleSignInClient::keepRefreshToken(std::optional<QString> token)
{
    // Without a new refresh token nothing may restore an account that is not this one.
    try {
        // An absent or empty token removes the stored one. A failed write or removal is only
        // printed, never thrown to the caller.
        if (token && !token->isEmpty())
            co_await m_secrets.write(refreshTokenKey, *token);
        else
            co_await m_secrets.remove(refreshTokenKey);
    } catch (const Error &e) {
        Diagnostics::print(QStringLiteral("⚠️ Connexion Google non conservée : ") +
                           Diagnostics::outside(e.description()));
    }
}

SentRequest GoogleSignInClient::sentTokenRequest(const std::function<void()> &send)
{
    // Clears the record of any earlier request first, so a send() that makes no request returns an
    // empty SentRequest.
    m_network->takeLastSent();
    send();
    return m_network->takeLastSent();
}

QCoro::Task<LoopbackRedirect::TokenReply> GoogleSignInClient::tokenReply(SentRequest sent)
{
    QPointer<GoogleSignInClient> self(this);
    LoopbackRedirect::TokenReply failure;
    // An empty record means send() made no request. That case is returned as a failed reply
    // instead of being waited for.
    if (!sent.reply) {
        failure.description = QStringLiteral("demande de jeton non envoyée");
        co_return failure;
    }
    const QNetworkReply *mine = sent.reply.data();
    std::optional<LoopbackRedirect::TokenReply> reply;
    // The redirect handler may hold answers to several requests, and only the one for `mine` is
    // taken. Any other arrival restarts the wait, and each wait lasts at most two minutes.
    while (!(reply = m_redirect->takeTokenReply(mine))) {
        const auto arrived = co_await qCoro(m_redirect, &LoopbackRedirect::tokenReplyReceived, std::chrono::minutes(2));
        // The client may have been destroyed while this was suspended; its members are not touched
        // then.
        if (!self)
            throw signInError(QStringLiteral("client de connexion détruit"));
        if (!arrived) {
            failure.description = QStringLiteral("le serveur de jetons ne répond pas");
            co_return failure;
        }
    }
    // A reply cut short by a limit says which.
    const ReplyLimits limits = m_network->limits();
    // A limit breach replaces the description with the limit that cut the reply short: the size
    // cap or the deadline, in readable form. The ok flag and the error code stay as received.
    if (*sent.breach == ReplyLimits::Breach::tooLarge) {
        reply->description = QStringLiteral("réponse du serveur de jetons de plus de %1, abandonnée")
                                 .arg(ReplyLimits::sizeText(limits.maxBytes));
    } else if (*sent.breach == ReplyLimits::Breach::deadline) {
        reply->description = QStringLiteral("serveur de jetons sans réponse complète en %1")
                                 .arg(ReplyLimits::durationText(limits.deadline));
    }
    co_return *reply;
}

QCoro::Task<GoogleSignInClient::Refresh> GoogleSignInClient::refresh()
{
    // One refresh at a time; whoever asks meanwhile gets its outcome.
    if (m_refreshing) {
        co_await qCoro(this, &GoogleSignInClient::refreshEnded);
        // Waiters read m_lastRefresh, which is written just before refreshEnded is emitted.
        co_return Refresh(m_lastRefresh);
    }
    QPointer<GoogleSignInClient> self(this);
    m_refreshing = true;
    const Refresh outcome = co_await runRefresh();
    // A destroyed client returns failed without touching m_refreshing or emitting anything.
    if (!self)
        co_return Refresh::failed;
    m_refreshing = false;
    m_lastRefresh = outcome;
    Q_EMIT refreshEnded();
    co_return outcome;
}

QCoro::Task<GoogleSignInClient::Refresh> GoogleSignInClient::runRefresh()
{
    QPointer<GoogleSignInClient> self(this);
    const BaseUrlCheck tokenUrl = GoogleSettings::endpoint(m_settings, SettingKeys::googleTokenURL);
    if (!tokenUrl.url) {
        Diagnostics::print(
            QStringLiteral("❌ adresse %1 refusée (%2)").arg(SettingKeys::googleTokenURL.name, tokenUrl.problem));
        co_return Refresh::failed;
    }
    m_flow->setAccessTokenUrl(*tokenUrl.url);
    // The flow's status is derived from whether an access token is held. It is set before the
    // request and set again after a failed answer.
    const auto settled = [this] {
        return m_flow->token().isEmpty() ? QAbstractOAuth::Status::NotAuthenticated : QAbstractOAuth::Status::Granted;
    };
    m_flow->setStatus(settled());
    LoopbackRedirect::TokenReply reply;
    try {
        const SentRequest sent = sentTokenRequest([this] { m_flow->refreshAccessToken(); });
        reply = co_await tokenReply(sent);
    } catch (const Error &) {
        // tokenReply throws an Error only when the client is destroyed, and this counts as failed.
        co_return Refresh::failed;
    }
    if (!self)
        co_return Refresh::failed;
    if (reply.ok) {
        // adoptTokens takes only expires_in from the answer.
        adoptTokens(reply.values);
        // Google may hand out a new refresh token; the old one then stops working.
        const QString rotated = reply.values.value(QStringLiteral("refresh_token")).toString();
        if (!rotated.isEmpty())
            co_await keepRefreshToken(rotated);
        co_return Refresh::ok;
    }
    m_flow->setStatus(settled());
    // invalid_grant means the refresh token itself is no longer accepted. refused lets the caller
    // end the session without a line printed here. Any other error is printed and counts as
    // failed, and the stored token is kept for a later try.
    if (reply.errorCode == QLatin1String("invalid_grant"))
        co_return Refresh::refused;
    Diagnostics::print(QStringLiteral("⚠️ Connexion Google : jeton non renouvelé (%1)")
                           .arg(Diagnostics::outside(reply.description)));
    co_return Refresh::failed;
}

QCoro::Task<std::optional<QString>> GoogleSignInClient::fetchEmail()
{
    QPointer<GoogleSignInClient> self(this);
    const BaseUrlCheck endpoint = GoogleSettings::endpoint(m_settings, SettingKeys::googleUserInfoURL);
    if (!endpoint.url) {
        Diagnostics::print(QStringLiteral("⚠️ adresse %1 refusée (%2) : profil Google inconnu")
                               .arg(SettingKeys::googleUserInfoURL.name, endpoint.problem));
        co_return std::nullopt;
    }
    QNetworkRequest request(*endpoint.url);
    request.setRawHeader("Authorization", "Bearer " + m_flow->token().toLatin1());
    request.setRawHeader("Accept", "application/json");
    // Uses the same clear, send and take pattern as sentTokenRequest, so `sent` holds this
    // request's limit watch.
    m_network->takeLastSent();
    QPointer<QNetworkReply> reply = m_network->get(request);
    const SentRequest sent = m_network->takeLastSent();
    // Awaiting the reply resumes when it finishes; the QPointer then shows whether it was deleted
    // in the meantime.
    co_await reply.data();
    if (!self || !reply)
        co_return std::nullopt;
    // The reply is scheduled for deletion on every return from here on.
    const auto release = qScopeGuard([reply] {
        if (reply)
            reply->deleteLater();
    });
    const ReplyLimits limits = m_network->limits();
    // A missing watch counts as no breach.
    const ReplyLimits::Breach breach = sent.breach ? *sent.breach : ReplyLimits::Breach::none;
    if (breach == ReplyLimits::Breach::tooLarge) {
        Diagnostics::print(QStringLiteral("⚠️ Profil Google de plus de %1, abandonné : e-mail inconnu")
                               .arg(ReplyLimits::sizeText(limits.maxBytes)));
        co_return std::nullopt;
    }
    if (breach == ReplyLimits::Breach::deadline) {
        Diagnostics::print(QStringLiteral("⚠️ Profil Google sans réponse complète en %1 : e-mail inconnu")
                               .arg(ReplyLimits::durationText(limits.deadline)));
        co_return std::nullopt;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QJsonObject profile = QJsonDocument::fromJson(reply->readAll()).object();
    const QString email = profile.value(QLatin1String("email")).toString();
    // A transport error, a status outside 200–299 or a profile without an email all give nothing.
    // The status reads 0 when no HTTP status came back.
    if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299 || email.isEmpty()) {
        Diagnostics::print(QStringLiteral("⚠️ Profil Google illisible (statut %1) : e-mail inconnu").arg(status));
        co_return std::nullopt;
    }
    co_return email;
}

QCoro::Task<std::optional<GoogleUser>> GoogleSignInClient::signIn(QStringList extraScopes)
{
    QPointer<GoogleSignInClient> self(this);
    const QUrl authUrl = checkedEndpoint(SettingKeys::googleAuthURL);
    const QUrl tokenUrl = checkedEndpoint(SettingKeys::googleTokenURL);
    // This attempt's generation. It is checked after each wait, so a newer signIn or a signOut
    // makes this attempt throw instead of setting the user.
    const quint64 generation = ++m_generation;
    const QString state = randomText();
    // A sign-in still waiting for the browser ends here, as abandoned.
    if (!m_redirect->listen(state, m_redirectTimeout))
        throw signInError(QStringLiteral("aucun port local libre pour le retour du navigateur"));
    // A fresh verifier for each attempt. The parameter function reads it when the authorization
    // URL and the code exchange are built, and it is cleared once the code is exchanged.
    m_verifier = randomText();
    m_flow->setAuthorizationUrl(authUrl);
    m_flow->setAccessTokenUrl(tokenUrl);
    m_flow->setScope((baseScopes() + extraScopes).join(u' '));
    m_flow->setState(state);
    m_flow->setStatus(QAbstractOAuth::Status::NotAuthenticated);
    m_browserOpened = false;
    // The check right after grant() relies on authorizeWithBrowser having already run during the
    // call.
    m_flow->grant();
    if (!m_browserOpened) {
        m_redirect->close();
        // Drops any redirect already kept for this state, so this attempt leaves nothing behind.
        m_redirect->takeRedirect(state);
        // A chosen browser that cannot be started is not the same as none chosen.
        const QString failure = BrowserOpener::shared().startFailure();
        throw signInError(failure.isEmpty() ? BrowserOpener::noBrowserText() : failure);
    }
    Diagnostics::print(QStringLiteral("🌐 Connexion Google : page d'autorisation ouverte dans le navigateur"));

    std::optional<LoopbackRedirect::Redirect> redirect;
    // Waits until a redirect carrying this attempt's state arrives; redirects for other states do
    // not end the wait.
    while (!(redirect = m_redirect->takeRedirect(state))) {
        co_await qCoro(m_redirect, &LoopbackRedirect::redirectReceived);
        if (!self)
            throw signInError(QStringLiteral("client de connexion détruit"));
    }
    // An error carried by the redirect is thrown with its own text.
    if (!redirect->error.isEmpty())
        throw signInError(redirect->error);
    if (generation != m_generation)
        throw signInError(QStringLiteral("connexion remplacée par une nouvelle tentative"));

    const QString code = redirect->code;
    const SentRequest sent = sentTokenRequest([this, &code] { m_flow->requestAccessToken(code); });
    const LoopbackRedirect::TokenReply reply = co_await tokenReply(sent);
    m_verifier.clear();
    if (generation != m_generation)
        throw signInError(QStringLiteral("connexion remplacée par une nouvelle tentative"));
    if (!reply.ok) {
        m_flow->setStatus(QAbstractOAuth::Status::NotAuthenticated);
        throw signInError(QStringLiteral("échange du code refusé : ") + reply.description);
    }
    adoptTokens(reply.values);
    // Stores the new refresh token, or removes the stored one when the answer has none, so a
    // restore cannot bring back an earlier account.
    co_await keepRefreshToken(reply.values.value(QStringLiteral("refresh_token")).toString());
    if (!self)
        throw signInError(QStringLiteral("client de connexion détruit"));
    const std::optional<QString> email = co_await fetchEmail();
    if (!self)
        throw signInError(QStringLiteral("client de connexion détruit"));
    if (generation != m_generation)
        throw signInError(QStringLiteral("connexion remplacée par une nouvelle tentative"));
    // A missing email still signs the user in, only without a known address.
    setUser(GoogleUser{email});
    co_return googleUser();
}

QCoro::Task<std::optional<GoogleUser>> GoogleSignInClient::restorePreviousSignIn()
{
    // Already signed in, so nothing is read from the store.
    if (m_user)
        co_return googleUser();
    // Several views may open at once: they share one restore.
    if (m_restoring) {
        co_await qCoro(this, &GoogleSignInClient::restoreEnded);
        co_return googleUser();
    }
    QPointer<GoogleSignInClient> self(this);
    // Recorded so that a sign-in or sign-out during the read or the refresh makes this restore
    // drop its result.
    const quint64 generation = m_generation;
    m_restoring = true;
    std::optional<QString> stored;
    try {
        stored = co_await m_secrets.read(refreshTokenKey);
    } catch (const Error &e) {
        Diagnostics::print(QStringLiteral("⚠️ Connexion Google non restaurée : ") +
                           Diagnostics::outside(e.description()));
    }
    if (self && stored && !stored->isEmpty() && generation == m_generation) {
        m_flow->setRefreshToken(*stored);
        const Refresh outcome = co_await refresh();
        if (self && generation == m_generation) {
            if (outcome == Refresh::ok) {
                const std::optional<QString> email = co_await fetchEmail();
                if (self && generation == m_generation)
                    setUser(GoogleUser{email});
            } else {
                // Any outcome other than ok clears the tokens in memory. Only refused also removes
                // the stored refresh token, so after a failed refresh the next restore can try
                // again.
                forgetTokens();
                if (outcome == Refresh::refused) {
                    Diagnostics::print(QStringLiteral("🔑 Connexion Google expirée ou révoquée : à refaire"));
                    co_await keepRefreshToken(std::nullopt);
                }
            }
        }
    }
    // A destroyed client returns nothing without touching its members.
    if (!self)
        co_return std::nullopt;
    m_restoring = false;
    Q_EMIT restoreEnded();
    co_return googleUser();
}

QCoro::Task<void> GoogleSignInClient::signOut()
{
    // Bumping the generation makes any signIn or restore still in progress drop its result.
    ++m_generation;
    m_redirect->close();
    forgetTokens();
    setUser(std::nullopt);
    co_await keepRefreshToken(std::nullopt);
}

QCoro::Task<QString> GoogleSignInClient::accessToken()
{
    QPointer<GoogleSignInClient> self(this);
    const auto notSignedIn = [] { return Error(errorDomain, 2, QStringLiteral("Utilisateur non authentifié")); };
    if (!m_user)
        throw notSignedIn();
    // A refresh runs when no access token is held or fewer than 60 seconds remain. With the expiry
    // 59 seconds away a refresh runs; at 60 seconds it does not.
    const bool expiring = m_expiresAt.isValid() && Clock::now().secsTo(m_expiresAt) < 60;
    if (m_flow->token().isEmpty() || expiring) {
        const quint64 generation = m_generation;
        const Refresh outcome = co_await refresh();
        // A sign-out or a new sign-in during the refresh is reported as not signed in.
        if (!self || generation != m_generation || !m_user)
            throw notSignedIn();
        if (outcome == Refresh::refused) {
            Diagnostics::print(QStringLiteral("🔑 Connexion Google expirée ou révoquée : à refaire"));
            // On refused the session ends here for everyone. The generation bump keeps other
            // waiting calls from setting a user again.
            ++m_generation;
            forgetTokens();
            setUser(std::nullopt);
            co_await keepRefreshToken(std::nullopt);
            throw Error(errorDomain, 3, QStringLiteral("connexion Google expirée ou révoquée"));
        }
        // A failed refresh keeps the user and the refresh token, so the next call tries again.
        if (outcome == Refresh::failed)
            throw Error(errorDomain, 4, QStringLiteral("jeton Google non renouvelé"));
    }
    co_return m_flow->token();
}
