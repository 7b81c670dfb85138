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

bool DaysGrid::isTimedSprintShown(qsizetype index, const QSet<QString> &selectedPseudos) const
{
    const auto &sprints = m_api.sprints();
    if (index < 0 || index >= sprints.size())
        return false;
    const records::Sprint &s = sprints.at(index);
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

EventView *DaysGrid::sprintBlock(qsizetype index)
{
    auto *block = new EventView(m_api, index, m_columnWidth, m_hourHeight, m_state.checkEnable(), m_timeGrid);
    connect(block, &EventView::clicked, this, &DaysGrid::editSprint);
    connect(block, &EventView::contextMenuRequested, this, &DaysGrid::showSprintContextMenu);
    block->show();
    m_blocks.insert(index, block);
    return block;
}

QList<EventView *> DaysGrid::sprintBlocks() const
{
    QList<EventView *> out;
    for (const QPointer<EventView> &block : m_blocks) {
        if (block)
            out.append(block);
    }
    return out;
}

EventView *DaysGrid::blockAt(qsizetype index) const
{
    return m_blocks.value(index);
}

void DaysGrid::rebuildSprintBlocks()
{
    for (EventView *block : sprintBlocks())
        retireBlock(block);
    m_blocks.clear();
    syncSprintBlocks();
}

void DaysGrid::syncSprintBlocks()
{
    if (!m_timeGrid)
        return;
    QList<qsizetype> shown;
    if (!m_state.carEnable()) {
        const QSet<QString> pseudos = selectedPseudos();
        for (qsizetype i = 0; i < m_api.sprints().size(); ++i) {
            if (isTimedSprintShown(i, pseudos))
                shown.append(i);
        }
    }
    for (auto it = m_blocks.begin(); it != m_blocks.end();) {
        if (!it.value() || !shown.contains(it.key())) {
            if (it.value())
                retireBlock(it.value());
            it = m_blocks.erase(it);
        } else {
            ++it;
        }
    }
    for (qsizetype index : shown) {
        if (!m_blocks.contains(index))
            sprintBlock(index);
    }
    // Later sprints are drawn over earlier ones.
    for (EventView *block : sprintBlocks())
        block->raise();
}

void DaysGrid::retireBlock(EventView *block)
{
    // Deleted on a later turn: the block may be the one whose handler runs right now.
    block->retire();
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
