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

private:
    DadudedAPI &m_store;
    StoreSession &m_session;
    StoreReference &m_reference;
};
