// The booking block's gestures: the live move and resize shown in the store's list, the
// change submitted at the drop (a copy with Alt), and the delete from its context menu.

#include "reservationview.h"

#include "blockdrag.h"
#include "contextmenu.h"
#include "dadudedapi.h"
#include "diagnostics.h"
#include "schedulechanges.h"

#include <QContextMenuEvent>
#include <QMouseEvent>

// ---- pointer --------------------------------------------------------------------------

bool ReservationView::isOnResizeStrip(QPointF widgetPoint) const
{
    return resizeStripRect().contains(widgetPoint);
}

bool ReservationView::canDrag() const
{
    // A drag while the previous change of the booking is still being written is ignored: its
    // restore on failure would overwrite the newer edit.
    return currentIndex() >= 0 && !isUpdating();
}

void ReservationView::previewEditedReservation(const records::Reservation &edited)
{
    m_api.changes().previewReservation(edited);
}

// ---- move and copy --------------------------------------------------------------------

void ReservationView::applyMovedPosition()
{
    previewEditedReservation(BlockDrag::movedReservation(reservation(), m_weekDate, m_layout.eventPosition,
                                                         m_columnWidth, m_hourHeight, calStart()));
}

void ReservationView::onMoveEnded(Qt::KeyboardModifiers modifiers)
{
    setUpdating(true);
    decideMoveCommit(modifiers.testFlag(Qt::AltModifier));
}

void ReservationView::decideMoveCommit(bool optionHeld)
{
    setUpdating(true);
    const records::Reservation moved = reservation();
    // The store's changer writes, rebuilds the week or puts the booking back, and reports
    // the end of the change by the booking's id (the progress indicator follows it).
    ScheduleChanges &changes = m_api.changes();
    if (optionHeld) {
        Diagnostics::print(QStringLiteral("Option enfoncée : Duplication du sprint"));
        // The booking goes back to its place at once; the copy comes with the next load.
        detachChange(changes.copyReservation(m_reservationBack, moved));
    } else {
        detachChange(changes.updateReservation(m_reservationBack, moved));
    }
}

// ---- resize ---------------------------------------------------------------------------

qint64 ReservationView::recordMinutes() const
{
    return reservation().durationMinutes();
}

void ReservationView::previewResized(double height, double dragOffset)
{
    previewEditedReservation(BlockDrag::resizedReservation(reservation(), height, dragOffset, m_hourHeight));
}

void ReservationView::onResizeEnded()
{
    m_spanResizeLength.reset();
    setUpdating(true);
    m_layout.eventHeight += m_dragOffset;
    m_dragOffset = 0;
    placeWidget();
    detachChange(m_api.changes().updateReservation(m_reservationBack, reservation()));
}

// ---- delete ---------------------------------------------------------------------------

void ReservationView::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = contextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

QMenu *ReservationView::contextMenu(QWidget *parent)
{
    auto *menu = new ContextMenu(parent ? parent : this);
    menu->setObjectName(QStringLiteral("reservationContextMenu"));
    QAction *remove = menu->addItem(QStringLiteral("Supprimer"), QStringLiteral("trash"), true);
    const QPointer<ReservationView> self(this);
    connect(remove, &QAction::triggered, this, [self] {
        if (self)
            self->requestDelete();
    });
    return menu;
}

void ReservationView::requestDelete()
{
    if (m_deleteAlert || currentIndex() < 0)
        return;
    const QList<AlertButton> buttons{{QStringLiteral("Annuler"), AlertButton::Role::cancel},
                                     {QStringLiteral("Supprimer"), AlertButton::Role::destructive}};
    const QPointer<ReservationView> self(this);
    m_deleteAlert = AlertDialog::present(this, deleteTitle(), deleteMessage(titleText()), buttons, [self](int choice) {
        if (self && choice == 1)
            self->deleteReservation();
    });
}

void ReservationView::deleteReservation()
{
    if (currentIndex() < 0)
        return;
    // The booking leaves the list once the back end has accepted; an id that is no number
    // is never sent (the changer says so).
    detachChange(m_api.changes().deleteReservation(reservation()));
}
