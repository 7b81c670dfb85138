// The test controls: scripted replies (status, body, delay, hold, drop, N times, matching),
// the request log, and the public-holidays route.

#include "testclient.h"
#include "testsupport.h"

#include <QElapsedTimer>
#include <QJsonDocument>

namespace {

// A User read used by most script cases and by the timing tests; readTarget turns it into a full
// request target.
const char *peopleQuery = "{ User( limit: 30 ) { id pseudo } }";
// One post-it with status "0". The update bodies below name its id, and the tests read status back
// to see whether a write took effect.
const char *postitSeed = R"([{"id":"40","type":"perso","libelle":"x","date":"2026-03-02","status":"0"}])";
// One sprint with id 7, for the DELETE case. A collection size of 1 afterwards shows that the
// delete did not run.
const char *sprintSeed = R"([{"id":"7","title":"t","time":1,"start_date":"2026-03-02","end_date":"2026-03-02",
    "assigned_people":"ana","last_update":""}])";

// Malformed text or a document that is not an array gives an empty array.
QJsonArray parse(const char *json)
{
    return QJsonDocument::fromJson(json).array();
}

// Example: route "/user/" gives "/api/v2/user/?query=" followed by the query as TestClient::encode
// writes it.
QByteArray readTarget(const char *route, const char *query)
{
    return "/api/v2" + QByteArray(route) + "?query=" + TestClient::encode(QString::fromUtf8(query));
}

// One scripted-reply case: the script, the request to send, and the reply and side effects
// expected while the script applies.
struct ScriptCase {
    const char *name;
    FakeBackend::Script script;
    const char *method;
    QByteArray target;
    QByteArray body;
    bool withToken;
    int status;
    QByteArray reply;  // exact reply body
    bool postitTicked; // whether the post-it write took effect
    // Whether the seeded sprint is still there afterwards.
    bool sprintKept;
};

// Names the case in test names and messages.
void PrintTo(const ScriptCase &c, std::ostream *os)
{
    *os << c.name;
}

// A status override keeps the handler's body and its effect on the post-it. A body override
// replaces the handling, so the sprint delete never runs and the login check is skipped, letting a
// request without a token still get 200. Scripted empty bodies come back empty under both 204 and
// 200.
const ScriptCase scriptCases[] = {
    {"StatusKeepsTheHandlersBody", FakeBackend::Script().withStatus(401), "POST", "/api/v2/auth/",
     R"({"action":"auth","data":{"username":"demo","password":"wrong"}})", false, 401,
     R"({"message":"Identifiants invalides","success":false})", false, true},
    {"StatusKeepsTheEffect", FakeBackend::Script().withStatus(500), "PUT", "/api/v2/postit/",
     R"({"action":"update","data":{"id":"40","etat":"1"}})", true, 500,
     R"({"id":40,"message":"Post-it mis à jour","success":true})", true, true},
    {"BodyReplacesTheHandling", FakeBackend::Script().withBody(R"({"success":true})"), "DELETE", "/api/v2/sprint/",
     R"({"action":"delete","data":{"id":7}})", true, 200, R"({"success":true})", false, true},
    {"BodySkipsTheChecks",
     FakeBackend::Script().withBody(R"({"success":true,"data":{"User":[]}})"),
     "GET",
     readTarget("/user/", peopleQuery),
     {},
     false,
     200,
     R"({"success":true,"data":{"User":[]}})",
     false,
     true},
    {"MalformedJson",
     FakeBackend::Script().withBody("{not json"),
     "GET",
     readTarget("/user/", peopleQuery),
     {},
     true,
     200,
     "{not json",
     false,
     true},
    {"NoContent",
     FakeBackend::Script().withStatus(204).withBody({}),
     "GET",
     readTarget("/user/", peopleQuery),
     {},
     true,
     204,
     "",
     false,
     true},
    {"EmptyOk",
     FakeBackend::Script().withStatus(200).withBody({}),
     "GET",
     readTarget("/user/", peopleQuery),
     {},
     true,
     200,
     "",
     false,
     true},
    {"ErrorEnvelope",
     FakeBackend::Script().withStatus(404).withBody(R"({"success":false,"message":"Erreur"})"),
     "GET",
     readTarget("/user/", peopleQuery),
     {},
     true,
     404,
     R"({"success":false,"message":"Erreur"})",
     false,
     true},
};

