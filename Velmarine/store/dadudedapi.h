#pragma once
// The one store of the application: it logs in to the back end and keeps the token fresh,
// performs every read and write, keeps the reference lists and their local caches, and
// publishes the loaded and the displayed week to the views.
//
// Published state: a getter and change signals per field. A list *replaced* emits
// <field>Changed(); one element *changed in place* emits <element>Changed(index). A signal
// fires only when the value really changed. Only the store writes it: views read it and
// submit their changes to changes() (ScheduleChanges). Everything runs on the main thread.
// Operations take their arguments by value: a suspended operation must never refer to a
// caller's temporary (fire-and-forget callers are common).

#include "canceltoken.h"
#include "records.h"
#include "storeenvironment.h"

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class ScheduleChanges;
class Settings;
class SecretStore;
class StoreReference;
class StoreSession;
class StoreWeek;
class SyncStore;
template <class T>
class SharedResult;

class DadudedAPI : public QObject {
    Q_OBJECT
public:
    using User = records::User;
    using Equipment = records::Equipment;
    using Sprint = records::Sprint;
    using Reservation = records::Reservation;
    using Absence = records::Absence;
    using PostIt = records::PostIt;
    using Client = records::Client;
    using Proposal = records::Proposal;
    using Project = records::Project;
    using ProjectRateCard = records::ProjectRateCard;
    using Holiday = records::Holiday;
    using RemoteHoliday = records::RemoteHoliday;
    using EntityType = records::EntityType;
    using SprintViewType = records::SprintViewType;
    using AbsenceStatus = records::AbsenceStatus;
    using AbsenceType = records::AbsenceType;
    using AuthResponse = records::AuthResponse;
    using UserUpdate = records::UserUpdate;
    using PostItCreation = records::PostItCreation;
    using ReservationCreation = records::ReservationCreation;
    using SprintCreation = records::SprintCreation;
    using DeleteResponse = records::DeleteResponse;
    using UserResult = records::UserResult;
    using EquipmentResult = records::EquipmentResult;
    using SprintSearchResponse = records::SprintSearchResponse;
    using AbsenceSearchResponse = records::AbsenceSearchResponse;
    using PostItSearchResponse = records::PostItSearchResponse;
    using ReservationSearchResponse = records::ReservationSearchResponse;
    using ClientsResult = records::ClientsResult;
    using ProposalResult = records::ProposalResult;
    using ProjectResult = records::ProjectResult;
    using ProjectRateCardResult = records::ProjectRateCardResult;

    explicit DadudedAPI(StoreEnvironment environment, QObject *parent = nullptr);
    ~DadudedAPI() override;

    // The application's store, made on first use with the shared services.
    static DadudedAPI &shared();

    // ---- published state -------------------------------------------------------------
    bool isAuthenticating() const { return false; }
    bool isAuthenticated() const;
    qint64 APICallCount() const;

    const QList<User> &users() const { return m_users; }
    const QList<Sprint> &sprints() const { return m_sprints; }
    const QList<Sprint> &origSprints() const { return m_origSprints; }
    // The pseudos whose sprints and absence days `origSprints` was loaded for (the last week
    // load that published); empty before the first. A person outside it has nothing loaded.
    const QStringList &loadedPeople() const { return m_loadedPeople; }
    const QList<Equipment> &equipments() const { return m_equipments; }
    const QList<Reservation> &reservations() const { return m_reservations; }
    bool reservationsReady() const { return m_reservationsReady; }
    const QList<Project> &projects() const { return m_projects; }
    const QList<PostIt> &postits() const { return m_postits; }
    const QSet<User> &selectPeople() const { return m_selectPeople; }

    // Every change of the week goes through here (see schedulechanges.h). Made on first use,
    // a child of the store.
    ScheduleChanges &changes();

    // ---- settings the store keeps --------------------------------------------------------
    QString userName() const;
    bool isMultiUser() const;
    QByteArray selectPeopleData() const;
    QString dadudedTokenValidUntil() const;
    // The token as last loaded from or written to the keychain.
    QString dadudedToken() const;

    const std::optional<QUrl> &baseURL() const;
    Settings &settings() const { return *m_env.settings; }
    SyncStore &defaults() const { return *m_env.syncStore; }
    QDateTime now() const { return m_env.clock(); }

    // ---- login and token upkeep ------------------------------------------------------------
    // The session (storesession.h) does these.
    void startTokenTimer();
    // Starts reading the stored token from the keychain now, for the start-up load's token
    // check to find it read: the one read of the token that check would start, begun sooner.
    void readTokenAhead();
    QCoro::Task<void> checkToken();
    // The token check of a request; cancelling the token aborts the login it may send.
    QCoro::Task<void> ensureValidToken(CancelToken cancel = CancelToken::none());
    QCoro::Task<void> loginIfNeeded(CancelToken cancel = CancelToken::none());
    QCoro::Task<AuthResponse> authenticate(QString username, QString password,
                                           CancelToken cancel = CancelToken::none());
    void applyAuthResponse(const AuthResponse &response);

