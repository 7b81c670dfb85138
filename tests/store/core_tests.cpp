// The store core over real HTTP: published state, login and token upkeep, the request
// forms, status rules, cancellation, and that no secret ever leaves the keychain.

#include "errors.h"
#include "queryutils.h"
#include "schedulechanges.h"
#include "storefixture.h"

#include <QFile>
#include <QSignalSpy>

using namespace std::chrono_literals;

namespace {

// The read text that most tests send to GET /user/. The tests check the path, headers, counts and
// status of that request rather than the rows it selects.
const QString userQuery = QueryUtils::lines({"{", "    User(", "        limit: 30", "    )", "    {", "        id",
                                             "        pseudo", "        entity", "        api_id", "    }", "}"});

// Puts the text under the single key "query". The encoding test shows it leaves as a raw query
// string of the form query=..., percent-encoded.
QVariantMap queryParameters(const QString &text)
{
    return {{QStringLiteral("query"), text}};
}

// Runs f and returns the description of the E it throws. Any other std::exception, or no exception
// at all, records a non-fatal test failure and returns an empty string, so a caller that compares
// the description fails a second time. E is caught first, so an E that derives from std::exception
// still counts as expected. Anything not derived from std::exception passes through.
template <class E, class F>
QString expectThrows(F &&f)
{
    try {
        f();
    } catch (const E &e) {
        return e.description();
    } catch (const std::exception &e) {
        ADD_FAILURE() << "unexpected exception: " << e.what();
        return {};
    }
    ADD_FAILURE() << "no exception";
    return {};
}

} // namespace

// Building the store sends nothing to the fake and logs only its init line. Nothing is published
// yet and there is no session. isMultiUser starts out true.
TEST_F(StoreTest, FreshInstallationHasEmptyStateAndDefaults)
{
    TestStore &api = store();
    EXPECT_TRUE(api.users().isEmpty());
    EXPECT_TRUE(api.sprints().isEmpty());
    EXPECT_TRUE(api.week().origSprints().isEmpty());
    EXPECT_TRUE(api.selectPeople().isEmpty());
    EXPECT_FALSE(api.session().isAuthenticated());
    EXPECT_FALSE(api.session().isAuthenticating());
    EXPECT_FALSE(api.reservationsReady());
    EXPECT_EQ(api.APICallCount(), 0);
    EXPECT_EQ(api.settings().get(SettingKeys::userName), QString());
    EXPECT_EQ(api.session().dadudedToken(), QString());
    EXPECT_EQ(api.session().dadudedTokenValidUntil(), QString());
    EXPECT_TRUE(api.settings().get(SettingKeys::isMultiUser));
    EXPECT_TRUE(api.reference().selectPeopleData().isEmpty());
    EXPECT_EQ(lines(), QStringList{">>>>>> INIT DadudedAPI"});
    EXPECT_EQ(fake.requestCount(), 0);
}

// The whole-list signal and the per-element signal are counted apart, so each can be checked to
// fire once and only for its own kind of change.
TEST_F(StoreTest, SignalsFireOnlyOnRealChangesAndKeepReplacementApartFromElements)
{
    TestStore &api = store();
    QSignalSpy replaced(&api, &DadudedAPI::reservationsChanged);
    QSignalSpy element(&api, &DadudedAPI::reservationChanged);
    records::Reservation r{"1", "2", "Kangoo", "2026-03-02 09:00:00", "2026-03-02 10:00:00", {}, {}, {}, {}, {}};
    // The same one-item list is replaced twice for week 10 of 2026. Only the first call changes
    // the published list, so only one reservationsChanged is expected.
    api.week().replaceReservations({r}, 10, 2026);
    api.week().replaceReservations({r}, 10, 2026);
    EXPECT_EQ(replaced.count(), 1);
    // Same id, other hours: the booking is "equal" but the value changed, so it is announced.
    r = api.reservations().first();
    r.end_date = QStringLiteral("2026-03-02 11:00:00");
    // previewReservation returns true on both calls although only the first emits. Its return
    // value therefore does not report whether a signal fired.
    EXPECT_TRUE(api.changes().previewReservation(r));
    EXPECT_TRUE(api.changes().previewReservation(r));
    EXPECT_EQ(element.count(), 1);
    // The element signal carries the row index, here 0 because the list holds a single booking.
    EXPECT_EQ(element.first().first().toLongLong(), 0);
    // Changing one element leaves the whole-list signal at its earlier count.
    EXPECT_EQ(replaced.count(), 1);

    QSignalSpy people(&api, &DadudedAPI::selectPeopleChanged);
    // runTask drives the coroutine to its end. Setting an identical one-person selection twice
    // must emit selectPeopleChanged once.
    runTask(api.changes().setSelectPeople({records::User{"1", "alice", "interne", "FF0000"}}));
    runTask(api.changes().setSelectPeople({records::User{"1", "alice", "interne", "FF0000"}}));
    EXPECT_EQ(people.count(), 1);
    api.settings().setValue(QStringLiteral("isMultiUser"), false); // a setting: not a published field
    EXPECT_EQ(people.count(), 1);
    EXPECT_FALSE(api.settings().get(SettingKeys::isMultiUser));
}

