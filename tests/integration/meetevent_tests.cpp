// The meeting request against the loopback fake calendar service, with an account signed in
// through the fake's sign-in (memory keychain): the request byte for byte, the reply, the
// description with the links, and every failure's line.

#include "error.h"
#include "googleenvironment.h"
#include "googlesignin.h"
#include "meetevent.h"
#include "secretstore.h"
#include "testsupport.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <gmock/gmock.h>

using namespace std::chrono_literals;
using ::testing::IsEmpty;

namespace {

// The two scopes requested at sign-in, both in SetUp and again in the failure test once the last
// case has signed out.
const QStringList calendarScopes{QStringLiteral("https://www.googleapis.com/auth/calendar"),
                                 QStringLiteral("https://www.googleapis.com/auth/calendar.events")};

// The fixture sprint runs on 4 March 2026 from 09:00 to 10:30 and is assigned to lea. Tests change
// its title or start hour on a copy.
records::Sprint revue()
{
    records::Sprint s;
    s.id = QStringLiteral("111");
    s.title = QStringLiteral("Revue");
    s.start_date = QStringLiteral("2026-03-04");
    s.start_hour = QStringLiteral("09:00");
    s.end_date = QStringLiteral("2026-03-04");
    s.end_hour = QStringLiteral("10:30");
    s.assigned_people = QStringLiteral("lea");
    return s;
}

QString utcText(const QDateTime &instant)
{
    // Expected bodies write their instants in UTC with a literal Z. Since local(...) builds the
    // sprint's local times, the expected strings follow the zone of the machine running the tests.
    return instant.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
}

} // namespace

class MeetEventTest : public ::testing::Test {
protected:
    // Before each test, the client signs in through the fake. The printed lines and the fake's
    // request log are then cleared, so each test sees only its own traffic.
    void SetUp() override
    {
        client.setRedirectTimeout(5s);
        ASSERT_TRUE(runTask(client.signIn(calendarScopes), 15s).has_value());
        env.clearLines();
        env.google.clearLog();
    }
    // Fails any test after which the environment reports a secret sighting.
    void TearDown() override { EXPECT_THAT(env.secretSightings(), IsEmpty()); }

    std::optional<MeetEvent::Links> create(const records::Sprint &sprint)
    {
        // runTask waits up to 15 s for the result of MeetEvent::create, run with the fixture's
        // client, network and settings.
        return runTask(MeetEvent::create(client, network, *env.settings, sprint), 15s);
    }
    // Only the requests logged on the primary calendar's events path, which leaves token requests
    // out.
    QList<FakeGoogle::Logged> events() const { return env.google.requests("/calendar/v3/calendars/primary/events"); }

    GoogleEnvironment env;
    MemorySecretStore secrets;
    // The client is built from env, and env and secrets are declared before it. That member order
    // guarantees both exist when client is constructed.
    GoogleSignInClient client{{env.google.clientId, {}}, *env.settings, secrets};
    QNetworkAccessManager network;
};

TEST_F(MeetEventTest, TheRequestIsTheOneOfTheEditorByteForByte)
{
    // "interne" in userEntity gives the summary prefix "Interne".
    env.settings->setValue(QStringLiteral("userEntity"), QStringLiteral("interne"));
    // The access token is read first so the Authorization header can be compared with it.
    const QString token = runTask(client.accessToken());
    const auto links = create(revue());
    ASSERT_TRUE(links.has_value());
    // The fake numbers its links by creation, so the first event gets link 1.
    EXPECT_EQ(links->meet, FakeGoogle::meetLink(1));
    EXPECT_EQ(links->event, FakeGoogle::eventLink(1));

    ASSERT_EQ(events().size(), 1);
    const Fake::HttpRequest sent = events().first().request;
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.target, "/calendar/v3/calendars/primary/events?conferenceDataVersion=1");
    EXPECT_EQ(sent.header("Authorization"), "Bearer " + token.toLatin1());
    EXPECT_EQ(sent.header("Content-Type"), "application/json");
    // requestId is a fresh uppercase UUID on each request. It is captured from the body and
    // spliced into the expected bytes, so everything else, down to the key order and the empty
    // attendees array, must match exactly.
    static const QRegularExpression uuid(QStringLiteral("\"requestId\":\"([0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-"
                                                        "[0-9A-F]{4}-[0-9A-F]{12})\""));
    const auto match = uuid.match(QString::fromUtf8(sent.body));
    ASSERT_TRUE(match.hasMatch()) << sent.body.toStdString();
    const QByteArray expected =
        "{\"summary\":\"Interne - Revue\",\"start\":{\"dateTime\":\"" + utcText(local(2026, 3, 4, 9, 0)).toLatin1() +
        "\"},\"end\":{\"dateTime\":\"" + utcText(local(2026, 3, 4, 10, 30)).toLatin1() +
        "\"},\"attendees\":[],\"conferenceData\":{\"createRequest\":{\"conferenceSolutionKey\":{\"type\":"
        "\"hangoutsMeet\"},\"requestId\":\"" +
        match.captured(1).toLatin1() + "\"}}}";
    EXPECT_EQ(sent.body, expected);
    EXPECT_EQ(env.lines(), (QStringList{QStringLiteral("Lien de visioconférence Google Meet: ") + links->meet,
                                        QStringLiteral("Lien de l'evenement Google Meet: ") + links->event}));

    // A new request identifier for every request.
    ASSERT_TRUE(create(revue()).has_value());
    // The second request's body must not contain the first request's identifier.
    EXPECT_FALSE(events().last().request.body.contains(match.captured(1).toLatin1()));
}

