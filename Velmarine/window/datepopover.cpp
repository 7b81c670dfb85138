/*
 * Shows a WeekDatePicker in a popup frame under an anchor widget. showUnder stores the anchor,
 * sizes the frame, centres it 4 pixels below the anchor and clamps it into that screen's available
 * area. mousePressEvent checks clicks against the stored anchor, and hideEvent emits closed() on
 * every hide.
 */
#include "datepopover.h"

#include "weekdatepicker.h"

#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>

DatePopover::DatePopover(MainViewState &state, QWidget *parent)
    : QFrame(parent, Qt::Popup)
    , m_picker(new WeekDatePicker(state, this))
{
    setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->addWidget(m_picker);
}

void DatePopover::showUnder(QWidget *anchor)
{
    m_anchor = anchor;
    adjustSize();
    QPoint at =
        anchor ? anchor->mapToGlobal(QPoint(anchor->width() / 2 - width() / 2, anchor->height() + 4)) : QPoint(0, 0);
    if (const QScreen *screen = anchor ? anchor->screen() : nullptr) {
        const QRect area = screen->availableGeometry();
        // With an area from 0 to 1919 and a width of 300, x is held in 0..1619. qMax keeps the
        // upper bound at left when the popover is wider than the screen.
        at.setX(qBound(area.left(), at.x(), qMax(area.left(), area.right() - width())));
        at.setY(qBound(area.top(), at.y(), qMax(area.top(), area.bottom() - height())));
    }
    move(at);
    show();
}

void DatePopover::mousePressEvent(QMouseEvent *event)
{
    // A click on the button that opened the popover only closes it: without this the click
    // would reach the button again and reopen it.
    if (m_anchor &&
        QRect(m_anchor->mapToGlobal(QPoint(0, 0)), m_anchor->size()).contains(event->globalPosition().toPoint()))
        setAttribute(Qt::WA_NoMouseReplay);
    QFrame::mousePressEvent(event);
}

void DatePopover::hideEvent(QHideEvent *event)
{
    QFrame::hideEvent(event);
    Q_EMIT closed();
}
