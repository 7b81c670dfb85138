// The reference data's operations: the people, equipment, projects, rate cards, holidays,
// clients, proposals and labels are done by the store's StoreReference.

#include "dadudedapi.h"

#include "storereference.h"

// ---- start-up load, people and equipment ----------------------------------------------------

QCoro::Task<void> DadudedAPI::initialize()
{
    // Each operation in this file is a plain function, not a coroutine. It returns the reference
    // part's task unchanged, so awaiting it runs the part's own coroutine, and any failure comes
    // from there.
    return m_reference->initialize();
}

QCoro::Task<void> DadudedAPI::loadUsers(bool preferCache)
{
    return m_reference->loadUsers(preferCache);
}

QCoro::Task<void> DadudedAPI::loadEquipments(bool preferCache)
{
    return m_reference->loadEquipments(preferCache);
}

QCoro::Task<void> DadudedAPI::loadSelectedPeople()
{
    return m_reference->loadSelectedPeople();
}

QCoro::Task<void> DadudedAPI::loadProjects()
{
    return m_reference->loadProjects();
}

QCoro::Task<void> DadudedAPI::fetchUsers()
{
    return m_reference->fetchUsers();
}

QCoro::Task<void> DadudedAPI::fetchEquipments()
{
    return m_reference->fetchEquipments();
}

// ---- public holidays ----------------------------------------------------------------------------

QCoro::Task<void> DadudedAPI::holidaysFR(int year, CancelToken cancel)
{
    return m_reference->holidaysFR(year, std::move(cancel));
}

QCoro::Task<QList<DadudedAPI::Holiday>> DadudedAPI::fetchHolidaysFRRemote(int year, CancelToken cancel)
{
    return m_reference->fetchHolidaysFRRemote(year, std::move(cancel));
}

// Synchronous, unlike the fetches: it reads what the part already holds between the two instants
// and waits for nothing.
QList<DadudedAPI::Holiday> DadudedAPI::cachedHolidays(const QDateTime &from, const QDateTime &to) const
{
    return m_reference->cachedHolidays(from, to);
}

std::optional<QList<DadudedAPI::Holiday>> DadudedAPI::loadCachedHolidays(int year) const
{
    return m_reference->loadCachedHolidays(year);
}

void DadudedAPI::saveCachedHolidays(const QList<Holiday> &holidays, int year)
{
    m_reference->saveCachedHolidays(holidays, year);
}

std::optional<QDateTime> DadudedAPI::holidaysLastFetch(int year) const
{
    return m_reference->holidaysLastFetch(year);
}

void DadudedAPI::setHolidaysLastFetch(int year)
{
    m_reference->setHolidaysLastFetch(year);
}

bool DadudedAPI::isHolidayCacheFresh(int year) const
{
    return m_reference->isHolidayCacheFresh(year);
}

// ---- projects and rate cards ----------------------------------------------------------------------

QCoro::Task<void> DadudedAPI::fetchAllProjects()
{
    return m_reference->fetchAllProjects();
}

// This gives an optional project, whereas ensureProjectCached below returns a Project outright.
QCoro::Task<std::optional<DadudedAPI::Project>> DadudedAPI::fetchProject(QString id, CancelToken cancel)
{
    return m_reference->fetchProject(std::move(id), std::move(cancel));
}

QCoro::Task<DadudedAPI::Project> DadudedAPI::ensureProjectCached(QString id, CancelToken cancel)
{
    return m_reference->ensureProjectCached(std::move(id), std::move(cancel));
}

void DadudedAPI::mergeProjectsIntoCache(const QList<Project> &projects)
{
    m_reference->mergeProjectsIntoCache(projects);
}

QCoro::Task<QList<DadudedAPI::ProjectRateCard>> DadudedAPI::fetchProjectRateCard(QString projectId)
{
    return m_reference->fetchProjectRateCard(std::move(projectId));
}

// Not const, because it may start a background fetch of the rate-card rows. A call made before
// those rows arrive can return no label.
std::optional<QString> DadudedAPI::rateCard(const Sprint &sprint)
{
    return m_reference->rateCard(sprint);
}

QCoro::Task<void> DadudedAPI::cacheRateCards(QString projectId)
{
    return m_reference->cacheRateCards(std::move(projectId));
}

// ---- clients, proposals and labels ------------------------------------------------------------------

QCoro::Task<std::optional<DadudedAPI::Client>> DadudedAPI::fetchClient(QString id)
{
    return m_reference->fetchClient(std::move(id));
}

QCoro::Task<std::optional<DadudedAPI::Proposal>> DadudedAPI::fetchProposal(QString id)
{
    return m_reference->fetchProposal(std::move(id));
}

QCoro::Task<void> DadudedAPI::cachePostItProject(QString projectId)
{
    return m_reference->cachePostItProject(std::move(projectId));
}

QCoro::Task<void> DadudedAPI::cacheClientName(QString clientId)
{
    return m_reference->cacheClientName(std::move(clientId));
}

QCoro::Task<void> DadudedAPI::cacheProposalTitle(QString proposalId)
{
    return m_reference->cacheProposalTitle(std::move(proposalId));
}

// projectTitle is const, but proposalTitle and itemLabel below are not, so asking them for a label
// may change the part's state.
std::optional<QString> DadudedAPI::projectTitle(const Sprint &sprint) const
{
    return m_reference->projectTitle(sprint);
}

std::optional<QString> DadudedAPI::proposalTitle(const Sprint &sprint)
{
    return m_reference->proposalTitle(sprint);
}

std::optional<QString> DadudedAPI::itemLabel(const PostIt &postit)
{
    return m_reference->itemLabel(postit);
}

// The pointer points into the part's copies and is for immediate use only. Null means none of the
// three copies knows the id.
const DadudedAPI::Project *DadudedAPI::knownProject(const QString &id) const
{
    return m_reference->knownProject(id);
}

const QList<DadudedAPI::Project> &DadudedAPI::syncedProjects() const
{
    return m_reference->syncedProjects();
}

void DadudedAPI::keepLocalCopies()
{
    m_reference->keepLocalCopies();
}

// Sunday counts as 1 and Saturday as 7, unlike Qt's dayOfWeek, where Monday is 1 and Sunday is 7.
int DadudedAPI::weekday(const PostIt &postit) const
{
    return m_reference->weekday(postit);
}
