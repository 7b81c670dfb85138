#include "creationdrag.h"

#include "daysgrid.h"
#include "mainviewstate.h"
#include "sprintkind.h"

#include <QMouseEvent>
#include <QWidget>

using Step = LongPressDragRecognizer::Step;

CreationDrag::CreationDrag(DaysGrid &grid, LongPressDragRecognizer::Clock clock)
    : QObject(&grid)
    , m_grid(grid)
    , m_recognizer(std::move(clock))
{
    m_hold.setSingleShot(true);
    connect(&m_hold, &QTimer::timeout, this, [this] {
        m_recognizer.holdElapsed();
        // The clock decides; a timer that fired early waits for the rest.
        if (m_recognizer.state() == LongPressDragRecognizer::State::pressing)
            m_hold.start(m_recognizer.remainingHold());
    });
}

void CreationDrag::attach(QWidget *rows)
{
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
    if (watched != m_rows)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Nothing starts while the editor or a confirmation is up for an earlier one.
        if (mouse->button() != Qt::LeftButton || m_grid.sprintViewType())
            return false;
        handle(m_recognizer.press(mouse->position()));
        m_hold.start(LongPressDragRecognizer::minimumDuration);
        return true;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!(mouse->buttons() & Qt::LeftButton))
            return false;
        handle(m_recognizer.move(mouse->position()));
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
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
        newEventFromDrag(step.location, step.start);
        return;
    case Step::Kind::ended:
        // Held and released in place: the pressed hour is drafted, as a drag over it would.
        if (!step.moved)
            draftPressedHour(step.start);
        finish();
        return;
    }
}

void CreationDrag::newEventFromDrag(QPointF location, QPointF start)
{
    if (m_grid.columnWidth() <= 0 || m_grid.hourHeight() <= 0)
        return;
    setDraft(CreationDraft::fromDrag(location, start, m_grid.columnWidth(), m_grid.hourHeight(), m_grid.calStart(),
                                     m_grid.mainViewState().weekDate()));
}

void CreationDrag::draftPressedHour(QPointF point)
{
    if (m_grid.columnWidth() <= 0 || m_grid.hourHeight() <= 0)
        return;
    setDraft(CreationDraft::fromPress(point, m_grid.columnWidth(), m_grid.hourHeight(), m_grid.calStart(),
                                      m_grid.mainViewState().weekDate()));
}

void CreationDrag::setDraft(const CreationDraft::Range &range)
{
    m_grid.setSprintViewEvent(CreationDraft::drafted(m_grid.sprintViewEvent(), range));
    m_grid.setNewEventSize(range.height);
}

void CreationDrag::finish()
{
    // Nothing drafted (the grid has no measures yet): the editor opens on the edit slot, which
    // must not still hold a sprint an earlier sheet or confirmation left there (saving it
    // would create a copy).
    if (m_grid.sprintViewEvent() == SprintKind::placeholder())
        m_grid.setSprintViewEventUpdate(SprintKind::placeholder());
    m_grid.setSprintViewType(m_grid.mainViewState().carEnable() ? records::SprintViewType::reservation
                                                                : records::SprintViewType::creation);
}
