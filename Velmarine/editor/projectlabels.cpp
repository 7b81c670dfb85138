/*
 * Shows the project and rate-card labels of the editor's current sprint, computing them again only
 * when its references change or the store reports new projects or local copies. The rate-card line
 * is asked for only when a project label exists.
 */
#include "projectlabels.h"

#include "dadudedapi.h"
#include "editorstate.h"
#include "fonts.h"
#include "projectlabel.h"

#include <QLabel>
#include <QVBoxLayout>

ProjectLabels::ProjectLabels(EditorState &state, DadudedAPI &api, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_api(api)
    , m_project(new QLabel(this))
    , m_rateCard(new QLabel(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_project->setObjectName(QStringLiteral("projectLabel"));
    m_project->setFont(Fonts().body());
    m_rateCard->setObjectName(QStringLiteral("rateCardLabel"));
    QFont bold = Fonts().body();
    bold.setBold(true);
    m_rateCard->setFont(bold);
    for (QLabel *label : {m_project, m_rateCard}) {
        // Plain text keeps project titles from being read as rich text.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(label);
    }
    // A sprint change alone passes false, so title edits leave the labels as they are.
    connect(&m_state, &EditorState::sprintChanged, this, [this] { refresh(false); });
    connect(&m_api, &DadudedAPI::projectsChanged, this, [this] { refresh(true); });
    connect(&m_api, &DadudedAPI::localCopiesChanged, this, [this] { refresh(true); });
    refresh(false);
}

void ProjectLabels::refresh(bool storeChanged)
{
    const records::Sprint &sprint = m_state.sprint();
    // The labels depend on the sprint's references and the store's lists only: a title being
    // typed does not compute them again.
    const References references{sprint.project_id, sprint.proposal_id, sprint.project_rate_card_id};
    // The first call finds m_shownFor empty and always computes.
    if (!storeChanged && m_shownFor == references)
        return;
    m_shownFor = references;
    const std::optional<QString> label = ::projectLabel(sprint, m_api);
    // No project label: no rate-card line either.
    const std::optional<QString> rateCard = label ? m_api.rateCard(sprint) : std::nullopt;
    m_project->setText(label.value_or(QString()));
    m_project->setVisible(label.has_value());
    m_rateCard->setText(rateCard.value_or(QString()));
    // An empty rate-card text hides the bold label as well.
    m_rateCard->setVisible(rateCard && !rateCard->isEmpty());
}
