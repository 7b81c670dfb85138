/*
 * Keeps the project search's state and turns taps on projects and rate-card lines into edits of
 * the editor's sprint. Selecting a plain project writes it into the sprint at once; selecting a
 * rate-card project starts an asynchronous fetch, whose reply applyRateCards accepts only while
 * that project is still selected. setRateCards records which project the shown lines belong to,
 * and selectRateCard acts only while that project matches the selection. setValid mirrors into
 * EditorState whether the choice is complete.
 */
#include "projectchoice.h"

#include "dadudedapi.h"
#include "editorstate.h"
#include "errors.h"
#include "projectfilter.h"
#include "settings.h"
#include "tasks.h"
#include "teamrules.h"

#include <QPointer>

ProjectChoice::ProjectChoice(DadudedAPI &api, EditorState &state, QObject *parent)
    : QObject(parent)
    , m_api(api)
    , m_state(state)
{
}

bool ProjectChoice::linesMatchSelection() const
{
    // Both must be set: with no lines and no selection the two empty optionals would compare
    // equal.
    return m_rateCardsProject && m_rateCardsProject == m_selectedProject;
}

// ---- the section's state ------------------------------------------------------------------------

void ProjectChoice::resetSection()
{
    m_projects.clear();
    // The firm goes back to tisserans, so the setEntity call in showSection changes it, and
    // reloads, only when the user's firm is another one.
    m_entity = records::EntityType::tisserans;
    m_searchText.clear();
    m_selectedProject.reset();
    m_selectedRateCard.reset();
    m_filterUnit = false;
}

void ProjectChoice::showSection()
{
    resetSection();
    // Listed here because setEntity returns early when the user's firm already equals the reset
    // firm.
    loadCachedProjects();
    Q_EMIT sectionChanged();
    // The firm segment follows the user's firm as it appears.
    setEntity(userEntity());
}

void ProjectChoice::hideSection()
{
    resetSection();
    Q_EMIT sectionChanged();
}

records::EntityType ProjectChoice::userEntity() const
{
    return TeamRules::entityFromSetting(m_api.settings().get(SettingKeys::userEntity));
}

void ProjectChoice::loadCachedProjects()
{
    // The key-value copy only, filtered with the firm current when the list is applied.
    const records::EntityType user = userEntity();
    m_projects.clear();
    for (const records::Project &p : m_api.syncedProjects()) {
        // A project is kept only if it matches the current segment; the user's firm decides what
        // the internal segment lists.
        if (ProjectFilter::projectMatchesEntity(p, m_entity, user))
            m_projects.append(p);
    }
}

QList<records::Project> ProjectChoice::filteredProjects() const
{
    QList<records::Project> out;
    for (const records::Project &p : m_projects) {
        if (ProjectFilter::titleMatches(p.title, m_searchText))
            out.append(p);
    }
    return out;
}

void ProjectChoice::setEntity(records::EntityType entity)
{
    if (entity == m_entity)
        return;
    m_entity = entity;
    // A new firm lists other projects, so the choice is no longer complete and the old project's
    // lines are dropped.
    setValid(false);
    setRateCards({}, std::nullopt);
    loadCachedProjects();
    Q_EMIT sectionChanged();
}

void ProjectChoice::setSearchText(const QString &text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    Q_EMIT sectionChanged();
}

void ProjectChoice::setFilterUnit(bool on)
{
    if (on == m_filterUnit)
        return;
    m_filterUnit = on;
    Q_EMIT sectionChanged();
}

QList<RateCardLines::Category> ProjectChoice::rateCardColumn() const
{
    return RateCardLines::column(m_state.rateCards(), m_filterUnit);
}

const records::Project *ProjectChoice::findProject(const QString &id) const
{
    // The pointer points into m_projects and is valid only until that list changes.
    for (const records::Project &p : m_projects) {
        if (p.id == id)
            return &p;
    }
    return nullptr;
}

// ---- choosing -----------------------------------------------------------------------------------