// The clock is fixed at 13:05:09 UTC. The fixture's one-hour lifetime added to it gives 14:05:09Z,
// and the text stays in UTC although the process runs under Tokyo time.
TEST_F(StoreTest, LoginStoresTokenAndExactExpiry)
{
    ScopedTimeZone zone("Asia/Tokyo"); // the expiry text is UTC whatever the zone
    FixedClock clock(QDateTime(QDate(2026, 3, 2), QTime(13, 5, 9), Qt::UTC));
    TestStore &api = store();
    QSignalSpy authenticated(&api, &DadudedAPI::isAuthenticatedChanged);
    // The keychain holds no token, so the check must log in. That login is the one API call
    // counted below.
    runTask(api.session().checkToken());
    EXPECT_TRUE(api.session().isAuthenticated());
    EXPECT_EQ(authenticated.count(), 1);
    EXPECT_EQ(api.session().dadudedTokenValidUntil(), QStringLiteral("2026-03-02T14:05:09Z"));
    ASSERT_EQ(fake.liveTokens().size(), 1);
    EXPECT_EQ(api.session().dadudedToken(), fake.liveTokens().first());
    // The keychain is read only after 50 ms of event processing, so a write that completes through
    // the event loop is seen.
    pumpEvents(50ms);
    EXPECT_EQ(secrets.values.value(QStringLiteral("dadudedToken")), fake.liveTokens().first());
    // A first login on a fresh installation prints no expiry line.
    EXPECT_EQ(lines(), (QStringList{">>>>>> INIT DadudedAPI", "Appel API - authenticate"}));
    EXPECT_EQ(api.APICallCount(), 1);
    // The login is a POST to /api/v2/auth/ with no F-Auth-Token header. Its body carries the user
    // name from the fixture and the password taken from the keychain.
    const auto login = fake.requests().first();
    EXPECT_EQ(login.method, "POST");
    EXPECT_EQ(login.path, "/api/v2/auth/");
    EXPECT_FALSE(fake.tokenHeaderSeenOnAuth());
    EXPECT_EQ(
        login.json.toObject(),
        (QJsonObject{{"action", "auth"}, {"data", QJsonObject{{"username", "demo"}, {"password", "velmarine-demo"}}}}));
}

// Each case states whether checkToken throws an Error, whether the session ends up authenticated,
// whether a token is held, and the exact expiry text. Bad credentials and a missing token fail
// quietly. Transport-level faults and a missing password throw.
TEST_F(StoreTest, LoginOutcomes)
{
    struct Case {
        const char *name;
        std::function<void(FakeBackend &, StoreTest &)> arrange;
        bool fails;
        bool authenticated;
        bool tokenStored;
        const char *validUntil;
    };
    const Case cases[] = {
        {"bad credentials", [](FakeBackend &f, StoreTest &) { f.setCredentials("demo", "other"); }, false, false, false,
         ""},
        // A login without a token is refused: nothing stored, not authenticated.
        {"no token in the reply", [](FakeBackend &f, StoreTest &) { f.setTokenOmitted(true); }, false, false, false,
         ""},
        {"no expires_in", [](FakeBackend &f, StoreTest &) { f.setExpiresIn(std::nullopt); }, false, true, true,
         "2026-03-02T13:05:09Z"},
        {"status 500",
         [](FakeBackend &f, StoreTest &) {
             FakeBackend::Script s;
             s.status = 500;
             f.script("POST", "/auth/", s);
         },
         true, false, false, ""},
        {"malformed JSON",
         [](FakeBackend &f, StoreTest &) {
             FakeBackend::Script s;
             s.body = QByteArray("{\"success\":tr");
             f.script("POST", "/auth/", s);
         },
         true, false, false, ""},
        {"no password in the keychain",
         [](FakeBackend &, StoreTest &t) { t.secrets.values.remove(QStringLiteral("dadudedPassword")); }, true, false,
         false, ""},
    };
    // Every run restores the fake, the keychain, the stored expiry and the store itself, so no
    // case inherits state from the one before.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FixedClock clock(QDateTime(QDate(2026, 3, 2), QTime(13, 5, 9), Qt::UTC));
        fake.setCredentials("demo", "velmarine-demo");
        fake.setTokenOmitted(false);
        fake.setExpiresIn(3600);
        fake.clearScripts();
        // The keychain holds the password only, never a token, so every case has to go through a
        // real login.
        secrets.values = {{QStringLiteral("dadudedPassword"), QStringLiteral("velmarine-demo")}};
        settings->remove(QStringLiteral("dadudedTokenValidUntil"));
        resetStore();
        // arrange runs after the reset and before store() hands out the store. The store therefore
        // meets the altered fake and keychain from the start.
        c.arrange(fake, *this);
        TestStore &api = store();
        bool failed = false;
        try {
            runTask(api.session().checkToken());
        } catch (const Error &) {
            failed = true;
        }
        // Events are pumped so that a pending keychain write lands before the token is checked.
        pumpEvents(20ms);
        EXPECT_EQ(failed, c.fails);
        EXPECT_EQ(api.session().isAuthenticated(), c.authenticated);
        EXPECT_EQ(!api.session().dadudedToken().isEmpty(), c.tokenStored);
        EXPECT_EQ(api.session().dadudedTokenValidUntil(), QString::fromLatin1(c.validUntil));
    }
}

