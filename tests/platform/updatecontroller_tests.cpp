// The update command: feed addresses, the feed formats and versions, and whole checks
// against a small HTTP server of the test on 127.0.0.1.

#include "diagnostics.h"
#include "settings.h"
#include "testsupport.h"
#include "updatecontroller.h"
#include "updatefeed.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Serves scripted replies by path over HTTP/1.1 on 127.0.0.1 and records the paths asked.
class FeedServer : public QObject {
public:
    struct Reply {
        int status = 200;
        QByteArray body;
        QByteArray headers;     // extra header lines, each ending with CRLF
        int delayMs = 0;        // before anything is sent
        bool stallBody = false; // sends the headers and half the body, then nothing
        int dripMs = 0;         // sends the body one byte at a time, this long apart
    };

    FeedServer()
    {
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost));
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                socket->setParent(this);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
            }
        });
    }

    QString url(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }
    quint16 port() const { return m_server.serverPort(); }
    void route(const QString &path, Reply reply) { m_routes.insert(path, std::move(reply)); }
    QStringList requested;
    QList<QByteArray> requestHeads;

private:
    void serve(QTcpSocket *socket)
    {
        QByteArray head = socket->property("head").toByteArray() + socket->readAll();
        socket->setProperty("head", head);
        if (!head.contains("\r\n\r\n") || socket->property("answered").toBool())
            return;
        socket->setProperty("answered", true);
        const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
        const QString path = requestLine.size() == 3 ? QString::fromUtf8(requestLine.at(1)) : QString();
        requested.append(path);
        requestHeads.append(head);
        const Reply reply = m_routes.value(path, Reply{404, "not found", {}, 0, false});
        QPointer<QTcpSocket> guarded(socket);
        QTimer::singleShot(reply.delayMs, this, [this, guarded, reply] {
            if (!guarded)
                return;
            QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + " Scripted\r\n" +
                             "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n" +
                             "Connection: close\r\n" + reply.headers + "\r\n";
            if (reply.stallBody) {
                guarded->write(out + reply.body.left(reply.body.size() / 2));
                return;
            }
            if (reply.dripMs > 0) {
                guarded->write(out);
                drip(guarded, reply.body, reply.dripMs);
                return;
            }
            guarded->write(out + reply.body);
            guarded->disconnectFromHost();
        });
    }

    void drip(QPointer<QTcpSocket> socket, QByteArray rest, int ms)
    {
        if (!socket || socket->state() != QAbstractSocket::ConnectedState)
            return;
        socket->write(rest.left(1));
        rest.remove(0, 1);
        if (rest.isEmpty()) {
            socket->disconnectFromHost();
            return;
        }
        QTimer::singleShot(ms, this, [this, socket, rest, ms] { drip(socket, rest, ms); });
    }

    QTcpServer m_server;
    QHash<QString, Reply> m_routes;
};

class UpdateControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        settings = std::make_unique<Settings>(m_dir.filePath(QStringLiteral("settings.ini")));
    }

    // Runs one check to its end and returns its outcome.
    UpdateCheckResult check(UpdateController &controller)
    {
        std::optional<UpdateCheckResult> outcome;
        const auto connection = QObject::connect(&controller, &UpdateController::checkFinished,
                                                 [&outcome](const UpdateCheckResult &r) { outcome = r; });
        EXPECT_TRUE(controller.canCheckForUpdates());
        controller.checkForUpdates();
        EXPECT_FALSE(controller.canCheckForUpdates()) << "disabled while the check runs";
        EXPECT_TRUE(testing_support::spinUntil([&] { return outcome.has_value(); }, std::chrono::seconds(10)));
        QObject::disconnect(connection);
        EXPECT_TRUE(controller.canCheckForUpdates()) << "enabled again afterwards";
        return outcome.value_or(UpdateCheckResult{});
    }

    QTemporaryDir m_dir;
    std::unique_ptr<Settings> settings;
    FeedServer server;
    CapturedLines captured;
    const QStringList &lines = captured.lines();