class ScriptTest : public FakeBackendTest, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(ScriptTest, RepliesAsScripted)
{
    const ScriptCase &c = GetParam();
    fake.seed(QStringLiteral("Postit"), parse(postitSeed));
    fake.seed(QStringLiteral("Sprint"), parse(sprintSeed));
    // The token is fetched before scripting because fetching it sends its own request. Done after,
    // that login would be caught by the script on the auth route and use it up.
    const QString token = client.token();
    // Scripts are keyed by path alone: the target up to '?', or all of it when there is none.
    // Example: "/api/v2/user/" from a read target.
    const QString path =
        QString::fromLatin1(c.target.left(c.target.indexOf('?') < 0 ? c.target.size() : c.target.indexOf('?')));
    fake.script(QString::fromLatin1(c.method), path, c.script);

    const Headers headers = c.withToken ? TestClient::json(token) : TestClient::json();
    const HttpResult r = client.send(c.method, c.target, headers, c.body);

    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.body, c.reply);
    // In StatusKeepsTheEffect the write must still set status to "1" despite the 500; every other
    // case leaves it at "0".
    EXPECT_EQ(fake.collection(QStringLiteral("Postit")).first()[QLatin1String("status")].toString(),
              c.postitTicked ? QStringLiteral("1") : QStringLiteral("0"));
    EXPECT_EQ(fake.collection(QStringLiteral("Sprint")).size(), c.sprintKept ? 1 : 0);
    // Used up: the same request is now handled normally.
    const HttpResult again = client.send(c.method, c.target, headers, c.body);
    // Only status or body has to differ, because in several cases the normal reply keeps status
    // 200 and only the body changes.
    EXPECT_TRUE(again.status != c.status || again.body != c.reply);
}

// Runs RepliesAsScripted once per entry, named through PrintTo.
INSTANTIATE_TEST_SUITE_P(fake_backend, ScriptTest, ::testing::ValuesIn(scriptCases));