TEST_F(StoreTest, ExpiryDecidesWhetherChecksLogIn)
{
    FixedClock clock(QDateTime(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC));
    // The token is stored with an expiry exactly equal to the fixed now.
    signIn(clock.now());
    TestStore &api = store();
    // Expiry equal to now: the check does nothing, a direct loginIfNeeded logs in.
    runTask(api.session().checkToken());
    EXPECT_EQ(fake.requestCount(), 0);
    EXPECT_FALSE(api.session().isAuthenticated()); // a valid stored token alone does not authenticate
    runTask(api.session().loginIfNeeded());
    EXPECT_EQ(fake.requestCount("/auth/"), 1);

    // Past expiry: the check prints its line and logs in again.
    clock.advance(3601);
    clearLines();
    runTask(api.session().checkToken());
    EXPECT_EQ(lines(), (QStringList{"🔄 Token expiré, tentative de reconnexion...", "Appel API - authenticate"}));
    EXPECT_EQ(fake.requestCount("/auth/"), 2);
}

TEST_F(StoreTest, ExpiredTokenIsRenewedBeforeAnAuthorisedRequest)
{
    FixedClock clock(QDateTime(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC));
    // The stored expiry is one second in the past, so the first authorised request must log in
    // before it is sent.
    signIn(clock.now().addSecs(-1));
    TestStore &api = store();
    runTask(api.session().authorizedGet("/user/", queryParameters(userQuery)));
    // mid(1) skips the init line. The renewal line is the one specific to ensureValidToken, not
    // the timer check's line.
    EXPECT_EQ(lines().mid(1), (QStringList{"🔄 Token expiré (ensureValidToken), tentative de reconnexion...",
                                           "Appel API - authenticate", "Appel API - authorizedGet"}));
    EXPECT_EQ(requestSummary(fake), (QStringList{"POST /api/v2/auth/", "GET /api/v2/user/"}));
    // The read went out with the new token.
    EXPECT_EQ(fake.requests().last().header("F-Auth-Token"), api.session().dadudedToken().toUtf8());
    EXPECT_EQ(fake.requests().last().status, 200);
}

// The token read ahead (at launch, while the window is built) is the read the start-up
// load's check then uses: the keychain is asked once, and what it gave then goes out.
TEST_F(StoreTest, TheTokenReadAheadIsTheReadTheChecksUse)
{
    // The stored token is valid for another hour, so neither call needs a login.
    FixedClock clock(QDateTime(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC));
    signIn(clock.now().addSecs(3600));
    const QString token = secrets.values.value(QStringLiteral("dadudedToken"));
    TestStore &api = store();
    // Read ahead twice. The second read must not replace the first, since the token is later
    // removed from the keychain.
    api.readTokenAhead();
    api.readTokenAhead();
    // Gone from the keychain after that read: a read now would find nothing and log in.
    secrets.values.remove(QStringLiteral("dadudedToken"));
    runTask(api.session().checkToken());
    runTask(api.session().authorizedGet("/user/", queryParameters(userQuery)));
    // Only the GET goes out, with no login, and it carries the token held since the read ahead.
    EXPECT_EQ(requestSummary(fake), (QStringList{"GET /api/v2/user/"}));
    EXPECT_EQ(fake.requests().last().header("F-Auth-Token"), token.toUtf8());
}

