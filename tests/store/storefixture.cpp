/*
 * Sets up each test's store harness. SetUp checks the temporary directory and starts the fake back
 * end's listener, then opens settings and sync-store files inside that directory, creates a
 * network manager and seeds a login and password. makeStore builds the store lazily from these
 * fixture-owned objects, pointing it at the fake's two base URLs and sending every diagnostics
 * line into a list. TearDown destroys the store before stopping the fake. The two summary helpers
 * turn the fake's request log into short texts for assertions.
 */
#include "storefixture.h"

#include "datetext.h"

void StoreTest::SetUp()
{
    // ASSERT_* in SetUp ends the test at once, so nothing below runs against a missing directory
    // or a fake that is not listening.
    ASSERT_TRUE(m_dir.isValid());
    ASSERT_TRUE(fake.listen());
    settings = std::make_unique<Settings>(settingsPath());
    syncStore = std::make_unique<SyncStore>(syncStorePath());
    network = std::make_unique<QNetworkAccessManager>();
    settings->setValue(QStringLiteral("dadudedLogin"), QStringLiteral("demo"));
    secrets.values.insert(QStringLiteral("dadudedPassword"), QStringLiteral("velmarine-demo"));
}

void StoreTest::TearDown()
{
    // The store was given raw pointers to the fixture's settings, sync store, secrets and network
    // manager, so it is destroyed first, before the fake stops and before any of those members.
    m_store.reset();
    fake.stop();
    // Runs whatever the shutdown queued, so none of it leaks into the next test.
    pumpEvents();
}

TestStore &StoreTest::makeStore(const std::function<void(StoreEnvironment &)> &configure)
{
    // Later calls return the existing store and ignore `configure`; resetStore() is needed for a
    // new environment to take effect.
    if (m_store)
        return *m_store;
    StoreEnvironment env;
    env.settings = settings.get();
    env.syncStore = syncStore.get();
    env.secrets = &secrets;
    env.network = network.get();
    env.baseURL = fake.baseUrl().toString();
    env.holidaysBaseURL = fake.holidaysBaseUrl().toString();
    env.startTokenTimer = false;
    env.transferTimeout = std::chrono::seconds(5);
    // The sink captures `this`, so lines from every store made in one test build up in one list
    // until clearLines().
    env.diagnostics = [this](const QString &line) { m_lines.append(line); };
    // `configure` runs after every default above, so it can override any of them, e.g. the
    // transfer timeout.
    if (configure)
        configure(env);
    m_store = std::make_unique<TestStore>(env);
    return *m_store;
}

void StoreTest::signIn(const QDateTime &validUntil)
{
    const QString token = fake.issueToken();
    secrets.values.insert(QStringLiteral("dadudedToken"), token);
    settings->setValue(QStringLiteral("dadudedTokenValidUntil"), datetext::internetDateTimeText(validUntil));
}

void StoreTest::loadPeople(const QList<records::User> &people)
{
    // The current update time marks the local copy as fresh, which is what lets loadUsers(true)
    // publish it.
    syncStore->setData(QStringLiteral("usersData"), json::encode(people));
    settings->setValue(QStringLiteral("lastUsersUpdate"), QDateTime::currentDateTimeUtc());
    runTask(store().reference().loadUsers(true));
}

QStringList requestSummary(const FakeBackend &fake)
{
    QStringList out;
    for (const auto &r : fake.requests())
        out.append(QString::fromLatin1(r.method + ' ' + r.path));
    return out;
}

QStringList writeSummary(const FakeBackend &fake)
{
    QStringList out;
    for (const auto &r : fake.requests()) {
        if (r.method == "GET")
            continue;
        // Only writes are summarised; the person is data.assigned_people, else data.id through
        // toVariant, so a numeric id 7 and a text id "7" both print as 7.
        const QJsonObject data = r.json.toObject()["data"].toObject();
        const QString who =
            data.contains("assigned_people") ? data["assigned_people"].toString() : data["id"].toVariant().toString();
        out.append(QStringLiteral("%1 %2 %3").arg(QString::fromLatin1(r.method), r.action(), who));
    }
    return out;
}
