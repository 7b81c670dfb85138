#include "loopbackredirect.h"

#include "diagnostics.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMultiHash>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <utility>

#include <sys/socket.h>

namespace {

// One form-encoded value ("+" is a blank, then "%XX" sequences), decoded exactly once.
QString decodeFormValue(QByteArray raw)
{
    raw.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(raw));
}

// The parameters of a raw query; nothing when one of them is not "name=value".
std::optional<QMultiHash<QString, QString>> parseQuery(const QByteArray &query)
{
    QMultiHash<QString, QString> parameters;
    if (query.isEmpty())
        return parameters;
    for (const QByteArray &pair : query.split('&')) {
        const qsizetype equals = pair.indexOf('=');
        if (equals <= 0)
            return std::nullopt;
        parameters.insert(decodeFormValue(pair.left(equals)), decodeFormValue(pair.mid(equals + 1)));
    }
    return parameters;
}

// The value under the key, taken out of the hash; nothing when there is none.
template <class Key, class Value>
std::optional<Value> takeFrom(QHash<Key, Value> &hash, const Key &key)
{
    const auto it = hash.find(key);
    if (it == hash.end())
        return std::nullopt;
    std::optional<Value> value = std::move(*it);
    hash.erase(it);
    return value;
}

// A token that can stand in a header as it is: visible ASCII only, so nothing from the
// server can add a header line to a request.
bool isTokenText(const QString &token)
{
    if (token.isEmpty() || token.size() > 8192)
        return false;
    return std::all_of(token.begin(), token.end(), [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7f; });
}

// What a client has done on its connection, as the system knows it: the event loop may not
// have read it yet, as when many connections come in one go.
enum class Peer { Silent, HasSent, Gone };

Peer peerOf(const QTcpSocket &socket)
{
    if (socket.bytesAvailable() > 0)
        return Peer::HasSent;
    const qintptr descriptor = socket.socketDescriptor();
    if (descriptor < 0)
        return Peer::Gone;
    char byte = 0;
    const ssize_t peeked = ::recv(int(descriptor), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    if (peeked > 0)
        return Peer::HasSent;
    if (peeked < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return Peer::Silent;
    // Closed or reset by the client: it can send nothing more.
    return Peer::Gone;
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    default:
        return "Request Header Fields Too Large";
    }
}

} // namespace

LoopbackRedirect::LoopbackRedirect(QObject *parent)
    : QAbstractOAuthReplyHandler(parent)
    , m_server(new QTcpServer(this))
    , m_timeout(new QTimer(this))
    , m_refusalLine(new QTimer(this))
{
    m_timeout->setSingleShot(true);
    m_refusalLine->setSingleShot(true);
    connect(m_refusalLine, &QTimer::timeout, this, &LoopbackRedirect::printRefusals);
    connect(m_server, &QTcpServer::newConnection, this, &LoopbackRedirect::acceptConnections);
    connect(m_timeout, &QTimer::timeout, this, [this] {
        finish({m_state, {}, QStringLiteral("délai de connexion dépassé")});
    });
}

LoopbackRedirect::~LoopbackRedirect() = default;

bool LoopbackRedirect::listen(const QString &state, std::chrono::milliseconds timeout)
{
    close();
    // Loopback only: nobody else on the network can reach the sign-in's listener.
    if (!m_server->listen(QHostAddress::LocalHost, 0))
        return false;
    m_port = m_server->serverPort();
    m_state = state;
    m_timeout->start(int(timeout.count()));
    return true;
}

void LoopbackRedirect::close()
{
    if (m_server->isListening())
        finish({m_state, {}, QStringLiteral("connexion abandonnée")});
}

bool LoopbackRedirect::isListening() const
{
    return m_server->isListening();
}

quint16 LoopbackRedirect::port() const
{
    return m_port;
}

QString LoopbackRedirect::callback() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(m_port);
}

QString LoopbackRedirect::safeErrorCode(const QString &code)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9._-]{1,64}$"));
    return plain.match(code).hasMatch() ? code : QStringLiteral("inconnue");
}

void LoopbackRedirect::finish(const Redirect &redirect)
{
    m_timeout->stop();
    m_server->close();
    m_state.clear();
    m_redirects.insert(redirect.state, redirect);
    Q_EMIT redirectReceived();
}