    // ---- requests ---------------------------------------------------------------------------
    // An authorised read: the token check, the count and line, then GET with "query".
    QCoro::Task<QByteArray> authorizedGet(QString path, QVariantMap parameters,
                                          CancelToken cancel = CancelToken::none());
    // An authorised write: the same with a JSON body and the given method.
    QCoro::Task<QByteArray> authorizedJSON(QString path, QByteArray method, QJsonObject parameters,
                                           CancelToken cancel = CancelToken::none());

    // ---- start-up load, people and equipment (storereference.h does these and the rest of
    // the reference data: holidays, projects, rate cards, clients, proposals and labels) -----
    QCoro::Task<void> initialize();
    QCoro::Task<void> loadUsers(bool preferCache);
    QCoro::Task<void> loadEquipments(bool preferCache);
    QCoro::Task<void> loadSelectedPeople();
    QCoro::Task<void> loadProjects();
    QCoro::Task<void> fetchUsers();
    QCoro::Task<void> fetchEquipments();

    // ---- week load and assembly (storeweek.h does these) ---------------------------------------
    // Loads the week holding `date` for the given pseudos (holidays, sprints, post-its, absence
    // days, missing projects), then rebuilds the displayed week. Cancelling the token aborts
    // its requests; a cancelled load publishes nothing.
    QCoro::Task<void> fetchWeekSprints(QStringList users, QDateTime date, bool withPostits,
                                       CancelToken cancel = CancelToken::none());
    QCoro::Task<QList<Sprint>> fetchWeekAbsences(QStringList pseudos, QDateTime date, bool onlyThatDay,
                                                 CancelToken cancel = CancelToken::none());
    // Rebuilds `sprints` from `origSprints` (merge, people filter, overlap columns) and lays
    // out `reservations`; publishes empty lists, then the new ones, each after a turn of the
    // event loop.
    QCoro::Task<void> updateWeek();

    // ---- post-its --------------------------------------------------------------------------------
    QCoro::Task<void> fetchWeekPostit(QStringList users, QDateTime date, CancelToken cancel = CancelToken::none());

    // ---- equipment bookings ------------------------------------------------------------------------
    QCoro::Task<void> fetchWeekReservations(QDateTime date, CancelToken cancel = CancelToken::none());
    void replaceReservations(const QList<Reservation> &reservations, int week, int year);
    // Vehicle mode is off: the week's bookings are no longer shown.
    void clearReservations();
    // After a booking was created: the bookings of the week last read are read again, so that
    // the new one shows with the id the back end gave it; while no bookings are shown, the
    // displayed week is rebuilt instead. Of two overlapping booking reads only the later
    // publishes.
    QCoro::Task<void> rereadReservations();

    // ---- public holidays ------------------------------------------------------------------------
    QCoro::Task<void> holidaysFR(int year, CancelToken cancel = CancelToken::none());
    QCoro::Task<QList<Holiday>> fetchHolidaysFRRemote(int year, CancelToken cancel = CancelToken::none());
    QList<Holiday> cachedHolidays(const QDateTime &from, const QDateTime &to) const;
    std::optional<QList<Holiday>> loadCachedHolidays(int year) const;
    void saveCachedHolidays(const QList<Holiday> &holidays, int year);
    std::optional<QDateTime> holidaysLastFetch(int year) const;
    void setHolidaysLastFetch(int year);
    bool isHolidayCacheFresh(int year) const;

    // ---- projects and rate cards ----------------------------------------------------------------
    QCoro::Task<void> fetchAllProjects();
    QCoro::Task<std::optional<Project>> fetchProject(QString id, CancelToken cancel = CancelToken::none());
    // One fetch per id at a time, shared by its callers. Cancelling a caller's token ends that
    // caller's wait; the request is aborted once no caller waits for it any more.
    QCoro::Task<Project> ensureProjectCached(QString id, CancelToken cancel = CancelToken::none());
    void mergeProjectsIntoCache(const QList<Project> &projects);
    QCoro::Task<QList<ProjectRateCard>> fetchProjectRateCard(QString projectId);
    // The label of the sprint's rate-card row; may start a background fetch of the rows.
    std::optional<QString> rateCard(const Sprint &sprint);
    QCoro::Task<void> cacheRateCards(QString projectId);