private:
};

FeedServer::Reply reply(int status, QByteArray body, QByteArray headers = {}, int delayMs = 0, bool stallBody = false)
{
    return FeedServer::Reply{status, std::move(body), std::move(headers), delayMs, stallBody};
}

QByteArray appcast(const QByteArray &items)
{
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                             "<rss version=\"2.0\" xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/"
                             "sparkle\">\n<channel><title>Velmarine</title>\n") +
           items + "</channel></rss>\n";
}

} // namespace

// ---- addresses ----------------------------------------------------------------------------------

TEST(UpdateFeedUrl, HttpsOrLoopbackHttpWithoutUserInfo)
{
    struct Case {
        const char *text;
        const char *accepted; // nullptr: refused
    };
    const Case cases[] = {
        {"https://updates.example.com/velmarine/feed.json", "https://updates.example.com/velmarine/feed.json"},
        {"https://updates.example.com/appcast.xml?channel=stable#top",
         "https://updates.example.com/appcast.xml?channel=stable"},
        {"http://127.0.0.1:8080/feed.json", "http://127.0.0.1:8080/feed.json"},
        {"http://localhost/feed", "http://localhost/feed"},
        {"http://[::1]:9/feed", "http://[::1]:9/feed"},
        {"  https://updates.example.com/f  ", "https://updates.example.com/f"},
        {"http://updates.example.com/feed.json", nullptr},
        {"http://10.0.0.1/feed.json", nullptr},
        {"https://user:secret@updates.example.com/feed.json", nullptr},
        {"ftp://updates.example.com/feed.json", nullptr},
        {"file:///etc/passwd", nullptr},
        {"/feed.json", nullptr},
        {"https:///feed.json", nullptr},
        {"", nullptr},
    };
    for (const Case &c : cases) {
        QString problem;
        const auto url = UpdateController::checkFeedUrl(QString::fromUtf8(c.text), &problem);
        if (c.accepted) {
            ASSERT_TRUE(url.has_value()) << c.text << ": " << problem.toStdString();
            EXPECT_EQ(url->toString(), QString::fromUtf8(c.accepted));
            EXPECT_TRUE(problem.isEmpty());
        } else {
            EXPECT_FALSE(url.has_value()) << c.text;
            EXPECT_FALSE(problem.isEmpty()) << c.text;
        }
    }
}

TEST_F(UpdateControllerTest, TheCommandFollowsTheFeedSetting)
{
    UpdateController controller(*settings, QStringLiteral("1.2.0"));
    QSignalSpy changed(&controller, &UpdateController::canCheckForUpdatesChanged);
    EXPECT_FALSE(controller.canCheckForUpdates()) << "no feed: disabled";
    EXPECT_TRUE(lines.isEmpty()) << "an absent feed is not an error";

    settings->setValue(QStringLiteral("updateFeedURL"), server.url(QStringLiteral("/feed.json")));
    EXPECT_TRUE(controller.canCheckForUpdates());
    // A password in a refused address never reaches the diagnostics.
    settings->setValue(QStringLiteral("updateFeedURL"), QStringLiteral("https://admin:hunter2@updates.example.com/f"));
    EXPECT_FALSE(controller.canCheckForUpdates());
    settings->setValue(QStringLiteral("updateFeedURL"), QStringLiteral("http://updates.example.com/feed.json"));
    EXPECT_FALSE(controller.canCheckForUpdates());
    settings->remove(QStringLiteral("updateFeedURL"));
    EXPECT_FALSE(controller.canCheckForUpdates());

    ASSERT_EQ(changed.count(), 2) << "one signal per real change";
    EXPECT_TRUE(changed.at(0).at(0).toBool());
    EXPECT_FALSE(changed.at(1).at(0).toBool());
    ASSERT_EQ(lines.size(), 2);
    for (const QString &line : std::as_const(lines)) {
        EXPECT_TRUE(line.startsWith(QStringLiteral("❌ updateFeedURL refusée"))) << line.toStdString();
        EXPECT_FALSE(line.contains(QStringLiteral("hunter2")));
    }

    // Asking while disabled starts nothing.
    QSignalSpy finished(&controller, &UpdateController::checkFinished);
    controller.checkForUpdates();
    pumpEvents(std::chrono::milliseconds(50));
    EXPECT_EQ(finished.count(), 0);
    EXPECT_TRUE(server.requested.isEmpty());
}

