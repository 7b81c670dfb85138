/*
 * Shows the choice's rate-card lines as category titles and clickable rows. refresh rebuilds the
 * widgets only when the lines or the unit filter differ from those of the last build, and restyles
 * on every call. rebuild recreates titles and rows from ProjectChoice::rateCardColumn and records
 * its inputs in m_builtFrom and m_builtWithFilter. restyle syncs the switch, the enabled state and
 * each row's fill with the current selection, reading m_rows and m_rowLines index for index.
 */
#include "ratecardcolumn.h"

#include "choicerow.h"
#include "editorstate.h"
#include "fonts.h"
#include "namedcolors.h"
#include "projectchoice.h"
#include "ratecardlines.h"
#include "switchtoggle.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int spacing = 5;
constexpr int padding = 2;

// Passing both ends makes lists of different lengths unequal; pairs are compared with
// json::recordEqual.
bool sameLines(const QList<records::ProjectRateCard> &a, const QList<records::ProjectRateCard> &b)
{
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(),
                      [](const auto &x, const auto &y) { return json::recordEqual(x, y); });
}
} // namespace

RateCardColumn::RateCardColumn(ProjectChoice &choice, QWidget *parent)
    : QWidget(parent)
    , m_choice(choice)
    , m_filter(new SwitchToggle(QStringLiteral("Filtrer les lignes \"unités\""), this))
    , m_lines(new QWidget(this))
    , m_linesLayout(new QVBoxLayout(m_lines))
{
    setObjectName(QStringLiteral("rateCardColumn"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->setSpacing(spacing);
    m_filter->setObjectName(QStringLiteral("unitFilter"));
    m_filter->setFont(Fonts().caption());
    // Stays hidden until a rebuild finds at least one category.
    m_filter->hide();
    layout->addWidget(m_filter);
    m_linesLayout->setContentsMargins(0, 0, 0, 0);
    m_linesLayout->setSpacing(spacing);
    layout->addWidget(m_lines);
    layout->addStretch(1);

    connect(m_filter, &SwitchToggle::toggled, &m_choice, &ProjectChoice::setFilterUnit);
    connect(&m_choice, &ProjectChoice::rateCardsChanged, this, &RateCardColumn::refresh);
    connect(&m_choice, &ProjectChoice::sectionChanged, this, &RateCardColumn::refresh);
    refresh();
}

void RateCardColumn::refresh()
{
    // Both rateCardsChanged and sectionChanged land here. A change of selection alone, for
    // example, only restyles the existing rows and does not recreate them.
    if (!sameLines(m_choice.state().rateCards(), m_builtFrom) || m_choice.filterUnit() != m_builtWithFilter)
        rebuild();
    restyle();
}

void RateCardColumn::rebuild()
{
    // Later: a row may be the sender of what asked for the rebuild.
    const auto drop = [](QWidget *w) {
        // Hiding takes the old widget off screen at once, even though its deletion waits for the
        // event loop.
        w->hide();
        w->deleteLater();
    };
    std::for_each(m_titles.cbegin(), m_titles.cend(), drop);
    std::for_each(m_rows.cbegin(), m_rows.cend(), drop);
    m_titles.clear();
    m_rows.clear();
    m_rowLines.clear();
    // Recorded from the same state the rows are built from, so the next comparison matches exactly
    // what is on screen.
    m_builtFrom = m_choice.state().rateCards();
    m_builtWithFilter = m_choice.filterUnit();

    const QList<RateCardLines::Category> column = m_choice.rateCardColumn();
    // Shown whenever there is a category, even when the filter leaves it no visible line.
    m_filter->setVisible(!column.isEmpty());
    for (const RateCardLines::Category &category : column) {
        auto *title = new QLabel(category.title, m_lines);
        title->setObjectName(QStringLiteral("rateCardCategory"));
        title->setFont(Fonts().headline());
        setTextOpacity(title, m_lines->palette(), category.titleOpacity);
        title->setProperty("opacity", category.titleOpacity);
        m_linesLayout->addWidget(title);
        m_titles.append(title);
        for (const records::ProjectRateCard &line : category.visibleLines) {
            auto *row = new ChoiceRow(line.rateCardRowLabel, m_lines);
            row->setObjectName(QStringLiteral("rateCardRow"));
            row->setLeadingText(RateCardLines::quantityText(line));
            row->setContentOpacity(RateCardLines::rowOpacity(line));
            // The id is copied into the lambda, so a click selects by id and does not refer to the
            // loop's line.
            const QString id = line.id;
            connect(row, &ChoiceRow::clicked, &m_choice, [this, id] { m_choice.selectRateCard(id); });
            m_linesLayout->addWidget(row);
            m_rows.append(row);
            m_rowLines.append(line);
        }
    }
}

void RateCardColumn::restyle()
{
    // setChecked is called only when the switch and the choice disagree.
    if (m_filter->isChecked() != m_choice.filterUnit())
        m_filter->setChecked(m_choice.filterUnit());
    // Lines of another project than the chosen one stay on screen until the reply, unchoosable.
    m_lines->setEnabled(m_choice.linesMatchSelection());
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        // A row counts as chosen when its line's id equals the choice's selected rate card;
        // m_rowLines.at(i) is the line of m_rows[i].
        const bool chosen = m_choice.selectedRateCard() == m_rowLines.at(i).id;
        m_rows[i]->setFill(chosen ? NamedColors::withOpacity(NamedColors::purple(), 0.3)
                                  : NamedColors::withOpacity(NamedColors::gray(), 0.1));
        m_rows[i]->setChosen(chosen);
    }
}
