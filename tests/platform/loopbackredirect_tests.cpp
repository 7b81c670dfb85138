// The sign-in's loopback listener against connections that hold a place without sending a
// request, and against a client that reconnects in a loop: neither can keep the browser's
// redirect out.

#include "loopbackredirect.h"
#include "testsupport.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpSocket>

#include <atomic>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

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

sockaddr_in loopback(quint16 port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A client that connects and leaves at once, again and again, as fast as it can, from a
// thread of its own. It leaves with a reset, so that its connections linger nowhere.
class ReconnectingClient {
public:
    explicit ReconnectingClient(quint16 port)
        : m_thread([this, port] { run(port); })
    {
    }
    ~ReconnectingClient()
    {
        m_stop = true;
        m_thread.join();
    }
    ReconnectingClient(const ReconnectingClient &) = delete;
    ReconnectingClient &operator=(const ReconnectingClient &) = delete;
    int connections() const { return m_connections; }

private:
    void run(quint16 port)
    {
        const sockaddr_in address = loopback(port);
        while (!m_stop) {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            if (fd < 0)
                continue;
            const linger reset{1, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
            ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address);
            // It does not wait for a listener whose queue is full: it comes back a moment later.
            pollfd writable{fd, POLLOUT, 0};
            int error = 0;
            socklen_t length = sizeof error;
            if (::poll(&writable, 1, 2) == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 &&
                error == 0) {
                ++m_connections;
                ::close(fd);
            } else {
                ::close(fd);
                std::this_thread::sleep_for(1ms);
            }
        }
    }

    std::atomic<bool> m_stop{false};
    std::atomic<int> m_connections{0};
    std::thread m_thread; // last: it starts once the rest is built
};

// A browser following the redirect, from a thread of its own: it connects, takes a moment
// (as browsers do, which open a connection before the request is ready), sends the request
// and reads the reply to its end. Empty when the connection failed.
QByteArray followRedirect(quint16 port, const QByteArray &target)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return {};
    const timeval limit{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    QByteArray reply;
    const sockaddr_in address = loopback(port);
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0) {
        std::this_thread::sleep_for(200ms);
        const QByteArray request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        if (::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL) == request.size()) {
            char buffer[4096];
            ssize_t got = 0;
            while ((got = ::recv(fd, buffer, sizeof buffer, 0)) > 0)
                reply.append(buffer, got);
        }
    }
    ::close(fd);
    return reply;
}

} // namespace

