#include "projectlistcolumn.h"

#include "choicerow.h"
#include "namedcolors.h"
#include "projectchoice.h"
#include "projectfilter.h"
#include "symbolicon.h"

#include <QAction>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
constexpr int spacing = 5;
constexpr int padding = 2;
} // namespace

ProjectListColumn::ProjectListColumn(ProjectChoice &choice, QWidget *parent)
    : QWidget(parent)
    , m_choice(choice)
    , m_search(new QLineEdit(this))
    , m_clear(new QAction(this))
    , m_rowsLayout(new QVBoxLayout)
{
    setObjectName(QStringLiteral("projectColumn"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->setSpacing(spacing);
    m_search->setObjectName(QStringLiteral("projectSearchField"));
    m_search->setPlaceholderText(QStringLiteral("Rechercher..."));
    m_search->setAccessibleName(QStringLiteral("Rechercher..."));
    m_clear->setObjectName(QStringLiteral("clearSearch"));
    m_clear->setText(QStringLiteral("Effacer la recherche"));
    m_clear->setToolTip(m_clear->text());
    SymbolIcon::apply(m_clear, QStringLiteral("xmark.circle.fill"), NamedColors::gray());
    m_search->addAction(m_clear, QLineEdit::TrailingPosition);
    layout->addWidget(m_search);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(spacing);
    layout->addLayout(m_rowsLayout);
    layout->addStretch(1);

    // Every change of the text, an assistive tool's included; refresh() showing the search's
    // own text hands back the text it already has.
    connect(m_search, &QLineEdit::textChanged, &m_choice, &ProjectChoice::setSearchText);
    connect(m_clear, &QAction::triggered, &m_choice, &ProjectChoice::clearSearch);
    connect(&m_choice, &ProjectChoice::sectionChanged, this, &ProjectListColumn::refresh);
    refresh();
}

QList<ChoiceRow *> ProjectListColumn::visibleRows() const
{
    QList<ChoiceRow *> out;
    for (ChoiceRow *row : m_rows) {
        if (!row->isHidden())
            out.append(row);
    }
    return out;
}

void ProjectListColumn::rebuildRows()
{
    for (ChoiceRow *row : std::as_const(m_rows)) {
        row->hide();
        row->deleteLater(); // a row may be the sender of what asked for the rebuild
    }
    m_rows.clear();
    m_rowProjects = m_choice.projects();
    for (const records::Project &project : std::as_const(m_rowProjects)) {
        auto *row = new ChoiceRow(project.title, this);
        row->setObjectName(QStringLiteral("projectRow"));
        const QString id = project.id;
        connect(row, &ChoiceRow::clicked, &m_choice, [this, id] { m_choice.selectProject(id); });
        m_rowsLayout->addWidget(row);
        m_rows.append(row);
    }
}

void ProjectListColumn::refresh()
{
    if (m_search->text() != m_choice.searchText())
        m_search->setText(m_choice.searchText());
    m_clear->setVisible(!m_choice.searchText().isEmpty());

    // Rows stand for whole project records: a list that changed in any way is shown anew.
    if (m_choice.projects() != m_rowProjects)
        rebuildRows();
    // Rows of the projects the search leaves out are hidden, not re-created at each keystroke.
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        const records::Project &project = m_rowProjects.at(i);
        const bool chosen = m_choice.selectedProject() == project.id;
        m_rows[i]->setFill(
            NamedColors::withOpacity(chosen ? NamedColors::orange() : NamedColors::gray(), chosen ? 0.3 : 0.1));
        m_rows[i]->setChosen(chosen);
        m_rows[i]->setVisible(ProjectFilter::titleMatches(project.title, m_choice.searchText()));
    }
}
