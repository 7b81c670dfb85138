// The reference data's construction, its published state, the local copies and their
// readers, the data reset, the project indexes and the background fills of the copies.

#include "storereference.h"

#include "publishedlists.h"
#include "settings.h"
#include "syncstore.h"
#include "tasks.h"

#include <QPointer>
#include <QScopeGuard>

using namespace records;

StoreReference::StoreReference(StoreSession &session, const StoreEnvironment &environment,
                               std::optional<QUrl> holidaysBaseURL, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_env(environment)
    , m_copies([this](const SettingKey<QByteArray> &key) { return preferenceBytes(key); },
               [this](const SettingKey<QByteArray> &key) { return syncedBytes(key); })
    , m_holidaysBaseURL(std::move(holidaysBaseURL))
{
    // The decoded copies follow every change of their keys, whoever writes them.
    connect(m_env.settings, &Settings::changed, this, [this](const QString &key) {
        if (m_copies.preferenceChanged(key))
            copyChanged();
    });
    connect(m_env.syncStore, &SyncStore::changed, this, [this](const QString &key) {
        if (m_copies.syncedChanged(key))
            copyChanged();
    });
}

StoreReference::~StoreReference() = default;

void StoreReference::copyChanged()
{
    m_knownProjects.reset();
    Q_EMIT localCopiesChanged();
}

// ---- published state ------------------------------------------------------------------------------

void StoreReference::setUsers(const QList<User> &users)
{
    if (PublishedLists::replace(m_users, users))
        Q_EMIT usersChanged();
}

void StoreReference::setUserAt(qsizetype index, const User &user)
{
    if (PublishedLists::replaceAt(m_users, index, user))
        Q_EMIT userChanged(index);
}

void StoreReference::setEquipments(const QList<Equipment> &equipments)
{
    if (PublishedLists::replace(m_equipments, equipments))
        Q_EMIT equipmentsChanged();
}

void StoreReference::setProjects(const QList<Project> &projects)
{
    if (!PublishedLists::replace(m_projects, projects))
        return;
    m_projectIndex.reset(); // indexed again at the next lookup
    m_knownProjects.reset();
    Q_EMIT projectsChanged();
}

void StoreReference::setSelectPeople(const QSet<User> &people)
{
    if (m_selectPeople == people)
        return;
    m_selectPeople = people;
    // Saved whoever changes the choice (a row, a chip, the start-up restore, a colour).
    setSelectPeopleData(selectPeopleJSON(people));
    Q_EMIT selectPeopleChanged();
}

QByteArray StoreReference::selectPeopleData() const
{
    return m_env.settings->get(SettingKeys::selectPeople);
}

void StoreReference::setSelectPeopleData(const QByteArray &json)
{
    m_env.settings->set(SettingKeys::selectPeople, json);
}

QByteArray StoreReference::selectPeopleJSON(const QSet<User> &people)
{
    QList<User> list(people.begin(), people.end());
    std::sort(list.begin(), list.end(), [](const User &a, const User &b) {
        if (a.id != b.id)
            return a.id < b.id;
        if (a.pseudo != b.pseudo)
            return a.pseudo < b.pseudo;
        if (a.entity != b.entity)
            return a.entity < b.entity;
        return a.api_id < b.api_id;
    });
    return json::encode(list);
}

// ---- project indexes ----------------------------------------------------------------------------

const Project *StoreReference::publishedProject(const QString &id) const
{
    if (!m_projectIndex)
        m_projectIndex.emplace(m_projects);
    return m_projectIndex->find(id);
}

const Project *StoreReference::knownProject(const QString &id) const
{
    if (!m_knownProjects)
        m_knownProjects.emplace(m_projects + m_copies.syncedProjects().list() + m_copies.preferenceProjects().list());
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

std::optional<QString> StoreReference::resetCachedData()
{
    // For the next start only: this one keeps what it read from the copies.
    keepLocalCopies();
    std::optional<QString> failure;
    for (const SettingKey<QByteArray> *key :
         {&SettingKeys::proposalsData, &SettingKeys::clientsData, &SettingKeys::usersData, &SettingKeys::projectsData,
          &SettingKeys::ratecardsData, &SettingKeys::selectPeople})
        m_env.syncStore->remove(key->name);
    // The sync store keeps its values in memory on failure: this last write says whether the
    // file holds the removals.
    if (!m_env.syncStore->synchronize())
        failure = m_env.syncStore->writeError();
    // A removal the settings could not save is put back; each one is heard.
    const QMetaObject::Connection heard =
        connect(m_env.settings, &Settings::saveFailed, [&failure](const QString &, const QString &reason) {
            if (!failure)
                failure = reason;
        });
    // Without these the project search and the labels would read the old copies after the
    // relaunch, as if nothing had been reset.
    for (const SettingKey<QByteArray> *key : {&SettingKeys::proposalsData, &SettingKeys::clientsData,
                                              &SettingKeys::projectsData, &SettingKeys::ratecardsData})
        settings().remove(*key);
    settings().sync();
    disconnect(heard);
    return failure;
}

// ---- local copies -------------------------------------------------------------------------------

QByteArray StoreReference::preferenceBytes(const SettingKey<QByteArray> &key) const
{
    return m_env.settings->get(key);
}

QByteArray StoreReference::syncedBytes(const SettingKey<QByteArray> &key) const
{
    return m_env.syncStore->data(key.name);
}

void StoreReference::setPreference(const SettingKey<QByteArray> &key, const QByteArray &json)
{
    m_env.settings->set(key, json);
}

void StoreReference::setSyncedValue(const SettingKey<QByteArray> &key, const QByteArray &json)
{
    m_env.syncStore->setData(key.name, json);
    m_env.syncStore->synchronize();
}

void StoreReference::startBackgroundFetch(const QString &key, const std::function<QCoro::Task<void>()> &fetch)
{
    if (m_backgroundFetches.contains(key))
        return;
    m_backgroundFetches.insert(key);
    QPointer<StoreReference> self(this);
    // The wrapper releases the key when the fill ends, whatever its outcome.
    detach(
        [](QPointer<StoreReference> self, QString key, QCoro::Task<void> task) -> QCoro::Task<void> {
            const auto release = qScopeGuard([&] {
                if (self)
                    self->m_backgroundFetches.remove(key);
            });
            co_await std::move(task);
        }(self, key, fetch()),
        QStringLiteral("cache ") + key);
}