// ---- versions and feeds -------------------------------------------------------------------------

TEST(UpdateFeedVersions, DottedNumericComparison)
{
    struct Case {
        const char *a;
        const char *b;
        std::optional<int> order;
    };
    const Case cases[] = {
        {"1.2.0", "1.2.0", 0},     {"1.2", "1.2.0", 0},    {"1.3.0", "1.2.9", 1},     {"1.10.0", "1.9.0", 1},
        {"2", "1.99.99", 1},       {"0.1.0", "0.1.1", -1}, {"1.2.0.1", "1.2", 1},     {"01.2", "1.2", 0},
        {"1.2.0-beta", "1.2", {}}, {"v1.2", "1.2", {}},    {"1..2", "1.2", {}},       {"", "1", {}},
        {"1.2.", "1.2", {}},       {" 1.2", "1.2", {}},    {"1.9999999999", "1", {}}, {"1.+2", "1.2", {}},
    };
    for (const Case &c : cases) {
        const auto order = UpdateFeed::compareVersions(QString::fromUtf8(c.a), QString::fromUtf8(c.b));
        EXPECT_EQ(order.has_value(), c.order.has_value()) << c.a << " vs " << c.b;
        if (order && c.order) {
            EXPECT_EQ(*order < 0 ? -1 : (*order > 0 ? 1 : 0), *c.order) << c.a << " vs " << c.b;
        }
    }
}

