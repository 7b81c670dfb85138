// Transport, login and the checks every back-end route shares: exact paths, methods,
// Content-Type, token, the "query" parameter and its encoding.

#include "testclient.h"
#include "testsupport.h"

#include <QJsonDocument>
#include <QRegularExpression>

namespace {

// A multi-line people query; its newlines and blanks must be escaped, so each target built from it
// carries escapes beside raw letters.
const QString usersQuery = QStringLiteral("{\n    User(\n        limit: 30\n    )\n    {\n        id\n"
                                          "        pseudo\n        entity\n        api_id\n    }\n}");

// How a case gets its F-Auth-Token: none at all, a fresh login, a well-formed value that was never
// issued, or a login token made stale by the clock or by revocation.
enum class Token { None, Live, Unknown, Expired, Revoked };

struct ProtocolCase {
    const char *name;
    const char *method;
    const char *target;      // "{Q}" stands for the encoded people query
    const char *contentType; // nullptr: no header
    Token token;
    const char *body;
    int status;
    const char *message; // nullptr: a successful read of the people
};

// Names the case in test names and messages.
void PrintTo(const ProtocolCase &c, std::ostream *os)
{
    *os << c.name;
}

// Each case breaks one rule and keeps the rest, so together they fix the order of checks: an
// unknown path gives 404 before anything else, then a wrong method 405, then a missing or non-JSON
// Content-Type 400, then the token 401, and only then a body or query fault 400.
// "NotFoundBeforeOtherChecks" sends DELETE with no headers and still gets 404;
// "ContentTypeBeforeToken" lacks both and gets the Content-Type message; a charset after
// application/json is accepted.
const ProtocolCase protocolCases[] = {
    {"UnknownRoute", "GET", "/api/v2/users/?query={Q}", "application/json", Token::Live, "", 404, "Not found"},
    {"NoTrailingSlash", "GET", "/api/v2/user?query={Q}", "application/json", Token::Live, "", 404, "Not found"},
    {"OtherApiVersion", "GET", "/api/v1/user/?query={Q}", "application/json", Token::Live, "", 404, "Not found"},
    {"NotFoundBeforeOtherChecks", "DELETE", "/api/v2/people/", nullptr, Token::None, "", 404, "Not found"},
    {"WriteOnReadOnlyRoute", "POST", "/api/v2/absence/", "application/json", Token::Live, "{}", 405,
     "Method not allowed"},
    {"UnknownMethodOnWriteRoute", "PATCH", "/api/v2/sprint/", "application/json", Token::Live, "{}", 405,
     "Method not allowed"},
    {"LoginByGet", "GET", "/api/v2/auth/", "application/json", Token::None, "", 405, "Method not allowed"},
    {"MethodBeforeContentType", "POST", "/api/v2/crm/", nullptr, Token::None, "{}", 405, "Method not allowed"},
    {"ReadWithoutContentType", "GET", "/api/v2/user/?query={Q}", nullptr, Token::Live, "", 400,
     "Content-Type manquant"},
    {"ContentTypeBeforeToken", "GET", "/api/v2/user/?query={Q}", nullptr, Token::None, "", 400,
     "Content-Type manquant"},
    {"ReadAsPlainText", "GET", "/api/v2/user/?query={Q}", "text/plain", Token::Live, "", 400, "Content-Type manquant"},
    {"ContentTypeWithCharset", "GET", "/api/v2/user/?query={Q}", "application/json; charset=utf-8", Token::Live, "",
     200, nullptr},
    {"ReadWithoutToken", "GET", "/api/v2/user/?query={Q}", "application/json", Token::None, "", 401, "Token invalide"},
    {"UnknownToken", "GET", "/api/v2/user/?query={Q}", "application/json", Token::Unknown, "", 401, "Token invalide"},
    {"ExpiredToken", "GET", "/api/v2/user/?query={Q}", "application/json", Token::Expired, "", 401, "Token invalide"},
    {"RevokedToken", "GET", "/api/v2/user/?query={Q}", "application/json", Token::Revoked, "", 401, "Token invalide"},
    {"WriteWithoutToken", "PUT", "/api/v2/postit/", "application/json", Token::None,
     R"({"action":"update","data":{"id":"1","etat":"1"}})", 401, "Token invalide"},
    {"ReadWithBody", "GET", "/api/v2/user/?query={Q}", "application/json", Token::Live, "{}", 400, "Requête invalide"},
    {"ReadWithoutQuery", "GET", "/api/v2/user/", "application/json", Token::Live, "", 400, "Requête invalide"},
    {"ReadWithOtherParameter", "GET", "/api/v2/user/?q={Q}", "application/json", Token::Live, "", 400,
     "Requête invalide"},
    {"GoodRead", "GET", "/api/v2/user/?query={Q}", "application/json", Token::Live, "", 200, nullptr},
};

// GoogleTest makes a new fixture object for each parameter, so each case starts from the fixture's
// fresh state.
class ProtocolTest : public FakeBackendTest, public ::testing::WithParamInterface<ProtocolCase> {};

TEST_P(ProtocolTest, AnswersAsTheBackEnd)
{
    const ProtocolCase &c = GetParam();
    // One User record, so a read that passes every check returns a list of exactly one.
    ASSERT_TRUE(fake.seed(
        QStringLiteral("User"),
        QJsonDocument::fromJson(R"([{"id":"1","pseudo":"ana","entity":"interne","api_id":"FF0000"}])").array()));
    // A fixed clock makes the login time known, so the expired case can move exactly one hour past
    // it.
    const QDateTime t0(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);
    fake.setServerNow(t0);
    QString token;
    switch (c.token) {
    case Token::None:
        break;
    case Token::Live:
        token = client.token();
        break;
    case Token::Unknown:
        // Thirty-two hex digits, the shape of a real token, so only the fake's record of issued
        // tokens can reject it.
        token = QStringLiteral("0123456789abcdef0123456789abcdef");
        break;
    case Token::Expired:
        token = client.token();
        // The clock moves after the login, so the token was live when issued and is stale only
        // when the request is sent.
        fake.setServerNow(t0.addSecs(3600));
        break;
    case Token::Revoked:
        token = client.token();
        // The token comes from a successful login and is then withdrawn along with every other
        // token.
        fake.revokeAllTokens();
        break;
    }
    Headers headers;
    // A null contentType sends no header at all, which differs from sending an empty value.
    if (c.contentType)
        headers.append(std::pair<QByteArray, QByteArray>("Content-Type", c.contentType));
    if (c.token != Token::None)
        headers.append(std::pair<QByteArray, QByteArray>("F-Auth-Token", token.toLatin1()));
    QByteArray target(c.target);
    // "{Q}" is replaced in every target, so the "q=" case carries the same value as "query=" and
    // fails only on the parameter name.
    target.replace("{Q}", TestClient::encode(usersQuery));

    const HttpResult r = client.send(c.method, target, headers, c.body);

    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.status, c.status);
    if (c.message) {
        EXPECT_EQ(r.object(), (QJsonObject{{QStringLiteral("success"), false},
                                           {QStringLiteral("message"), QString::fromUtf8(c.message)}}));
    } else {
        // Success is judged by the one seeded user arriving under data.User.
        EXPECT_EQ(r.object().value(QLatin1String("data")).toObject().value(QLatin1String("User")).toArray().size(), 1);
    }
    EXPECT_EQ(fake.requests().last().target, target); // the client sent the target unchanged
}