TEST(LoopbackRedirect, AFullListenerDropsTheIdlestConnectionForTheRedirect)
{
    LoopbackRedirect redirect;
    ASSERT_TRUE(redirect.listen(state, 30s));
    std::vector<std::unique_ptr<QTcpSocket>> held;
    for (int i = 0; i < LoopbackRedirect::maxConnections; ++i)
        held.push_back(connectTo(redirect));
    // Past the grace of the newest; the first one opened has sent something and keeps its place.
    pumpEvents(LoopbackRedirect::connectionGrace + 100ms);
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

TEST(LoopbackRedirect, AFullListenerTurnsTheNewcomerAwayWhenNoPlaceMayBeTaken)
{
    struct Case {
        const char *name;
        QByteArray sent;                // by each held connection
        std::chrono::milliseconds wait; // before the newcomer comes
    };
    const Case cases[] = {
        {"silent, younger than the grace", {}, 0ms},
        {"past the grace, each with a request line", "GET /?state=x HTTP/1.1\r\n",
         LoopbackRedirect::connectionGrace + 100ms},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackRedirect redirect;
        ASSERT_TRUE(redirect.listen(state, 30s));
        std::vector<std::unique_ptr<QTcpSocket>> held;
        for (int i = 0; i < LoopbackRedirect::maxConnections; ++i) {
            held.push_back(connectTo(redirect));
            if (!c.sent.isEmpty())
                send(*held.back(), c.sent);
        }
        pumpEvents(c.wait);
        auto newcomer = connectTo(redirect);
        EXPECT_TRUE(testing_support::spinUntil([&] { return !isOpen(*newcomer); }, 1s));
        for (size_t i = 0; i < held.size(); ++i)
            EXPECT_TRUE(isOpen(*held.at(i))) << i;
    }
}

// What the system already holds for the listener counts before the event loop has read it.
TEST(LoopbackRedirect, ANewcomerFindsRoomByWhatTheClientsDidBeforeTheListenerLooked)
{
    struct Case {
        const char *name;
        std::chrono::milliseconds wait; // before the held connections act
        int actor;                      // the held connection that acts
        bool leaves;                    // it leaves; otherwise it sends a request line
        int madeRoom;                   // the held connection that gives its place
    };
    const Case cases[] = {
        {"the oldest has sent bytes not read yet", LoopbackRedirect::connectionGrace + 100ms, 0, false, 1},
        {"a young one has left", 0ms, 3, true, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackRedirect redirect;
        ASSERT_TRUE(redirect.listen(state, 30s));
        std::vector<std::unique_ptr<QTcpSocket>> held;
        for (int i = 0; i < LoopbackRedirect::maxConnections; ++i)
            held.push_back(connectTo(redirect));
        pumpEvents(c.wait);
        // Between two turns of the listener's event loop: it sees the newcomer first.
        QTcpSocket &actor = *held.at(c.actor);
        if (c.leaves) {
            actor.abort();
        } else {
            actor.write("GET /?state=x HTTP/1.1\r\n");
            ASSERT_TRUE(actor.waitForBytesWritten(1000));
        }
        QTcpSocket newcomer;
        newcomer.connectToHost(QHostAddress::LocalHost, redirect.port());
        ASSERT_TRUE(newcomer.waitForConnected(1000));
        pumpEvents(200ms);

        EXPECT_TRUE(isOpen(newcomer));
        for (int i = 0; i < LoopbackRedirect::maxConnections; ++i) {
            if (i != c.madeRoom) {
                EXPECT_TRUE(isOpen(*held.at(i))) << i;
            }
        }
        EXPECT_TRUE(testing_support::spinUntil([&] { return !isOpen(*held.at(c.madeRoom)); }, 1s));
    }
}

TEST(LoopbackRedirect, TurnedAwayConnectionsPrintAtMostOneLineAnInterval)
{
    CapturedLines lines;
    LoopbackRedirect redirect;
    ASSERT_TRUE(redirect.listen(state, 30s));
    std::vector<std::unique_ptr<QTcpSocket>> held;
    for (int i = 0; i < LoopbackRedirect::maxConnections; ++i) {
        held.push_back(connectTo(redirect));
        send(*held.back(), "GET /?state=x HTTP/1.1\r\n");
    }
    std::vector<std::unique_ptr<QTcpSocket>> turnedAway;
    turnedAway.push_back(connectTo(redirect));
    QElapsedTimer sinceFirstLine;
    sinceFirstLine.start();
    EXPECT_EQ(lines.lines(), QStringList{QStringLiteral(
                                 "⚠️ Connexion Google : 1 connexion refusée (trop de connexions en attente)")});
    for (int i = 0; i < 3; ++i)
        turnedAway.push_back(connectTo(redirect));
    EXPECT_EQ(lines.lines().size(), 1);

    // Those turned away since come in one line, once the interval is over.
    ASSERT_TRUE(testing_support::spinUntil([&] { return lines.lines().size() == 2; },
                                           LoopbackRedirect::refusalLineInterval + 1s));
    EXPECT_GE(sinceFirstLine.elapsed(), (LoopbackRedirect::refusalLineInterval - 100ms).count());
    EXPECT_EQ(lines.lines().last(),
              QStringLiteral("⚠️ Connexion Google : 3 connexions refusées (trop de connexions en attente)"));
    pumpEvents(LoopbackRedirect::refusalLineInterval + 200ms);
    EXPECT_EQ(lines.lines().size(), 2);
    for (const auto &socket : turnedAway)
        EXPECT_FALSE(isOpen(*socket));
}

TEST(LoopbackRedirect, AClientReconnectingInALoopLeavesTheBrowsersRedirectIn)
{
    constexpr int signIns = 20;
    LoopbackRedirect redirect;
    int completed = 0;
    for (int run = 0; run < signIns; ++run) {
        const QString runState = state + QString::number(run);
        ASSERT_TRUE(redirect.listen(runState, 30s));
        ReconnectingClient client(redirect.port());
        // The listener is already busy with it when the browser comes.
        ASSERT_TRUE(testing_support::spinUntil([&] { return client.connections() >= 100; }, 5s));
        auto browser = std::async(std::launch::async, followRedirect, redirect.port(),
                                  "/?state=" + runState.toUtf8() + "&code=c-" + QByteArray::number(run));
        ASSERT_TRUE(
            testing_support::spinUntil([&] { return browser.wait_for(0ms) == std::future_status::ready; }, 30s));
        const QByteArray reply = browser.get();
        const auto received = redirect.takeRedirect(runState);
        const bool signedIn = reply.startsWith("HTTP/1.1 200 OK\r\n") && received && !received->code.isEmpty();
        EXPECT_TRUE(signedIn) << "run " << run << ", after " << client.connections()
                              << " connections of the other client; the browser read: " << reply.left(40).constData();
        completed += signedIn ? 1 : 0;
    }
    EXPECT_EQ(completed, signIns);
}
