/*
 * A widget-free state machine (none, pressed, moving, resizing) that is fed by press, move and
 * release. press records the point and whether a drag may start. The first move past
 * BlockDrag::minimumDistance chooses a move or a resize from the strip flag and marks that step as
 * first. Later moves repeat the same kind, and release either ends the drag or reports a click.
 * Translations are measured from the press point, not from the previous event.
 */
#include "blockgesturerecognizer.h"

#include "blockdrag.h"

#include <cmath>

using Step = BlockGestureRecognizer::Step;

BlockGestureRecognizer::Step BlockGestureRecognizer::press(QPointF point, bool onResizeStrip, bool canDrag)
{
    m_gesture = Gesture::pressed;
    m_pressPoint = point;
    m_onStrip = onResizeStrip;
    m_canDrag = canDrag;
    // A press itself reports nothing; a click can only come at the release.
    return {};
}

BlockGestureRecognizer::Step BlockGestureRecognizer::move(QPointF point)
{
    const QPointF translation = point - m_pressPoint;
    switch (m_gesture) {
    case Gesture::none:
        return {};
    case Gesture::pressed: {
        // Below the threshold the state stays pressed, so a later release close to the press still
        // counts as a click.
        if (std::hypot(translation.x(), translation.y()) < BlockDrag::minimumDistance)
            return {};
        if (!m_canDrag) {
            // Too far for a click, and no drag either: the press is spent.
            m_gesture = Gesture::none;
            return {};
        }
        // The strip flag is fixed at the press; where the pointer is afterwards does not change
        // the gesture's kind.
        m_gesture = m_onStrip ? Gesture::resizing : Gesture::moving;
        Step step;
        step.kind = m_onStrip ? Step::Kind::resizeChanged : Step::Kind::moveChanged;
        step.translation = translation;
        step.first = true;
        return step;
    }
    case Gesture::moving:
    case Gesture::resizing: {
        Step step;
        step.kind = m_gesture == Gesture::moving ? Step::Kind::moveChanged : Step::Kind::resizeChanged;
        step.translation = translation;
        return step;
    }
    }
    return {};
}

BlockGestureRecognizer::Step BlockGestureRecognizer::release(QPointF point, Qt::KeyboardModifiers modifiers)
{
    const Gesture gesture = m_gesture;
    // The state is reset before the switch, so each release ends whatever gesture was under way.
    m_gesture = Gesture::none;
    Step step;
    step.translation = point - m_pressPoint;
    step.modifiers = modifiers;
    switch (gesture) {
    case Gesture::none:
        // This covers a release with no press, after cancel(), or after a press that could not
        // drag and went too far.
        return {};
    case Gesture::pressed:
        // A click is a release within 10 points of the press; a release further away that
        // no move announced is neither a click nor a drag.
        if (std::hypot(step.translation.x(), step.translation.y()) >= BlockDrag::minimumDistance)
            return {};
        step.kind = Step::Kind::click;
        return step;
    case Gesture::moving:
        step.kind = Step::Kind::moveEnded;
        return step;
    case Gesture::resizing:
        step.kind = Step::Kind::resizeEnded;
        return step;
    }
    return {};
}

void BlockGestureRecognizer::cancel()
{
    m_gesture = Gesture::none;
}
