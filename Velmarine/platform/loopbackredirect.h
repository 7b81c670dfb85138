#pragma once
// The reply handler of the Google sign-in's OAuth flow (QtNetworkAuth). It listens for the
// browser's redirect on 127.0.0.1 only, on a port the system picks, for one sign-in at a
// time: a redirect counts only with the state that sign-in sent (each parameter decoded
// once), gets a short page in the browser, and ends the wait; the listener then closes, as
// it does after a timeout. Connections that hold a place without sending a request give it
// up: a full listener drops the oldest silent one for a newcomer, but never one that has
// sent bytes or is younger than a short grace (a browser connects, then sends); when every
// place is so held, the newcomer is turned away instead. It also reads the token
// endpoint's replies, so that a refused exchange or refresh is reported with its error code
// ("invalid_grant").

#include <QAbstractOAuthReplyHandler>
#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <chrono>
#include <optional>

class QNetworkReply;
class QTcpServer;
class QTcpSocket;
class QTimer;

class LoopbackRedirect : public QAbstractOAuthReplyHandler {
    Q_OBJECT
public:
    // The end of one wait for a redirect.
    struct Redirect {
        QString state; // the state the wait was for
        QString code;  // the authorisation code; empty when the wait failed
        QString error; // why it failed, fit for a diagnostic line
    };
    // A token endpoint's reply.
    struct TokenReply {
        const QNetworkReply *reply = nullptr; // which request it answers (compare only)
        bool ok = false;
        QVariantMap values;  // with ok: access_token, expires_in, refresh_token, ...
        QString errorCode;   // without: the server's "error" ("invalid_grant"), or empty
        QString description; // without: what went wrong, fit for a diagnostic line
    };

    // The most a browser's request head may hold.
    static constexpr qsizetype maxRequestBytes = 16 * 1024;
    // The most connections kept open at once.
    static constexpr int maxConnections = 8;
    // How long a connection may take to send its request line, and its whole request head.
    static constexpr std::chrono::milliseconds requestLineTimeout{2000};
    static constexpr std::chrono::milliseconds requestTimeout{10'000};
    // How long a new connection keeps its place, whatever comes after it.
    static constexpr std::chrono::milliseconds connectionGrace{1000};
    // The least time between two diagnostic lines about connections turned away.
    static constexpr std::chrono::milliseconds refusalLineInterval{1000};

    explicit LoopbackRedirect(QObject *parent = nullptr);
    ~LoopbackRedirect() override;

    // Starts waiting for a redirect carrying `state`, for at most `timeout`; a wait already
    // running ends first (as abandoned). False when no local port could be had.
    bool listen(const QString &state, std::chrono::milliseconds timeout);
    // Ends the running wait, if any, as abandoned, and stops listening.
    void close();
    bool isListening() const;
    quint16 port() const;
    // "http://127.0.0.1:<port>/" while listening.
    QString callback() const override;

    void networkReplyFinished(QNetworkReply *reply) override;

    // The end of the wait for `state`, once it came (redirectReceived), handed out once.
    std::optional<Redirect> takeRedirect(const QString &state);
    // The reply to a token request, once it came (tokenReplyReceived), handed out once.
    std::optional<TokenReply> takeTokenReply(const QNetworkReply *reply);

    // An error code from outside, fit to be shown: [A-Za-z0-9._-], at most 64 characters;
    // anything else gives "inconnue".
    static QString safeErrorCode(const QString &code);

Q_SIGNALS:
    void redirectReceived();
    void tokenReplyReceived();

private:
    // A browser connection until it is answered and closed.
    struct Connection {
        QByteArray head; // what came of the request head so far
        bool sentBytes = false;
        bool answered = false;
        QElapsedTimer age; // since it was accepted
    };

    void acceptConnections();
    bool makeRoom();
    void refuse(QTcpSocket *socket);
    void printRefusals();
    void drop(QTcpSocket *socket);
    void readRequest(QTcpSocket *socket);
    void handleRequest(QTcpSocket *socket, const QByteArray &head);
    void answer(QTcpSocket *socket, int status, const QString &message);
    void finish(const Redirect &redirect);

    QTcpServer *m_server;
    QTimer *m_timeout;
    QTimer *m_refusalLine;
    QElapsedTimer m_sinceRefusalLine;
    int m_refusedSinceLine = 0;
    QString m_state;
    quint16 m_port = 0;
    QHash<QTcpSocket *, Connection> m_connections;
    QHash<QString, Redirect> m_redirects;
    QHash<const QNetworkReply *, TokenReply> m_tokenReplies;
};
