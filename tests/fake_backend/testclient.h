#pragma once
// HTTP client of the fake's own tests: plain QNetworkAccessManager requests, plus a raw
// socket exchange for requests that no URL class would write (a raw blank or lower-case
// hexadecimal in the request target, a POST without Content-Type). Every wait is bounded.

#include "fakebackend.h"

#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>

using Headers = QList<std::pair<QByteArray, QByteArray>>;

struct HttpResult {
    int status = 0; // 0: no HTTP reply
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    bool finished = false;

    QJsonObject object() const;
};

class TestClient {
public:
    explicit TestClient(const FakeBackend &fake)
        : m_fake(&fake)
    {
    }
    explicit TestClient(quint16 port)
        : m_port(port)
    {
    } // a fake in another process

    // `target` is the raw request target ("/api/v2/user/?query=%7B...").
    HttpResult send(const QByteArray &method, const QByteArray &target, const Headers &headers,
                    const QByteArray &body = {}, int transferTimeoutMs = 0);
    // Starts a request without waiting (for held or delayed replies).
    QNetworkReply *start(const QByteArray &method, const QByteArray &target, const Headers &headers,
                         const QByteArray &body = {}, int transferTimeoutMs = 0);
    static HttpResult wait(QNetworkReply *reply, int timeoutMs = 5000);

    HttpResult login(const QString &user, const QString &password);
    QString token(); // logs in with the fake's default account
    HttpResult read(const QByteArray &route, const QString &queryText, const QString &token);
    HttpResult write(const QByteArray &method, const QByteArray &route, const QJsonObject &body, const QString &token);

    // Writes `request` as is on a new connection and reads the reply until the server closes.
    HttpResult raw(const QByteArray &request);

    static Headers json() { return {{"Content-Type", "application/json"}}; }
    static Headers json(const QString &token)
    {
        return {{"Content-Type", "application/json"}, {"F-Auth-Token", token.toLatin1()}};
    }
    // The client's encoding of a query value (letters, digits and "-._~/?" stay raw).
    static QByteArray encode(const QString &text);

private:
    quint16 port() const { return m_fake ? m_fake->port() : m_port; }

    const FakeBackend *m_fake = nullptr;
    quint16 m_port = 0;
    QNetworkAccessManager m_nam;
};

#include <gtest/gtest.h>
#include <ostream>

// Readable JSON in assertion messages.
void PrintTo(const QJsonObject &value, std::ostream *os);
void PrintTo(const QJsonArray &value, std::ostream *os);
void PrintTo(const QJsonValue &value, std::ostream *os);

// A fake listening on a free loopback port, and a client for it.
class FakeBackendTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fake.listen()); }
    void TearDown() override { fake.stop(); }

    FakeBackend fake;
    TestClient client{fake};
};
// The suite name of the plain tests, so that ctest's names all begin with "fake_backend".
using fake_backend = FakeBackendTest;