TEST_F(StoreTest, KeychainWithoutTokenMeansLogInWhateverTheStoredExpiry)
{
    FixedClock clock(QDateTime(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC));
    // The stored expiry is an hour ahead, but the keychain is empty. The expiry alone must not
    // stand in for a token.
    settings->setValue(QStringLiteral("dadudedTokenValidUntil"), QStringLiteral("2026-03-02T11:00:00Z"));
    TestStore &api = store();
    runTask(api.session().authorizedGet("/user/", queryParameters(userQuery)));
    EXPECT_EQ(requestSummary(fake), (QStringList{"POST /api/v2/auth/", "GET /api/v2/user/"}));
    EXPECT_EQ(fake.requests().last().status, 200);
}

TEST_F(StoreTest, TimerChecksTheTokenRepeatedly)
{
    FixedClock clock(QDateTime(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC));
    fake.setExpiresIn(std::nullopt); // expiry = moment of login: every later tick logs in again
    // The timer is started by the store itself and ticks every 30 ms. Its first tick performs the
    // initial login.
    TestStore &api = makeStore([](StoreEnvironment &env) {
        env.startTokenTimer = true;
        env.tokenTimerInterval = 30ms;
    });
    ASSERT_TRUE(testing_support::spinUntil([&] { return api.session().isAuthenticated(); }, 2000ms));
    // Under load, ticks may start more logins while the first one is under way, and such a
    // login renews the expiry when it ends; moving the clock on at every poll keeps the token
    // expired until a tick has seen it.
    const int before = fake.requestCount();
    ASSERT_TRUE(testing_support::spinUntil(
        [&] {
            // The clock moves one second per poll. Because the lifetime is zero, each such step
            // leaves the token expired again.
            clock.advance(1);
            return lines().contains("🔄 Token expiré, tentative de reconnexion...") && fake.requestCount() > before;
        },
        3000ms));
    EXPECT_TRUE(api.session().isAuthenticated());
    // Timer ticks only ever produce logins; no other request is sent in this test.
    for (const auto &r : fake.requests())
        EXPECT_EQ(r.path, "/api/v2/auth/");
}

TEST_F(StoreTest, ReadQueryIsPercentEncodedByTheOneRule)
{
    FixedClock clock(QDateTime(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC));
    signIn(clock.now().addSecs(3600));
    // Hostile pseudos stay one literal value each.
    const QStringList people{"a\"}", "x\\", "\"]) { id } #", "é&+%"};
    // The seeded row's assigned_people is exactly one of the hostile strings. A single match
    // proves the filter treated it as a literal value.
    fake.seed("Sprint", QJsonArray{QJsonObject{{"id", "1"},
                                               {"title", "t"},
                                               {"time", 1},
                                               {"start_date", "2026-03-02"},
                                               {"end_date", "2026-03-02"},
                                               {"assigned_people", "\"]) { id } #"},
                                               {"last_update", ""}}});
    const QString text =
        QueryUtils::lines({"{", "    Sprint(", "        limit: 250", "        filter:{",
                           "            assigned_people:{in:" + QueryUtils::quotedList(people) + "}", "        }",
                           "    )", "    {", "        id", "        assigned_people", "    }", "}"});
    TestStore &api = store();
    const QByteArray reply = runTask(api.session().authorizedGet("/sprint/", queryParameters(text)));
    const auto logged = fake.requests().last();
    // The fake decodes the raw query back to the very text that was sent.
    EXPECT_EQ(logged.queryText, text);
    EXPECT_EQ(logged.status, 200) << logged.detail.toStdString();
    // Only letters, digits and "-._~/?" stay; everything else is %XX in upper case.
    const QByteArray raw = logged.rawQuery;
    ASSERT_TRUE(raw.startsWith("query="));
    // mid(6) skips the "query=" prefix. '%' is allowed in the set only as the lead of an escape.
    for (const char c : raw.mid(6)) {
        const bool allowed =
            QByteArrayView("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~/?%").contains(c);
        EXPECT_TRUE(allowed) << c;
    }
    // The newline becomes %0A, the four-space indent %20 repeated, and "(" becomes %28.
    EXPECT_TRUE(raw.contains("%0A%20%20%20%20Sprint%28"));
    EXPECT_TRUE(raw.contains("%22a%5C%22%7D%22%2C%22x%5C%5C%22")); // "a\"}","x\\"
    EXPECT_TRUE(raw.contains("%C3%A9%26%2B%25"));                  // é&+%
    EXPECT_TRUE(raw.contains("%23"));                              // #
    // data.Sprint holds one row whose value matches the hostile pseudo character for character.
    const QJsonArray found = QJsonDocument::fromJson(reply).object()["data"].toObject()["Sprint"].toArray();
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first().toObject()["assigned_people"].toString(), QStringLiteral("\"]) { id } #"));
    // A GET still declares a JSON content type.
    EXPECT_EQ(logged.header("Content-Type"), "application/json");
}

