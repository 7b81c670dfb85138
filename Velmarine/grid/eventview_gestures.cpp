// The sprint block's gestures: the live move and resize written into the displayed week,
// the Option cursor, the shared-sprint question, and the tasks that commit the change.

#include "eventview.h"

#include "alertdialog.h"
#include "blockdrag.h"
#include "dadudedapi.h"
#include "diagnostics.h"
#include "error.h"
#include "optionmonitor.h"
#include "sprintkind.h"
#include "tasks.h"

#include <QContextMenuEvent>
#include <QMouseEvent>

using Step = BlockGestureRecognizer::Step;

// ---- pointer --------------------------------------------------------------------------

void EventView::mousePressEvent(QMouseEvent *event)
{
    // Only the left button starts a gesture. Ignoring other buttons lets the event go on to the
    // parent widget.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // The strip test works in content coordinates, while the recognizer is given global positions.
    const QPointF inContent = event->position() - contentOffset();
    // With no resize handle, every drag becomes a move.
    const bool onStrip = hasResizeHandle() && resizeHandleRect().contains(inContent);
    // A drag while the previous change is still being committed is ignored.
    const bool canDrag = !isReadOnly() && !m_isUpdating;
    // When canDrag is false, a release near the press is still reported as a click, but no drag
    // starts.
    handle(m_gestures.press(event->globalPosition(), onStrip, canDrag));
}

void EventView::mouseMoveEvent(QMouseEvent *event)
{
    // Global positions: the block itself moves under the pointer during a move.
    handle(m_gestures.move(event->globalPosition()));
}

void EventView::mouseReleaseEvent(QMouseEvent *event)
{
    // A release of another button must neither end a left-button gesture nor produce a click.
    if (event->button() != Qt::LeftButton)
        return;
    // The modifiers at the release are passed along so that Option can turn a move into a copy.
    handle(m_gestures.release(event->globalPosition(), event->modifiers()));
}

void EventView::contextMenuEvent(QContextMenuEvent *event)
{
    Q_EMIT contextMenuRequested(m_index, event->globalPos());
}

// Routes each recognizer step to its handler. Short moves, presses, and releases far from a
// pending press all arrive here as nothing.
void EventView::handle(const Step &step)
{
    switch (step.kind) {
    case Step::Kind::nothing:
        return;
    case Step::Kind::click:
        Q_EMIT clicked(m_index);
        return;
    case Step::Kind::moveChanged:
        onMoveChanged(step.translation, step.first);
        return;
    case Step::Kind::moveEnded:
        onMoveEnded(step.modifiers);
        return;
    case Step::Kind::resizeChanged:
        onResizeChanged(step.translation.y());
        return;
    case Step::Kind::resizeEnded:
        onResizeEnded();
        return;
    }
}

// Ends any gesture without reporting a step and removes the Option watcher, which gives back the
// cursor it overrode.
void EventView::retire()
{
    m_gestures.cancel();
    m_optionMonitor->remove();
}

// ---- move -----------------------------------------------------------------------------

void EventView::onMoveChanged(QPointF translation, bool first)
{
    // At the press, canDrag already excluded read-only blocks; this check also covers a block that
    // becomes read-only during the drag.
    if (isReadOnly())
        return;
    if (first) {
        installOptionMonitor();
        // The pre-drag position is captured once; snappedMove adds the press-relative translation
        // to it, so changes do not accumulate.
        m_dragOrigin = m_layout.eventPosition;
    }
    m_layout.eventPosition = BlockDrag::snappedMove(m_dragOrigin, translation, m_columnWidth, m_hourHeight);
    placeWidget();
    // The moved sprint is written into the displayed week at every change, so the record follows
    // the block live; calStart anchors the vertical position to hours.
    applyMovedPosition();
}

void EventView::installOptionMonitor()
{
    m_optionMonitor->install();
}

void EventView::applyMovedPosition()
{
    writeSprint(BlockDrag::movedSprint(sprint(), m_layout.eventPosition, m_columnWidth, m_hourHeight, calStart()));
}

void EventView::onMoveEnded(Qt::KeyboardModifiers modifiers)
{
    if (isReadOnly())
        return;
    // The block stays in the updating state until a revert, an abandoned commit, or the end of the
    // commit task clears it; while it holds, presses cannot drag.
    setUpdating(true);
    // The override cursor is given back before any question dialog appears.
    m_optionMonitor->remove();
    decideMoveCommit(modifiers.testFlag(Qt::AltModifier));
}

void EventView::decideMoveCommit(bool optionHeld)
{
    // The flag is reset at each move end and kept in a member because the question's callback
    // reads it later.
    m_moveCopy = false;
    if (optionHeld) {
        Diagnostics::print(QStringLiteral("Option enfoncée : Duplication du sprint"));
        m_moveCopy = true;
    }
    // The decision is ask, forMe or forAll; only ask defers the commit to the dialog.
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
    // sprint() now holds the moved values. This copy survives startCommit writing the loaded
    // sprint back before a copy is stored.
    const records::Sprint edited = sprint();
    if (copy)
        Diagnostics::print(QStringLiteral("Duplication du sprint MONO ") + edited.start_hour.value_or(QString()));
    // false limits the change to the current user.
    startCommit(copy ? SprintCommit::Change::copy : SprintCommit::Change::move, false, edited);
}