// Scripts match by method, path and action, apply to N requests, in the order added.
TEST_F(fake_backend, ScriptsMatchAndCount)
{
    const QString token = client.token();
    const QByteArray update = R"({"action":"update","data":{"id":"1","etat":"1"}})";
    const QByteArray create =
        R"({"action":"create","data":{"equipment_room_id":1,"title":"K","start_date":"2026-03-04","end_date":"2026-03-04"}})";
    const QByteArray remove = R"({"action":"delete","data":{"id":99}})";
    // The post-it path is given without the /api/v2 prefix and the booking path with it; the steps
    // expect both forms to match.
    fake.script(QStringLiteral("PUT"), QStringLiteral("/postit/"),
                FakeBackend::Script().withStatus(503).forRequests(2));
    // This script also names an action, so it catches only a booking request whose body action is
    // "delete".
    fake.script(QStringLiteral("POST"), QStringLiteral("/api/v2/equipment-room-booking/"), QStringLiteral("delete"),
                FakeBackend::Script().withStatus(502));
    // An empty method matches any method. With two scripts on one route, the earlier one answers
    // first and then the later one.
    fake.script(QString(), QStringLiteral("/crm/"), FakeBackend::Script().withStatus(418));
    fake.script(QString(), QStringLiteral("/crm/"), FakeBackend::Script().withStatus(419));

    struct Step {
        const char *method;
        QByteArray target;
        QByteArray body;
        int status;
    };
    // Trace: the GET on /postit/ passes the PUT script by. The first PUT uses one of its two
    // requests. The create passes the delete script by, and the delete uses it up. The second PUT
    // uses the last request, and the third is handled normally. The two crm reads get 418 then
    // 419. The final delete, its script gone, gets 200.
    const Step steps[] = {
        {"GET", readTarget("/postit/", "{ Postit( limit: 1 ) { id } }"), {}, 200}, // another method
        {"PUT", "/api/v2/postit/", update, 503},
        {"POST", "/api/v2/equipment-room-booking/", create, 200}, // another action
        {"POST", "/api/v2/equipment-room-booking/", remove, 502},
        {"PUT", "/api/v2/postit/", update, 503},
        {"PUT", "/api/v2/postit/", update, 200}, // used up
        {"GET", readTarget("/crm/", "{ Clients( limit: 1 ) { id } }"), {}, 418},
        {"GET", readTarget("/crm/", "{ Clients( limit: 1 ) { id } }"), {}, 419},
        {"POST", "/api/v2/equipment-room-booking/", remove, 200},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.target.toStdString());
        EXPECT_EQ(client.send(s.method, s.target, TestClient::json(token), s.body).status, s.status);
    }
    // A script that is added and then cleared has no effect on the next PUT.
    fake.script(QStringLiteral("PUT"), QStringLiteral("/postit/"), FakeBackend::Script().withStatus(503));
    fake.clearScripts();
    EXPECT_EQ(client.send("PUT", "/api/v2/postit/", TestClient::json(token), update).status, 200);
}

TEST_F(fake_backend, DelayedReplyArrivesLateOrTimesOut)
{
    const QString token = client.token();
    const QByteArray target = readTarget("/user/", peopleQuery);
    // Two delayed requests: the first checks that the reply is late, and the client abandons the
    // second.
    fake.script(QStringLiteral("GET"), QStringLiteral("/user/"), FakeBackend::Script().withDelay(300).forRequests(2));
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(client.send("GET", target, TestClient::json(token)).status, 200);
    EXPECT_GE(timer.elapsed(), 295);

    // The fifth argument is a 100 ms timeout, shorter than the delay, so the client gives up.
    // finished is true, but there is no status and an error is set.
    const HttpResult timedOut = client.send("GET", target, TestClient::json(token), {}, 100);
    EXPECT_TRUE(timedOut.finished);
    EXPECT_EQ(timedOut.status, 0);
    EXPECT_NE(timedOut.error, QNetworkReply::NoError);
    // Both requests count on /user/, including the one whose reply the client never received.
    EXPECT_EQ(fake.requestCount(QStringLiteral("/user/")), 2);
}

TEST_F(fake_backend, HeldReplyWaitsForRelease)
{
    const QString token = client.token();
    fake.seed(QStringLiteral("User"), parse(R"([{"id":"1","pseudo":"ana"}])"));
    const QByteArray target = readTarget("/user/", peopleQuery);
    fake.script(QStringLiteral("GET"), QStringLiteral("/user/"), FakeBackend::Script().held());

    QNetworkReply *held = client.start("GET", target, TestClient::json(token));
    // Two requests: the login from token() and the held read.
    ASSERT_TRUE(fake.waitForRequests(2, 5000));
    // Waits long enough for an unheld reply to arrive, so isFinished staying false shows the hold.
    pumpEvents(std::chrono::milliseconds(150));
    EXPECT_FALSE(held->isFinished());
    EXPECT_EQ(fake.heldCount(), 1);
    // Other connections are not blocked by the held one.
    EXPECT_EQ(client.send("GET", target, TestClient::json(token)).status, 200);

    // Releasing sends the held read its normal reply, whose User list has the one seeded record.
    EXPECT_EQ(fake.releaseHeld(), 1);
    const HttpResult r = TestClient::wait(held);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.object().value(QLatin1String("data")).toObject().value(QLatin1String("User")).toArray().size(), 1);
    EXPECT_EQ(fake.heldCount(), 0);
}