// The status decides, not the body. An empty body is accepted only with 204 or 205. A 200 with no
// body fails with status 200, and a 404 whose JSON says success true still fails.
TEST_F(StoreTest, StatusAndEmptyBodyRules)
{
    FixedClock clock(QDateTime(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC));
    signIn(clock.now().addSecs(3600));
    TestStore &api = store();
    struct Case {
        const char *name;
        std::optional<int> status;
        std::optional<QByteArray> body;
        bool fails;
    };
    const Case cases[] = {
        {"200 with empty body", 200, QByteArray(""), true},
        {"204 with empty body", 204, QByteArray(""), false},
        {"205 with empty body", 205, QByteArray(""), false},
        {"404 with a JSON body", 404, QByteArray(R"({"success":true,"message":"x"})"), true},
        {"500 with a JSON body", 500, QByteArray(R"({"success":false,"message":"x"})"), true},
        {"401 token refused", 401, std::nullopt, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The script for GET /user/ is set anew each round; a script without a body keeps the 401
        // case bodyless.
        FakeBackend::Script s;
        s.status = c.status;
        s.body = c.body;
        fake.script("GET", "/user/", s);
        bool failed = false;
        // A non-empty sentinel, so the isEmpty check below proves the call itself returned empty
        // bytes.
        QByteArray bytes = "unset";
        try {
            bytes = runTask(api.session().authorizedGet("/user/", queryParameters(userQuery)));
        } catch (const HttpStatusError &e) {
            failed = true;
            // The error keeps the scripted status, including 200 for the empty-body case.
            EXPECT_EQ(e.status(), *c.status);
        }
        EXPECT_EQ(failed, c.fails);
        if (!c.fails) {
            EXPECT_TRUE(bytes.isEmpty());
        }
    }
}

TEST_F(StoreTest, WritesSendCompactJsonBodiesIncludingDeleteWithABody)
{
    FixedClock clock(QDateTime(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC));
    signIn(clock.now().addSecs(3600));
    fake.seed("Sprint", QJsonArray{QJsonObject{{"id", "7"},
                                               {"title", "t"},
                                               {"time", 1},
                                               {"start_date", "2026-03-02"},
                                               {"end_date", "2026-03-02"},
                                               {"assigned_people", "a"},
                                               {"last_update", ""}}});
    TestStore &api = store();
    const QJsonObject body{{"action", "delete"}, {"data", QJsonObject{{"id", 7}}}};
    // authorizedJSON sends DELETE with a body, which some HTTP paths omit.
    const QByteArray reply = runTask(api.session().authorizedJSON("/sprint/", "DELETE", body));
    EXPECT_TRUE(json::decode<records::DeleteResponse>(reply).success);
    const auto logged = fake.requests().last();
    EXPECT_EQ(logged.method, "DELETE");
    // Compact JSON with no spaces, keys in the order they were inserted.
    EXPECT_EQ(logged.body, QByteArray(R"({"action":"delete","data":{"id":7}})"));
    // The fake applied the delete, so the seeded sprint 7 is gone.
    EXPECT_TRUE(fake.collection("Sprint").isEmpty());
    EXPECT_TRUE(lines().contains("Appel API - authorizedJSON"));
}

TEST_F(StoreTest, CancellingAHeldReadAbortsItAndFailsTheOperation)
{
    FixedClock clock(QDateTime(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC));
    signIn(clock.now().addSecs(3600));
    FakeBackend::Script hold;
    hold.hold = true;
    fake.script("GET", "/user/", hold);
    TestStore &api = store();
    CancelToken token;
    bool cancelled = false;
    bool finished = false;
    // The coroutine runs up to the held request and stays suspended there. Its flags are captured
    // by reference and set when it resumes.
    [](StoreSession &session, CancelToken token, bool &cancelled, bool &finished) -> QCoro::Task<void> {
        try {
            co_await session.authorizedGet("/user/", queryParameters(userQuery), token);
        } catch (const CancelledError &) {
            cancelled = true;
        }
        finished = true;
    }(api.session(), token, cancelled, finished);
    // Wait until the held request reached the fake, so the cancel hits a request that is in
    // flight.
    ASSERT_TRUE(fake.waitForRequests(1, 2000));
    EXPECT_EQ(fake.heldCount(), 1);
    token.cancel();
    ASSERT_TRUE(testing_support::spinUntil([&] { return finished; }, 2000ms));
    EXPECT_TRUE(cancelled);
    // The connection was closed: nothing is left to release.
    EXPECT_TRUE(testing_support::spinUntil([&] { return fake.heldCount() == 0; }, 2000ms));
    // A cancelled token stops later requests before they are counted or sent.
    const qint64 count = api.APICallCount();
    // The token is already cancelled, so this call throws CancelledError before the API count
    // moves or anything is sent. The fake still logs a single request.
    expectThrows<CancelledError>(
        [&] { runTask(api.session().authorizedGet("/user/", queryParameters(userQuery), token)); });
    EXPECT_EQ(api.APICallCount(), count);
    EXPECT_EQ(fake.requestCount(), 1);
}

TEST_F(StoreTest, CountRisesBeforeSendingAndNotAfterAFailedTokenCheck)
{
    FixedClock clock(QDateTime(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC));
    FakeBackend::Script refuse;
    refuse.status = 500;
    fake.script("POST", "/auth/", refuse);
    TestStore &api = store();
    // The login answers 500, so the request throws HttpStatusError from the renewal and the GET is
    // never sent.
    expectThrows<HttpStatusError>([&] { runTask(api.session().authorizedGet("/user/", queryParameters(userQuery))); });
    EXPECT_EQ(api.APICallCount(), 1); // the login only
    EXPECT_EQ(requestSummary(fake), QStringList{"POST /api/v2/auth/"});

    // A transport failure was counted: the count rose before sending.
    signIn(clock.now().addSecs(3600));
    resetStore();
    TestStore &again = store();
    FakeBackend::Script drop;
    drop.drop = true;
    drop.times = 3; // the HTTP client resends a GET once when its connection closes
    fake.script("GET", "/user/", drop);
    QSignalSpy counted(&again, &DadudedAPI::apiCallCountChanged);
    // All three scripted drops fail, so the GET ends as a NetworkError.
    expectThrows<NetworkError>([&] { runTask(again.session().authorizedGet("/user/", queryParameters(userQuery))); });
    // The client's resend is not counted again: one count and one apiCallCountChanged for the
    // whole request.
    EXPECT_EQ(again.APICallCount(), 1);
    EXPECT_EQ(counted.count(), 1);
}

TEST_F(StoreTest, SlowRepliesHitTheTransferTimeout)
{
    FixedClock clock(QDateTime(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC));
    signIn(clock.now().addSecs(3600));
    FakeBackend::Script slow;
    // The reply is held 3 s against a 300 ms transfer timeout. The failure's description mentions
    // the timeout.
    slow.delayMs = 3000;
    fake.script("GET", "/user/", slow);
    TestStore &api = makeStore([](StoreEnvironment &env) { env.transferTimeout = 300ms; });
    const QString description =
        expectThrows<NetworkError>([&] { runTask(api.session().authorizedGet("/user/", queryParameters(userQuery))); });
    EXPECT_TRUE(description.contains("timed out")) << description.toStdString();
}

// Every reply is capped at 16 MiB: the request is aborted once the cap is passed, with a
// line that names the request and shows nothing of the body.
TEST_F(StoreTest, RepliesPastTheSizeCapAreAbortedAndNamed)
{
    FixedClock clock(QDateTime(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC));
    signIn(clock.now().addSecs(3600));
    // 17 MiB of padding passes the 16 MiB cap even before the JSON around it is counted.
    const QByteArray huge = R"({"success":true,"data":{"User":[]},"pad":")" + QByteArray(17 * 1024 * 1024, 'x') + "\"}";
    fake.script("GET", "/user/", FakeBackend::Script().withBody(huge));
    // The holidays path starts with /api/v3, so it is scripted by its full path.
    fake.script("GET", "/api/v3/PublicHolidays/2026/FR", FakeBackend::Script().withBody("[" + huge + "]"));
    TestStore &api = store();
    const QString description = expectThrows<ReplyTooLargeError>(
        [&] { runTask(api.session().authorizedGet("/user/", queryParameters(userQuery))); });
    EXPECT_EQ(description, QStringLiteral("the reply is larger than 16 Mio"));
    // The log line names the call label and the path, never body bytes.
    EXPECT_EQ(lines().last(), QStringLiteral("❌ Réponse refusée, plus de 16 Mio : authorizedGet /api/v2/user/"));
    // The holidays service lives under the same cap (its failure is reported, never fatal).
    runTask(api.reference().holidaysFR(2026));
    EXPECT_TRUE(
        lines().contains("❌ Réponse refusée, plus de 16 Mio : fetchHolidaysFRRemote /api/v3/PublicHolidays/2026/FR"));
    EXPECT_FALSE(settings->contains("holidays_FR_2026"));
    // No log line carries a run of the padding.
    for (const QString &line : lines())
        EXPECT_FALSE(line.contains("xxxx"));
    // Just under the cap is read.
    const QByteArray big = R"({"success":true,"data":{"User":[]},"pad":")" + QByteArray(15 * 1024 * 1024, 'x') + "\"}";
    fake.script("GET", "/user/", FakeBackend::Script().withBody(big));
    EXPECT_EQ(runTask(api.session().authorizedGet("/user/", queryParameters(userQuery))).size(), big.size());
}

