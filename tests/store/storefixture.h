#pragma once
// A store wired to a fresh loopback fake back end, private settings and sync-store files,
// an in-memory keychain and a captured diagnostics sink.

#include "fakebackend.h"
#include "schedulechanges.h"
#include "secretstore.h"
#include "settings.h"
#include "syncstore.h"
#include "teststore.h"
#include "testsupport.h"

#include <QNetworkAccessManager>
#include <QTemporaryDir>

class StoreTest : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    // Makes the store (once per test unless reset); `configure` may adjust the environment.
    TestStore &makeStore(const std::function<void(StoreEnvironment &)> &configure = {});
    TestStore &store() { return makeStore(); }
    void resetStore() { m_store.reset(); }

    // A live token and its expiry in the store, as after a login one hour ago.
    void signIn(const QDateTime &validUntil);
    // The people published as the start-up load does from its fresh local copy (no request).
    void loadPeople(const QList<records::User> &people);

    // Lines printed since the start (or the last clearLines()).
    QStringList lines() const { return m_lines; }
    void clearLines() { m_lines.clear(); }
    // Index of the first line equal to `line`, or -1.
    qsizetype lineIndex(const QString &line) const { return m_lines.indexOf(line); }

    QString settingsPath() const { return m_dir.path() + QStringLiteral("/settings.ini"); }
    QString syncStorePath() const { return m_dir.path() + QStringLiteral("/sync-store.json"); }

    QTemporaryDir m_dir;
    FakeBackend fake;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<SyncStore> syncStore;
    MemorySecretStore secrets;
    std::unique_ptr<QNetworkAccessManager> network;

private:
    std::unique_ptr<TestStore> m_store;
    QStringList m_lines;
};

// The texts of the fake's log entries, e.g. "GET /api/v2/user/".
QStringList requestSummary(const FakeBackend &fake);

// "METHOD action who" for each write the fake received, who being the sprint's person (or
// the id of a delete), e.g. "PUT update lea".
QStringList writeSummary(const FakeBackend &fake);