std::optional<LoopbackRedirect::Redirect> LoopbackRedirect::takeRedirect(const QString &state)
{
    return takeFrom(m_redirects, state);
}

std::optional<LoopbackRedirect::TokenReply> LoopbackRedirect::takeTokenReply(const QNetworkReply *reply)
{
    return takeFrom(m_tokenReplies, reply);
}

void LoopbackRedirect::acceptConnections()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        // A client that reconnects in a loop has often gone again before it is taken: it
        // holds no place.
        if (peerOf(*socket) == Peer::Gone) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Turning every newcomer away would let a few connections held open keep the
        // browser's redirect out for the whole wait, and dropping any held one would let a
        // flood of newcomers push out the browser's before it is read: a silent one past the
        // grace makes room, and without one the newcomer is turned away.
        if (m_connections.size() >= maxConnections && !makeRoom()) {
            refuse(socket);
            continue;
        }
        socket->setParent(this);
        m_connections[socket].age.start();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { drop(socket); });
        // A browser sends its request line at once; a connection that has not is no browser.
        QTimer::singleShot(requestLineTimeout, socket, [this, socket] {
            const auto it = m_connections.constFind(socket);
            if (it != m_connections.constEnd() && !it->answered && !it->head.contains("\r\n"))
                drop(socket);
        });
        QTimer::singleShot(requestTimeout, socket, [this, socket] { drop(socket); });
    }
}

bool LoopbackRedirect::makeRoom()
{
    QList<QTcpSocket *> gone;
    QTcpSocket *oldest = nullptr;
    qint64 oldestAge = -1;
    for (auto it = m_connections.cbegin(); it != m_connections.cend(); ++it) {
        // An answered one closes by itself once its page is out.
        if (it->answered)
            continue;
        const Peer peer = peerOf(*it.key());
        if (peer == Peer::Gone) {
            gone.append(it.key());
        } else if (peer == Peer::Silent && !it->sentBytes) {
            const qint64 age = it->age.elapsed();
            if (age >= connectionGrace.count() && age > oldestAge) {
                oldest = it.key();
                oldestAge = age;
            }
        }
    }
    // Those whose client has left are only waiting for the event loop to notice.
    for (QTcpSocket *socket : std::as_const(gone))
        drop(socket);
    if (gone.isEmpty() && oldest)
        drop(oldest);
    return !gone.isEmpty() || oldest;
}

void LoopbackRedirect::refuse(QTcpSocket *socket)
{
    socket->abort();
    socket->deleteLater();
    ++m_refusedSinceLine;
    // One line at most per interval, however fast a client comes back.
    if (m_refusalLine->isActive())
        return;
    const qint64 interval = refusalLineInterval.count();
    if (!m_sinceRefusalLine.isValid() || m_sinceRefusalLine.hasExpired(interval))
        printRefusals();
    else
        m_refusalLine->start(int(interval - m_sinceRefusalLine.elapsed()));
}

void LoopbackRedirect::printRefusals()
{
    if (m_refusedSinceLine == 0)
        return;
    Diagnostics::print(
        m_refusedSinceLine == 1
            ? QStringLiteral("⚠️ Connexion Google : 1 connexion refusée (trop de connexions en attente)")
            : QStringLiteral("⚠️ Connexion Google : %1 connexions refusées (trop de connexions en attente)")
                  .arg(m_refusedSinceLine));
    m_refusedSinceLine = 0;
    m_sinceRefusalLine.start();
}

void LoopbackRedirect::drop(QTcpSocket *socket)
{
    if (!m_connections.remove(socket))
        return;
    socket->abort();
    socket->deleteLater();
}

void LoopbackRedirect::readRequest(QTcpSocket *socket)
{
    const auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    Connection &connection = *it;
    const QByteArray bytes = socket->readAll();
    if (connection.answered || bytes.isEmpty())
        return;
    connection.sentBytes = true;
    connection.head += bytes;
    const qsizetype headEnd = connection.head.indexOf("\r\n\r\n");
    if (headEnd < 0) {
        if (connection.head.size() > maxRequestBytes)
            answer(socket, 431, QStringLiteral("Requête trop longue."));
        return;
    }
    const QByteArray head = connection.head.left(headEnd);
    connection.head.clear();
    handleRequest(socket, head);
}