INSTANTIATE_TEST_SUITE_P(fake_backend, ProtocolTest, ::testing::ValuesIn(protocolCases));

// Raw request targets: the "query" value must be exactly the client's encoding.
struct EncodingCase {
    const char *name;
    QByteArray from, to; // replaced in the canonical encoding; empty `from` appends `to`
    int status;
    const char *message; // nullptr: accepted
};

// Names the case in test names and messages.
void PrintTo(const EncodingCase &c, std::ostream *os)
{
    *os << c.name;
}

// Each case changes the first match of `from` in the canonical target, or appends `to`, giving a
// spelling that is not the client's encoding; only "Canonical" stays untouched and must return the
// seeded record. "EncodedLetter" escapes a letter that must stay raw, and "SecondParameter" adds
// "&" and "=", which the client's encoding would escape.
const EncodingCase encodingCases[] = {
    {"Canonical", "", "", 200, nullptr},
    {"LowerCaseHex", "%7B", "%7b", 400, "Encodage invalide"},
    {"RawBlank", "%20", " ", 400, "Encodage invalide"},
    {"RawPlus", "%2B", "+", 400, "Encodage invalide"},
    {"PlusForBlank", "%20", "+", 400, "Encodage invalide"},
    {"RawBrace", "%7B", "{", 400, "Encodage invalide"},
    {"EncodedLetter", "Clients", "%43lients", 400, "Encodage invalide"},
    {"TruncatedEscape", "", "%2", 400, "Encodage invalide"},
    {"SecondParameter", "", "&limit=3", 400, "Encodage invalide"},
    {"NotUtf8", "", "%FF", 400, "Encodage invalide"},
};

class EncodingTest : public FakeBackendTest, public ::testing::WithParamInterface<EncodingCase> {};