TEST_F(fake_backend, AbortedHeldRequestIsForgotten)
{
    const QString token = client.token();
    const QByteArray target = readTarget("/user/", peopleQuery);
    fake.script(QStringLiteral("GET"), QStringLiteral("/user/"), FakeBackend::Script().held());
    QNetworkReply *held = client.start("GET", target, TestClient::json(token));
    ASSERT_TRUE(fake.waitForRequests(2, 5000));
    // Aborting closes the connection. The spin then waits until the fake notices and forgets the
    // held request.
    held->abort();
    held->deleteLater();
    EXPECT_TRUE(testing_support::spinUntil([&] { return fake.heldCount() == 0; }, std::chrono::seconds(5)));
    fake.releaseHeld(); // the client is gone: nothing to send, nothing to break
    // The aborted request used the held script, so this one is answered normally.
    EXPECT_EQ(client.send("GET", target, TestClient::json(token)).status, 200);
}

TEST_F(fake_backend, DroppedRequestsCloseTheConnectionWithoutEffect)
{
    fake.seed(QStringLiteral("Postit"), parse(postitSeed));
    const QString token = client.token();
    const QByteArray update = R"({"action":"update","data":{"id":"40","etat":"1"}})";
    // One pass drops the request at once; the other holds it first, and the loop's polling
    // releases it so that the drop happens.
    for (const bool hold : {false, true}) {
        SCOPED_TRACE(hold ? "held, then dropped" : "dropped at once");
        // Clears whatever the previous pass left, since a pass may use only one of its two
        // requests.
        fake.clearScripts();
        // Qt's client may send the request once more after the first drop: drop that too.
        fake.script(QStringLiteral("PUT"), QStringLiteral("/postit/"),
                    (hold ? FakeBackend::Script().held() : FakeBackend::Script()).dropped().forRequests(2));
        // The log size before this pass, so only this pass's entries are checked below.
        const int before = fake.requestCount();
        QNetworkReply *reply = client.start("PUT", "/api/v2/postit/", TestClient::json(token), update);
        int released = 0;
        // Each poll releases whatever is held, letting a held request go on to be dropped, and
        // counts the releases.
        EXPECT_TRUE(testing_support::spinUntil(
            [&] {
                released += fake.releaseHeld();
                return reply->isFinished();
            },
            std::chrono::seconds(5)));
        const HttpResult r = TestClient::wait(reply);
        EXPECT_TRUE(r.finished);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.error, QNetworkReply::RemoteHostClosedError);
        const QList<FakeBackend::LoggedRequest> log = fake.requests().mid(before);
        // One or two entries, depending on whether the client sent the request again after the
        // first drop.
        EXPECT_TRUE(log.size() == 1 || log.size() == 2) << log.size();
        // With hold set, every logged request was held and then released; otherwise none was.
        EXPECT_EQ(released, hold ? log.size() : 0);
        EXPECT_TRUE(std::all_of(log.begin(), log.end(), [](const auto &q) { return q.dropped && q.status == 0; }));
        EXPECT_EQ(fake.collection(QStringLiteral("Postit")).first()[QLatin1String("status")].toString(),
                  QStringLiteral("0"));
    }
}

