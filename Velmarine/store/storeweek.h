#pragma once
// The store's week: the load of a week (holidays, sprints, post-its, absence days, missing
// projects; the bookings), the assembly of the displayed week from the loaded one, and the
// week's raw writes (sprints, the changes of a sprint shared by several people, bookings,
// post-its). It owns the loaded and the displayed week, the bookings and their readiness and
// the post-its, and publishes them with its signals, which the store passes on to the views.
//
// The setters are the published state's writers: the part's own operations and the change
// pipeline (ScheduleChanges) call them; a signal fires only when the value really changed.
// The raw writes are the change pipeline's: the application reaches them only through it,
// which shows, restores and reports.

#include "canceltoken.h"
#include "records.h"
#include "storeenvironment.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <optional>
#include <qcoro/qcorotask.h>

class StoreReference;
class StoreSession;

class StoreWeek : public QObject {
    Q_OBJECT
public:
    using User = records::User;
    using Sprint = records::Sprint;
    using Reservation = records::Reservation;
    using PostIt = records::PostIt;
    using SprintCreation = records::SprintCreation;
    using ReservationCreation = records::ReservationCreation;
    using PostItCreation = records::PostItCreation;
    using DeleteResponse = records::DeleteResponse;

    // `environment` is complete and outlives the part; so do the session and the reference data.
    StoreWeek(const StoreEnvironment &environment, StoreSession &session, StoreReference &reference,
              QObject *parent = nullptr);
    ~StoreWeek() override;

    // ---- published state ---------------------------------------------------------------------
    const QList<Sprint> &sprints() const { return m_sprints; }
    const QList<Sprint> &origSprints() const { return m_origSprints; }
    // The pseudos whose sprints and absence days `origSprints` was loaded for (the last week
    // load that published); empty before the first. A person outside it has nothing loaded.
    const QStringList &loadedPeople() const { return m_loadedPeople; }
    const QList<Reservation> &reservations() const { return m_reservations; }
    bool reservationsReady() const { return m_reservationsReady; }
    const QList<PostIt> &postits() const { return m_postits; }
    void setSprints(const QList<Sprint> &sprints);
    void setSprintAt(qsizetype index, const Sprint &sprint);
    void setOrigSprints(const QList<Sprint> &sprints);
    void setReservations(const QList<Reservation> &reservations);
    void setReservationAt(qsizetype index, const Reservation &reservation);
    void setReservationsReady(bool ready);
    void setPostits(const QList<PostIt> &postits);
    void setPostitAt(qsizetype index, const PostIt &postit);

    // ---- week load and assembly ----------------------------------------------------------------
    // Loads the week holding `date` for the given pseudos (holidays, sprints, post-its, absence
    // days, missing projects), then rebuilds the displayed week. Cancelling the token aborts
    // its requests; a cancelled load publishes nothing.
    QCoro::Task<void> fetchWeekSprints(QStringList users, QDateTime date, bool withPostits,
                                       CancelToken cancel = CancelToken::none());
    QCoro::Task<QList<Sprint>> fetchWeekAbsences(QStringList pseudos, QDateTime date, bool onlyThatDay,
                                                 CancelToken cancel = CancelToken::none());
    // Rebuilds `sprints` from `origSprints` (merge, people filter, overlap columns) and lays
    // out `reservations`; publishes empty lists, then the new ones, each after a turn of the
    // event loop.
    QCoro::Task<void> updateWeek();
    QCoro::Task<void> fetchWeekPostit(QStringList users, QDateTime date, CancelToken cancel = CancelToken::none());

    // ---- equipment bookings --------------------------------------------------------------------
    QCoro::Task<void> fetchWeekReservations(QDateTime date, CancelToken cancel = CancelToken::none());
    void replaceReservations(const QList<Reservation> &reservations, int week, int year);
    // Vehicle mode is off: the week's bookings are no longer shown.
    void clearReservations();
    // After a booking was created: the bookings of the week last read are read again, so that
    // the new one shows with the id the back end gave it; while no bookings are shown, the
    // displayed week is rebuilt instead. Of two overlapping booking reads only the later
    // publishes.
    QCoro::Task<void> rereadReservations();

    // ---- raw writes: one sprint, one booking, one post-it ---------------------------------------
    // Only the change of a person's colour (the reference data's) touches published lists
    // among the single writes. A write never sends a made-up date-time: a start or end that
    // cannot be read refuses the write before anything is counted or sent.
    QCoro::Task<SprintCreation> updateSprint(Sprint sprint);
    QCoro::Task<SprintCreation> createSprint(Sprint sprint);
    QCoro::Task<DeleteResponse> deleteSprint(qint64 id);
    QCoro::Task<ReservationCreation> createReservation(qint64 equipmentRoomId, QString title, QString startDate,
                                                       QString endDate, std::optional<QString> startHour,
                                                       std::optional<QString> endHour, std::optional<QString> assignTo);
    QCoro::Task<ReservationCreation> updateReservation(Reservation reservation);
    QCoro::Task<DeleteResponse> deleteReservation(qint64 id);
    QCoro::Task<PostItCreation> updatePostit(PostIt postit);
    // A booking whose id or equipment id is no decimal integer is never sent: this fails
    // with an InvalidRequestError for it.
    static void requireNumericIds(const Reservation &reservation);

    // ---- raw writes: a block shared by several people ---------------------------------------------
    // Each person's own sprint (its "twin" in the loaded week) is written one request at a
    // time, deletions first, and the displayed week is rebuilt from the lists without a reload.
    QCoro::Task<void> saveSprint(Sprint original, Sprint edited, QList<User> people, QStringList targets,
                                 bool keepUntargeted);
    QCoro::Task<void> createSprintForTargets(Sprint sprint, QList<User> people, QStringList targets);
    // Never fails; gives the pseudos whose share a failed or refused request left in place.
    QCoro::Task<QStringList> deleteSprintGroup(Sprint sprint, QStringList users);

Q_SIGNALS:
    void sprintsChanged();
    void sprintChanged(qsizetype index);
    void origSprintsChanged();
    void reservationsChanged();
    void reservationChanged(qsizetype index);
    void reservationsReadyChanged(bool ready);
    void postitsChanged();
    void postitChanged(qsizetype index);

private:
    void print(const QString &line) const { m_env.diagnostics(line); }
    QDateTime now() const { return m_env.clock(); }
    // Reads the week's bookings and publishes them; `anotherWeek`: the ones shown are hidden
    // (not ready) until then.
    QCoro::Task<void> readReservations(QDateTime date, CancelToken cancel, bool anotherWeek);
    QCoro::Task<SprintCreation> writeSprint(QString action, QByteArray method, Sprint sprint);

    const StoreEnvironment &m_env;
    StoreSession &m_session;
    StoreReference &m_reference;
    QList<Sprint> m_sprints;
    QList<Sprint> m_origSprints;
    QStringList m_loadedPeople;
    QList<Reservation> m_reservations;
    bool m_reservationsReady = false;
    QList<PostIt> m_postits;
    // The week whose bookings are shown (any instant of it): set by a booking read, none once
    // they are cleared. Each read is numbered: only the latest one publishes, so that a read
    // overtaken by another (of another week, or after the bookings were cleared) leaves the
    // list to it.
    std::optional<QDateTime> m_bookingsWeek;
    quint64 m_bookingReads = 0;
};
