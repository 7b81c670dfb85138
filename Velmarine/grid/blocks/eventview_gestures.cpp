// The sprint block's gestures: the live move and resize shown in the displayed week, the
// Option cursor, the shared-sprint question, and the change submitted at the drop.

#include "eventview.h"

#include "alertdialog.h"
#include "blockdrag.h"
#include "dadudedapi.h"
#include "diagnostics.h"
#include "schedulechanges.h"
#include "sprintcommitplan.h"
#include "sprintkind.h"

#include <QContextMenuEvent>
#include <QMouseEvent>

// ---- pointer --------------------------------------------------------------------------

void EventView::contextMenuEvent(QContextMenuEvent *event)
{
    // The receiver gets the block's record reference and the pointer's global screen position, so
    // it can place the menu without the block's coordinates.
    Q_EMIT contextMenuRequested(m_ref, event->globalPos());
}

// resizeStripRect is in the widget's own coordinates, so widgetPoint must be too; a block without
// a resize handle never reports the strip.
bool EventView::isOnResizeStrip(QPointF widgetPoint) const
{
    return hasResizeHandle() && resizeStripRect().contains(widgetPoint);
}

bool EventView::canDrag() const
{
    // A drag while the previous change is still being committed is ignored.
    return !isReadOnly() && !isUpdating();
}

void EventView::onBlockClicked()
{
    Q_EMIT clicked(m_ref);
}

bool EventView::isReusable() const
{
    // Every in-flight state must be clear: no gesture, no shared-edit question open or pending for
    // a move or a resize, no resize offset left, no hovered sprint and no change being written.
    // Reusing a block otherwise would lose that state.
    return gesture() == BlockGestureRecognizer::Gesture::none && !m_alert && !m_showAlertMove && !m_showAlertResize &&
           m_dragOffset == 0 && !m_hoveredSprintID && !isUpdating();
}

// ---- move -----------------------------------------------------------------------------

void EventView::applyMovedPosition()
{
    // The moved sprint is computed from the position onMoveTo has just stored, the grid's measures
    // and calStart, and only previewed; nothing is written until the drop.
    previewEditedSprint(
        BlockDrag::movedSprint(sprint(), m_layout.eventPosition, m_columnWidth, m_hourHeight, calStart()));
}

void EventView::onMoveEnded(Qt::KeyboardModifiers modifiers)
{
    if (isReadOnly())
        return;
    // Set before the decision so that canDrag refuses a new drag and the indicator shows while the
    // question is open or the change is written; revertToLoadedWeek clears it on a cancel.
    setUpdating(true);
    decideMoveCommit(modifiers.testFlag(Qt::AltModifier));
}

void EventView::decideMoveCommit(bool optionHeld)
{
    // Reset at each drop so an earlier copy does not carry over; it lives in a member because the
    // question's callback reads it later.
    m_moveCopy = false;
    if (optionHeld) {
        Diagnostics::print(QStringLiteral("Option enfoncée : Duplication du sprint"));
        m_moveCopy = true;
    }
    // The sprint's people and the current user decide the path: ask opens the question, the two
    // others commit at once.
    const SprintCommit::Decision decision = SprintCommit::decide(SprintKind::people(sprint()), userName());
    Diagnostics::print(SprintCommit::decisionLine(decision));
    switch (decision) {
    case SprintCommit::Decision::ask:
        showSharedEditQuestion(true);
        return;
    case SprintCommit::Decision::forMe:
        commitMoveForMe(m_moveCopy);
        return;
    case SprintCommit::Decision::forAll:
        commitMoveForAll(m_moveCopy);
        return;
    }
}

void EventView::commitMoveForMe(bool copy)
{
    const records::Sprint edited = sprint();
    if (copy)
        Diagnostics::print(QStringLiteral("Duplication du sprint MONO ") +
                           Diagnostics::outside(edited.start_hour.value_or(QString())));
    // The same path as commitMoveForAll, with forAll off.
    startCommit(copy ? Commit::copy : Commit::move, false, edited);
}

void EventView::commitMoveForAll(bool copy)
{
    const records::Sprint edited = sprint();
    if (copy)
        Diagnostics::print(QStringLiteral("Duplication du sprint MULTI ") +
                           Diagnostics::outside(edited.start_hour.value_or(QString())));
    startCommit(copy ? Commit::copy : Commit::move, true, edited);
}

