// The week grid's side of its editing: the ghost block that draws the new-sprint slot of the
// edit session, and the creation drag, both on the rows of the shown week. What a sprint
// block's click and context menu do is in SprintActions.

#include "daysgrid.h"

#include "creationdrag.h"
#include "neweventview.h"
#include "timegrid.h"

NewEventView *DaysGrid::newEventView() const
{
    return m_ghost.data();
}

void DaysGrid::attachRows()
{
    m_creationDrag->attach(m_timeGrid);
    delete m_ghost.data();
    m_ghost = new NewEventView(m_api, m_timeGrid);
    // Under the blocks.
    m_ghost->lower();
    refreshGhost();
}

void DaysGrid::refreshGhost()
{
    if (m_ghost)
        m_ghost->setDraft(m_session.sprintViewEvent(), m_columnWidth, m_hourHeight, m_window.calStart);
}
