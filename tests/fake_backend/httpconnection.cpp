/*
 * Reads HTTP/1.x requests from one socket, one at a time. Bytes build up in a buffer; parseNext
 * splits off a head and a body sized by Content-Length, emits requestReceived and then reads
 * nothing more until sendReply or drop() ends the exchange. finishReply then either closes the
 * connection (HTTP/1.0 without keep-alive, "Connection: close", or a transport error) or schedules
 * the next parse. A malformed head is answered by failTransport with a JSON error and the
 * connection closes. In drip mode the body goes out one byte per timer tick before the exchange
 * finishes.
 */
#include "httpconnection.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

namespace Fake {

namespace {
// These bound the buffer: a head still lacking its blank line beyond 64 KiB gets 431, and a
// declared body over 16 MiB gets 413.
constexpr qsizetype maxHeadBytes = 64 * 1024;
constexpr qsizetype maxBodyBytes = 16 * 1024 * 1024;
} // namespace

HttpConnection::HttpConnection(QTcpSocket *socket, QObject *parent)
    : QObject(parent)
    , m_socket(socket)
{
    // The connection owns the socket from here on, so deleting the connection deletes the socket.
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, this, &HttpConnection::readAvailable);
    connect(socket, &QTcpSocket::disconnected, this, &HttpConnection::announceClosed);
}

void HttpConnection::announceClosed()
{
    // exchange makes closed fire at most once, whether it comes from the socket's disconnect or
    // from drop().
    if (std::exchange(m_closedAnnounced, true))
        return;
    Q_EMIT closed();
}