// A request has an overall deadline besides the transfer timeout: a reply that keeps
// dripping (so that the transfer never falls silent) still ends.
TEST_F(StoreTest, ADrippingReplyEndsAtTheDeadline)
{
    FixedClock clock(QDateTime(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC));
    signIn(clock.now().addSecs(3600));
    // Dripped data keeps the transfer active, so the 300 ms transfer timeout never fires. Only the
    // 600 ms deadline can end the request.
    fake.script("GET", "/user/", FakeBackend::Script().dripped(30)); // about 3 s for the whole reply
    TestStore &api = makeStore([](StoreEnvironment &env) {
        env.transferTimeout = 300ms;
        env.replyLimits.deadline = 600ms;
    });
    QElapsedTimer elapsed;
    elapsed.start();
    const QString description = expectThrows<NetworkError>(
        [&] { runTask(api.session().authorizedGet("/user/", queryParameters(userQuery)), 2500ms); });
    EXPECT_EQ(description, QStringLiteral("the request did not finish within 600 ms"));
    // Well under the drip's length, so the deadline rather than the end of the reply stopped it.
    EXPECT_LT(elapsed.elapsed(), 1500);
    // The default deadline is one minute.
    EXPECT_EQ(StoreEnvironment().replyLimits.deadline, std::chrono::seconds(60));
    EXPECT_EQ(StoreEnvironment().replyLimits.maxBytes, 16 * 1024 * 1024);
}