TEST(MeetEventBody, SummaryNamesTheFirmAndTheDatesAreUtc)
{
    // With a fixed QUuid, the end of the body is known in advance. The id is written in uppercase,
    // without the braces of the literal.
    const QUuid id = QUuid::fromString(QStringLiteral("{0b5e7a1c-2f3d-4e5f-8a9b-0c1d2e3f4a5b}"));
    struct Case {
        records::EntityType firm;
        QString title;
        QByteArray summary;
    };
    // A quote in the title is escaped as \" while the slash stays unescaped. An empty title leaves
    // "Interne - " with nothing after it.
    const Case cases[] = {
        {records::EntityType::interne, QStringLiteral("Revue"), "\"Interne - Revue\""},
        {records::EntityType::tisserans, QStringLiteral("Revue"), "\"7°tisserans - Revue\""},
        {records::EntityType::miraSolene, QStringLiteral("Revue"), "\"Mirasolene - Revue\""},
        {records::EntityType::interne, QString(), "\"Interne - \""},
        {records::EntityType::interne, QStringLiteral("Point \"client\" / suivi"),
         "\"Interne - Point \\\"client\\\" / suivi\""},
    };
    for (const Case &c : cases) {
        records::Sprint sprint = revue();
        sprint.title = c.title;
        const QByteArray body = MeetEvent::body(sprint, c.firm, id);
        EXPECT_TRUE(body.startsWith("{\"summary\":" + c.summary + ",\"start\":")) << body.toStdString();
        EXPECT_TRUE(body.endsWith("\"requestId\":\"0B5E7A1C-2F3D-4E5F-8A9B-0C1D2E3F4A5B\"}}}")) << body.toStdString();
    }
    // A sprint without a start hour starts at its day's local midnight.
    records::Sprint allDay = revue();
    // Without a start hour, the start becomes local midnight of 4 March 2026, written in UTC.
    allDay.start_hour.reset();
    EXPECT_TRUE(MeetEvent::body(allDay, records::EntityType::interne, id)
                    .contains("\"start\":{\"dateTime\":\"" + utcText(local(2026, 3, 4)).toLatin1() + "\"}"));
}

// The firm comes from "userEntity": 7°tisserans while absent or unknown.
TEST_F(MeetEventTest, TheFirmIsTheUsersSetting)
{
    // An absent setting and an unknown value both fall back to 7°tisserans, while "mira_solne"
    // gives Mirasolene.
    const QList<std::pair<std::optional<QString>, QByteArray>> cases{
        {std::nullopt, "7°tisserans - Revue"},
        {QStringLiteral("mira_solne"), "Mirasolene - Revue"},
        {QStringLiteral("quelque chose"), "7°tisserans - Revue"},
    };
    for (const auto &[setting, summary] : cases) {
        if (setting)
            env.settings->setValue(QStringLiteral("userEntity"), *setting);
        else
            env.settings->remove(QStringLiteral("userEntity"));
        ASSERT_TRUE(create(revue()).has_value());
        EXPECT_TRUE(events().last().request.body.contains("{\"summary\":\"" + summary + "\""));
    }
}