TEST_P(EncodingTest, AcceptsOnlyTheCanonicalEncoding)
{
    const EncodingCase &c = GetParam();
    // One odd id holds a plus, a blank, "/", "?", a quote and a non-ASCII letter.
    const QString id = QStringLiteral("a+b c/d?\"é");
    // The record's id holds exactly the characters the query filter compares, so the "Canonical"
    // reply shows the value came through decoding unchanged.
    fake.seed(QStringLiteral("Clients"), QJsonArray{QJsonObject{{QStringLiteral("id"), id}}});
    const QString text = QStringLiteral("{ Clients( filter: { id:{eq:\"a+b c/d?\\\"é\"} } ) { id } }");
    QByteArray raw = TestClient::encode(text);
    // Checks that "/" and "?" stay raw while "+" and the two UTF-8 bytes of "é" are escaped, so
    // the replacements below find the bytes they work on.
    ASSERT_TRUE(raw.contains("/d?") && raw.contains("%2B") && raw.contains("%C3%A9"));
    if (!c.from.isEmpty())
        raw.replace(raw.indexOf(c.from), c.from.size(), c.to);
    else
        raw += c.to;
    const QByteArray target = "/api/v2/crm/?query=" + raw;

    // The request is written out by hand so the target reaches the fake as built, and Connection:
    // close ends the exchange after one reply.
    const HttpResult r = client.raw("GET " + target +
                                    " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
                                    "application/json\r\nF-Auth-Token: " +
                                    client.token().toLatin1() + "\r\nConnection: close\r\n\r\n");

    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.status, c.status);
    if (c.message) {
        // Only the message is compared here; ProtocolTest already compares whole error replies.
        EXPECT_EQ(r.object().value(QLatin1String("message")).toString(), QString::fromUtf8(c.message));
    } else {
        EXPECT_EQ(r.object().value(QLatin1String("data")).toObject().value(QLatin1String("Clients")).toArray(),
                  (QJsonArray{QJsonObject{{QStringLiteral("id"), id}}}));
    }
    EXPECT_EQ(fake.requests().last().target, target);
}

INSTANTIATE_TEST_SUITE_P(fake_backend, EncodingTest, ::testing::ValuesIn(encodingCases));

struct LoginCase {
    const char *name;
    const char *body;
    int status;
    const char *message;
};

// Names the case in test names and messages.
void PrintTo(const LoginCase &c, std::ostream *os)
{
    *os << c.name;
}

// The body must be exactly an "auth" action with a text username and password under "data":
// another or missing action, an extra key at either level, a number for the password, a body that
// is not JSON, or an empty body gives 400. Credentials that are merely wrong still get 200 with
// success false, and the login is compared with its case, since "Demo" fails.
const LoginCase loginCases[] = {
    {"Good", R"({"action":"auth","data":{"username":"demo","password":"velmarine-demo"}})", 200,
     "Authentification réussie"},
    {"WrongPassword", R"({"action":"auth","data":{"username":"demo","password":"nope"}})", 200,
     "Identifiants invalides"},
    {"LoginOtherCase", R"({"data":{"password":"velmarine-demo","username":"Demo"},"action":"auth"})", 200,
     "Identifiants invalides"},
    {"OtherAction", R"({"action":"login","data":{"username":"demo","password":"velmarine-demo"}})", 400,
     "Requête invalide"},
    {"NoAction", R"({"data":{"username":"demo","password":"velmarine-demo"}})", 400, "Requête invalide"},
    {"ExtraDataKey", R"({"action":"auth","data":{"username":"demo","password":"velmarine-demo","remember":"1"}})", 400,
     "Requête invalide"},
    {"ExtraTopLevelKey", R"({"action":"auth","data":{"username":"demo","password":"velmarine-demo"},"token":"x"})", 400,
     "Requête invalide"},
    {"PasswordNotText", R"({"action":"auth","data":{"username":"demo","password":12}})", 400, "Requête invalide"},
    {"NotJson", "action=auth&username=demo", 400, "Requête invalide"},
    {"Empty", "", 400, "Requête invalide"},
};

class LoginTest : public FakeBackendTest, public ::testing::WithParamInterface<LoginCase> {};

