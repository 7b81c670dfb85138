// The week grid's sprint blocks: which sprints get one, and their life in the rows.

#include "daysgrid.h"

#include "dadudedapi.h"
#include "eventview.h"
#include "mainviewstate.h"
#include "nowmarker.h"
#include "schedulecalendar.h"
#include "sprintkind.h"
#include "timegrid.h"
#include "weekassembly.h"

bool DaysGrid::isTimedSprintShown(const records::Sprint &s, const QSet<QString> &selectedPseudos) const
{
    // The week test comes first, so even a holiday sprint outside the shown work week is hidden; a
    // holiday is then shown without being timed or having a selected person, and any other sprint
    // needs to be timed and have at least one selected pseudo.
    if (!isInSameWorkWeek(m_state.weekDate(), s.startDateTime()))
        return false;
    if (s.assigned_people.contains(QLatin1String("holiday")))
        return true;
    if (!WeekAssembly::isTimed(s))
        return false;
    for (const QString &pseudo : SprintKind::people(s)) {
        if (selectedPseudos.contains(pseudo))
            return true;
    }
    return false;
}

EventView *DaysGrid::sprintBlock(const records::Sprint &shown)
{
    // The block is a child of the current rows, so it goes with them when the rows are made anew.
    auto *block = new EventView(m_api, shown, m_columnWidth, m_hourHeight, m_state.checkEnable(), m_timeGrid);
    connect(block, &EventView::clicked, this, &DaysGrid::editSprint);
    connect(block, &EventView::contextMenuRequested, this, &DaysGrid::showSprintContextMenu);
    block->show();
    m_blocks.append(block);
    return block;
}

QList<EventView *> DaysGrid::sprintBlocks() const
{
    QList<EventView *> out;
    // Entries whose block was already deleted are null through QPointer and are skipped.
    for (const QPointer<EventView> &block : m_blocks) {
        if (block)
            out.append(block);
    }
    return out;
}

EventView *DaysGrid::blockFor(const QString &id) const
{
    for (const QPointer<EventView> &block : m_blocks) {
        if (block && block->id() == id)
            return block;
    }
    return nullptr;
}

void DaysGrid::rebuildSprintBlocks()
{
    // Every live block is retired before the list is emptied, so the sync below creates all blocks
    // afresh instead of reusing any.
    for (EventView *block : sprintBlocks())
        retireBlock(block);
    m_blocks.clear();
    syncSprintBlocks();
}

void DaysGrid::syncSprintBlocks()
{
    if (!m_timeGrid)
        return;
    const QList<records::Sprint> &sprints = m_api.sprints();
    QList<bool> shown(sprints.size(), false);
    // With carEnable on, every entry of `shown` stays false, so the loop below retires every
    // block.
    if (!m_state.carEnable()) {
        const QSet<QString> pseudos = selectedPseudos();
        for (qsizetype i = 0; i < sprints.size(); ++i)
            shown[i] = isTimedSprintShown(sprints[i], pseudos);
    }
    // A block stays while the sprint it holds (by id) is still shown, one block per sprint.
    QList<QPointer<EventView>> kept;
    QList<EventView *> byIndex(sprints.size(), nullptr);
    for (const QPointer<EventView> &block : std::as_const(m_blocks)) {
        if (!block)
            continue;
        const qsizetype index = block->currentIndex();
        // Example: shown = [true, false, true] and blocks at indices 2, 1, 2: the first block at 2
        // is kept, the one at 1 is retired as hidden, and the second at 2 is retired as a
        // duplicate.
        if (index >= 0 && shown[index] && !byIndex[index]) {
            byIndex[index] = block;
            kept.append(block);
        } else {
            retireBlock(block);
        }
    }
    m_blocks = kept;
    for (qsizetype i = 0; i < sprints.size(); ++i) {
        if (shown[i] && !byIndex[i])
            byIndex[i] = sprintBlock(sprints[i]);
    }
    // Later sprints are drawn over earlier ones.
    QList<QPointer<EventView>> ordered;
    // Raising in index order leaves the highest index on top, and m_blocks ends up sorted by
    // index.
    for (EventView *block : std::as_const(byIndex)) {
        if (block) {
            block->raise();
            ordered.append(block);
        }
    }
    m_blocks = ordered;
}

void DaysGrid::retireBlock(EventView *block)
{
    // Deleted on a later turn: the block may be the one whose handler runs right now.
    block->retire();
    // Hiding at once keeps the block from drawing until its deletion.
    block->hide();
    block->deleteLater();
}

void DaysGrid::updateBlockMeasures(bool force)
{
    for (EventView *block : sprintBlocks())
        block->setGridMeasures(m_columnWidth, m_hourHeight, force);
}

void DaysGrid::repaintBlocks()
{
    for (EventView *block : sprintBlocks())
        block->onSprintChanged();
}