TEST_F(MeetEventTest, EachFailurePrintsItsLineAndGivesNothing)
{
    struct Case {
        const char *name;
        std::function<void()> arrange;
        QString line; // the line, or its beginning when it ends with " : "
        bool sent;
    };
    // Each case arranges one failure. create must then give nothing, print the expected line
    // first, and have sent the events request only when sent is true.
    const QList<Case> cases{
        {"reply not JSON",
         [&] {
             env.google.scriptEvents({{200, QByteArray("<html>quota</html>")}});
         },
         QStringLiteral("Erreur de parsing JSON : "), true},
        {"no conference data",
         [&] {
             env.google.scriptEvents(
                 {{200, QByteArray(R"({"htmlLink":"https://www.google.com/calendar/event?eid=1"})")}});
         },
         QStringLiteral("Aucun lien Meet trouvé."), true},
        {"no entry point",
         [&] {
             env.google.scriptEvents({{200, QByteArray(R"({"htmlLink":"x","conferenceData":{"entryPoints":[]}})")}});
         },
         QStringLiteral("Aucun lien Meet trouvé."), true},
        {"an entry without uri",
         [&] {
             env.google.scriptEvents(
                 {{200, QByteArray(R"({"htmlLink":"x","conferenceData":{"entryPoints":[{"label":"y"}]}})")}});
         },
         QStringLiteral("Aucun lien Meet trouvé."), true},
        {"refused, whatever the status",
         [&] {
             // A 403 with a JSON error body prints the same line as a successful reply without
             // links.
             env.google.scriptEvents({{403, QByteArray(R"({"error":{"code":403}})")}});
         },
         QStringLiteral("Aucun lien Meet trouvé."), true},
        {"calendar service unreachable",
         [&] { env.settings->setValue(QStringLiteral("googleCalendarURL"), QStringLiteral("http://127.0.0.1:1")); },
         QStringLiteral("Erreur requête : "), false},
        {"calendar address refused",
         [&] {
             // This address is refused before any request reaches the fake, so no events request
             // is logged.
             env.settings->setValue(QStringLiteral("googleCalendarURL"), QStringLiteral("http://calendar.example.com"));
         },
         QStringLiteral("URL invalide"), false},
        {"nobody signed in", [&] { runTask(client.signOut()); }, QStringLiteral("Utilisateur non authentifié"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        env.clearLines();
        env.google.clearLog();
        c.arrange();
        EXPECT_EQ(create(revue()), std::nullopt);
        ASSERT_FALSE(env.lines().isEmpty());
        // Lines ending in " : " are compared by prefix, because what follows is an error text that
        // varies.
        if (c.line.endsWith(QLatin1String(" : ")))
            EXPECT_TRUE(env.lines().first().startsWith(c.line)) << env.lines().first().toStdString();
        else
            EXPECT_EQ(env.lines().first(), c.line);
        EXPECT_EQ(events().size(), c.sent ? 1 : 0);
    }
    // An empty reply ends it silently.
    env.settings->setValue(QStringLiteral("googleCalendarURL"), env.google.calendarBase().toString());
    ASSERT_TRUE(runTask(client.signIn(calendarScopes), 15s).has_value());
    env.clearLines();
    // A 200 reply with an empty body gives no links and prints no line.
    env.google.scriptEvents({{200, QByteArray()}});
    EXPECT_EQ(create(revue()), std::nullopt);
    EXPECT_THAT(env.lines(), IsEmpty());
}

// The application's reply limits: a body past 16 MiB is cut short, and so is a reply that
// has not come whole by the deadline (one second here, one minute in the application).
TEST_F(MeetEventTest, TheReplyLivesUnderTheApplicationsLimits)
{
    // The body is 1 KiB past the default limit of 16 MiB, so the request is abandoned.
    env.google.scriptEvents({{200, QByteArray(ReplyLimits::defaultMaxBytes + 1024, ' ')}});
    EXPECT_EQ(create(revue()), std::nullopt);
    EXPECT_EQ(env.lines(),
              QStringList{QStringLiteral("Erreur requête : réponse de plus de 16 Mio, requête abandonnée")});

    env.clearLines();
    // This reply is scripted so that it is not whole within the 1 s deadline passed below in
    // ReplyLimits.
    env.google.scriptEvents({{200, QByteArray(400, ' '), false, 50}});
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(runTask(MeetEvent::create(client, network, *env.settings, revue(),
                                        ReplyLimits{ReplyLimits::defaultMaxBytes, std::chrono::seconds(1)}),
                      15s),
              std::nullopt);
    // The call must give up well before the 15 s wait of runTask, which shows the reply deadline
    // is the one enforced.
    EXPECT_LT(timer.elapsed(), 10'000);
    EXPECT_EQ(env.lines(), QStringList{QStringLiteral("Erreur requête : pas de réponse complète en 1 s")});
}

// Addresses from the reply are outside text: a line break in one cannot start a forged line.
TEST_F(MeetEventTest, TheRepliedAddressesCannotForgeALine)
{
    // The JSON escapes \n and \r decode to real control characters. The printed lines must show
    // them as backslash escapes instead.
    env.google.scriptEvents(
        {{200, QByteArray(R"({"htmlLink":"https://www.google.com/calendar/event?eid=1\nforged",)"
                          R"("conferenceData":{"entryPoints":[{"uri":"https://meet.google.com/a\rb"}]}})")}});
    ASSERT_TRUE(create(revue()).has_value());
    EXPECT_EQ(env.lines(),
              (QStringList{QStringLiteral("Lien de visioconférence Google Meet: https://meet.google.com/a\\rb"),
                           QStringLiteral("Lien de l'evenement Google Meet: "
                                          "https://www.google.com/calendar/event?eid=1\\nforged")}));
}

TEST_F(MeetEventTest, AnExpiredAccessTokenIsRenewedBeforeTheRequest)
{
    // The clock is set an hour ahead and the fake expires its access tokens. create must therefore
    // refresh first: the log shows the /token request, then the event sent with the fake's live
    // token.
    FixedClock clock(QDateTime::currentDateTime().addSecs(3600));
    env.google.expireAccessTokens();
    const auto links = create(revue());
    ASSERT_TRUE(links.has_value());
    const auto log = env.google.requests();
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0].request.path, "/token");
    EXPECT_TRUE(log[0].request.body.contains("grant_type=refresh_token"));
    EXPECT_EQ(log[1].status, 200);
    EXPECT_EQ(log[1].request.header("Authorization"), "Bearer " + env.google.liveAccessTokens().first().toLatin1());

    // Revoked: the account is signed out, nothing is sent.
    clock.advance(3600);
    env.google.revokeRefreshTokens();
    env.clearLines();
    EXPECT_EQ(create(revue()), std::nullopt);
    EXPECT_TRUE(env.lines().contains(QStringLiteral("Erreur requête : connexion Google expirée ou révoquée")));
    EXPECT_FALSE(client.isSignedIn());
    EXPECT_EQ(events().size(), 1);
}

TEST(MeetEventLinks, TheDescriptionGetsBothAddresses)
{
    const MeetEvent::Links links{QStringLiteral("https://meet.google.com/abc-defg-hij"),
                                 QStringLiteral("https://www.google.com/calendar/event?eid=ZXZ0")};
    const QString pair =
        QStringLiteral("https://meet.google.com/abc-defg-hij \nhttps://www.google.com/calendar/event?eid=ZXZ0");
    // withLinks writes the Meet link, " \n" and the event link. A null or empty description gives
    // only that pair.
    EXPECT_EQ(MeetEvent::withLinks(std::nullopt, links), pair);
    EXPECT_EQ(MeetEvent::withLinks(QString(), links), pair);
    EXPECT_EQ(MeetEvent::withLinks(QStringLiteral("abc"), links), QStringLiteral("abc \n") + pair);
    // Text that already ends with the same pair is not recognised as such, so the pair is appended
    // a second time after " \n".
    EXPECT_EQ(MeetEvent::withLinks(QStringLiteral("abc \n") + pair, links),
              QStringLiteral("abc \n") + pair + " \n" + pair);

    struct Case {
        const char *text;
        const char *found;
    };
    const Case cases[] = {
        {"Revue https://meet.google.com/abc \nhttps://www.google.com/calendar/event?eid=ZXZ0 fin",
         "https://www.google.com/calendar/event?eid=ZXZ0"},
        {"https://meet.google.com/abc", nullptr},
        {"https://calendar.google.com/calendar/event?eid=1", nullptr},
        {"http://www.google.com/calendar/event?eid=1", nullptr},
        {"", nullptr},
    };
    for (const Case &c : cases) {
        const auto link = MeetEvent::findCalendarEventLink(QString::fromUtf8(c.text));
        if (c.found)
            EXPECT_EQ(link, QUrl(QString::fromLatin1(c.found))) << c.text;
        else
            EXPECT_EQ(link, std::nullopt) << c.text;
    }
}
