/*
 * Connects the mouse events of the grid's empty rows to a LongPressDragRecognizer through an event
 * filter and a single-shot hold timer, and turns the recognizer's steps into drafts in the
 * GridEditSession. A press starts both the recognizer and the timer. The timer only nudges the
 * recognizer, which checks its own clock, so a press turns into a drag when the timer fires or at
 * the next move or release after the hold time. Each change turns the press and pointer points
 * into a day and hours, using the current grid measures and the shown week, and the end opens the
 * editor.
 */
#include "creationdrag.h"

#include "grideditsession.h"
#include "mainviewstate.h"

#include <QMouseEvent>
#include <QWidget>

using Step = LongPressDragRecognizer::Step;

CreationDrag::CreationDrag(GridEditSession &session, const MainViewState &state, Measures measures, QObject *parent,
                           LongPressDragRecognizer::Clock clock)
    : QObject(parent)
    , m_session(session)
    , m_state(state)
    , m_measures(std::move(measures))
    , m_recognizer(std::move(clock))
{
    m_hold.setSingleShot(true);
    connect(&m_hold, &QTimer::timeout, this, [this] {
        // If the recognizer's clock says the hold is not over yet, the state stays pressing and
        // the timer is restarted for only the remaining milliseconds.
        m_recognizer.holdElapsed();
        // The clock decides; a timer that fired early waits for the rest.
        if (m_recognizer.state() == LongPressDragRecognizer::State::pressing)
            m_hold.start(m_recognizer.remainingHold());
    });
}

void CreationDrag::attach(QWidget *rows)
{
    // The old rows stop being watched, and any gesture under way on them is dropped so it cannot
    // carry over to the new rows.
    if (m_rows)
        m_rows->removeEventFilter(this);
    m_recognizer.cancel();
    m_hold.stop();
    m_rows = rows;
    if (rows)
        rows->installEventFilter(this);
}

bool CreationDrag::eventFilter(QObject *watched, QEvent *event)
{
    // Events for any other watched object pass through untouched.
    if (watched != m_rows)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Nothing starts while the editor or a confirmation is up for an earlier one.
        if (mouse->button() != Qt::LeftButton || m_session.sprintViewType())
            return false;
        handle(m_recognizer.press(mouse->position()));
        m_hold.start(LongPressDragRecognizer::minimumDuration);
        // Returning true consumes the press so the rows themselves do not also handle it.
        return true;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Hover moves without the left button pass through, so they cannot turn into drag changes.
        if (!(mouse->buttons() & Qt::LeftButton))
            return false;
        handle(m_recognizer.move(mouse->position()));
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        // The timer is stopped first, so a late timeout cannot promote a press that has already
        // ended.
        m_hold.stop();
        handle(m_recognizer.release(mouse->position()));
        return true;
    }
    default:
        return false;
    }
}

void CreationDrag::handle(const Step &step)
{
    switch (step.kind) {
    case Step::Kind::nothing:
        return;
    case Step::Kind::changed:
        // Both points are positions on the rows widget, as the event filter receives them.
        newEventFromDrag(step.location, step.start);
        return;
    case Step::Kind::ended:
        // Held and released in place: the pressed hour is drafted, as a drag over it would.
        if (!step.moved)
            draftPressedHour(step.start);
        // The editor is requested after the in-place draft, so it opens with the hour that was
        // just written.
        finish();
        return;
    }
}

void CreationDrag::newEventFromDrag(QPointF location, QPointF start)
{
    const GridMetrics grid = m_measures();
    // While the grid has no positive width or height, no draft is written and the slot keeps its
    // previous value.
    if (grid.columnWidth() <= 0 || grid.hourHeight() <= 0)
        return;
    setDraft(CreationDraft::fromDrag(location, start, grid.columnWidth(), grid.hourHeight(), grid.window().calStart,
                                     m_state.weekDate()));
}

void CreationDrag::draftPressedHour(QPointF point)
{
    const GridMetrics grid = m_measures();
    if (grid.columnWidth() <= 0 || grid.hourHeight() <= 0)
        return;
    setDraft(CreationDraft::fromPress(point, grid.columnWidth(), grid.hourHeight(), grid.window().calStart,
                                      m_state.weekDate()));
}

void CreationDrag::setDraft(const CreationDraft::Range &range)
{
    // The range is merged into whatever the slot already holds, and its height is stored
    // separately as the size of the new event.
    m_session.setSprintViewEvent(CreationDraft::drafted(m_session.sprintViewEvent(), range));
    m_session.setNewEventSize(range.height);
}

void CreationDrag::finish()
{
    // The vehicle-mode flag decides whether the editor opens for a booking or for a new sprint.
    m_session.editDraft(m_state.carEnable());
}