// ---- resize ---------------------------------------------------------------------------

qint64 EventView::recordMinutes() const
{
    // Read once, at the start of a multi-day resize, for GridBlock::onResizeTo to turn into a
    // length in points.
    return drawnSprint().durationMinutes();
}

void EventView::previewResized(double height, double dragOffset)
{
    previewEditedSprint(BlockDrag::resizedSprint(sprint(), height, dragOffset, m_hourHeight));
    m_endHour = sprint().end_hour.value_or(QString());
}

void EventView::onResizeEnded()
{
    if (isReadOnly())
        return;
    // The starting length of a multi-day resize is dropped, so the next resize measures the record
    // afresh.
    m_spanResizeLength.reset();
    setUpdating(true);
    decideResizeCommit();
}

void EventView::decideResizeCommit()
{
    const SprintCommit::Decision decision = SprintCommit::decide(SprintKind::people(sprint()), userName());
    Diagnostics::print(SprintCommit::decisionLine(decision));
    switch (decision) {
    case SprintCommit::Decision::ask:
        showSharedEditQuestion(false);
        return;
    case SprintCommit::Decision::forMe:
        commitResize(false);
        return;
    case SprintCommit::Decision::forAll:
        commitResize(true);
        return;
    }
}

void EventView::commitResize(bool forAll)
{
    // The offset is folded into the height and zeroed before placing, so the dropped size is not
    // counted twice: a height of 60 with an offset of 30 becomes 90 with 0. After a multi-day
    // resize the offset is already 0.
    m_layout.eventHeight += m_dragOffset;
    m_dragOffset = 0;
    placeWidget();
    startCommit(Commit::resize, forAll, sprint());
}

// ---- the question and the commit --------------------------------------------------------

void EventView::showSharedEditQuestion(bool afterMove)
{
    (afterMove ? m_showAlertMove : m_showAlertResize) = true;
    // The buttons' order gives the indices the callback switches on: 0 cancels, 1 commits for the
    // user alone, 2 for all.
    const QList<AlertButton> buttons{
        {QStringLiteral("Annuler"), AlertButton::Role::cancel}, {QStringLiteral("Seul")}, {QStringLiteral("Tous")}};
    // The guarded pointer becomes null if the block is destroyed before the answer, and the
    // callback then does nothing.
    QPointer<EventView> self(this);
    // The question belongs to the block: a block made anew meanwhile takes it along.
    m_alert =
        AlertDialog::present(this, sharedEditTitle(), sharedEditMessage(), buttons, [self, afterMove](int choice) {
            if (!self)
                return;
            (afterMove ? self->m_showAlertMove : self->m_showAlertResize) = false;
            switch (choice) {
            case 0:
                // A cancel commits nothing and throws away the drag's preview.
                self->revertToLoadedWeek();
                return;
            case 1:
                if (afterMove)
                    self->commitMoveForMe(self->m_moveCopy);
                else
                    self->commitResize(false);
                return;
            case 2:
                if (afterMove)
                    self->commitMoveForAll(self->m_moveCopy);
                else
                    self->commitResize(true);
                return;
            }
        });
}

void EventView::revertToLoadedWeek()
{
    // Nothing was sent: the rebuild shows the loaded values, and the block with them.
    m_dragOffset = 0;
    setUpdating(false);
    // The changer's result goes through detachChange just as a commit's does.
    detachChange(m_api.changes().discardPreviews());
}

void EventView::startCommit(Commit commit, bool forAll, const records::Sprint &edited)
{
    // The store's changer writes, rebuilds the week or restores it, and reports the end of
    // the change by the sprint's id (the progress indicator follows it).
    ScheduleChanges &changes = m_api.changes();
    switch (commit) {
    case Commit::move:
        // Each call gets both the sprint from before the gesture and the edited one, with forAll;
        // only the changer method differs by Commit.
        detachChange(changes.moveSprint(m_origSprint, edited, forAll));
        return;
    case Commit::copy:
        detachChange(changes.copySprint(m_origSprint, edited, forAll));
        return;
    case Commit::resize:
        detachChange(changes.resizeSprint(m_origSprint, edited, forAll));
        return;
    }
}
