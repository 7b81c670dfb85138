// The store object: its parts, the signals it passes on, and what the views call.

#include "dadudedapi.h"

#include "schedulechanges.h"
#include "storeparts.h"
#include "storereference.h"
#include "storesession.h"
#include "storeweek.h"

// m_parts refers to the StoreParts that m_ownParts has just made, so this object owns its parts.
DadudedAPI::DadudedAPI(StoreEnvironment environment, QObject *parent)
    : QObject(parent)
    , m_ownParts(std::make_unique<StoreParts>(std::move(environment)))
    , m_parts(*m_ownParts)
{
    start();
}

// Borrows parts owned elsewhere while m_ownParts stays empty. The caller's StoreParts must outlive
// this object, whose destructor still cancels through it.
DadudedAPI::DadudedAPI(StoreParts &parts, QObject *parent)
    : QObject(parent)
    , m_parts(parts)
{
    start();
}

// Forwards the signals of the session, reference and week parts as this object's own, so views
// connect only here.
void DadudedAPI::start()
{
    StoreSession &session = m_parts.session();
    connect(&session, &StoreSession::authenticatedChanged, this, &DadudedAPI::isAuthenticatedChanged);
    connect(&session, &StoreSession::callCountChanged, this, &DadudedAPI::apiCallCountChanged);
    StoreReference &reference = m_parts.reference();
    connect(&reference, &StoreReference::usersChanged, this, &DadudedAPI::usersChanged);
    connect(&reference, &StoreReference::userChanged, this, &DadudedAPI::userChanged);
    connect(&reference, &StoreReference::equipmentsChanged, this, &DadudedAPI::equipmentsChanged);
    connect(&reference, &StoreReference::projectsChanged, this, &DadudedAPI::projectsChanged);
    connect(&reference, &StoreReference::localCopiesChanged, this, &DadudedAPI::localCopiesChanged);
    connect(&reference, &StoreReference::selectPeopleChanged, this, &DadudedAPI::selectPeopleChanged);
    StoreWeek &week = m_parts.week();
    connect(&week, &StoreWeek::sprintsChanged, this, &DadudedAPI::sprintsChanged);
    connect(&week, &StoreWeek::sprintChanged, this, &DadudedAPI::sprintChanged);
    connect(&week, &StoreWeek::origSprintsChanged, this, &DadudedAPI::origSprintsChanged);
    connect(&week, &StoreWeek::reservationsChanged, this, &DadudedAPI::reservationsChanged);
    connect(&week, &StoreWeek::reservationChanged, this, &DadudedAPI::reservationChanged);
    connect(&week, &StoreWeek::reservationsReadyChanged, this, &DadudedAPI::reservationsReadyChanged);
    connect(&week, &StoreWeek::postitsChanged, this, &DadudedAPI::postitsChanged);
    connect(&week, &StoreWeek::postitChanged, this, &DadudedAPI::postitChanged);

    // The token timer starts only when the environment asks for it, and only after the
    // connections, so its first changes reach the forwarded signals.
    const StoreEnvironment &env = m_parts.environment();
    env.diagnostics(QStringLiteral(">>>>>> INIT DadudedAPI"));
    if (env.startTokenTimer)
        session.startTokenTimer();
}

DadudedAPI::~DadudedAPI()
{
    // Abort what is in flight now, while the store is whole: the operations awaiting those
    // replies finish with a cancellation instead of resuming on a store that is gone.
    m_parts.session().cancelAll();
}

DadudedAPI &DadudedAPI::shared()
{
    // Made on the first call with a default environment and never deleted. It has no parent, so
    // its destructor does not run for this instance.
    static DadudedAPI *instance = new DadudedAPI(StoreEnvironment{});
    return *instance;
}

ScheduleChanges &DadudedAPI::changes()
{
    // Made on first use, with this object as its parent, which deletes it; it works on the same
    // m_parts.
    if (!m_changes)
        m_changes = new ScheduleChanges(m_parts, this);
    return *m_changes;
}

// ---- published state ------------------------------------------------------------------------

qint64 DadudedAPI::APICallCount() const
{
    return m_parts.session().callCount();
}

const QList<DadudedAPI::User> &DadudedAPI::users() const
{
    // The getters return the part's own list by reference, so a view holding it sees the part's
    // later changes.
    return m_parts.reference().users();
}

