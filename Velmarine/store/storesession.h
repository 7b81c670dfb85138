#pragma once
// The store's session with the back end: the login and the token's upkeep (the timer, the
// expiry checks, the keychain), the authorised requests and the one place every request of
// the store is counted, announced and sent within its limits. Owned by the store.

#include "canceltoken.h"
#include "records.h"
#include "storeenvironment.h"

#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

template <class T>
class SharedResult;

class StoreSession : public QObject {
    Q_OBJECT
public:
    using AuthResponse = records::AuthResponse;

    // `environment` is the store's, complete, and outlives the session.
    StoreSession(const StoreEnvironment &environment, std::optional<QUrl> baseURL, QObject *parent = nullptr);
    ~StoreSession() override;

    // Nothing sets it: it stays false.
    bool isAuthenticating() const { return false; }
    bool isAuthenticated() const { return m_isAuthenticated; }
    qint64 callCount() const { return m_callCount; }
    const std::optional<QUrl> &baseURL() const { return m_baseURL; }
    // The token as last loaded from or written to the keychain.
    const QString &dadudedToken() const { return m_token; }
    // The token's expiry as stored ("dadudedTokenValidUntil"), empty when none.
    QString dadudedTokenValidUntil() const;

    // ---- login and token upkeep ------------------------------------------------------------
    void startTokenTimer();
    // Starts reading the stored token from the keychain now; the first token check finds it read.
    void readTokenAhead();
    // The stored token, read once (no expiry check).
    QCoro::Task<void> ensureSecretsLoaded(CancelToken cancel = CancelToken::none());
    QCoro::Task<void> checkToken();
    QCoro::Task<void> ensureValidToken(CancelToken cancel = CancelToken::none());
    QCoro::Task<void> loginIfNeeded(CancelToken cancel = CancelToken::none());
    QCoro::Task<AuthResponse> authenticate(QString username, QString password,
                                           CancelToken cancel = CancelToken::none());
    void applyAuthResponse(const AuthResponse &response);

    // ---- requests ---------------------------------------------------------------------------
    // The parameter map of a read: the one "query" parameter.
    static QVariantMap queryParameter(const QString &queryText) { return {{QStringLiteral("query"), queryText}}; }
    // An authorised read: the token check, the count and line, then GET with "query".
    QCoro::Task<QByteArray> authorizedGet(QString path, QVariantMap parameters,
                                          CancelToken cancel = CancelToken::none());
    // An authorised write: the same with a JSON body and the given method.
    QCoro::Task<QByteArray> authorizedJSON(QString path, QByteArray method, QJsonObject parameters,
                                           CancelToken cancel = CancelToken::none());
    // A read sent with the stored token as it is, without the token check (the project,
    // rate-card, client and proposal reads).
    QCoro::Task<QByteArray> directQuery(QString operation, QString path, QString queryText,
                                        CancelToken cancel = CancelToken::none());
    // Counts and announces the operation, then sends a compact JSON body. The address must be
    // configured before anything is counted.
    QCoro::Task<QByteArray> sendJSON(QString operation, QString path, QByteArray method, QJsonObject body,
                                     bool withToken, CancelToken cancel);
    // The one place a request is counted and announced.
    void countCall(const QString &operation);
    // The one place a request of the store is sent: its tokens, its limits and the line that
    // names a request whose reply passed the size cap.
    QCoro::Task<QByteArray> transmit(QString operation, QNetworkRequest request, QByteArray method, QByteArray body,
                                     CancelToken cancel);
    // Aborts every request in flight: the store is going away.
    void cancelAll() { m_lifetime.cancel(); }

Q_SIGNALS:
    void authenticatedChanged(bool authenticated);
    void callCountChanged(qint64 count);

private:
    void print(const QString &line) const { m_env.diagnostics(line); }
    QDateTime now() const { return m_env.clock(); }
    void setAuthenticated(bool on);
    void setTokenValidUntil(const QString &text);
    void setToken(const QString &token);
    // The expiry read from "dadudedTokenValidUntil" (nothing: no expiry, or no token).
    std::optional<QDateTime> tokenExpiry() const;
    QCoro::Task<bool> loadToken();
    // The expiry check of checkToken and ensureValidToken, with its own line.
    QCoro::Task<void> checkExpiry(QString expiredLine, CancelToken cancel);
    const QUrl &requireBaseURL() const;
    QNetworkRequest backendRequest(const QUrl &url, bool withToken) const;
    // Counts and announces the operation, then sends a read (the query text in the URL).
    QCoro::Task<QByteArray> sendRead(QString operation, QString path, QString queryText, CancelToken cancel);
    // Awaits a request sent with the stored token: refused (401) after the back end refused
    // the login, it fails with LoginRefusedError, which names that cause.
    QCoro::Task<QByteArray> withLoginCause(QCoro::Task<QByteArray> request);

    const StoreEnvironment &m_env;
    std::optional<QUrl> m_baseURL;
    // Cancelled when the store goes: every request in flight is aborted with it.
    CancelToken m_lifetime;
    bool m_reportedMissingAccount = false;
    std::unique_ptr<SharedResult<bool>> m_tokenLoad;
    QString m_token;
    // Set by a login that answered without a usable token: no login is sent again before the
    // next tick of the token timer.
    bool m_loginHeld = false;
    // The words of the last login the back end refused (empty when it gave none, or when they
    // held the password); none once a login is accepted.
    std::optional<QString> m_loginRefusal;
    QPointer<QTimer> m_timer;
    bool m_isAuthenticated = false;
    qint64 m_callCount = 0;
};
