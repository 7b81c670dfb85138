#pragma once
// The sprint editor's choice of a project and of a rate-card line, without widgets.
//
// Lives as long as the editor and works on the editor's state: the sprint, the lines shown
// (`rateCards`), the error line of a failed rate-card fetch and whether the choice is complete
// (`changeProjectIsValid`, which both footers require). It adds the project the lines belong
// to, and the state of the search section, which starts again each time the section is shown:
// the firm segment, the cached projects of that firm, the search text, the chosen project and
// line, the unit filter.
//
// A line of another project never reaches the sprint: the lines remember their project, a
// fetch reply for a project that is no longer chosen is ignored, a failed fetch empties the
// lines, and a line is taken only while the lines shown are the chosen project's.

#include "ratecardlines.h"
#include "records.h"

#include <QObject>
#include <optional>
#include <qcoro/qcorotask.h>

class DadudedAPI;
class EditorState;

class ProjectChoice : public QObject {
    Q_OBJECT
public:
    ProjectChoice(DadudedAPI &api, EditorState &state, QObject *parent = nullptr);

    EditorState &state() const { return m_state; }
    // The project the editor's `rateCards` are of; nothing while there are none.
    const std::optional<QString> &rateCardsProject() const { return m_rateCardsProject; }
    // Whether the lines shown may be chosen: they are the chosen project's.
    bool linesMatchSelection() const;

    // ---- the search section -----------------------------------------------------------------
    // Starts the section's state again, lists the cached projects and moves the firm segment to
    // the user's own firm (a change of firm when that is not 7°tisserans).
    void showSection();
    // Discards the section's state; a fetch still under way is then ignored.
    void hideSection();

    // The projects of the key-value copy of "projectsData" that the firm segment lists, in order.
    const QList<records::Project> &projects() const { return m_projects; }
    // Those whose title matches the search text.
    QList<records::Project> filteredProjects() const;
    records::EntityType entity() const { return m_entity; }
    void setEntity(records::EntityType entity);
    const QString &searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    void clearSearch() { setSearchText(QString()); }
    const std::optional<QString> &selectedProject() const { return m_selectedProject; }
    const std::optional<QString> &selectedRateCard() const { return m_selectedRateCard; }
    bool filterUnit() const { return m_filterUnit; }
    void setFilterUnit(bool on);
    // The rate-card column: categories with the lines the unit filter leaves.
    QList<RateCardLines::Category> rateCardColumn() const;

    // A project row tapped: acted upon only when the selection changes. A plain project goes
    // into the sprint at once; a rate-card project fetches its lines.
    void selectProject(const QString &id);
    // A line tapped: it becomes the sprint's title when there is none; a new line completes the
    // choice. Refused while the lines are not the chosen project's.
    void selectRateCard(const QString &lineId);
    // Refreshes the projects cache and the store's list; a failure is ignored. The section's
    // list is read again at the next change of firm or showing.
    QCoro::Task<void> reloadProjects();

Q_SIGNALS:
    // The lines or the project they belong to changed.
    void rateCardsChanged();
    // Anything of the section's own state changed (list, firm, search, selection, filter).
    void sectionChanged();

private:
    void loadCachedProjects();
    void loadRateCards(const QString &projectId);
    void applyRateCards(const QString &projectId, const std::optional<QList<records::ProjectRateCard>> &lines,
                        const QString &error);
    void resetSection();
    void setValid(bool valid);
    void setRateCards(const QList<records::ProjectRateCard> &lines, const std::optional<QString> &projectId);
    const records::Project *findProject(const QString &id) const;
    records::EntityType userEntity() const;

    DadudedAPI &m_api;
    EditorState &m_state;
    std::optional<QString> m_rateCardsProject;
    // The error line this choice put up, taken down by a later successful fetch only (the
    // editor's other errors share the line).
    std::optional<QString> m_error;

    QList<records::Project> m_projects;
    records::EntityType m_entity = records::EntityType::tisserans;
    QString m_searchText;
    std::optional<QString> m_selectedProject;
    std::optional<QString> m_selectedRateCard;
    bool m_filterUnit = false;
};
