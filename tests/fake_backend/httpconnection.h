#pragma once
// One client connection of the fake: reads HTTP/1.1 requests (Content-Length bodies,
// keep-alive or "Connection: close") and writes their replies, one request at a time, so
// that a delayed or held reply keeps the order of replies on that connection.

#include "httprequest.h"

#include <QObject>
#include <QPointer>
#include <QTcpSocket>

namespace Fake {

class HttpConnection : public QObject {
    Q_OBJECT
public:
    explicit HttpConnection(QTcpSocket *socket, QObject *parent = nullptr);

    // Answers the request last handed out and goes on with the next one in the buffer.
    void sendReply(const HttpReply &reply);
    // Closes the connection without a reply (a reset as the client sees it).
    void drop();
    bool isOpen() const;

Q_SIGNALS:
    void requestReceived(const Fake::HttpRequest &request);
    void closed();

private:
    void readAvailable();
    void parseNext();
    bool parseHead(qsizetype headEnd);
    void failTransport(int status, const char *message);
    void announceClosed();
    // After the whole reply went out: close, or read the next request.
    void finishReply();
    void dripNext();

    QPointer<QTcpSocket> m_socket;
    QByteArray m_buffer;
    HttpRequest m_pending;       // head parsed, body still arriving
    qsizetype m_bodyLength = -1; // -1: no head parsed yet
    bool m_awaitingReply = false;
    bool m_closeAfterReply = false;
    bool m_closedAnnounced = false;
    QByteArray m_drip; // what is left of a dripped body
    int m_dripMs = 0;
};

} // namespace Fake
