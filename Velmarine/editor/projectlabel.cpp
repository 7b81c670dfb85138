/*
 * Picks a sprint's label by trying the quote title first, then the project, then the proposal id.
 */
#include "projectlabel.h"

#include "dadudedapi.h"

std::optional<QString> projectLabel(const records::Sprint &sprint, DadudedAPI &api)
{
    if (const auto quote = api.proposalTitle(sprint); quote && !quote->isEmpty())
        return quote;
    if (records::refersToItem(sprint.project_id)) {
        const QString &id = *sprint.project_id;
        const records::Project *project = api.knownProject(id);
        // A project id the store does not know still yields a label, built from the id.
        if (!project)
            return QStringLiteral("Projet #") + id;
        return records::isDefaultProject(id) ? QStringLiteral("🥷") : project->title;
    }
    if (records::refersToItem(sprint.proposal_id))
        return QStringLiteral("Devis #") + *sprint.proposal_id;
    return std::nullopt;
}