const QList<DadudedAPI::Sprint> &DadudedAPI::sprints() const
{
    return m_parts.week().sprints();
}

const QStringList &DadudedAPI::loadedPeople() const
{
    return m_parts.week().loadedPeople();
}

const QList<DadudedAPI::Equipment> &DadudedAPI::equipments() const
{
    return m_parts.reference().equipments();
}

const QList<DadudedAPI::Reservation> &DadudedAPI::reservations() const
{
    return m_parts.week().reservations();
}

bool DadudedAPI::reservationsReady() const
{
    return m_parts.week().reservationsReady();
}

const QList<DadudedAPI::Project> &DadudedAPI::projects() const
{
    return m_parts.reference().projects();
}

const QList<DadudedAPI::PostIt> &DadudedAPI::postits() const
{
    return m_parts.week().postits();
}

const QSet<DadudedAPI::User> &DadudedAPI::selectPeople() const
{
    return m_parts.reference().selectPeople();
}

// ---- services -------------------------------------------------------------------------------

Settings &DadudedAPI::settings() const
{
    // Dereferences the environment's settings pointer, which must be set; the same holds for
    // syncStore below.
    return *m_parts.environment().settings;
}

SyncStore &DadudedAPI::defaults() const
{
    return *m_parts.environment().syncStore;
}

// ---- loads ----------------------------------------------------------------------------------

void DadudedAPI::readTokenAhead()
{
    // The loads return the part's task unchanged, so awaiting it here awaits the part's work.
    m_parts.session().readTokenAhead();
}

QCoro::Task<void> DadudedAPI::initialize()
{
    return m_parts.reference().initialize();
}

QCoro::Task<void> DadudedAPI::fetchEquipments()
{
    return m_parts.reference().fetchEquipments();
}

QCoro::Task<void> DadudedAPI::fetchWeekSprints(QStringList users, QDateTime date, bool withPostits, CancelToken cancel)
{
    // The arguments are moved on, so the coroutine holds its own users, date and token; cancelling
    // goes through that token.
    return m_parts.week().fetchWeekSprints(std::move(users), std::move(date), withPostits, std::move(cancel));
}

QCoro::Task<void> DadudedAPI::updateWeek()
{
    return m_parts.week().updateWeek();
}

QCoro::Task<void> DadudedAPI::fetchWeekReservations(QDateTime date, CancelToken cancel)
{
    return m_parts.week().fetchWeekReservations(std::move(date), std::move(cancel));
}

void DadudedAPI::clearReservations()
{
    m_parts.week().clearReservations();
}

QCoro::Task<void> DadudedAPI::fetchAllProjects()
{
    return m_parts.reference().fetchAllProjects();
}

QCoro::Task<QList<DadudedAPI::ProjectRateCard>> DadudedAPI::fetchProjectRateCard(QString projectId)
{
    return m_parts.reference().fetchProjectRateCard(std::move(projectId));
}

// ---- display labels -------------------------------------------------------------------------

std::optional<QString> DadudedAPI::rateCard(const Sprint &sprint)
{
    // The labels are looked up by the reference part, which holds the projects and rate cards they
    // are read from.
    return m_parts.reference().rateCard(sprint);
}

std::optional<QString> DadudedAPI::projectTitle(const Sprint &sprint) const
{
    return m_parts.reference().projectTitle(sprint);
}

std::optional<QString> DadudedAPI::proposalTitle(const Sprint &sprint)
{
    return m_parts.reference().proposalTitle(sprint);
}

std::optional<QString> DadudedAPI::itemLabel(const PostIt &postit)
{
    return m_parts.reference().itemLabel(postit);
}

const DadudedAPI::Project *DadudedAPI::knownProject(const QString &id) const
{
    return m_parts.reference().knownProject(id);
}

const QList<DadudedAPI::Project> &DadudedAPI::syncedProjects() const
{
    return m_parts.reference().syncedProjects();
}

std::optional<QString> DadudedAPI::resetCachedData()
{
    return m_parts.reference().resetCachedData();
}

int DadudedAPI::weekday(const PostIt &postit) const
{
    return m_parts.reference().weekday(postit);
}
