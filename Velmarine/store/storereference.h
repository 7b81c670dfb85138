#pragma once
// The store's reference data: the people and equipment lists with their week-long caches, the
// chosen people (restored at start-up), the projects and rate cards, the public holidays, the
// clients and proposals, the local copies the labels read and the labels themselves, and the
// change of a person's colour. It owns the people, the chosen people, the equipment and the
// projects and publishes them with its signals, which the store passes on to the views.
//
// The setters are the published state's writers: the part's own operations and the change
// pipeline (ScheduleChanges) call them; a signal fires only when the value really changed.

#include "canceltoken.h"
#include "localcopies.h"
#include "records.h"
#include "settingkeys.h"
#include "storeenvironment.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QUrl>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class Settings;
class StoreSession;

class StoreReference : public QObject {
    Q_OBJECT
public:
    using User = records::User;
    using Equipment = records::Equipment;
    using Project = records::Project;

    // `environment` is complete and outlives the part; so does the session. The local copies
    // follow their keys from now on.
    StoreReference(StoreSession &session, const StoreEnvironment &environment, std::optional<QUrl> holidaysBaseURL,
                   QObject *parent = nullptr);
    ~StoreReference() override;

    // ---- published state ---------------------------------------------------------------------
    const QList<User> &users() const { return m_users; }
    const QList<Equipment> &equipments() const { return m_equipments; }
    const QList<Project> &projects() const { return m_projects; }
    const QSet<User> &selectPeople() const { return m_selectPeople; }
    void setUsers(const QList<User> &users);
    void setUserAt(qsizetype index, const User &user);
    void setEquipments(const QList<Equipment> &equipments);
    void setProjects(const QList<Project> &projects);
    // Publishes the chosen people and saves them under "selectPeople".
    void setSelectPeople(const QSet<User> &people);

    // The saved chosen people ("selectPeople"): the start-up load restores them from it.
    QByteArray selectPeopleData() const;
    void setSelectPeopleData(const QByteArray &json);
    // The saved form of the chosen people: a compact UTF-8 JSON array of the records ("[]" when
    // none). The set has no order; the records are written by id, then pseudo, so that one
    // choice always gives the same bytes.
    static QByteArray selectPeopleJSON(const QSet<User> &people);

    // ---- start-up load, people and equipment ---------------------------------------------
    QCoro::Task<void> initialize();
    QCoro::Task<void> loadUsers(bool preferCache);
    QCoro::Task<void> loadEquipments(bool preferCache);
    QCoro::Task<void> loadSelectedPeople();
    QCoro::Task<void> loadProjects();
    QCoro::Task<void> fetchUsers();
    QCoro::Task<void> fetchEquipments();

    // ---- public holidays ------------------------------------------------------------------------
    QCoro::Task<void> holidaysFR(int year, CancelToken cancel = CancelToken::none());
    QCoro::Task<QList<records::Holiday>> fetchHolidaysFRRemote(int year, CancelToken cancel = CancelToken::none());
    QList<records::Holiday> cachedHolidays(const QDateTime &from, const QDateTime &to) const;
    std::optional<QList<records::Holiday>> loadCachedHolidays(int year) const;
    void saveCachedHolidays(const QList<records::Holiday> &holidays, int year);
    std::optional<QDateTime> holidaysLastFetch(int year) const;
    void setHolidaysLastFetch(int year);
    bool isHolidayCacheFresh(int year) const;

    // ---- projects and rate cards ----------------------------------------------------------------
    QCoro::Task<void> fetchAllProjects();
    QCoro::Task<std::optional<records::Project>> fetchProject(QString id, CancelToken cancel = CancelToken::none());
    QCoro::Task<records::Project> ensureProjectCached(QString id, CancelToken cancel = CancelToken::none());
    void mergeProjectsIntoCache(const QList<records::Project> &projects);
    QCoro::Task<QList<records::ProjectRateCard>> fetchProjectRateCard(QString projectId);
    std::optional<QString> rateCard(const records::Sprint &sprint);
    QCoro::Task<void> cacheRateCards(QString projectId);

    // ---- clients, proposals and labels ---------------------------------------------------------
    QCoro::Task<std::optional<records::Client>> fetchClient(QString id);
    QCoro::Task<std::optional<records::Proposal>> fetchProposal(QString id);
    QCoro::Task<void> cachePostItProject(QString projectId);
    QCoro::Task<void> cacheClientName(QString clientId);
    QCoro::Task<void> cacheProposalTitle(QString proposalId);
    std::optional<QString> projectTitle(const records::Sprint &sprint) const;
    std::optional<QString> proposalTitle(const records::Sprint &sprint);
    std::optional<QString> itemLabel(const records::PostIt &postit);
    const records::Project *knownProject(const QString &id) const;
    const QList<records::Project> &syncedProjects() const { return m_copies.syncedProjects().list(); }
    int weekday(const records::PostIt &postit) const;

