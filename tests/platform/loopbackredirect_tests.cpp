// The sign-in's loopback listener against connections that hold a place without sending a
// request: they cannot keep the browser's redirect out.

#include "loopbackredirect.h"
#include "testsupport.h"

#include <QHostAddress>
#include <QTcpSocket>

#include <memory>
#include <vector>

using namespace std::chrono_literals;

namespace {

const QString state = QStringLiteral("st-4f2a");

std::unique_ptr<QTcpSocket> connectTo(const LoopbackRedirect &redirect)
{
    auto socket = std::make_unique<QTcpSocket>();
    socket->connectToHost(QHostAddress::LocalHost, redirect.port());
    EXPECT_TRUE(socket->waitForConnected(1000));
    // Accepted by the listener before the next one comes.
    pumpEvents(20ms);
    return socket;
}

void send(QTcpSocket &socket, const QByteArray &bytes)
{
    socket.write(bytes);
    EXPECT_TRUE(socket.waitForBytesWritten(1000));
    pumpEvents(20ms);
}

bool isOpen(const QTcpSocket &socket)
{
    return socket.state() == QAbstractSocket::ConnectedState;
}

} // namespace

TEST(LoopbackRedirect, AFullListenerDropsTheIdlestConnectionForTheRedirect)
{
    LoopbackRedirect redirect;
    ASSERT_TRUE(redirect.listen(state, 30s));
    std::vector<std::unique_ptr<QTcpSocket>> held;
    for (int i = 0; i < LoopbackRedirect::maxConnections; ++i)
        held.push_back(connectTo(redirect));
    // The first one opened is not the idlest: it has sent something since the others came.
    send(*held.front(), "GE");

    auto browser = connectTo(redirect);
    send(*browser, "GET /?state=" + state.toUtf8() + "&code=c-81 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    ASSERT_TRUE(testing_support::spinUntil([&] { return browser->bytesAvailable() > 0; }, 5s));
    EXPECT_TRUE(browser->readAll().startsWith("HTTP/1.1 200 OK\r\n"));
    const auto received = redirect.takeRedirect(state);
    ASSERT_TRUE(received.has_value());
    EXPECT_EQ(received->code, QStringLiteral("c-81"));

    // The second one opened made room; the others keep their place.
    EXPECT_TRUE(testing_support::spinUntil([&] { return !isOpen(*held.at(1)); }, 1s));
    EXPECT_TRUE(isOpen(*held.front()));
    for (size_t i = 2; i < held.size(); ++i)
        EXPECT_TRUE(isOpen(*held.at(i))) << i;
}

TEST(LoopbackRedirect, AConnectionWithoutARequestLineSoonIsClosed)
{
    LoopbackRedirect redirect;
    ASSERT_TRUE(redirect.listen(state, 30s));
    struct Case {
        const char *name;
        QByteArray sent;
        bool keptOpen; // past the request line's limit
    };
    const Case cases[] = {
        {"nothing", {}, false},
        {"part of a request line", "GET /?state=", false},
        {"a request line alone", "GET /?state=x HTTP/1.1\r\n", true},
        {"a request line and part of a header", "GET / HTTP/1.1\r\nHost: 127.0", true},
    };
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    for (const Case &c : cases) {
        sockets.push_back(connectTo(redirect));
        if (!c.sent.isEmpty())
            send(*sockets.back(), c.sent);
    }
    const auto settled = [&] {
        for (size_t i = 0; i < sockets.size(); ++i) {
            if (isOpen(*sockets[i]) != cases[i].keptOpen)
                return false;
        }
        return true;
    };
    // Well before the whole request's limit, and still so a moment later.
    EXPECT_TRUE(testing_support::spinUntil(settled, LoopbackRedirect::requestLineTimeout + 2s));
    pumpEvents(500ms);
    for (size_t i = 0; i < sockets.size(); ++i)
        EXPECT_EQ(isOpen(*sockets[i]), cases[i].keptOpen) << cases[i].name;
}
