// Projects and rate cards: the direct reads, the local copies, one fetch per project at a
// time, and a sprint's rate-card label.

#include "storereference.h"

#include "backendqueries.h"
#include "errors.h"
#include "listreplies.h"
#include "settings.h"
#include "storesession.h"
#include "tasks.h"

#include <QScopeGuard>

using namespace records;

using RateCards = QMap<QString, QList<records::ProjectRateCard>>;

// One fetch of a project shared by its callers: the request is aborted once none waits.
struct StoreReference::ProjectFetch {
    CancelToken cancel;
    int waiters = 0;
    std::unique_ptr<SharedResult<Project>> result;
};

QCoro::Task<void> StoreReference::fetchAllProjects()
{
    const QByteArray bytes = co_await m_session.directQuery(QStringLiteral("fetchAllProjects"),
                                                            QStringLiteral("/project/"), BackendQueries::allProjects());
    QList<Project> received =
        ListReplies::decode<ProjectResult>(bytes, "Project", BackendQueries::pageLimit).data.Project;
    print(QStringLiteral("✅ All Projets trouvés : %1").arg(received.size()));
    records::sortProjectsByTitle(received);
    setSyncedValue(SettingKeys::projectsData, json::encode(received));
    setProjects(received);
}

QCoro::Task<std::optional<Project>> StoreReference::fetchProject(QString id, CancelToken cancel)
{
    const QByteArray bytes = co_await m_session.directQuery(QStringLiteral("fetchProject"), QStringLiteral("/project/"),
                                                            BackendQueries::project(id), cancel);
    const QList<Project> received = json::decode<ProjectResult>(bytes).data.Project;
    print(QStringLiteral("✅ Projet trouvé : %1").arg(received.size()));
    // Looked at now that the reply is here, so overlapping fetches never append a project twice.
    QList<Project> grown = m_projects;
    for (const Project &p : received) {
        if (!publishedProject(p.id))
            grown.append(p);
    }
    if (grown.size() != m_projects.size()) {
        setProjects(grown);
        setSyncedValue(SettingKeys::projectsData, json::encode(m_projects));
    }
    if (received.isEmpty())
        co_return std::nullopt;
    co_return received.first();
}

QCoro::Task<Project> StoreReference::projectFetchTaskBody(QString id, const ProjectFetch *fetch, CancelToken cancel)
{
    QPointer<StoreReference> self(this);
    // The fetch leaves the registry when it ends, however it ends (unless already replaced).
    const auto forget = qScopeGuard([self, this, id, fetch] {
        if (self && m_projectFetchRegistry.value(id).get() == fetch)
            m_projectFetchRegistry.remove(id);
    });
    const std::optional<Project> project = co_await fetchProject(id, cancel);
    if (!self)
        throw CancelledError();
    if (!project)
        throw BadServerResponseError(QStringLiteral("project %1 did not come back").arg(id));
    mergeProjectsIntoCache({*project});
    co_return *project;
}

QCoro::Task<Project> StoreReference::ensureProjectCached(QString id, CancelToken cancel)
{
    cancel.check();
    // A task can be awaited once: callers for the same id join one shared result instead.
    std::shared_ptr<ProjectFetch> fetch = m_projectFetchRegistry.value(id);
    if (!fetch) {
        fetch = std::make_shared<ProjectFetch>();
        m_projectFetchRegistry.insert(id, fetch);
        fetch->result = std::make_unique<SharedResult<Project>>(projectFetchTaskBody(id, fetch.get(), fetch->cancel));
    }
    ++fetch->waiters;
    // The last caller to stop waiting before the fetch ended aborts it.
    const auto leave = qScopeGuard([fetch] {
        if (--fetch->waiters == 0 && !fetch->result->isFinished())
            fetch->cancel.cancel();
    });
    Project project = co_await fetch->result->result(cancel);
    co_return project;
}

void StoreReference::mergeProjectsIntoCache(const QList<Project> &projects)
{
    // One entry per id: the stored list keeps its order, given projects replace stored ones
    // with their id, new ids come last.
    QList<Project> merged;
    QHash<QString, qsizetype> position;
    const auto put = [&](const Project &p) {
        const auto it = position.constFind(p.id);
        if (it == position.constEnd()) {
            position.insert(p.id, merged.size());
            merged.append(p);
        } else {
            merged[*it] = p;
        }
    };
    for (const Project &p : preference<QList<Project>>(SettingKeys::projectsData).value_or(QList<Project>{})) {
        if (!position.contains(p.id))
            put(p);
    }
    for (const Project &p : projects)
        put(p);
    setPreference(SettingKeys::projectsData, json::encode(merged));
}

QCoro::Task<QList<ProjectRateCard>> StoreReference::fetchProjectRateCard(QString projectId)
{
    const QByteArray bytes =
        co_await m_session.directQuery(QStringLiteral("fetchProjectRateCard"), QStringLiteral("/project-rate-card/"),
                                       BackendQueries::rateCards(projectId));
    const QList<ProjectRateCard> rows =
        ListReplies::decode<ProjectRateCardResult>(bytes, "ProjectRateCard", BackendQueries::pageLimit)
            .data.ProjectRateCard;
    print(QStringLiteral("✅ Projets rate cards trouvées : %1").arg(rows.size()));
    RateCards all = syncedValue<RateCards>(SettingKeys::ratecardsData).value_or(RateCards{});
    all.insert(projectId, rows);
    setSyncedValue(SettingKeys::ratecardsData, json::encode(all));
    co_return rows;
}

std::optional<QString> StoreReference::rateCard(const Sprint &sprint)
{
    if (!sprint.project_id)
        return std::nullopt;
    const auto &rowId = sprint.project_rate_card_id;
    if (!records::refersToItem(rowId))
        return std::nullopt;
    const auto &all = m_copies.preferenceRateCards();
    if (!all || all->isEmpty() || !all->contains(*sprint.project_id)) {
        print(QStringLiteral("rateCards not founded, searching"));
        const QString projectId = *sprint.project_id;
        startBackgroundFetch(QStringLiteral("ratecards:") + projectId,
                             [this, projectId] { return cacheRateCards(projectId); });
        return std::nullopt;
    }
    print(QStringLiteral("rateCards founded"));
    for (const ProjectRateCard &row : all->constFind(*sprint.project_id).value()) {
        if (row.id == *rowId)
            return row.rateCardRowLabel;
    }
    return std::nullopt;
}

QCoro::Task<void> StoreReference::cacheRateCards(QString projectId)
{
    QPointer<StoreReference> self(this);
    QList<ProjectRateCard> rows;
    try {
        rows = co_await fetchProjectRateCard(projectId);
    } catch (const Error &) {
        co_return;
    }
    if (!self)
        co_return;
    // One read, change and write of the whole object, on the main thread: no entry is lost.
    RateCards all = preference<RateCards>(SettingKeys::ratecardsData).value_or(RateCards{});
    all.insert(projectId, rows);
    setPreference(SettingKeys::ratecardsData, json::encode(all));
}
