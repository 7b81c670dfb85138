#pragma once
// The Google account's sign-in client on QtNetworkAuth: the authorisation code flow for an
// installed application, in the browser the user chose, with a loopback redirect (see
// LoopbackRedirect), a state of its own and PKCE (S256). The refresh token lives only in the
// keychain (entry "googleRefreshToken"), the access token only in memory; neither, nor the
// code, is ever printed. The account's e-mail comes from the user-info endpoint.

#include "loopbackredirect.h"
#include "replylimits.h"
#include "settingkeys.h"
#include "signinclient.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <chrono>
#include <memory>

class GoogleAuthFlow;
class GoogleNetworkAccess;
class QNetworkReply;
class SecretStore;
class Settings;

// A request made by the account's network access: its reply, and which limit, if any, cut it
// short.
struct SentRequest {
    QPointer<QNetworkReply> reply;
    std::shared_ptr<const ReplyLimits::Breach> breach;
};

class GoogleSignInClient : public QObject, public SignInClient {
    Q_OBJECT
public:
    // The installation's OAuth client (the secret only when the client type has one).
    struct OAuthClient {
        QString id;
        QString secret;
    };

    static inline const QString refreshTokenKey = QStringLiteral("googleRefreshToken");
    // Scopes asked for with every sign-in, before the caller's: the account's e-mail.
    static QStringList baseScopes();

    GoogleSignInClient(OAuthClient client, Settings &settings, SecretStore &secrets, QObject *parent = nullptr);
    ~GoogleSignInClient() override;

    // The start-up step: prints "check googleClientID"; when the setting holds a text (an
    // empty one too), makes the application's client from it, prints "googleClientID OK "
    // and the identifier, and returns true. Otherwise nothing is configured.
    static bool configureShared(Settings &settings);

    bool isAvailable() const override { return true; }
    bool isSignedIn() const override { return m_user.has_value(); }
    std::optional<GoogleUser> googleUser() const override { return m_user; }
    QCoro::Task<std::optional<GoogleUser>> restorePreviousSignIn() override;
    QCoro::Task<std::optional<GoogleUser>> signIn(QStringList extraScopes) override;
    QCoro::Task<void> signOut() override;
    QCoro::Task<QString> accessToken() override;

    // How long a sign-in waits for the browser to come back (5 minutes by default).
    void setRedirectTimeout(std::chrono::milliseconds timeout) { m_redirectTimeout = timeout; }
    // Whether the redirect listener is open (only while a sign-in waits for the browser).
    bool isWaitingForBrowser() const;
    // The limits of every reply of the account's servers (the application's by default).
    void setReplyLimits(ReplyLimits limits);

Q_SIGNALS:
    // The account was signed in, restored or signed out.
    void googleUserChanged();
    // Internal: a refresh or a restore ended (callers that joined it resume).
    void refreshEnded();
    void restoreEnded();

private:
    enum class Refresh { ok, refused, failed };

    // Sends a token request through the flow and gives its reply, to tell its answer apart.
    SentRequest sentTokenRequest(const std::function<void()> &send);
    QCoro::Task<LoopbackRedirect::TokenReply> tokenReply(SentRequest sent);
    QCoro::Task<Refresh> refresh();
    QCoro::Task<Refresh> runRefresh();
    QCoro::Task<std::optional<QString>> fetchEmail();
    QCoro::Task<void> keepRefreshToken(std::optional<QString> token);
    void adoptTokens(const QVariantMap &values);
    void forgetTokens();
    void setUser(std::optional<GoogleUser> user);
    QUrl checkedEndpoint(const SettingKey<QString> &key) const;

    OAuthClient m_client;
    Settings &m_settings;
    SecretStore &m_secrets;
    GoogleNetworkAccess *m_network;
    LoopbackRedirect *m_redirect;
    GoogleAuthFlow *m_flow;
    std::chrono::milliseconds m_redirectTimeout{std::chrono::minutes(5)};
    std::optional<GoogleUser> m_user;
    QDateTime m_expiresAt;
    QString m_verifier; // PKCE verifier of the sign-in under way
    bool m_browserOpened = false;
    bool m_refreshing = false;
    Refresh m_lastRefresh = Refresh::failed;
    bool m_restoring = false;
    quint64 m_generation = 0; // bumped by each sign-in and sign-out: older work is dropped
};