TEST_F(StoreTest, MissingOrUnsafeAddressFailsClosed)
{
    struct Case {
        const char *address;
    };
    // Rejected addresses: none at all, plain http to a non-loopback host, user info, a query, a
    // path other than /api/v2, and a non-HTTP scheme.
    const Case cases[] = {{""},
                          {"http://example.com/api/v2"},
                          {"https://user:pw@example.com/api/v2"},
                          {"https://example.com/api/v2?x=1"},
                          {"https://example.com/api/v3"},
                          {"ftp://127.0.0.1/api/v2"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.address);
        resetStore();
        clearLines();
        // A rejected address leaves baseURL empty and is reported on the first log line under the
        // setting's name.
        TestStore &api = makeStore([&](StoreEnvironment &env) { env.baseURL = QString::fromLatin1(c.address); });
        EXPECT_FALSE(api.session().baseURL().has_value());
        EXPECT_TRUE(lines().first().contains("dadudedBaseURL")) << lines().first().toStdString();
        // Both request forms throw NotConfiguredError before anything is counted or sent.
        expectThrows<NotConfiguredError>(
            [&] { runTask(api.session().authorizedGet("/user/", queryParameters(userQuery))); });
        expectThrows<NotConfiguredError>(
            [&] { runTask(api.session().directQuery("fetchProject", "/project/", "{}")); });
        EXPECT_EQ(api.APICallCount(), 0);
    }
    EXPECT_EQ(fake.requestCount(), 0);
    // Loopback http is accepted, in every spelling of loopback.
    for (const char *ok : {"http://127.0.0.1:9/api/v2", "http://localhost:9/api/v2/", "http://[::1]:9/api/v2",
                           "https://erp.example.com/api/v2"}) {
        resetStore();
        EXPECT_TRUE(
            makeStore([&](StoreEnvironment &env) { env.baseURL = QString::fromLatin1(ok); }).session().baseURL())
            << ok;
    }
}

TEST_F(StoreTest, TokenWithControlCharactersIsRefused)
{
    FixedClock clock(QDateTime(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC));
    FakeBackend::Script evil;
    // CR LF inside the token would split the header it is sent in. The login reply is otherwise
    // well formed, with a one-hour lifetime.
    evil.body = QByteArray(R"({"success":true,"token":"abc\r\nX-Injected: 1","expires_in":3600})");
    fake.script("POST", "/auth/", evil);
    TestStore &api = store();
    // The refusal is logged and does not throw. No token, expiry or authentication is kept.
    runTask(api.session().checkToken());
    EXPECT_EQ(api.session().dadudedToken(), QString());
    EXPECT_FALSE(api.session().isAuthenticated());
    EXPECT_EQ(api.session().dadudedTokenValidUntil(), QString());
    EXPECT_TRUE(lines().contains("❌ Token refusé : caractères de contrôle"));
}

