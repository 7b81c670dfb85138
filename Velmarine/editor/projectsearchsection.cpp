#include "projectsearchsection.h"

#include "fonts.h"
#include "projectchoice.h"
#include "projectfilter.h"
#include "projectlistcolumn.h"
#include "ratecardcolumn.h"
#include "symbolbutton.h"
#include "tasks.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

ProjectSearchSection::ProjectSearchSection(ProjectChoice &choice, QWidget *parent)
    : QWidget(parent)
    , m_choice(choice)
    , m_firms(new QButtonGroup(this))
    , m_reload(new SymbolButton(QStringLiteral("arrow.counterclockwise.square.fill"), this))
    , m_scroll(new QScrollArea(this))
    , m_projects(new ProjectListColumn(choice))
    , m_rateCards(new RateCardColumn(choice))
{
    setObjectName(QStringLiteral("projectSearch"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *header = new QLabel(QStringLiteral("Recherche dans Daduded"), this);
    header->setObjectName(QStringLiteral("sectionHeader"));
    header->setFont(Fonts().headline());
    layout->addWidget(header);

    // The firm row: one segment per firm, in the firms' order, then the reload button.
    auto *firmRow = new QHBoxLayout;
    firmRow->setSpacing(0);
    m_firms->setExclusive(true);
    for (records::EntityType firm : ProjectFilter::firms()) {
        auto *segment = new QToolButton(this);
        segment->setObjectName(QStringLiteral("firmSegment"));
        segment->setText(ProjectFilter::firmLabel(firm));
        segment->setAccessibleName(segment->text());
        segment->setCheckable(true);
        segment->setToolButtonStyle(Qt::ToolButtonTextOnly);
        segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        m_firms->addButton(segment, int(firm));
        firmRow->addWidget(segment);
    }
    // Drawn as one segmented control: the chosen firm stands out.
    setStyleSheet(QStringLiteral("QToolButton#firmSegment { border: 1px solid palette(mid); padding: 3px 8px;"
                                 " background: palette(button); }"
                                 "QToolButton#firmSegment:checked { background: palette(highlight);"
                                 " color: palette(highlighted-text); }"));
    firmRow->addSpacing(6);
    m_reload->setObjectName(QStringLiteral("reloadProjects"));
    m_reload->setAccessibleName(QStringLiteral("Recharger les projets"));
    m_reload->setToolTip(m_reload->accessibleName());
    firmRow->addWidget(m_reload);
    layout->addLayout(firmRow);

    // The two columns, aligned to their tops, scrolling together.
    auto *columns = new QWidget;
    auto *columnsLayout = new QHBoxLayout(columns);
    columnsLayout->setContentsMargins(0, 0, 0, 0);
    columnsLayout->addWidget(m_projects, 1, Qt::AlignTop);
    columnsLayout->addWidget(m_rateCards, 1, Qt::AlignTop);
    m_scroll->setObjectName(QStringLiteral("projectSearchColumns"));
    m_scroll->setWidget(columns);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(m_scroll, 1);

    connect(m_firms, &QButtonGroup::idClicked, &m_choice,
            [this](int id) { m_choice.setEntity(static_cast<records::EntityType>(id)); });
    connect(m_reload, &QToolButton::clicked, this, [this] {
        // Nothing is reported and the list is not read again (see ProjectChoice::reloadProjects).
        detach(m_choice.reloadProjects(), QStringLiteral("reload projects"));
    });
    connect(&m_choice, &ProjectChoice::sectionChanged, this, &ProjectSearchSection::syncFirm);
    syncFirm();
}

void ProjectSearchSection::syncFirm()
{
    if (QAbstractButton *segment = m_firms->button(int(m_choice.entity())); segment && !segment->isChecked())
        segment->setChecked(true);
}

void ProjectSearchSection::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        m_choice.showSection();
}

void ProjectSearchSection::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        m_choice.hideSection();
}