bool HttpConnection::isOpen() const
{
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

void HttpConnection::readAvailable()
{
    if (!m_socket)
        return;
    m_buffer += m_socket->readAll();
    parseNext();
}

void HttpConnection::parseNext()
{
    // Parsing stops while a reply is pending; pipelined requests stay in the buffer until
    // finishReply schedules parsing again.
    while (!m_awaitingReply && isOpen()) {
        // A negative m_bodyLength means no head has been parsed yet for the current request.
        if (m_bodyLength < 0) {
            const qsizetype headEnd = m_buffer.indexOf("\r\n\r\n");
            if (headEnd < 0) {
                if (m_buffer.size() > maxHeadBytes)
                    failTransport(431, "En-têtes trop longs");
                return;
            }
            if (!parseHead(headEnd))
                return;
        }
        // Waits for the whole body: with Content-Length 10 and 4 bytes buffered, nothing is
        // emitted until 6 more arrive.
        if (m_buffer.size() < m_bodyLength)
            return;
        m_pending.body = m_buffer.left(m_bodyLength);
        m_buffer.remove(0, m_bodyLength);
        m_bodyLength = -1;
        m_awaitingReply = true;
        // m_pending is reset, so the next head starts from an empty request.
        const HttpRequest request = std::exchange(m_pending, HttpRequest());
        Q_EMIT requestReceived(request);
    }
}

// Reads the request line and the headers. The target is everything between the first and
// the last blank, so that a raw blank inside it reaches the encoding check instead of
// being mistaken for a malformed line.
bool HttpConnection::parseHead(qsizetype headEnd)
{
    // Every line of the head, the last included, ends in CRLF; the blank line is left out.
    const QByteArray head = m_buffer.left(headEnd + 2);
    // Removes the head and its blank line, which leaves the body at the start of the buffer.
    m_buffer.remove(0, headEnd + 4);
    // Because the final CRLF was kept, splitting on LF leaves an empty last piece, which is
    // removed next; every other line must still end in CR.
    QList<QByteArray> lines = head.split('\n');
    lines.removeLast();
    QByteArray requestLine = lines.first();
    if (!requestLine.endsWith('\r')) {
        failTransport(400, "Ligne de requête invalide");
        return false;
    }
    requestLine.chop(1);
    const qsizetype first = requestLine.indexOf(' ');
    const qsizetype last = requestLine.lastIndexOf(' ');
    const QByteArray version = requestLine.mid(last + 1);
    // Needs a method, a target and a known version: "GET  HTTP/1.1" with two blanks fails, because
    // last is first plus one.
    if (first <= 0 || last <= first + 1 || (version != "HTTP/1.1" && version != "HTTP/1.0")) {
        failTransport(400, "Ligne de requête invalide");
        return false;
    }
    HttpRequest request;
    request.method = requestLine.left(first);
    request.target = requestLine.mid(first + 1, last - first - 1);
    const qsizetype question = request.target.indexOf('?');
    request.path = question < 0 ? request.target : request.target.left(question);
    request.hasQuery = question >= 0;
    if (request.hasQuery)
        request.rawQuery = request.target.mid(question + 1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QByteArray line = lines.at(i);
        const qsizetype colon = line.indexOf(':');
        // A header name may not be empty or contain a blank, and the value is trimmed of
        // surrounding whitespace.
        if (!line.endsWith('\r') || colon <= 0 || line.left(colon).contains(' ')) {
            failTransport(400, "En-tête invalide");
            return false;
        }
        line.chop(1);
        request.headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
    }
    // Chunked or other transfer encodings are refused outright with 501.
    if (request.hasHeader("Transfer-Encoding")) {
        failTransport(501, "Transfer-Encoding non pris en charge");
        return false;
    }
    qsizetype length = 0;
    if (request.hasHeader("Content-Length")) {
        const QByteArray text = request.header("Content-Length");
        // Only digits pass, so "+5" or "-1" fail, and a value too large for toLongLong fails
        // through ok.
        bool ok = !text.isEmpty();
        for (char c : text)
            ok = ok && c >= '0' && c <= '9';
        length = ok ? text.toLongLong(&ok) : 0;
        if (!ok) {
            failTransport(400, "Content-Length invalide");
            return false;
        }
        if (length > maxBodyBytes) {
            failTransport(413, "Corps trop long");
            return false;
        }
    }
    const QByteArray connection = request.header("Connection").toLower();
    // HTTP/1.0 closes unless keep-alive is asked for; HTTP/1.1 stays open unless close is asked
    // for.
    m_closeAfterReply = version == "HTTP/1.0" ? !connection.contains("keep-alive") : connection.contains("close");
    m_bodyLength = length;
    m_pending = request;
    return true;
}

void HttpConnection::sendReply(const HttpReply &reply)
{
    // A reply is ignored when no request is pending or the socket is gone, so a late or second
    // reply is discarded.
    if (!m_awaitingReply || !isOpen())
        return;
    // 204 and 304 carry no body at all; writing one would corrupt the next reply.
    const bool bodyless = reply.status == 204 || reply.status == 304 || reply.status < 200;
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    // The JSON Content-Type is added only when the reply has none of its own.
    if (!findHeader(reply.headers, "Content-Type"))
        out += "Content-Type: application/json; charset=utf-8\r\n";
    for (const auto &[name, value] : reply.headers)
        out += name + ": " + value + "\r\n";
    if (!bodyless)
        out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    out += m_closeAfterReply ? "Connection: close\r\n\r\n" : "Connection: keep-alive\r\n\r\n";
    // The head goes out at once and the body follows byte by byte; an empty body takes the plain
    // path.
    if (!bodyless && reply.dripMs > 0 && !reply.body.isEmpty()) {
        m_socket->write(out);
        m_drip = reply.body;
        m_dripMs = reply.dripMs;
        dripNext();
        return;
    }
    if (!bodyless)
        out += reply.body;
    m_socket->write(out);
    finishReply();
}

void HttpConnection::dripNext()
{
    // If the client went away during the drip, the rest of the body is discarded.
    if (!isOpen()) {
        m_drip.clear();
        return;
    }
    m_socket->write(m_drip.left(1));
    m_drip.remove(0, 1);
    if (m_drip.isEmpty()) {
        finishReply();
        return;
    }
    QTimer::singleShot(m_dripMs, this, &HttpConnection::dripNext);
}

void HttpConnection::finishReply()
{
    m_awaitingReply = false;
    // disconnectFromHost lets written data flush before closing, unlike drop(), which aborts.
    if (m_closeAfterReply) {
        m_socket->disconnectFromHost();
        return;
    }
    // Requests that arrived behind this one are read on the next turn of the loop, so that
    // a reply sent from inside the request signal does not re-enter the handler.
    QTimer::singleShot(0, this, &HttpConnection::parseNext);
}

void HttpConnection::drop()
{
    m_awaitingReply = false;
    // abort discards unsent data at once; announceClosed stops a second closed signal if the
    // socket also reports the disconnect.
    if (m_socket)
        m_socket->abort();
    announceClosed();
}

void HttpConnection::failTransport(int status, const char *message)
{
    const QJsonObject body{{QStringLiteral("success"), false}, {QStringLiteral("message"), QString::fromUtf8(message)}};
    // Marks a reply as pending so that sendReply accepts it during parsing, and forces a close
    // afterwards, since the rest of the buffer has no known request boundary.
    m_awaitingReply = true;
    m_closeAfterReply = true;
    sendReply({status, QJsonDocument(body).toJson(QJsonDocument::Compact)});
}

} // namespace Fake
