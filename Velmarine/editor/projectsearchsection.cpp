/*
 * Builds the project search around one shared ProjectChoice. The top row holds a firm picker and a
 * reload button; below it, the project column and the rate-card column sit in a fixed-height
 * scroll area. A tapped segment writes its firm into the choice by index into
 * ProjectFilter::firms(), and the choice's sectionChanged signal moves the picker back through
 * syncFirm, so both directions rely on that one firm order. Only non-spontaneous show and hide
 * events reach the choice, as showSection and hideSection.
 */
#include "projectsearchsection.h"

#include "entitylabel.h"
#include "projectchoice.h"
#include "projectfilter.h"
#include "projectlistcolumn.h"
#include "ratecardcolumn.h"
#include "segmentedpicker.h"
#include "symbolbutton.h"
#include "tasks.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
// The columns scroll inside the section, so that the sections below stay within reach.
constexpr int columnsHeight = 300;

// One label per firm, in ProjectFilter::firms() order, so segment i stands for firms().at(i) in
// the activated handler and in syncFirm.
QStringList firmLabels()
{
    QStringList labels;
    for (records::EntityType firm : ProjectFilter::firms())
        labels.append(entityLabel(firm));
    return labels;
}
} // namespace

ProjectSearchSection::ProjectSearchSection(ProjectChoice &choice, QWidget *parent)
    : EditorSection(QStringLiteral("Recherche dans Daduded"), parent)
    , m_choice(choice)
    , m_firms(new SegmentedPicker(firmLabels(), this))
    , m_reload(new SymbolButton(QStringLiteral("arrow.counterclockwise.square.fill"), this))
    , m_scroll(new QScrollArea(this))
    , m_projects(new ProjectListColumn(choice))
    , m_rateCards(new RateCardColumn(choice))
{
    setObjectName(QStringLiteral("projectSearch"));

    // The firm row: the segments in the firms' order, then the reload button.
    auto *firmRow = new QHBoxLayout;
    m_firms->setObjectName(QStringLiteral("firmPicker"));
    firmRow->addWidget(m_firms, 1);
    m_reload->setObjectName(QStringLiteral("reloadProjects"));
    m_reload->setAccessibleName(QStringLiteral("Recharger les projets"));
    m_reload->setToolTip(m_reload->accessibleName());
    firmRow->addWidget(m_reload);
    contentLayout()->addLayout(firmRow);

    // The two columns, aligned to their tops.
    auto *columns = new QWidget;
    auto *columnsLayout = new QHBoxLayout(columns);
    columnsLayout->setContentsMargins(0, 0, 0, 0);
    columnsLayout->addWidget(m_projects, 1, Qt::AlignTop);
    columnsLayout->addWidget(m_rateCards, 1, Qt::AlignTop);
    m_scroll->setObjectName(QStringLiteral("projectSearchColumns"));
    m_scroll->setWidget(columns);
    // The columns widget follows the viewport's width and the horizontal bar is off, so only
    // vertical scrolling happens within the fixed height.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFixedHeight(columnsHeight);
    // With no background filled on either the viewport or the columns widget, the section's own
    // background shows behind the columns.
    m_scroll->viewport()->setAutoFillBackground(false);
    columns->setAutoFillBackground(false);
    contentLayout()->addWidget(m_scroll);

    // An index outside the firm list, such as -1, leaves the choice's firm unchanged; the choice
    // is the context object, so the connection ends with it.
    connect(m_firms, &SegmentedPicker::activated, &m_choice, [this](int index) {
        const QList<records::EntityType> firms = ProjectFilter::firms();
        if (index >= 0 && index < firms.size())
            m_choice.setEntity(firms.at(index));
    });
    connect(m_reload, &QToolButton::clicked, this, [this] {
        // Nothing is reported and the list is not read again (see ProjectChoice::reloadProjects).
        detach(m_choice.reloadProjects(), QStringLiteral("Rechargement des projets"));
    });
    connect(&m_choice, &ProjectChoice::sectionChanged, this, &ProjectSearchSection::syncFirm);
    // Called once here so the picker shows the choice's current firm before any sectionChanged
    // arrives.
    syncFirm();
}

void ProjectSearchSection::syncFirm()
{
    // indexOf gives -1 when the choice's firm is not in ProjectFilter::firms(), and that -1 is
    // passed to the picker as it is.
    m_firms->setCurrentIndex(int(ProjectFilter::firms().indexOf(m_choice.entity())));
}

void ProjectSearchSection::showEvent(QShowEvent *event)
{
    EditorSection::showEvent(event);
    // Spontaneous events come from the window system, for example when the window is minimised and
    // restored, so those neither restart nor discard the search.
    if (!event->spontaneous())
        m_choice.showSection();
}

void ProjectSearchSection::hideEvent(QHideEvent *event)
{
    EditorSection::hideEvent(event);
    if (!event->spontaneous())
        m_choice.hideSection();
}