TEST_P(LoginTest, ChecksBodyAndCredentials)
{
    const LoginCase &c = GetParam();
    const HttpResult r = client.send("POST", "/api/v2/auth/", TestClient::json(), c.body);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.status, c.status);
    const QJsonObject reply = r.object();
    // Only "Good" expects success: "WrongPassword" and "LoginOtherCase" share its 200 status but
    // not its outcome.
    const bool success = c.status == 200 && QByteArrayView(c.name) == "Good";
    EXPECT_EQ(reply.value(QLatin1String("success")), QJsonValue(success));
    EXPECT_EQ(reply.value(QLatin1String("message")).toString(), QString::fromUtf8(c.message));
    const QString token = reply.value(QLatin1String("token")).toString();
    // A successful login yields a token of 32 lower-case hex digits; a failed one yields none, and
    // the empty string fails the pattern.
    EXPECT_EQ(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(token).hasMatch(), success);
    // A refused login must leave no token live in the fake.
    EXPECT_EQ(fake.liveTokens().size(), success ? 1 : 0);
    // None of these requests carries F-Auth-Token, so the fake's flag for that header on login
    // stays down.
    EXPECT_FALSE(fake.tokenHeaderSeenOnAuth());
}

INSTANTIATE_TEST_SUITE_P(fake_backend, LoginTest, ::testing::ValuesIn(loginCases));

// The configured variants of a successful login, and how long its token lives on the
// server's clock.
TEST_F(fake_backend, LoginVariantsAndTokenLifetime)
{
    struct Variant {
        std::optional<qint64> expiresIn;
        bool omitted;
        // expiresIn is the configured lifetime, omitted leaves the token out of the reply, and
        // lastGoodSecond is the last second after login at which the token still reads.
        qint64 lastGoodSecond; // -1: the token never expires
    };
    // With 3600 the token reads at t0+3599 and fails at t0+3600; with 60, at 59 and 60; with no
    // lifetime the reply has no expires_in and the token still reads ten years on; the omitted
    // variant checks only the reply.
    const Variant variants[] = {{3600, false, 3599}, {60, false, 59}, {std::nullopt, false, -1}, {3600, true, 0}};
    const QDateTime t0(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);
    QDateTime now;
    // The clock reads `now` by reference, so each step below moves server time by assignment
    // alone.
    fake.setServerClock([&now] { return now; });
    for (const Variant &v : variants) {
        SCOPED_TRACE(testing::Message() << "expires_in " << v.expiresIn.value_or(-1) << " omitted " << v.omitted);
        now = t0;
        // Both settings apply to the next login, so each variant logs in again at t0.
        fake.setExpiresIn(v.expiresIn);
        fake.setTokenOmitted(v.omitted);
        const QJsonObject reply = client.login(QStringLiteral("demo"), QStringLiteral("velmarine-demo")).object();
        EXPECT_EQ(reply.value(QLatin1String("success")), QJsonValue(true));
        EXPECT_EQ(reply.contains(QLatin1String("expires_in")), v.expiresIn.has_value());
        if (v.expiresIn) {
            EXPECT_EQ(reply.value(QLatin1String("expires_in")).toInteger(), *v.expiresIn);
        }
        EXPECT_EQ(reply.contains(QLatin1String("token")), !v.omitted);
        // With no token in the reply there is nothing to probe, so the variant ends after the
        // reply checks.
        if (v.omitted)
            continue;
        const QString token = reply.value(QLatin1String("token")).toString();
        // With no lifetime the probe is taken ten years on, far past any lifetime used here.
        const qint64 probe = v.lastGoodSecond < 0 ? 10LL * 365 * 86400 : v.lastGoodSecond;
        const QString issued = fake.issueToken(); // handed out like a login's, with the same lifetime
        now = t0.addSecs(probe);
        EXPECT_EQ(client.read("/user/", usersQuery, token).status, 200);
        EXPECT_EQ(client.read("/user/", usersQuery, issued).status, 200);
        // One second later the lifetime is over, so both the login's token and the issued one must
        // fail unless they never expire.
        now = t0.addSecs(probe + 1);
        EXPECT_EQ(client.read("/user/", usersQuery, token).status, v.lastGoodSecond < 0 ? 200 : 401);
        EXPECT_EQ(client.read("/user/", usersQuery, issued).status, v.lastGoodSecond < 0 ? 200 : 401);
        // Revocation ends even a token that has no lifetime.
        fake.revokeAllTokens();
        EXPECT_EQ(client.read("/user/", usersQuery, token).status, 401);
        EXPECT_TRUE(fake.liveTokens().isEmpty());
    }
    // The installed clock holds a reference to the local `now`, so it is removed before the test
    // returns.
    fake.setServerClock({});
}

