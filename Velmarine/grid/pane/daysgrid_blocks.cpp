// The week grid's sprint blocks: which sprints get one, and their life in the rows; the
// measures and repaints that the sprint and the booking blocks share.

#include "daysgrid.h"

#include "blocksync.h"
#include "dadudedapi.h"
#include "datetext.h"
#include "eventview.h"
#include "mainviewstate.h"
#include "reservationview.h"
#include "schedulecalendar.h"
#include "sprintactions.h"
#include "sprintkind.h"
#include "timegrid.h"
#include "weekassembly.h"

namespace {

// isTimedSprintShown() against a week read once for the pass.
bool isShownIn(const WorkWeek &week, const records::Sprint &s, const QSet<QString> &selectedPseudos)
{
    // The texts first: the start instant is read only for a sprint that would be shown.
    bool shown = s.assigned_people.contains(QLatin1String("holiday"));
    if (!shown && WeekAssembly::isTimed(s)) {
        for (const QString &pseudo : SprintKind::people(s)) {
            if (selectedPseudos.contains(pseudo)) {
                shown = true;
                break;
            }
        }
    }
    return shown && week.contains(s.startMSecs());
}

} // namespace

bool DaysGrid::isTimedSprintShown(const records::Sprint &s, const QSet<QString> &selectedPseudos) const
{
    return isShownIn(WorkWeek(m_state.weekDate()), s, selectedPseudos);
}

EventView *DaysGrid::sprintBlock(const records::Sprint &shown)
{
    EventView *block = nullptr;
    while (!block && !m_spareBlocks.isEmpty())
        block = m_spareBlocks.takeLast();
    if (block) {
        block->rebind(shown, m_columnWidth, m_hourHeight, m_state.checkEnable());
    } else {
        block = new EventView(m_api, shown, m_columnWidth, m_hourHeight, m_state.checkEnable(), m_timeGrid);
        connect(block, &EventView::clicked, m_actions, &SprintActions::editSprint);
        connect(block, &EventView::contextMenuRequested, m_actions, &SprintActions::showSprintContextMenu);
    }
    block->show();
    m_blocks.append(block);
    return block;
}

QList<EventView *> DaysGrid::sprintBlocks() const
{
    return BlockSync::alive(m_blocks);
}

void DaysGrid::rebuildSprintBlocks()
{
    // Every block goes and comes: the rows are repainted once as a whole afterwards, rather
    // than the repaint manager collecting the place of each block hidden and shown.
    const bool suspend = m_timeGrid && m_timeGrid->updatesEnabled();
    if (suspend)
        m_timeGrid->setUpdatesEnabled(false);
    for (EventView *block : BlockSync::alive(m_blocks))
        spareOrRetire(block);
    m_blocks.clear();
    syncSprintBlocks();
    if (suspend)
        m_timeGrid->setUpdatesEnabled(true);
}

void DaysGrid::spareOrRetire(EventView *block)
{
    if (!m_timeGrid || !block->isReusable()) {
        BlockSync::retire(block);
        return;
    }
    block->retire();
    block->hide();
    if (block->parentWidget() != m_timeGrid)
        block->setParent(m_timeGrid); // hidden, as setParent() leaves it
    m_spareBlocks.append(block);
}

void DaysGrid::syncSprintBlocks()
{
    if (!m_timeGrid)
        return;
    // The sprints' instants are read for the filter and the new blocks' layout in one go.
    const datetext::ZonePass pass;
    const QList<records::Sprint> &sprints = m_api.sprints();
    QList<bool> shown(sprints.size(), false);
    if (!m_state.carEnable()) {
        const QSet<QString> pseudos = selectedPseudos();
        const WorkWeek week(m_state.weekDate());
        for (qsizetype i = 0; i < sprints.size(); ++i)
            shown[i] = isShownIn(week, sprints[i], pseudos);
    }
    // A block stays while the sprint it holds (by id) is still shown, one block per sprint.
    m_blocks = BlockSync::sync(m_blocks, shown, [&](qsizetype i) { return sprintBlock(sprints[i]); });
}

void DaysGrid::onSprintChanged(qsizetype index)
{
    const QList<EventView *> holding = BlockSync::holding(m_blocks, index);
    for (EventView *block : holding)
        block->onSprintChanged();
    const QList<records::Sprint> &sprints = m_api.sprints();
    if (holding.isEmpty() && index >= 0 && index < sprints.size() && !m_state.carEnable() &&
        isTimedSprintShown(sprints.at(index), selectedPseudos()))
        syncSprintBlocks();
}

void DaysGrid::updateBlockMeasures(bool force)
{
    for (EventView *block : sprintBlocks())
        block->setGridMeasures(m_columnWidth, m_hourHeight, force);
    for (ReservationView *block : reservationBlocks())
        block->setGridMeasures(m_columnWidth, m_hourHeight, force);
}

void DaysGrid::repaintBlocks()
{
    for (EventView *block : sprintBlocks())
        block->onSprintChanged();
    for (ReservationView *block : reservationBlocks())
        block->onReservationChanged();
}
