#pragma once
// The one store of the application, as the views use it: it publishes the people, the
// equipment, the projects, the chosen people and the displayed week, runs the loads the views
// ask for, gives the display labels, and takes every change of the week through changes()
// (ScheduleChanges). The work is done by its parts (storeparts.h): the session with the back
// end (login, token upkeep, requests), the reference data and the week, each of which owns
// its data; the store passes their signals on.
//
// Published state: a getter and change signals per field. A list *replaced* emits
// <field>Changed(); one element *changed in place* emits <element>Changed(index). A signal
// fires only when the value really changed. Only the store writes it: views read it and
// submit their changes to changes(). Everything runs on the main thread. Operations take
// their arguments by value: a suspended operation must never refer to a caller's temporary
// (fire-and-forget callers are common).

#include "canceltoken.h"
#include "records.h"

#include <QObject>
#include <QSet>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class ScheduleChanges;
class Settings;
class StoreParts;
struct StoreEnvironment;
class SyncStore;

class DadudedAPI : public QObject {
    Q_OBJECT
public:
    using User = records::User;
    using Equipment = records::Equipment;
    using Sprint = records::Sprint;
    using Reservation = records::Reservation;
    using PostIt = records::PostIt;
    using Project = records::Project;
    using ProjectRateCard = records::ProjectRateCard;

    // A store with parts of its own, made from `environment` (see StoreParts for what an unset
    // service becomes).
    explicit DadudedAPI(StoreEnvironment environment, QObject *parent = nullptr);
    // A store over parts its maker keeps and reaches (tests and the preview program); they
    // must outlive it.
    explicit DadudedAPI(StoreParts &parts, QObject *parent = nullptr);
    // Aborts every request in flight first, while the store is whole.
    ~DadudedAPI() override;

    // The application's store, made on first use with the shared services.
    static DadudedAPI &shared();

    // ---- published state -------------------------------------------------------------
    qint64 APICallCount() const;
    const QList<User> &users() const;
    const QList<Sprint> &sprints() const;
    // The pseudos whose sprints and absence days the loaded week holds (the last week load
    // that published); empty before the first. A person outside it has nothing loaded.
    const QStringList &loadedPeople() const;
    const QList<Equipment> &equipments() const;
    const QList<Reservation> &reservations() const;
    bool reservationsReady() const;
    const QList<Project> &projects() const;
    const QList<PostIt> &postits() const;
    const QSet<User> &selectPeople() const;

    // Every change of the week goes through here (see schedulechanges.h). Made on first use,
    // a child of the store.
    ScheduleChanges &changes();

    // ---- the services the store was made with ----------------------------------------------
    Settings &settings() const;
    SyncStore &defaults() const;

    // ---- loads -------------------------------------------------------------------------------
    // Starts reading the stored token from the keychain now, for the start-up load's token
    // check to find it read: the one read of the token that check would start, begun sooner.
    void readTokenAhead();
    // The start-up load: token check, people, the chosen people, equipment, projects.
    QCoro::Task<void> initialize();
    QCoro::Task<void> fetchEquipments();
    // Loads the week holding `date` for the given pseudos (holidays, sprints, post-its, absence
    // days, missing projects), then rebuilds the displayed week. Cancelling the token aborts
    // its requests; a cancelled load publishes nothing.
    QCoro::Task<void> fetchWeekSprints(QStringList users, QDateTime date, bool withPostits,
                                       CancelToken cancel = CancelToken::none());
    // Rebuilds the displayed week from the loaded one (merge, people filter, overlap columns)
    // and lays out `reservations`; publishes empty lists, then the new ones, each after a turn
    // of the event loop.
    QCoro::Task<void> updateWeek();
    QCoro::Task<void> fetchWeekReservations(QDateTime date, CancelToken cancel = CancelToken::none());
    // Vehicle mode is off: the week's bookings are no longer shown.
    void clearReservations();
    QCoro::Task<void> fetchAllProjects();
    QCoro::Task<QList<ProjectRateCard>> fetchProjectRateCard(QString projectId);

    // ---- display labels: computed from the local copies, never failing, never waiting -------------
    // The label of the sprint's rate-card row; may start a background fetch of the rows.
    std::optional<QString> rateCard(const Sprint &sprint);
    std::optional<QString> projectTitle(const Sprint &sprint) const;
    std::optional<QString> proposalTitle(const Sprint &sprint);
    std::optional<QString> itemLabel(const PostIt &postit);
    // A project from the first that knows it: `projects`, the key-value copy, the preferences
    // copy (one indexed lookup); null when none does. For immediate use, as above.
    const Project *knownProject(const QString &id) const;
    // The key-value copy of "projectsData", decoded (empty when absent or unreadable).
    const QList<Project> &syncedProjects() const;
    // The data reset: the stored copies of the reference lists are removed from both files, so
    // that the next start fetches the lists again; what the labels and the project search read
    // stays for the rest of this run. Nothing when both files are written; otherwise why one
    // could not be (French).
    std::optional<QString> resetCachedData();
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

private:
    // Passes the parts' signals on, says the store is made and starts the token timer.
    void start();

    std::unique_ptr<StoreParts> m_ownParts;
    StoreParts &m_parts;
    ScheduleChanges *m_changes = nullptr;
};