TEST(UpdateFeedDocuments, JsonAndAppcastReadStrictly)
{
    const QByteArray sparkleItem = "<item><title>1.3</title><sparkle:version>1.3.0</sparkle:version>"
                                   "<link>https://updates.example.com/1.3.0</link></item>";
    struct Case {
        const char *name;
        QByteArray document;
        const char *version; // nullptr: refused
        const char *page;
    };
    const Case cases[] = {
        {"json", R"({"version":"1.3.0","url":"https://updates.example.com/r/1.3.0"})", "1.3.0",
         "https://updates.example.com/r/1.3.0"},
        {"json with a byte-order mark and extra keys",
         "\xEF\xBB\xBF {\"version\":\"2.0\",\"url\":\"https://u.example.com/2\",\"notes\":\"...\"}", "2.0",
         "https://u.example.com/2"},
        {"json loopback http page", R"({"version":"1.3.0","url":"http://127.0.0.1:9/r"})", "1.3.0",
         "http://127.0.0.1:9/r"},
        {"json plain http page", R"({"version":"1.3.0","url":"http://updates.example.com/r"})", nullptr, nullptr},
        {"json javascript page", R"j({"version":"1.3.0","url":"javascript:alert(1)"})j", nullptr, nullptr},
        {"json page with user-info", R"({"version":"1.3.0","url":"https://a:b@u.example.com/r"})", nullptr, nullptr},
        {"json numeric version", R"({"version":1.3,"url":"https://u.example.com/r"})", nullptr, nullptr},
        {"json without url", R"({"version":"1.3.0"})", nullptr, nullptr},
        {"json array", R"([{"version":"1.3.0","url":"https://u.example.com/r"}])", nullptr, nullptr},
        {"json cut short", R"({"version":"1.3.0","url":"https://u.exa)", nullptr, nullptr},
        {"json pre-release version", R"({"version":"1.3.0-rc1","url":"https://u.example.com/r"})", nullptr, nullptr},
        {"appcast sparkle:version", appcast(sparkleItem), "1.3.0", "https://updates.example.com/1.3.0"},
        {"appcast plain version, newest item wins",
         appcast("<item><version>1.2.5</version><link>https://u.example.com/1.2.5</link></item>"
                 "<item><version>1.10.0</version><link>https://u.example.com/1.10.0</link></item>"
                 "<item><version>1.9.0</version><link>https://u.example.com/1.9.0</link></item>"),
         "1.10.0", "https://u.example.com/1.10.0"},
        {"appcast enclosure attribute",
         appcast("<item><link>https://u.example.com/e</link>"
                 "<enclosure url=\"https://u.example.com/e.tar\" sparkle:version=\"1.4\"/></item>"),
         "1.4", "https://u.example.com/e"},
        {"appcast with a document type",
         "<?xml version=\"1.0\"?><!DOCTYPE rss [<!ENTITY v \"9.9.9\">]><rss><channel><item>"
         "<version>&v;</version><link>https://u.example.com/x</link></item></channel></rss>",
         nullptr, nullptr},
        {"appcast with an external entity", "<?xml version=\"1.0\"?><!DOCTYPE rss SYSTEM \"file:///etc/passwd\"><rss/>",
         nullptr, nullptr},
        {"appcast undeclared entity",
         "<rss><channel><item><version>&v;</version><link>https://u.example.com/x</link></item></channel></"
         "rss>",
         nullptr, nullptr},
        {"appcast undeclared prefix",
         "<rss><channel><item><sparkle:version>1.3</sparkle:version><link>https://u.example.com/x</link>"
         "</item></channel></rss>",
         nullptr, nullptr},
        {"appcast not well formed", appcast("<item><version>1.3</version><link>https://u.example.com/x</item>"),
         nullptr, nullptr},
        {"appcast without items", appcast(""), nullptr, nullptr},
        {"appcast item without link", appcast("<item><version>1.3</version></item>"), nullptr, nullptr},
        {"appcast item outside the channel",
         "<rss><item><version>1.3</version><link>https://u.example.com/x</link></item><channel/></rss>", nullptr,
         nullptr},
        {"another root", "<feed><item><version>1.3</version><link>https://u.example.com/x</link></item></feed>",
         nullptr, nullptr},
        {"html page", "Service Unavailable", nullptr, nullptr},
        {"empty", "", nullptr, nullptr},
    };
    for (const Case &c : cases) {
        const UpdateFeedParse parsed = UpdateFeed::parse(c.document);
        if (!c.version) {
            EXPECT_FALSE(parsed.entry.has_value()) << c.name;
            EXPECT_FALSE(parsed.problem.isEmpty()) << c.name;
            continue;
        }
        ASSERT_TRUE(parsed.entry.has_value()) << c.name << ": " << parsed.problem.toStdString();
        EXPECT_EQ(parsed.entry->version, QString::fromUtf8(c.version)) << c.name;
        EXPECT_EQ(parsed.entry->releasePage, QUrl(QString::fromUtf8(c.page))) << c.name;
    }
}

// ---- whole checks -------------------------------------------------------------------------------

struct CheckCase {
    const char *name;
    FeedServer::Reply reply;
    UpdateCheckResult::Outcome outcome;
    const char *latest;  // expected latestVersion
    const char *message; // the start of the user's text
};
void PrintTo(const CheckCase &c, std::ostream *os)
{
    *os << c.name;
}

class UpdateCheckTest : public UpdateControllerTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(UpdateCheckTest, ReportsTheOutcome)
{
    const CheckCase &c = GetParam();
    server.route(QStringLiteral("/velmarine/feed"), c.reply);
    settings->setValue(QStringLiteral("updateFeedURL"), server.url(QStringLiteral("/velmarine/feed")));
    UpdateController controller(*settings, QStringLiteral("1.2.0"));
    controller.setTransferTimeout(std::chrono::milliseconds(400));

    const UpdateCheckResult result = check(controller);
    EXPECT_EQ(int(result.outcome), int(c.outcome)) << result.message.toStdString();
    EXPECT_EQ(result.currentVersion, QStringLiteral("1.2.0"));
    EXPECT_EQ(result.latestVersion, QString::fromUtf8(c.latest));
    EXPECT_TRUE(result.message.startsWith(QString::fromUtf8(c.message))) << result.message.toStdString();
    if (c.outcome == UpdateCheckResult::Outcome::UpdateAvailable) {
        EXPECT_TRUE(UpdateFeed::isAcceptedPage(result.releasePage));
        EXPECT_FALSE(result.releasePage.isEmpty());
    } else {
        EXPECT_TRUE(result.releasePage.isEmpty()) << "nothing to open";
    }
    EXPECT_EQ(server.requested, QStringList{QStringLiteral("/velmarine/feed")});
    ASSERT_EQ(server.requestHeads.size(), 1);
    EXPECT_TRUE(server.requestHeads.first().startsWith("GET /velmarine/feed HTTP/1.1\r\n"));
}

INSTANTIATE_TEST_SUITE_P(
    Feeds, UpdateCheckTest,
    ::testing::Values(
        CheckCase{"Newer", reply(200, R"({"version":"1.3.0","url":"https://updates.example.com/1.3.0"})"),
                  UpdateCheckResult::Outcome::UpdateAvailable, "1.3.0",
                  "La version 1.3.0 de Velmarine est disponible (version installée : 1.2.0)."},
        CheckCase{"NewerInAnAppcast",
                  reply(200, appcast("<item><sparkle:version>1.10.0</sparkle:version>"
                                     "<link>https://updates.example.com/1.10.0</link></item>")),
                  UpdateCheckResult::Outcome::UpdateAvailable, "1.10.0", "La version 1.10.0 de Velmarine"},
        CheckCase{"Same", reply(200, R"({"version":"1.2","url":"https://updates.example.com/1.2"})"),
                  UpdateCheckResult::Outcome::UpToDate, "1.2", "Velmarine est à jour (version 1.2.0)."},
        CheckCase{"Older", reply(200, R"({"version":"1.1.9","url":"https://updates.example.com/1.1.9"})"),
                  UpdateCheckResult::Outcome::UpToDate, "1.1.9", "Velmarine est à jour"},
        CheckCase{"Malformed", reply(200, R"({"version":"1.3.0","url":)"), UpdateCheckResult::Outcome::Failed, "",
                  "Impossible de vérifier les mises à jour : le flux de mise à jour est illisible."},
        CheckCase{"NotFound", reply(404, "nope"), UpdateCheckResult::Outcome::Failed, "",
                  "Impossible de vérifier les mises à jour : le serveur a répondu 404."},
        CheckCase{"ServerError", reply(503, R"({"version":"9.0","url":"https://u.example.com/9"})"),
                  UpdateCheckResult::Outcome::Failed, "", "Impossible de vérifier les mises à jour : le serveur a"},
        CheckCase{"Slow", reply(200, R"({"version":"1.3.0","url":"https://updates.example.com/1.3.0"})", {}, 3000),
                  UpdateCheckResult::Outcome::Failed, "",
                  "Impossible de vérifier les mises à jour : le serveur ne répond pas à temps."},
        // The status line says 200 and the first half of the body is a whole feed, but the
        // body never ends: a cut transfer is no feed.
        CheckCase{"StalledBody",
                  reply(200, R"({"version":"1.3.0","url":"https://updates.example.com/1.3.0"})" + QByteArray(80, ' '),
                        {}, 0, true),
                  UpdateCheckResult::Outcome::Failed, "",
                  "Impossible de vérifier les mises à jour : le serveur ne répond pas à temps."},
        CheckCase{"RedirectToAnotherOrigin", reply(302, "", "Location: http://localhost:1/elsewhere\r\n"),
                  UpdateCheckResult::Outcome::Failed, "",
                  "Impossible de vérifier les mises à jour : redirection refusée."}),
    [](const ::testing::TestParamInfo<CheckCase> &info) { return std::string(info.param.name); });

// The feed is read under the same limits as every request: at most 16 MiB, and finished
// within its deadline even while bytes keep trickling in (the transfer timeout alone only
// measures silence).
TEST_F(UpdateControllerTest, AHugeOrDrippingFeedIsAbandoned)
{
    const QByteArray feed = R"({"version":"1.3.0","url":"https://updates.example.com/1.3.0"})";
    struct Case {
        const char *name;
        FeedServer::Reply reply;
        std::chrono::milliseconds deadline;
        const char *message;
        const char *line;
    };
    FeedServer::Reply huge = reply(200, feed + QByteArray(17 * 1024 * 1024, ' '));
    FeedServer::Reply dripping = reply(200, feed);
    dripping.dripMs = 40; // a little over 2 s for the whole feed
    const Case cases[] = {
        {"17 MiB", huge, ReplyLimits::defaultDeadline,
         "Impossible de vérifier les mises à jour : le flux de mise à jour est trop volumineux.",
         "❌ Vérification des mises à jour : flux de plus de 16 Mio, requête abandonnée"},
        {"one byte every 40 ms", dripping, std::chrono::milliseconds(500),
         "Impossible de vérifier les mises à jour : le serveur ne répond pas à temps.",
         "❌ Vérification des mises à jour : délai de 500 ms dépassé"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.route(QStringLiteral("/feed"), c.reply);
        settings->setValue(QStringLiteral("updateFeedURL"), server.url(QStringLiteral("/feed")));
        UpdateController controller(*settings, QStringLiteral("1.2.0"));
        controller.setTransferTimeout(std::chrono::milliseconds(400));
        ReplyLimits limits;
        limits.deadline = c.deadline;
        controller.setReplyLimits(limits);
        captured.clear();
        const UpdateCheckResult result = check(controller);
        EXPECT_EQ(result.outcome, UpdateCheckResult::Outcome::Failed);
        EXPECT_EQ(result.message, QString::fromUtf8(c.message));
        EXPECT_TRUE(lines.contains(QString::fromUtf8(c.line))) << lines.join('\n').toStdString();
    }
}

TEST_F(UpdateControllerTest, SameOriginRedirectIsFollowed)
{
    server.route(QStringLiteral("/old"), reply(301, "", "Location: /new\r\n"));
    server.route(QStringLiteral("/new"), reply(200, R"({"version":"1.3.0","url":"https://u.example.com/1.3.0"})"));
    settings->setValue(QStringLiteral("updateFeedURL"), server.url(QStringLiteral("/old")));
    UpdateController controller(*settings, QStringLiteral("1.2.0"));
    const UpdateCheckResult result = check(controller);
    EXPECT_EQ(result.outcome, UpdateCheckResult::Outcome::UpdateAvailable);
    EXPECT_EQ(server.requested, (QStringList{QStringLiteral("/old"), QStringLiteral("/new")}));
}

TEST_F(UpdateControllerTest, TheRunningVersionComesFromTheBuild)
{
    UpdateController controller(*settings);
    EXPECT_EQ(controller.currentVersion(), QStringLiteral(VELMARINE_VERSION));
    EXPECT_TRUE(UpdateFeed::parseVersion(controller.currentVersion()).has_value());
}

TEST_F(UpdateControllerTest, OneCheckAtATimeAndNoneAfterTheControllerIsGone)
{
    server.route(QStringLiteral("/feed"),
                 reply(200, R"({"version":"1.3.0","url":"https://u.example.com/1.3.0"})", {}, 2000));
    settings->setValue(QStringLiteral("updateFeedURL"), server.url(QStringLiteral("/feed")));
    auto controller = std::make_unique<UpdateController>(*settings, QStringLiteral("1.2.0"));
    int finished = 0;
    QObject::connect(controller.get(), &UpdateController::checkFinished, [&finished] { ++finished; });
    controller->checkForUpdates();
    controller->checkForUpdates(); // ignored: one is running
    EXPECT_TRUE(testing_support::spinUntil([&] { return server.requested.size() == 1; }, std::chrono::seconds(5)));
    // Destroyed while its request runs: the check stops without reporting or crashing.
    controller.reset();
    pumpEvents(std::chrono::milliseconds(500));
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(server.requested.size(), 1);
}