    // ---- the local copies -----------------------------------------------------------------------
    // A cached value, decoded; nothing when absent or unreadable. The synchronised store keeps
    // its copies under the names of the preferences' keys.
    template <class T>
    std::optional<T> preference(const SettingKey<QByteArray> &key) const
    {
        return json::tryDecode<T>(preferenceBytes(key));
    }
    template <class T>
    std::optional<T> syncedValue(const SettingKey<QByteArray> &key) const
    {
        return json::tryDecode<T>(syncedBytes(key));
    }
    void setPreference(const SettingKey<QByteArray> &key, const QByteArray &json);
    void setSyncedValue(const SettingKey<QByteArray> &key, const QByteArray &json);
    // What the local copies hold now stays for the rest of the run (the data reset follows).
    void keepLocalCopies();
    // The data reset: the stored copies of the reference lists go, so that the next start
    // fetches them again; what the copies hold stays for the rest of this run. Removed from
    // the synchronised store, in this order: "proposalsData", "clientsData", "usersData",
    // "projectsData", "ratecardsData", "selectPeople"; from the preferences: "proposalsData",
    // "clientsData", "projectsData", "ratecardsData" (the saved choice of people stays there).
    // Nothing when both files are written; otherwise why one could not be (French): the reset
    // is not done on disk.
    std::optional<QString> resetCachedData();

    // ---- the people's one write ---------------------------------------------------------------
    // A person's colour (`api_id`), sent as it is (the raw write: the application reaches it
    // through its change pipeline, which shows, restores and reports). After the reply, the
    // chosen record of that person becomes `user`.
    QCoro::Task<records::UserUpdate> updateUser(User user);

Q_SIGNALS:
    void usersChanged();
    void userChanged(qsizetype index);
    void equipmentsChanged();
    void projectsChanged();
    // A local copy that the labels read ("projectsData", "proposalsData", "clientsData",
    // "ratecardsData") changed: labels may read differently now.
    void localCopiesChanged();
    void selectPeopleChanged();

private:
    using UserResult = records::UserResult;
    using EquipmentResult = records::EquipmentResult;
    using ClientsResult = records::ClientsResult;
    using ProposalResult = records::ProposalResult;
    using ProjectResult = records::ProjectResult;
    using ProjectRateCardResult = records::ProjectRateCardResult;
    using RemoteHoliday = records::RemoteHoliday;

    void print(const QString &line) const { m_env.diagnostics(line); }
    QDateTime now() const { return m_env.clock(); }
    Settings &settings() const { return *m_env.settings; }
    // The first project of `projects` with that id (an indexed lookup), or null.
    // The pointer is for immediate use: it is invalid once `projects` changes.
    const records::Project *publishedProject(const QString &id) const;
    // A project of the local copies: the key-value copy first, then the preferences copy, then
    // what was kept of them; null when none knows it. For immediate use: invalid once a copy
    // changes.
    const records::Project *cachedProject(const QString &id) const;

    struct ProjectFetch;
    QCoro::Task<records::Project> projectFetchTaskBody(QString id, const ProjectFetch *fetch, CancelToken cancel);
    template <class R>
    QCoro::Task<void> loadCachedList(bool preferCache, SettingKey<QDateTime> stampKey, SettingKey<QByteArray> cacheKey,
                                     QString line, void (StoreReference::*publish)(const QList<R> &),
                                     QCoro::Task<bool> (StoreReference::*fetch)());
    // The people and equipment fetches, telling whether they succeeded.
    QCoro::Task<bool> fetchUsersReporting();
    QCoro::Task<bool> fetchEquipmentsReporting();
    // How a list fetch ended: the failure it reported, or null.
    struct FetchOutcome {
        std::exception_ptr failure;
    };
    // Fetches a list and publishes it.
    template <class Reply, class Items, class R>
    QCoro::Task<FetchOutcome> fetchList(QString path, QString queryText, const char *entity, int limit,
                                        SettingKey<QByteArray> cacheKey, Items items,
                                        void (StoreReference::*publish)(const QList<R> &));
    // Starts a background cache fill unless one for the same key is running.
    void startBackgroundFetch(const QString &key, const std::function<QCoro::Task<void>()> &fetch);
    // Sets (or removes, when there is no name) one entry of a local copy of names by id.
    void storeName(const SettingKey<QByteArray> &key, const QString &id, const std::optional<QString> &name);
    QByteArray preferenceBytes(const SettingKey<QByteArray> &key) const;
    QByteArray syncedBytes(const SettingKey<QByteArray> &key) const;
    // A key of a local copy changed in its store: the labels may read differently now.
    void copyChanged();

    StoreSession &m_session;
    const StoreEnvironment &m_env;
    QList<User> m_users;
    QList<Equipment> m_equipments;
    QList<Project> m_projects;
    QSet<User> m_selectPeople;
    LocalCopies m_copies;
    // Indexes built at the first lookup after a change: of `projects`, and of them
    // followed by the two copies of "projectsData" (dropped when any of the three changes).
    mutable std::optional<LocalCopies::Projects> m_projectIndex;
    mutable std::optional<LocalCopies::Projects> m_knownProjects;
    std::optional<QUrl> m_holidaysBaseURL;
    QHash<QString, std::shared_ptr<ProjectFetch>> m_projectFetchRegistry;
    // The failure of the last people fetch, null after one that succeeded.
    std::exception_ptr m_peopleFailure;
    QSet<QString> m_backgroundFetches;
};
