/*
 * Recognizes a press held still for minimumDuration followed by a drag. Every press puts the state
 * into pressing. A pressing state becomes dragging once the clock shows the hold has passed, which
 * is checked in holdElapsed, move and release. It becomes spent instead if the pointer first goes
 * more than maximumDistance away. release and cancel both return the state to idle. The clock can
 * be injected; by default a shared QElapsedTimer, started on first use, gives steady milliseconds.
 */
#include "longpressdrag.h"

#include <QElapsedTimer>
#include <cmath>

using Step = LongPressDragRecognizer::Step;

namespace {

std::chrono::milliseconds monotonicNow()
{
    // The timer is static and started once, so all readings share one origin and only the
    // differences between them matter.
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return std::chrono::milliseconds(timer.elapsed());
}

double distance(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

} // namespace

LongPressDragRecognizer::LongPressDragRecognizer(Clock clock)
    : m_clock(clock ? std::move(clock) : Clock(monotonicNow))
{
}

bool LongPressDragRecognizer::heldLongEnough() const
{
    return m_clock() - m_pressedAt >= minimumDuration;
}

std::chrono::milliseconds LongPressDragRecognizer::remainingHold() const
{
    if (m_state != State::pressing)
        return std::chrono::milliseconds(0);
    // Clamped at zero: for a press at 1000 ms, a reading of 1150 gives 50 ms remaining, and a
    // reading of 1300 gives 0.
    return std::max(minimumDuration - (m_clock() - m_pressedAt), std::chrono::milliseconds(0));
}

Step LongPressDragRecognizer::press(QPointF point)
{
    m_state = State::pressing;
    m_start = point;
    m_pressedAt = m_clock();
    m_moved = false;
    return {};
}

void LongPressDragRecognizer::holdElapsed()
{
    if (m_state == State::pressing && heldLongEnough())
        m_state = State::dragging;
}

Step LongPressDragRecognizer::move(QPointF point)
{
    if (m_state == State::pressing) {
        // The timer may not have run yet: the clock decides.
        if (heldLongEnough()) {
            m_state = State::dragging;
        } else {
            // A pointer exactly 10 points away keeps the press alive; only a distance strictly
            // greater spends it, and a spent press reports nothing until the next press.
            if (distance(point, m_start) > maximumDistance)
                m_state = State::spent;
            return {};
        }
    }
    if (m_state != State::dragging)
        return {};
    // m_moved is set only on drag changes, so a hold released in place ends with moved false.
    m_moved = true;
    Step step;
    step.kind = Step::Kind::changed;
    step.location = point;
    step.start = m_start;
    return step;
}

Step LongPressDragRecognizer::release(QPointF point)
{
    // This promotes a hold that the timer has not reported yet, so a release after 0.2 seconds
    // still ends the gesture.
    if (m_state == State::pressing && heldLongEnough())
        m_state = State::dragging;
    const State state = m_state;
    m_state = State::idle;
    // A release that is too early or spent reports nothing.
    if (state != State::dragging)
        return {};
    Step step;
    step.kind = Step::Kind::ended;
    step.location = point;
    step.start = m_start;
    step.moved = m_moved;
    return step;
}

void LongPressDragRecognizer::cancel()
{
    m_state = State::idle;
}
