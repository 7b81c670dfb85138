#pragma once
// A loopback stand-in for Google's authorisation page, token endpoint, user-info endpoint and
// calendar events service, on 127.0.0.1 only, for the sign-in and meeting tests. It checks
// what the real servers check (the client, a loopback redirect, the scopes, the state, PKCE
// S256 with its verifier, one use per code, bearer tokens that are alive), logs every request
// raw, and can be scripted: an authorisation refused, a redirect with another state, refresh
// tokens revoked, access tokens expired, the events service's next replies.

#include "httprequest.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTcpServer>
#include <QUrl>
#include <optional>

namespace Fake {
class HttpConnection;
}

class FakeGoogle : public QObject {
    Q_OBJECT
public:
    // A request as it arrived, with the status of the reply it got.
    struct Logged {
        Fake::HttpRequest request;
        int status = 0;
        QString detail; // why it was refused, when it was
    };
    // A scripted reply of the events service, the token endpoint or the user-info endpoint.
    struct ScriptedReply {
        int status = 200;
        std::optional<QByteArray> body; // none: what the server would answer
        bool hold = false;              // kept until releaseHeld()
        int dripMs = 0;                 // > 0: the body goes out one byte at a time
    };
    using EventReply = ScriptedReply;

    explicit FakeGoogle(QObject *parent = nullptr);
    ~FakeGoogle() override;

    bool listen();
    quint16 port() const;
    QUrl authUrl() const;      // .../o/oauth2/v2/auth
    QUrl tokenUrl() const;     // .../token
    QUrl userInfoUrl() const;  // .../v1/userinfo
    QUrl calendarBase() const; // http://127.0.0.1:<port>

    // The installed-app client the servers know.
    QString clientId = QStringLiteral("velmarine-test.apps.googleusercontent.com");
    QString clientSecret; // empty: none is asked for
    // The account: its e-mail in the user-info reply (none: a profile without e-mail).
    std::optional<QString> email = QStringLiteral("lea@velmarine.test");
    qint64 expiresIn = 3599;
    bool issueRefreshToken = true;

    // The authorisation page redirects with this error instead of a code.
    QString authorizationError;
    // The authorisation page redirects with this state instead of the one it received.
    std::optional<QString> redirectState;
    // The authorisation page answers this instead of a redirect (the user never finishes).
    bool authorizationStalls = false;

    void revokeRefreshTokens();
    void expireAccessTokens();
    // Everything handed out so far (codes, access and refresh tokens): what must never be
    // found in a file, a setting or a line.
    QStringList secretsHandedOut() const;
    QStringList liveAccessTokens() const;
    QStringList liveRefreshTokens() const;

    // Replies of the next event creations, in order; then the normal event.
    void scriptEvents(const QList<ScriptedReply> &replies);
    // Replies of the next token requests, in order (the request has no effect); then the
    // normal handling.
    void scriptTokens(const QList<ScriptedReply> &replies);
    // Replies of the next user-info requests, in order; then the normal profile.
    void scriptUserInfo(const QList<ScriptedReply> &replies);
    int releaseHeld();
    int heldCount() const;
    // The links of the n-th created event (1-based), as the normal reply gives them.
    static QString meetLink(int n);
    static QString eventLink(int n);

    QList<Logged> requests() const { return m_log; }
    QList<Logged> requests(const QByteArray &path) const;
    void clearLog() { m_log.clear(); }
    // The parameters of the last authorisation request, decoded.
    QHash<QString, QString> lastAuthorization() const { return m_lastAuthorization; }

Q_SIGNALS:
    void requestLogged();

private:
    struct Grant {
        QString redirectUri;
        QString challenge;
        QString scope;
        bool used = false;
    };
    void onRequest(Fake::HttpConnection *connection, const Fake::HttpRequest &request);
    Fake::HttpReply handleAuthorization(const Fake::HttpRequest &request, QString &detail);
    Fake::HttpReply handleToken(const Fake::HttpRequest &request, QString &detail);
    Fake::HttpReply handleUserInfo(const Fake::HttpRequest &request, QString &detail);
    Fake::HttpReply handleEvent(const Fake::HttpRequest &request, QString &detail, bool &hold);
    bool isLiveBearer(const Fake::HttpRequest &request) const;
    QString newAccessToken();

    QTcpServer m_server;
    QList<Logged> m_log;
    QHash<QString, Grant> m_codes;
    QSet<QString> m_accessTokens;
    QSet<QString> m_refreshTokens;
    QStringList m_handedOut;
    QHash<QString, QString> m_lastAuthorization;
    QList<ScriptedReply> m_eventScript;
    QList<ScriptedReply> m_tokenScript;
    QList<ScriptedReply> m_userInfoScript;
    QList<std::pair<QPointer<Fake::HttpConnection>, Fake::HttpReply>> m_held;
    int m_events = 0;
    int m_serial = 0;
};

// Form or query parameters decoded once ("+" is a blank); nothing when one is malformed or
// a name appears twice.
std::optional<QHash<QString, QString>> decodeForm(const QByteArray &raw);