// Everything about a request is in the log, raw and decoded.
TEST_F(fake_backend, RequestLogKeepsRawAndDecodedRequests)
{
    const QString token = client.token();
    int logged = 0;
    // requestLogged carries the new entry's index, so logged ends equal to the log size.
    QObject::connect(&fake, &FakeBackend::requestLogged, &fake, [&](int index) { logged = index + 1; });
    // A value with everything that needs encoding: quotes, braces, LF, &, #, +, % and non-ASCII.
    const QString text = QStringLiteral("{ Clients( filter:{ id:{eq:\"a\\\"}&#+% é\\nz\"} } ) {\n id } }");
    // Three requests in all: the login from token(), this read and the PUT below.
    client.read("/crm/", text, token);
    const QByteArray write = R"({"action":"update","data":{"id":"40","etat":"1"}})";
    client.send("PUT", "/api/v2/postit/", TestClient::json(token), write);

    const QList<FakeBackend::LoggedRequest> log = fake.requests();
    ASSERT_EQ(log.size(), 3);
    EXPECT_EQ(logged, 3);
    // Index 1, because the login is entry 0.
    const FakeBackend::LoggedRequest &read = log.at(1);
    EXPECT_EQ(read.method, "GET");
    EXPECT_EQ(read.path, "/api/v2/crm/");
    // rawQuery is the query string still encoded, as sent; queryText below is decoded back to the
    // original text.
    EXPECT_EQ(read.rawQuery, "query=" + TestClient::encode(text));
    EXPECT_EQ(read.target, "/api/v2/crm/?query=" + TestClient::encode(text));
    EXPECT_TRUE(read.rawQuery.contains("%22a%5C%22%7D%26%23%2B%25%20%C3%A9%5Cnz%22"));
    EXPECT_EQ(read.queryText, text);
    EXPECT_EQ(read.header("content-type"), "application/json");
    EXPECT_TRUE(read.header("F-AUTH-TOKEN") == token.toLatin1()); // not printed
    EXPECT_TRUE(read.body.isEmpty());
    // With no body, json stays undefined rather than null.
    EXPECT_TRUE(read.json.isUndefined());
    EXPECT_EQ(read.status, 200);

    const FakeBackend::LoggedRequest &put = log.at(2);
    EXPECT_EQ(put.method, "PUT");
    EXPECT_EQ(put.target, "/api/v2/postit/");
    EXPECT_TRUE(put.queryText.isEmpty());
    EXPECT_EQ(put.body, write);
    EXPECT_EQ(put.json, QJsonValue(QJsonDocument::fromJson(write).object()));
    EXPECT_EQ(put.action(), QStringLiteral("update"));
    EXPECT_EQ(put.status, 200);

    // Counts are keyed by full path, the login included.
    EXPECT_EQ(fake.countsPerRoute(), (QHash<QString, int>{{QStringLiteral("/api/v2/auth/"), 1},
                                                          {QStringLiteral("/api/v2/crm/"), 1},
                                                          {QStringLiteral("/api/v2/postit/"), 1}}));
    // requestCount accepts the short path and an optional method: the PUT counts, and a GET on the
    // same route does not.
    EXPECT_EQ(fake.requestCount(QStringLiteral("/postit/"), QStringLiteral("PUT")), 1);
    EXPECT_EQ(fake.requestCount(QStringLiteral("/postit/"), QStringLiteral("GET")), 0);

    fake.clearLog();
    EXPECT_EQ(fake.requestCount(), 0);
    EXPECT_TRUE(fake.countsPerRoute().isEmpty());
    // Zero requests are already there, so this returns at once. The next wait must run its full
    // 150 ms and fail; the upper bound catches a wait that ignores its timeout.
    EXPECT_TRUE(fake.waitForRequests(0, 10));
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(fake.waitForRequests(1, 150));
    EXPECT_GE(timer.elapsed(), 140);
    EXPECT_LT(timer.elapsed(), 3000);
}

