#pragma once
// The store's week: the load of a week (holidays, sprints, post-its, absence days, missing
// projects; the bookings), the assembly of the displayed week from the loaded one, and the
// publication of both in the store. Owned by the store, which forwards its operations here.

#include "canceltoken.h"
#include "records.h"

#include <QDateTime>
#include <QStringList>
#include <qcoro/qcorotask.h>

class DadudedAPI;
class StoreReference;
class StoreSession;

class StoreWeek {
public:
    using Sprint = records::Sprint;
    using Reservation = records::Reservation;

    StoreWeek(DadudedAPI &store, StoreSession &session, StoreReference &reference);

    QCoro::Task<void> fetchWeekSprints(QStringList users, QDateTime date, bool withPostits, CancelToken cancel);
    QCoro::Task<QList<Sprint>> fetchWeekAbsences(QStringList pseudos, QDateTime date, bool onlyThatDay,
                                                 CancelToken cancel);
    QCoro::Task<void> updateWeek();
    QCoro::Task<void> fetchWeekPostit(QStringList users, QDateTime date, CancelToken cancel);
    QCoro::Task<void> fetchWeekReservations(QDateTime date, CancelToken cancel);
    void replaceReservations(const QList<Reservation> &reservations, int week, int year);
    void clearReservations();
    // A booking was created: the bookings of the week last read are read again, so that it
    // shows with the id the back end gave it; without bookings shown the displayed week is
    // rebuilt.
    QCoro::Task<void> rereadReservations();

private:
    // Reads the week's bookings and publishes them; `anotherWeek`: the ones shown are hidden
    // (not ready) until then.
    QCoro::Task<void> readReservations(QDateTime date, CancelToken cancel, bool anotherWeek);

    DadudedAPI &m_store;
    StoreSession &m_session;
    StoreReference &m_reference;
    // The week whose bookings are shown (any instant of it): set by a booking read, none once
    // they are cleared. Each read is numbered: only the latest one publishes, so that a read
    // overtaken by another (of another week, or after the bookings were cleared) leaves the
    // list to it.
    std::optional<QDateTime> m_bookingsWeek;
    quint64 m_bookingReads = 0;
};