void EventView::commitMoveForAll(bool copy)
{
    const records::Sprint edited = sprint();
    if (copy)
        Diagnostics::print(QStringLiteral("Duplication du sprint MULTI ") + edited.start_hour.value_or(QString()));
    // true applies the change for all the sprint's people.
    startCommit(copy ? SprintCommit::Change::copy : SprintCommit::Change::move, true, edited);
}

// ---- resize ---------------------------------------------------------------------------

void EventView::onResizeChanged(double dy)
{
    if (isReadOnly())
        return;
    // The offset is a whole number of quarter hours and stays apart from eventHeight until the
    // commit.
    m_dragOffset = BlockDrag::resizeOffset(dy, m_hourHeight);
    placeWidget();
    writeSprint(BlockDrag::resizedSprint(sprint(), m_layout.eventHeight, m_dragOffset, m_hourHeight));
    // m_end_hour follows the live end hour and is empty when the sprint has none.
    m_end_hour = sprint().end_hour.value_or(QString());
}

void EventView::onResizeEnded()
{
    if (isReadOnly())
        return;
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
    // The pending offset is folded into the height and cleared, so the committed height becomes
    // the new base.
    m_layout.eventHeight += m_dragOffset;
    m_dragOffset = 0;
    placeWidget();
    startCommit(SprintCommit::Change::resize, forAll, sprint());
}

// ---- the question and the commit --------------------------------------------------------

void EventView::showSharedEditQuestion(bool afterMove)
{
    (afterMove ? m_showAlertMove : m_showAlertResize) = true;
    // The callback matches the choice by position: 0 is the cancel button, 1 applies to the
    // current user only, and 2 applies to everyone.
    const QList<AlertButton> buttons{
        {QStringLiteral("Annuler"), AlertButton::Role::cancel}, {QStringLiteral("Seul")}, {QStringLiteral("Tous")}};
    // If the block is destroyed before the answer, the guarded pointer becomes null and the
    // callback does nothing.
    QPointer<EventView> self(this);
    // The question belongs to the block: a block made anew meanwhile takes it along.
    m_alert =
        AlertDialog::present(this, sharedEditTitle(), sharedEditMessage(), buttons, [self, afterMove](int choice) {
            if (!self)
                return;
            (afterMove ? self->m_showAlertMove : self->m_showAlertResize) = false;
            switch (choice) {
            case 0:
                // Cancel sends nothing and reloads the week, which discards the live edits.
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
    // The updating state set at the gesture's end is cleared before the week reload is started.
    setUpdating(false);
    detach(m_api.updateWeek(), QStringLiteral("revertToLoadedWeek"));
}

void EventView::startCommit(SprintCommit::Change change, bool forAll, const records::Sprint &edited)
{
    // After the question the position is read again: it must still hold the loaded sprint.
    if (sprint().id != m_origSprint.id) {
        // The row at m_index no longer holds the loaded sprint, for example after a rebuild, so
        // committing would change the wrong record.
        Diagnostics::print(QStringLiteral("⚠️ Modification abandonnée : le sprint %1 n'est plus à la position %2")
                               .arg(m_origSprint.id)
                               .arg(m_index));
        setUpdating(false);
        return;
    }
    // The plan chooses the store call, its targets, and whether to restore the block first and
    // adopt the edited sprint afterwards.
    const SprintCommit::Plan plan = SprintCommit::plan(change, forAll, SprintKind::people(sprint()), userName());
    if (plan.restoreFirst) {
        // A copy leaves the sprint where it was: the block goes back before the store is called.
        writeSprint(m_origSprint);
        updateLayout();
    }
    // The task outlives this call, so the block and the API are passed as guarded pointers that it
    // checks after each wait.
    detach(commitTask(QPointer<EventView>(this), QPointer<DadudedAPI>(&m_api), plan, m_origSprint, edited),
           QStringLiteral("sprint block commit"));
}

// loaded and edited are taken by value, so the task keeps its own copies across suspensions.
QCoro::Task<void> EventView::commitTask(QPointer<EventView> self, QPointer<DadudedAPI> api, SprintCommit::Plan plan,
                                        records::Sprint loaded, records::Sprint edited)
{
    if (!api)
        co_return;
    const QList<records::User> noPeople;
    std::optional<QString> failure;
    try {
        // saveSprint receives the loaded sprint with the edited one and whether untargeted people
        // keep it; the other call creates the edited sprint for the targets.
        if (plan.call == SprintCommit::Plan::Call::saveSprint)
            co_await api->saveSprint(loaded, edited, noPeople, plan.targets, plan.keepUntargeted);
        else
            co_await api->createSprintForTargets(edited, noPeople, plan.targets);
    } catch (const std::exception &e) {
        // An Error's own description is preferred to the generic what() text.
        const auto *error = dynamic_cast<const Error *>(&e);
        failure = error ? error->description() : QString::fromUtf8(e.what());
    }
    if (failure) {
        Diagnostics::print(QStringLiteral("⚠️ Modification du sprint non enregistrée : ") + *failure);
        // The block must neither spin for ever nor keep times the back end does not have.
        if (self)
            self->setUpdating(false);
        // The API is checked again because it may have been destroyed during the store call.
        if (api)
            co_await api->updateWeek();
        co_return;
    }
    if (!self)
        co_return; // a rebuild replaced the block: nothing of it is drawn any more
    // The edited sprint becomes the baseline for the next position check and for the next
    // saveSprint.
    if (plan.adoptEdited)
        self->m_origSprint = edited;
    self->setUpdating(false);
}
