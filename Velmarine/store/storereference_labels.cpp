// Clients, proposals and the display labels of sprints and post-its. A label comes from the
// local copies at once; a missing one starts one background fill for its item.

#include "storereference.h"

#include "backendqueries.h"
#include "datetext.h"
#include "diagnostics.h"
#include "settings.h"
#include "storesession.h"
#include "tasks.h"

using namespace records;

using Names = QMap<QString, QString>;

namespace {

// The parameter map as the client read prints it: ["query": "<text with \" \\ \n escaped>"].
QString parameterMapText(const QString &queryText)
{
    // Backslashes are doubled first, so the backslashes added for quotes and newlines are not
    // doubled again: a"b becomes a\"b.
    QString escaped = queryText;
    escaped.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'"', QStringLiteral("\\\""))
        .replace(u'\n', QStringLiteral("\\n"));
    return QStringLiteral("[\"query\": \"%1\"]").arg(escaped);
}

} // namespace

QCoro::Task<std::optional<Client>> StoreReference::fetchClient(QString id)
{
    // The escaped parameter text goes through Diagnostics::outside before it is printed.
    print(QStringLiteral("fetchClient"));
    const QString text = BackendQueries::client(id);
    print(QStringLiteral("fetchClient ") + Diagnostics::outside(parameterMapText(text)));
    // Goes through directQuery, which loads the stored token but does no expiry check and no
    // login.
    const QByteArray bytes =
        co_await m_session.directQuery(QStringLiteral("fetchClient"), QStringLiteral("/crm/"), text);
    // Only the first returned client is used; an empty list gives no client rather than an error.
    const QList<Client> received = json::decode<ClientsResult>(bytes).data.Clients;
    print(QStringLiteral("✅ CRM Client trouvé : %1").arg(received.size()));
    if (received.isEmpty())
        co_return std::nullopt;
    co_return received.first();
}

QCoro::Task<std::optional<Proposal>> StoreReference::fetchProposal(QString id)
{
    print(QStringLiteral("fetchProposal"));
    const QByteArray bytes = co_await m_session.directQuery(QStringLiteral("fetchProposal"),
                                                            QStringLiteral("/proposal/"), BackendQueries::proposal(id));
    const QList<Proposal> received = json::decode<ProposalResult>(bytes).data.Proposal;
    print(QStringLiteral("✅ Proposal trouvé : %1").arg(received.size()));
    if (received.isEmpty())
        co_return std::nullopt;
    co_return received.first();
}

QCoro::Task<void> StoreReference::cachePostItProject(QString projectId)
{
    print(QStringLiteral("postit fetchproject"));
    QPointer<StoreReference> self(this);
    std::optional<Project> project;
    // Any error from the fetch ends this task silently, with nothing stored.
    try {
        project = co_await fetchProject(projectId);
    } catch (const Error &) {
        co_return;
    }
    if (!self || !project)
        co_return;
    // The project is appended to the stored list as it is, with no check for an entry with the
    // same id.
    QList<Project> stored = preference<QList<Project>>(SettingKeys::projectsData).value_or(QList<Project>{});
    stored.append(*project);
    setPreference(SettingKeys::projectsData, json::encode(stored));
}

QCoro::Task<void> StoreReference::cacheClientName(QString clientId)
{
    QPointer<StoreReference> self(this);
    std::optional<QString> company;
    try {
        // A reply with no client leaves company empty, so storeName removes the id and a later
        // label asks again; a thrown error instead leaves the stored names untouched.
        if (const std::optional<Client> client = co_await fetchClient(clientId))
            company = client->company;
    } catch (const Error &) {
        co_return;
    }
    if (self)
        storeName(SettingKeys::clientsData, clientId, company);
}

QCoro::Task<void> StoreReference::cacheProposalTitle(QString proposalId)
{
    QPointer<StoreReference> self(this);
    std::optional<QString> title;
    try {
        if (const std::optional<Proposal> proposal = co_await fetchProposal(proposalId))
            title = proposal->title;
    } catch (const Error &) {
        co_return;
    }
    if (self)
        storeName(SettingKeys::proposalsData, proposalId, title);
}

void StoreReference::storeName(const SettingKey<QByteArray> &key, const QString &id, const std::optional<QString> &name)
{
    // One read, change and write of the whole copy: no other entry is lost. An item that did
    // not come back (or has no name) leaves the copy, so a later label asks again.
    Names names = preference<Names>(key).value_or(Names{});
    // Inserting replaces any name already stored under the same id.
    if (name)
        names.insert(id, *name);
    else
        names.remove(id);
    setPreference(key, json::encode(names));
}

std::optional<QString> StoreReference::projectTitle(const Sprint &sprint) const
{
    // A sprint that refers to a proposal shows no project title; only a sprint with a project and
    // no proposal gets one.
    if (records::refersToItem(sprint.proposal_id) || !records::refersToItem(sprint.project_id))
        return std::nullopt;
    const Project *project = cachedProject(*sprint.project_id);
    if (!project)
        return std::nullopt;
    // The default project shows the emoji in place of its own title.
    return records::isDefaultProject(project->id) ? QStringLiteral("🥷") : project->title;
}

std::optional<QString> StoreReference::proposalTitle(const Sprint &sprint)
{
    // An empty id is no proposal, like "0" (otherwise every redraw would fetch again).
    if (!records::refersToItem(sprint.proposal_id))
        return std::nullopt;
    const QString &id = *sprint.proposal_id;
    // No proposal copy at all is treated like a missing entry and falls through to the fetch.
    if (const auto &titles = m_copies.proposals(); titles) {
        if (const auto it = titles->constFind(id); it != titles->constEnd())
            return *it;
    }
    // The key "proposal:" plus id is the same one itemLabel uses, so both paths refer to one
    // background fetch per proposal.
    startBackgroundFetch(QStringLiteral("proposal:") + id, [this, id] { return cacheProposalTitle(id); });
    return std::nullopt;
}

std::optional<QString> StoreReference::itemLabel(const PostIt &postit)
{
    if (!postit.id_item)
        return std::nullopt;
    const QString id = *postit.id_item;
    if (postit.type == QLatin1String("projet")) {
        if (const Project *project = m_copies.preferenceProjects().find(id))
            return project->title;
        // The lookup returned nothing, so the project is fetched in the background and the label
        // stays empty for now.
        startBackgroundFetch(QStringLiteral("postitproject:") + id, [this, id] { return cachePostItProject(id); });
        return std::nullopt;
    }
    const bool client = postit.type == QLatin1String("crm");
    if (!client && postit.type != QLatin1String("proposal"))
        return std::nullopt; // "perso" and any other kind show no linked item
    // Client and proposal labels share one lookup; the type chooses which copy is searched.
    if (const auto &names = client ? m_copies.clients() : m_copies.proposals(); names && names->contains(id))
        return names->value(id);
    if (client)
        startBackgroundFetch(QStringLiteral("client:") + id, [this, id] { return cacheClientName(id); });
    else
        startBackgroundFetch(QStringLiteral("proposal:") + id, [this, id] { return cacheProposalTitle(id); });
    return std::nullopt;
}

int StoreReference::weekday(const PostIt &postit) const
{
    const auto day = datetext::parseDay(postit.date);
    const QDate date = day ? *day : now().toLocalTime().date();
    // Qt numbers Monday 1 to Sunday 7, so this maps Sunday to 1 and Monday to 2: Sunday gives 7 %
    // 7 + 1 = 1, Saturday gives 6 % 7 + 1 = 7. A missing or unparsable date uses today.
    return date.dayOfWeek() % 7 + 1;
}