void LoopbackRedirect::handleRequest(QTcpSocket *socket, const QByteArray &head)
{
    const qsizetype lineEnd = head.indexOf("\r\n");
    const QByteArray requestLine = lineEnd < 0 ? head : head.left(lineEnd);
    const QList<QByteArray> parts = requestLine.split(' ');
    if (parts.size() != 3 || !parts.at(2).startsWith("HTTP/1.")) {
        answer(socket, 400, QStringLiteral("Requête invalide."));
        return;
    }
    const QByteArray &target = parts.at(1);
    const qsizetype question = target.indexOf('?');
    const QByteArray path = question < 0 ? target : target.left(question);
    if (path != "/") {
        answer(socket, 404, QStringLiteral("Page inconnue."));
        return;
    }
    if (parts.at(0) != "GET") {
        answer(socket, 405, QStringLiteral("Requête invalide."));
        return;
    }
    const auto parameters = parseQuery(question < 0 ? QByteArray() : target.mid(question + 1));
    const QStringList states = parameters ? parameters->values(QStringLiteral("state")) : QStringList();
    // Only the redirect of the sign-in under way counts: anything else (a forged request,
    // a stale tab) is refused and the wait goes on.
    if (!isListening() || m_state.isEmpty() || states.size() != 1 || states.first() != m_state) {
        Diagnostics::print(QStringLiteral("⚠️ Connexion Google : redirection refusée (state invalide)"));
        answer(socket, 400, QStringLiteral("Cette réponse ne correspond à aucune connexion en cours."));
        return;
    }
    const QStringList codes = parameters->values(QStringLiteral("code"));
    const QStringList errors = parameters->values(QStringLiteral("error"));
    Redirect redirect{m_state, {}, {}};
    if (!errors.isEmpty())
        redirect.error = QStringLiteral("Google a refusé la connexion (%1)").arg(safeErrorCode(errors.first()));
    else if (codes.size() != 1 || codes.first().isEmpty())
        redirect.error = QStringLiteral("réponse sans code");
    else
        redirect.code = codes.first();
    if (redirect.code.isEmpty())
        answer(socket, 200, QStringLiteral("La connexion à Google a échoué. Vous pouvez fermer cette page."));
    else
        answer(socket, 200,
               QStringLiteral("Connexion à Google réussie. Vous pouvez fermer cette page et revenir à Velmarine."));
    finish(redirect);
}

void LoopbackRedirect::answer(QTcpSocket *socket, int status, const QString &message)
{
    if (const auto it = m_connections.find(socket); it != m_connections.end()) {
        it->answered = true;
        it->head.clear();
    }
    const QByteArray page = QStringLiteral("<!DOCTYPE html><html lang=\"fr\"><head><meta charset=\"utf-8\">"
                                           "<title>Velmarine</title></head><body><p>%1</p></body></html>")
                                .arg(message.toHtmlEscaped())
                                .toUtf8();
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    out += "Content-Type: text/html; charset=utf-8\r\n";
    out += "Content-Length: " + QByteArray::number(page.size()) + "\r\n";
    out += "Cache-Control: no-store\r\nConnection: close\r\n\r\n";
    out += page;
    socket->write(out);
    socket->disconnectFromHost();
}

void LoopbackRedirect::networkReplyFinished(QNetworkReply *reply)
{
    TokenReply result;
    result.reply = reply;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = reply->readAll();
    const QJsonObject object = QJsonDocument::fromJson(body).object();
    const QString accessToken = object.value(QLatin1String("access_token")).toString();
    if (status >= 200 && status <= 299 && reply->error() == QNetworkReply::NoError && isTokenText(accessToken)) {
        result.ok = true;
        result.values = object.toVariantMap();
        // The flow keeps the tokens (in memory) from here.
        Q_EMIT tokensReceived(result.values);
    } else if (object.value(QLatin1String("error")).isString()) {
        result.errorCode = safeErrorCode(object.value(QLatin1String("error")).toString());
        result.description = QStringLiteral("Google a refusé la demande (%1)").arg(result.errorCode);
    } else if (status == 0) {
        result.description = QStringLiteral("serveur de jetons injoignable (%1)").arg(reply->errorString());
    } else {
        result.description = QStringLiteral("réponse du serveur de jetons illisible (statut %1)").arg(status);
    }
    m_tokenReplies.insert(reply, result);
    Q_EMIT tokenReplyReceived();
}
