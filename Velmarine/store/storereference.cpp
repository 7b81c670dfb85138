// The reference data's construction, the local copies and their readers, the project indexes
// and the background fills of the copies.

#include "storereference.h"

#include "dadudedapi.h"
#include "settings.h"
#include "syncstore.h"
#include "tasks.h"

#include <QPointer>
#include <QScopeGuard>

using namespace records;

StoreReference::StoreReference(DadudedAPI &store, StoreSession &session, const StoreEnvironment &environment,
                               std::optional<QUrl> holidaysBaseURL)
    : m_store(store)
    , m_session(session)
    , m_env(environment)
    , m_copies([this](const QString &key) { return preferenceBytes(key); },
               [this](const QString &key) { return syncedBytes(key); })
    , m_holidaysBaseURL(std::move(holidaysBaseURL))
{
    // The decoded copies follow every change of their keys, whoever writes them.
    QObject::connect(m_env.settings, &Settings::changed, &m_store, [this](const QString &key) {
        if (m_copies.preferenceChanged(key))
            copyChanged();
    });
    QObject::connect(m_env.syncStore, &SyncStore::changed, &m_store, [this](const QString &key) {
        if (m_copies.syncedChanged(key))
            copyChanged();
    });
}

StoreReference::~StoreReference() = default;

void StoreReference::copyChanged()
{
    m_knownProjects.reset();
    Q_EMIT m_store.localCopiesChanged();
}

// ---- project indexes ----------------------------------------------------------------------------

void StoreReference::projectsReplaced()
{
    m_projectIndex.reset(); // indexed again at the next lookup
    m_knownProjects.reset();
}

const Project *StoreReference::publishedProject(const QString &id) const
{
    if (!m_projectIndex)
        m_projectIndex.emplace(m_store.m_projects);
    return m_projectIndex->find(id);
}

const Project *StoreReference::knownProject(const QString &id) const
{
    if (!m_knownProjects)
        m_knownProjects.emplace(m_store.m_projects + m_copies.syncedProjects().list() +
                                m_copies.preferenceProjects().list());
    return m_knownProjects->find(id);
}

const Project *StoreReference::cachedProject(const QString &id) const
{
    return m_copies.project(id);
}

void StoreReference::keepLocalCopies()
{
    m_copies.keepAll(); // the labels read the same: nothing to announce
}

// ---- local copies -------------------------------------------------------------------------------

QByteArray StoreReference::preferenceBytes(const QString &key) const
{
    return m_env.settings->bytes(key);
}

QByteArray StoreReference::syncedBytes(const QString &key) const
{
    return m_env.syncStore->data(key);
}

void StoreReference::setPreference(const QString &key, const QByteArray &json)
{
    m_env.settings->setValue(key, json);
}

void StoreReference::setSyncedValue(const QString &key, const QByteArray &json)
{
    m_env.syncStore->setData(key, json);
    m_env.syncStore->synchronize();
}

void StoreReference::startBackgroundFetch(const QString &key, const std::function<QCoro::Task<void>()> &fetch)
{
    if (m_backgroundFetches.contains(key))
        return;
    m_backgroundFetches.insert(key);
    // The part lives as long as the store: a store still there means the part is too.
    QPointer<DadudedAPI> self(&m_store);
    // The wrapper releases the key when the fill ends, whatever its outcome.
    detach(
        [](QPointer<DadudedAPI> self, StoreReference *part, QString key, QCoro::Task<void> task) -> QCoro::Task<void> {
            const auto release = qScopeGuard([&] {
                if (self)
                    part->m_backgroundFetches.remove(key);
            });
            co_await std::move(task);
        }(self, this, key, fetch()),
        QStringLiteral("cache ") + key);
}