TEST_F(fake_backend, LoginWithoutContentTypeIsRefusedAndTokenHeaderIsNoticed)
{
    const QByteArray body = R"({"action":"auth","data":{"username":"demo","password":"velmarine-demo"}})";
    // Written by hand with its own Content-Length because a body sent through the client gets a
    // Content-Type added, and here none must reach the fake.
    const HttpResult bare = client.raw("POST /api/v2/auth/ HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " +
                                       QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    EXPECT_EQ(bare.status, 400);
    EXPECT_EQ(bare.object().value(QLatin1String("message")).toString(), QStringLiteral("Content-Type manquant"));
    EXPECT_FALSE(fake.tokenHeaderSeenOnAuth());

    const HttpResult withToken = client.send("POST", "/api/v2/auth/", TestClient::json(QStringLiteral("abc")), body);
    EXPECT_EQ(withToken.status, 200); // accepted, but a test of the client would now fail
    EXPECT_TRUE(fake.tokenHeaderSeenOnAuth());
    // Clearing the log also lowers the flag, so a header seen earlier does not show in later
    // checks.
    fake.clearLog();
    EXPECT_FALSE(fake.tokenHeaderSeenOnAuth());
}

TEST_F(fake_backend, KeepAliveConnectionServesRequestsInTurn)
{
    const QString token = client.token();
    const QByteArray target = "/api/v2/user/?query=" + TestClient::encode(usersQuery);
    const QByteArray one = "GET " + target +
                           " HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
                           "F-Auth-Token: " +
                           token.toLatin1() + "\r\n\r\n";
    // The same request with Connection: close added, so the fake closes after answering it and the
    // raw read has an end.
    const QByteArray closing = QByteArray(one).replace("\r\n\r\n", "\r\nConnection: close\r\n\r\n");
    // Two requests in one write, the second closing: both are answered, in order, also when
    // the first reply is late.
    for (const int delay : {0, 50}) {
        SCOPED_TRACE(delay);
        fake.clearLog();
        // The script holds back the reply to /user/ by `delay` ms; with 50, the second request is
        // already waiting while the first reply is delayed.
        fake.script(QStringLiteral("GET"), QStringLiteral("/user/"), FakeBackend::Script().withDelay(delay));
        const HttpResult r = client.raw(one + closing);
        // The status is the first reply's; the second reply shows only inside the body.
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(r.body.count("HTTP/1.1 200 OK"), 1); // the second reply follows the first body
        // Both requests reached the route, so neither was lost in the shared buffer.
        EXPECT_EQ(fake.requestCount(QStringLiteral("/user/")), 2);
    }
}

// The shared checks hold on every back-end route, whatever the method.
TEST_F(fake_backend, EveryRouteChecksContentTypeThenToken)
{
    // Every method each route takes, writes included, so a route that skipped the shared checks
    // for one method would show here.
    const char *routes[][2] = {{"GET", "/user/"},
                               {"POST", "/user/"},
                               {"GET", "/equipment-room/"},
                               {"GET", "/sprint/"},
                               {"PUT", "/sprint/"},
                               {"POST", "/sprint/"},
                               {"DELETE", "/sprint/"},
                               {"GET", "/absence/"},
                               {"GET", "/postit/"},
                               {"PUT", "/postit/"},
                               {"GET", "/equipment-room-booking/"},
                               {"POST", "/equipment-room-booking/"},
                               {"PUT", "/equipment-room-booking/"},
                               {"GET", "/crm/"},
                               {"GET", "/proposal/"},
                               {"GET", "/project/"},
                               {"GET", "/project-rate-card/"}};
    // A token without a Content-Type: the first request on each route has a live token, so its 400
    // can only come from the missing header.
    const Headers bareToken{{"F-Auth-Token", client.token().toLatin1()}};
    for (const auto &[method, route] : routes) {
        SCOPED_TRACE(std::string(method) + ' ' + route);
        const QByteArray target = "/api/v2" + QByteArray(route);
        const QByteArray body = QByteArrayView(method) == "GET" ? QByteArray() : QByteArray("{}");
        if (QByteArrayView(method) != "GET") { // a body makes Qt add a Content-Type of its own
            const HttpResult r = client.raw(method + (' ' + target) +
                                            " HTTP/1.1\r\nHost: x\r\nF-Auth-Token: " + bareToken.first().second +
                                            "\r\nContent-Length: 2\r\n"
                                            "Connection: close\r\n\r\n{}");
            EXPECT_EQ(r.status, 400);
        } else {
            EXPECT_EQ(client.send(method, target, bareToken, body).status, 400);
        }
        // The fake logs why it refused, and that reason must be the missing Content-Type even
        // though the token is good.
        EXPECT_EQ(fake.requests().last().detail, QStringLiteral("Content-Type manquant"));
        // With the JSON Content-Type but no token, every route answers 401.
        EXPECT_EQ(client.send(method, target, TestClient::json(), body).status, 401);
    }
}

} // namespace
