// The week grid's booking blocks in vehicle mode: which bookings get one, and their life in
// the rows.

#include "daysgrid.h"

#include "blocksync.h"
#include "dadudedapi.h"
#include "mainviewstate.h"
#include "reservationview.h"
#include "schedulecalendar.h"
#include "timegrid.h"

bool DaysGrid::isReservationShown(const records::Reservation &reservation) const
{
    if (!m_state.carEnable() || !m_api.reservationsReady())
        return false;
    // A booking that starts outside Monday to Friday of the shown week has no place in it.
    return BlockGeometry::workdayColumn(startOfWeek(m_state.weekDate()), reservation.startDateValue()).has_value();
}

ReservationView *DaysGrid::reservationBlock(const records::Reservation &shown)
{
    auto *block = new ReservationView(m_api, shown, m_state.weekDate(), m_columnWidth, m_hourHeight, m_timeGrid);
    block->show();
    m_reservationBlocks.append(block);
    return block;
}

QList<ReservationView *> DaysGrid::reservationBlocks() const
{
    return BlockSync::alive(m_reservationBlocks);
}

ReservationView *DaysGrid::reservationBlockFor(const QString &id) const
{
    return BlockSync::withId(m_reservationBlocks, id);
}

void DaysGrid::rebuildReservationBlocks()
{
    BlockSync::retireAll(m_reservationBlocks);
    syncReservationBlocks();
}

void DaysGrid::syncReservationBlocks()
{
    if (!m_timeGrid)
        return;
    const QList<records::Reservation> &reservations = m_api.reservations();
    QList<bool> shown(reservations.size(), false);
    for (qsizetype i = 0; i < reservations.size(); ++i)
        shown[i] = isReservationShown(reservations[i]);
    m_reservationBlocks =
        BlockSync::sync(m_reservationBlocks, shown, [&](qsizetype i) { return reservationBlock(reservations[i]); });
}
