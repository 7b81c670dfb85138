/*
 * Drives the fake over real HTTP on the loopback. start builds a request from a raw target and
 * headers and sends it through the access manager. wait blocks in a local event loop until the
 * reply finishes or a timeout passes, and send chains the two. login, read and write build the
 * back end's URLs and bodies on top of send, and raw goes around Qt's HTTP stack with a bare
 * socket. The PrintTo overloads let gtest print JSON compactly.
 */
#include "testclient.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpSocket>
#include <QTimer>

QJsonObject HttpResult::object() const
{
    return QJsonDocument::fromJson(body).object();
}

QNetworkReply *TestClient::start(const QByteArray &method, const QByteArray &target, const Headers &headers,
                                 const QByteArray &body, int transferTimeoutMs)
{
    // StrictMode makes fromEncoded refuse a target holding characters a URL may not contain rather
    // than repair it; such targets are sent through raw.
    const QUrl url = QUrl::fromEncoded("http://127.0.0.1:" + QByteArray::number(port()) + target, QUrl::StrictMode);
    QNetworkRequest request(url);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    // Zero or less leaves the request without a transfer timeout.
    if (transferTimeoutMs > 0)
        request.setTransferTimeout(transferTimeoutMs);
    return m_nam.sendCustomRequest(request, method, body);
}

HttpResult TestClient::wait(QNetworkReply *reply, int timeoutMs)
{
    // A reply that has already finished skips the loop. Otherwise the loop ends on finished or
    // after timeoutMs, whichever comes first.
    if (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    HttpResult result;
    result.finished = reply->isFinished();
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.error = reply->error();
    // A reply still running at the timeout is aborted and returned with finished false and an
    // empty body.
    if (result.finished)
        result.body = reply->readAll();
    else
        reply->abort();
    // deleteLater rather than delete, since the reply may still be inside its own signal emission.
    reply->deleteLater();
    return result;
}

HttpResult TestClient::send(const QByteArray &method, const QByteArray &target, const Headers &headers,
                            const QByteArray &body, int transferTimeoutMs)
{
    return wait(start(method, target, headers, body, transferTimeoutMs));
}

HttpResult TestClient::login(const QString &user, const QString &password)
{
    const QJsonObject body{{QStringLiteral("action"), QStringLiteral("auth")},
                           {QStringLiteral("data"),
                            QJsonObject{{QStringLiteral("username"), user}, {QStringLiteral("password"), password}}}};
    return send("POST", "/api/v2/auth/", json(), QJsonDocument(body).toJson(QJsonDocument::Compact));
}

QString TestClient::token()
{
    // These are the token book's default credentials. If the login fails or the fake omits the
    // token, this returns an empty string.
    const HttpResult r = login(QStringLiteral("demo"), QStringLiteral("velmarine-demo"));
    return r.object().value(QLatin1String("token")).toString();
}

QByteArray TestClient::encode(const QString &text)
{
    // Example: "{ id }" becomes "%7B%20id%20%7D"; letters, digits and the listed characters stay
    // raw.
    return text.toUtf8().toPercentEncoding("-._~/?");
}

HttpResult TestClient::read(const QByteArray &route, const QString &queryText, const QString &token)
{
    return send("GET", "/api/v2" + route + "?query=" + encode(queryText), json(token));
}

HttpResult TestClient::write(const QByteArray &method, const QByteArray &route, const QJsonObject &body,
                             const QString &token)
{
    return send(method, "/api/v2" + route, json(token), QJsonDocument(body).toJson(QJsonDocument::Compact));
}

HttpResult TestClient::raw(const QByteArray &request)
{
    // The socket and the lambdas live in this stack frame. The loop ends when the server
    // disconnects, on a socket error, or after 5 seconds.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port());
    QByteArray received;
    QObject::connect(&socket, &QTcpSocket::connected, &socket, [&] { socket.write(request); });
    QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [&] { received += socket.readAll(); });
    QEventLoop loop;
    QObject::connect(&socket, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QTcpSocket::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    // Picks up bytes that arrived with the disconnect but were not yet delivered through
    // readyRead.
    received += socket.readAll();

    HttpResult result;
    // Only the status line is parsed, and the body is whatever follows the first blank line.
    // Example: "HTTP/1.1 400 Bad Request\r\n...\r\n\r\n{...}" gives status 400 and the JSON after
    // the blank line. Headers are not interpreted.
    const qsizetype headEnd = received.indexOf("\r\n\r\n");
    const QList<QByteArray> statusLine = received.left(received.indexOf("\r\n")).split(' ');
    result.finished = headEnd >= 0 && statusLine.size() >= 2;
    if (result.finished) {
        result.status = statusLine.at(1).toInt();
        result.body = received.mid(headEnd + 4);
    }
    return result;
}

void PrintTo(const QJsonObject &value, std::ostream *os)
{
    *os << QJsonDocument(value).toJson(QJsonDocument::Compact).toStdString();
}

void PrintTo(const QJsonArray &value, std::ostream *os)
{
    *os << QJsonDocument(value).toJson(QJsonDocument::Compact).toStdString();
}

void PrintTo(const QJsonValue &value, std::ostream *os)
{
    // A scalar cannot be a QJsonDocument on its own, so it is printed inside a one-element array:
    // 5 prints as [5].
    if (value.isObject())
        PrintTo(value.toObject(), os);
    else if (value.isArray())
        PrintTo(value.toArray(), os);
    else
        *os << QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).toStdString();
}