// A login that answers without a token counts as refused, and no login is sent again before
// the next timer tick: not one before every request, not one per request in between.
TEST_F(StoreTest, LoginWithoutATokenIsRefusedAndRetriedAtTheNextTickOnly)
{
    FixedClock clock(QDateTime(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC));
    fake.setTokenOmitted(true);
    TestStore &api = store();
    runTask(api.session().checkToken());
    EXPECT_TRUE(lines().contains("❌ Token refusé : absent de la réponse"));
    EXPECT_FALSE(api.session().isAuthenticated());
    EXPECT_EQ(api.session().dadudedToken(), QString());
    EXPECT_EQ(api.session().dadudedTokenValidUntil(), QString());
    // After events are pumped, the keychain still holds no token, so nothing was written for the
    // empty one.
    pumpEvents(20ms);
    EXPECT_FALSE(secrets.values.contains(QStringLiteral("dadudedToken")));
    // Requests go out with the token there is (none): the back end refuses them.
    for (int i = 0; i < 3; ++i)
        EXPECT_THROW(runTask(api.session().authorizedGet("/user/", queryParameters(userQuery))), HttpStatusError);
    EXPECT_EQ(fake.requestCount("/auth/"), 1);
    EXPECT_EQ(fake.requestCount("/user/"), 3);

    // A tick of the timer logs in again; the back end now hands out a token.
    resetStore();
    // The request log is cleared so the counts below cover the timed store only.
    fake.clearLog();
    TestStore &timed = makeStore([](StoreEnvironment &env) {
        env.startTokenTimer = true;
        env.tokenTimerInterval = 100ms;
    });
    // The first tick logs in while the token is still omitted, so the session stays
    // unauthenticated.
    ASSERT_TRUE(testing_support::spinUntil([&] { return fake.requestCount("/auth/") >= 1; }, 2000ms));
    EXPECT_FALSE(timed.session().isAuthenticated());
    // Once tokens are handed out again, a later tick authenticates without any request forcing it.
    fake.setTokenOmitted(false);
    ASSERT_TRUE(testing_support::spinUntil([&] { return timed.session().isAuthenticated(); }, 2000ms));
    EXPECT_FALSE(timed.session().dadudedToken().isEmpty());
    runTask(timed.session().authorizedGet("/user/", queryParameters(userQuery)));
    EXPECT_EQ(fake.requests().last().status, 200);
}

TEST_F(StoreTest, NoSecretInSettingsSyncStoreOrDiagnostics)
{
    FixedClock clock(QDateTime(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC));
    // A 60 s lifetime and a 120 s step make the second read log in again. With the password this
    // yields at least three secrets to look for.
    fake.setExpiresIn(60);
    TestStore &api = store();
    runTask(api.session().authorizedGet("/user/", queryParameters(userQuery)));
    clock.advance(120);
    runTask(api.session().authorizedGet("/user/", queryParameters(userQuery)));
    FakeBackend::Script refuse;
    refuse.status = 401;
    // A 401 reply, so that an error description exists to check for the token.
    fake.script("GET", "/user/", refuse);
    try {
        runTask(api.session().authorizedGet("/user/", queryParameters(userQuery)));
    } catch (const Error &e) {
        EXPECT_FALSE(e.description().contains(api.session().dadudedToken()));
    }
    // The sync store is written and settings are flushed, so both files on disk reflect the
    // session.
    syncStore->setData("usersData", "[]");
    settings->sync();
    pumpEvents(50ms);
    const QStringList secretsUsed = QStringList{"velmarine-demo"} + fake.liveTokens();
    ASSERT_GE(secretsUsed.size(), 3);
    QFile settingsFile(settingsPath());
    ASSERT_TRUE(settingsFile.open(QIODevice::ReadOnly));
    const QByteArray settingsText = settingsFile.readAll();
    QFile syncFile(syncStorePath());
    ASSERT_TRUE(syncFile.open(QIODevice::ReadOnly));
    const QByteArray syncText = syncFile.readAll();
    const QString allLines = lines().join('\n');
    // Each secret must be absent from the settings file, the sync file and every log line.
    for (const QString &secret : secretsUsed) {
        EXPECT_FALSE(settingsText.contains(secret.toUtf8()));
        EXPECT_FALSE(syncText.contains(secret.toUtf8()));
        EXPECT_FALSE(allLines.contains(secret));
    }
    // The expiry is not a secret and is expected in settings, which also proves the file was
    // written.
    EXPECT_TRUE(settingsText.contains("dadudedTokenValidUntil"));
}
