/*
 * Drives the pointer gestures of any block that implements the Block interface. Mouse events go
 * through a BlockGestureRecognizer using global positions, and each step it reports becomes one
 * call on the block. A move is snapped from an anchor captured at its first change, so every later
 * translation is applied to the starting position rather than added to the last one. The
 * controller owns an OptionMonitor that is installed at a move's first change and removed when the
 * move ends, on cancel and in the destructor.
 */
#include "blockdragcontroller.h"

#include "blockdrag.h"
#include "optionmonitor.h"

#include <QMouseEvent>
#include <QWidget>

using Step = BlockGestureRecognizer::Step;

// Parented to the block's widget, so the controller goes with it; the monitor is parented to the
// controller, so it goes with the controller.
BlockDragController::BlockDragController(Block &block, QWidget *widget)
    : QObject(widget)
    , m_block(block)
    , m_widget(widget)
    , m_optionMonitor(new OptionMonitor(this))
{
}

BlockDragController::~BlockDragController()
{
    // A block that goes mid-drag gives the cursor back.
    m_optionMonitor->remove();
}

void BlockDragController::mousePress(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // The strip test takes the widget-local position, while the recognizer is given global ones. A
    // press with canDrag false can still end as a click.
    handle(m_gestures.press(event->globalPosition(), m_block.isOnResizeStrip(event->position()), m_block.canDrag()));
}

void BlockDragController::mouseMove(QMouseEvent *event)
{
    // Global positions: the block itself moves under the pointer during a move.
    handle(m_gestures.move(event->globalPosition()));
}

void BlockDragController::mouseRelease(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    handle(m_gestures.release(event->globalPosition(), event->modifiers()));
}

void BlockDragController::cancel()
{
    m_gestures.cancel();
    m_optionMonitor->remove();
}

bool BlockDragController::isDragging() const
{
    const auto gesture = m_gestures.gesture();
    // A press still under the drag threshold counts as not dragging, so the block keeps being
    // placed from its record.
    return gesture == BlockGestureRecognizer::Gesture::moving || gesture == BlockGestureRecognizer::Gesture::resizing;
}

void BlockDragController::handle(const Step &step)
{
    switch (step.kind) {
    case Step::Kind::nothing:
        return;
    case Step::Kind::click:
        m_block.onBlockClicked();
        return;
    case Step::Kind::moveChanged:
        moveChanged(step.translation, step.first);
        return;
    case Step::Kind::moveEnded:
        moveEnded(step.modifiers);
        return;
    case Step::Kind::resizeChanged:
        // The first flag is passed along so the widget is raised only once per resize.
        resizeChanged(step.translation.y(), step.first);
        return;
    case Step::Kind::resizeEnded:
        // No monitor is removed here because a resize never installs one.
        m_block.onResizeEnded();
        return;
    }
}

void BlockDragController::moveChanged(QPointF translation, bool first)
{
    if (first) {
        m_optionMonitor->install();
        // The anchor is taken once per move; the recognizer's translation always runs from the
        // press point, so adding it to this origin gives the current position.
        m_origin = m_block.dragAnchor();
        // Over the other blocks while it is dragged (the next rebuild stacks them again).
        m_widget->raise();
    }
    m_block.onMoveTo(
        BlockDrag::snappedMove(m_origin, translation, m_block.dragColumnWidth(), m_block.dragHourHeight()));
}

void BlockDragController::moveEnded(Qt::KeyboardModifiers modifiers)
{
    m_optionMonitor->remove();
    m_block.onMoveEnded(modifiers);
}

void BlockDragController::resizeChanged(double dy, bool first)
{
    if (first)
        m_widget->raise();
    // The offset replaces the previous one instead of adding to it, because dy is measured from
    // the press and not from the last move.
    m_block.onResizeTo(BlockDrag::resizeOffset(dy, m_block.dragHourHeight()));
}