void ProjectChoice::selectProject(const QString &id)
{
    if (m_selectedProject == id)
        return;
    m_selectedProject = id;
    Q_EMIT sectionChanged();
    // The choice stays invalid until this project, or one of its lines, reaches the sprint; an id
    // that is not among the listed projects leaves it invalid.
    setValid(false);
    const records::Project *found = findProject(id);
    if (!found)
        return;
    const records::Project project = *found; // the signals below may reach code that lists again
    if (project.is_rate_card_project == QLatin1String("1")) {
        // The sprint waits for a line; the lines shown until the reply are another project's.
        Q_EMIT rateCardsChanged();
        loadRateCards(id);
        return;
    }
    setRateCards({}, std::nullopt);
    setValid(true);
    m_state.editSprint([&](records::Sprint &sprint) {
        sprint.project_id = project.id;
        sprint.proposal_id.reset();
        sprint.project_rate_card_id = QString(); // a line chosen earlier is another project's
        if (sprint.title.isEmpty())
            sprint.title = project.title;
    });
}

void ProjectChoice::selectRateCard(const QString &lineId)
{
    if (!linesMatchSelection())
        return;
    const QList<records::ProjectRateCard> &lines = m_state.rateCards();
    const auto found =
        std::find_if(lines.cbegin(), lines.cend(), [&](const records::ProjectRateCard &l) { return l.id == lineId; });
    if (found == lines.cend())
        return;
    const records::ProjectRateCard line = *found;
    records::Sprint sprint = m_state.sprint();
    // The title is filled from the line even when the same line is tapped again.
    if (sprint.title.isEmpty())
        sprint.title = line.rateCardRowLabel;
    // Only a new line is acted upon: tapping the chosen line again changes nothing more.
    const bool newLine = m_selectedRateCard != lineId;
    bool complete = false;
    if (newLine) {
        m_selectedRateCard = lineId;
        setValid(false);
        // m_selectedProject is set here, since linesMatchSelection() held; if the project has left
        // the list, the sprint gets only the title and the choice stays invalid.
        if (const records::Project *project = findProject(*m_selectedProject)) {
            sprint.project_id = project->id;
            sprint.project_rate_card_id = line.id;
            sprint.proposal_id.reset();
            complete = true;
        }
    }
    m_state.setSprint(sprint);
    if (newLine) {
        setValid(complete);
        Q_EMIT sectionChanged();
    }
}

// ---- fetching -----------------------------------------------------------------------------------

void ProjectChoice::loadRateCards(const QString &projectId)
{
    // The lambda has no captures: its parameters are taken by value into the coroutine frame, and
    // the QPointer tells after the await whether this object still exists.
    const auto fetch = [](QPointer<ProjectChoice> self, DadudedAPI &api, QString id) -> QCoro::Task<void> {
        try {
            const QList<records::ProjectRateCard> lines = co_await api.fetchProjectRateCard(id);
            if (self)
                self->applyRateCards(id, lines, QString());
        } catch (const Error &e) {
            if (self)
                self->applyRateCards(id, std::nullopt, e.description());
        }
    };
    detach(fetch(QPointer<ProjectChoice>(this), m_api, projectId), QStringLiteral("rate cards ") + projectId);
}

void ProjectChoice::applyRateCards(const QString &projectId,
                                   const std::optional<QList<records::ProjectRateCard>> &lines, const QString &error)
{
    // After hideSection m_selectedProject is empty, so it compares unequal to any id and every
    // pending reply is dropped.
    if (m_selectedProject != projectId)
        return; // the user has chosen another project since: this reply is not for the sprint
    if (lines) {
        setRateCards(*lines, projectId);
        // The shared message is cleared only while it is still the error this choice put up.
        if (m_error && m_state.message() == m_error)
            m_state.setMessage(std::nullopt);
        m_error.reset();
    } else {
        setRateCards({}, std::nullopt);
        m_error = QStringLiteral("Erreur: ") + error;
        m_state.setMessage(m_error);
    }
}

QCoro::Task<void> ProjectChoice::reloadProjects()
{
    try {
        co_await m_api.fetchAllProjects();
    } catch (const Error &) {
        // nothing is reported; the list stays as it is
    }
}

// ---- editor-wide values -------------------------------------------------------------------------

void ProjectChoice::setValid(bool valid)
{
    m_state.setChangeProjectIsValid(valid);
}

void ProjectChoice::setRateCards(const QList<records::ProjectRateCard> &lines, const std::optional<QString> &projectId)
{
    m_rateCardsProject = projectId;
    m_state.setRateCards(lines);
    Q_EMIT rateCardsChanged();
}