    // ---- clients, proposals and labels ---------------------------------------------------------
    QCoro::Task<std::optional<Client>> fetchClient(QString id);
    QCoro::Task<std::optional<Proposal>> fetchProposal(QString id);
    QCoro::Task<void> cachePostItProject(QString projectId);
    QCoro::Task<void> cacheClientName(QString clientId);
    QCoro::Task<void> cacheProposalTitle(QString proposalId);
    // Display labels: computed from the local copies, never failing, never waiting.
    std::optional<QString> projectTitle(const Sprint &sprint) const;
    std::optional<QString> proposalTitle(const Sprint &sprint);
    std::optional<QString> itemLabel(const PostIt &postit);
    // A project from the first that knows it: `projects`, the key-value copy, the preferences
    // copy (one indexed lookup); null when none does. For immediate use, as above.
    const Project *knownProject(const QString &id) const;
    // The key-value copy of "projectsData", decoded (empty when absent or unreadable).
    const QList<Project> &syncedProjects() const;
    // The data reset is about to remove the stored copies the labels and the project search
    // read: what they hold stays for the rest of the run; only a later start goes without.
    void keepLocalCopies();
    // 1 for Sunday to 7 for Saturday, of the post-it's day (today's when unreadable).
    int weekday(const PostIt &postit) const;

Q_SIGNALS:
    void isAuthenticatedChanged(bool authenticated);
    void apiCallCountChanged(qint64 count);
    void usersChanged();
    void userChanged(qsizetype index);
    void sprintsChanged();
    void sprintChanged(qsizetype index);
    void origSprintsChanged();
    void equipmentsChanged();
    void reservationsChanged();
    void reservationChanged(qsizetype index);
    void reservationsReadyChanged(bool ready);
    void projectsChanged();
    // A local copy that the labels read ("projectsData", "proposalsData", "clientsData",
    // "ratecardsData") changed: labels may read differently now.
    void localCopiesChanged();
    void postitsChanged();
    void postitChanged(qsizetype index);
    void selectPeopleChanged();

protected:
    // The raw writes. The application reaches them only through its change pipeline
    // (ScheduleChanges), which restores and reports; tests reach them through a subclass.
    QCoro::Task<UserUpdate> updateUser(User user);
    QCoro::Task<PostItCreation> updatePostit(PostIt postit);
    QCoro::Task<SprintCreation> updateSprint(Sprint sprint);
    QCoro::Task<SprintCreation> createSprint(Sprint sprint);
    QCoro::Task<DeleteResponse> deleteSprint(qint64 id);
    QCoro::Task<void> saveSprint(Sprint original, Sprint edited, QList<User> people, QStringList targets,
                                 bool keepUntargeted);
    QCoro::Task<void> createSprintForTargets(Sprint sprint, QList<User> people, QStringList targets);
    // Never fails; gives the pseudos whose share a failed or refused request left in place.
    QCoro::Task<QStringList> deleteSprintGroup(Sprint sprint, QStringList users);
    QCoro::Task<ReservationCreation> createReservation(qint64 equipmentRoomId, QString title, QString startDate,
                                                       QString endDate, std::optional<QString> startHour,
                                                       std::optional<QString> endHour, std::optional<QString> assignTo);
    QCoro::Task<ReservationCreation> updateReservation(Reservation reservation);
    QCoro::Task<DeleteResponse> deleteReservation(qint64 id);

    // Published state: written by the store's own operations and by its change pipeline only.
    void setUsers(const QList<User> &users);
    void setUserAt(qsizetype index, const User &user);
    void setSprints(const QList<Sprint> &sprints);
    void setSprintAt(qsizetype index, const Sprint &sprint);
    void setOrigSprints(const QList<Sprint> &sprints);
    void setEquipments(const QList<Equipment> &equipments);
    void setReservations(const QList<Reservation> &reservations);
    void setReservationAt(qsizetype index, const Reservation &reservation);
    void setReservationsReady(bool ready);
    void setProjects(const QList<Project> &projects);
    void setPostits(const QList<PostIt> &postits);
    void setPostitAt(qsizetype index, const PostIt &postit);
    // Publishes the chosen people and saves them under "selectPeople".
    void setSelectPeople(const QSet<User> &people);

    // The store's own settings and requests, for tests.
    void setIsMultiUser(bool on);
    void setSelectPeopleData(const QByteArray &json);
    // The saved form of the chosen people: a compact UTF-8 JSON array of the records ("[]" when
    // none). The set has no order; the records are written by id, then pseudo, so that one
    // choice always gives the same bytes.
    static QByteArray selectPeopleJSON(const QSet<User> &people);
    StoreSession &session() const { return *m_session; }

private:
    friend class ScheduleChanges;
    friend class StoreReference;
    friend class StoreWeek;

    // The parameter map of a read: the one "query" parameter.
    static QVariantMap queryParameter(const QString &queryText) { return {{QStringLiteral("query"), queryText}}; }
    // A booking whose id or equipment id is no decimal integer is never sent: this fails
    // with an InvalidRequestError for it.
    static void requireNumericIds(const Reservation &reservation);
    void print(const QString &line) const { m_env.diagnostics(line); }
    QCoro::Task<SprintCreation> writeSprint(QString action, QByteArray method, Sprint sprint);

    StoreEnvironment m_env;
    std::unique_ptr<QNetworkAccessManager> m_ownNetwork;
    std::unique_ptr<SecretStore> m_ownSecrets;
    // Declared after m_env, which they read.
    std::unique_ptr<StoreSession> m_session;
    std::unique_ptr<StoreReference> m_reference;
    std::unique_ptr<StoreWeek> m_week;
    QList<User> m_users;
    QList<Sprint> m_sprints;
    QList<Sprint> m_origSprints;
    QStringList m_loadedPeople;
    QList<Equipment> m_equipments;
    QList<Reservation> m_reservations;
    bool m_reservationsReady = false;
    QList<Project> m_projects;
    QList<PostIt> m_postits;
    QSet<User> m_selectPeople;
    ScheduleChanges *m_changes = nullptr;
};