// The fixed-date holidays served for a year with no seeded list. AnotherDefaultYear derives the
// next year's list by swapping the year prefix of each date.
const char *fixed2026 =
    R"([{"date":"2026-01-01","localName":"Jour de l'an","name":"New Year's Day","countryCode":"FR","fixed":true},
        {"date":"2026-05-01","localName":"Fête du Travail","name":"Labour Day","countryCode":"FR","fixed":true},
        {"date":"2026-05-08","localName":"Victoire 1945","name":"Victory in Europe Day","countryCode":"FR","fixed":true},
        {"date":"2026-07-14","localName":"Fête nationale","name":"Bastille Day","countryCode":"FR","fixed":true},
        {"date":"2026-08-15","localName":"Assomption","name":"Assumption Day","countryCode":"FR","fixed":true},
        {"date":"2026-11-01","localName":"Toussaint","name":"All Saints' Day","countryCode":"FR","fixed":true},
        {"date":"2026-11-11","localName":"Armistice 1918","name":"Armistice Day","countryCode":"FR","fixed":true},
        {"date":"2026-12-25","localName":"Noël","name":"Christmas Day","countryCode":"FR","fixed":true}])";
// A seeded list replaces the default for its year. Its entries lack the fixed field, and one also
// lacks localName.
const char *seeded2030 =
    R"([{"date":"2030-04-22","localName":"Lundi de Pâques","name":"Easter Monday","countryCode":"FR"},
        {"date":"2030-06-10","name":"Whit Monday","countryCode":"FR"}])";

struct HolidayCase {
    const char *name;
    const char *method;
    const char *path;
    bool token;
    int status;
    QByteArray list; // expected list when 200
};

// Names the case in test names and messages.
void PrintTo(const HolidayCase &c, std::ostream *os)
{
    *os << c.name;
}

// Only GET on a four-digit year and FR, with no trailing slash, is served. Another country, a
// short year or a trailing slash gets 404, a query string gets 400 and POST gets 405.
const HolidayCase holidayCases[] = {
    {"DefaultYear", "GET", "/api/v3/PublicHolidays/2026/FR", false, 200, fixed2026},
    {"AnotherDefaultYear", "GET", "/api/v3/PublicHolidays/2027/FR", false, 200,
     QByteArray(fixed2026).replace("\"2026-", "\"2027-")},
    {"SeededYear", "GET", "/api/v3/PublicHolidays/2030/FR", false, 200, seeded2030},
    {"WithTokenHeader", "GET", "/api/v3/PublicHolidays/2026/FR", true, 200, fixed2026},
    {"OtherCountry", "GET", "/api/v3/PublicHolidays/2026/DE", false, 404, {}},
    {"ShortYear", "GET", "/api/v3/PublicHolidays/26/FR", false, 404, {}},
    {"TrailingSlash", "GET", "/api/v3/PublicHolidays/2026/FR/", false, 404, {}},
    {"WithQuery", "GET", "/api/v3/PublicHolidays/2026/FR?x=1", false, 400, {}},
    {"Post", "POST", "/api/v3/PublicHolidays/2026/FR", false, 405, {}},
};

class HolidayTest : public FakeBackendTest, public ::testing::WithParamInterface<HolidayCase> {};

TEST_P(HolidayTest, ServesWithoutLogin)
{
    const HolidayCase &c = GetParam();
    // Seeded in every case so that SeededYear finds it; other years keep the default list.
    fake.seedHolidays(2030, parse(seeded2030));
    const Headers headers = c.token ? Headers{{"F-Auth-Token", "abc"}} : Headers{};
    const HttpResult r = client.send(c.method, c.path, headers); // no Content-Type either
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.status, c.status);
    if (c.status == 200) {
        // Compared as parsed arrays, so spacing and key order in the reply do not matter.
        EXPECT_EQ(QJsonDocument::fromJson(r.body).array(), QJsonDocument::fromJson(c.list).array());
    }
    // The fake records whether the token header reached the holidays route. No login happens in
    // this test, so the auth flag stays false.
    EXPECT_EQ(fake.tokenHeaderSeenOnHolidays(), c.token);
    EXPECT_FALSE(fake.tokenHeaderSeenOnAuth());
}

INSTANTIATE_TEST_SUITE_P(fake_backend, HolidayTest, ::testing::ValuesIn(holidayCases));

} // namespace
