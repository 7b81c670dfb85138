#pragma once
// The one way the application changes the week: sprints, bookings, post-its, a person's
// colour and the chosen people. One per store, reached as DadudedAPI::changes().
//
// A view describes a change as data (the record as loaded, the record as edited, the people
// or targets, the answer to the shared-sprint question) and submits it here; it never writes
// the store's lists. The changer shows the edited values at once where the behaviour does,
// runs the store's writes in their order, rebuilds the displayed week, and on failure puts
// the loaded values back and prints why. Compensating writes (the split's restore of its
// first half) live here too, and their own failure is reported.
//
// How a view submits a change and learns its outcome:
//  - Every change is announced by the id of its record: changeStarted(id, record) when it
//    is submitted, changeFinished(id, outcome, record) once it is over (written, rebuilt, or
//    restored). A sprint's id is the displayed entry's (a merged block's is its first
//    member's); a creation, whose record has no id yet, reports one of its own
//    ("new-sprint-<n>", "new-booking-<n>"), so that two creations are told apart.
//    isChanging(id) tells a view made anew meanwhile (the rebuild makes every block again)
//    that its record is still being written.
//  - Every function returns a task that ends after changeFinished. On failure the loaded
//    values are already back and the lines printed, and the task throws the store's Error.
//    A view that stays open on failure (the editor sheet) co_awaits it in a try/catch and
//    shows the error's description(); a fire-and-forget caller (a block gesture) hands it to
//    detachChange() and follows the signals for its id (its progress indicator).
//  - While a block is dragged it shows its live edits with previewSprint() or
//    previewReservation(): the displayed week changes in place, nothing is sent. The drop
//    submits the change with the edited record; "Annuler" calls discardPreviews().

#include "records.h"
#include "sprintref.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <exception>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class StoreParts;
class StoreReference;
class StoreWeek;
struct StoreEnvironment;

class ScheduleChanges : public QObject {
    Q_OBJECT
public:
    using User = records::User;
    using Sprint = records::Sprint;
    using Reservation = records::Reservation;
    using PostIt = records::PostIt;
    using ReservationCreation = records::ReservationCreation;

    enum class Outcome { succeeded, failed };
    Q_ENUM(Outcome)
    // What the id of a change names: a sprint and a booking may carry the same id text.
    enum class Record { sprint, reservation, postit, person };
    Q_ENUM(Record)

    // Over the parts whose raw writes and published state it uses; they outlive it.
    explicit ScheduleChanges(const StoreParts &parts, QObject *parent = nullptr);

    // Whether a change of that record is running.
    bool isChanging(const QString &id, Record record = Record::sprint) const;

    // ---- live edits of a drag ---------------------------------------------------------------
    // The displayed entry that `shown` designates shows `edited` (one element changed in place);
    // nothing is written. Gives false when the entry is no longer displayed.
    bool previewSprint(const SprintRef &shown, const Sprint &edited);
    // The booking with the edited one's id shows it (one element changed in place).
    bool previewReservation(const Reservation &edited);
    // The live edits go: the displayed week is rebuilt from the loaded one. Nothing is sent.
    QCoro::Task<void> discardPreviews();

    // ---- sprints ---------------------------------------------------------------------------------
    // A block's move, Alt-move (copy) and resize. `loaded`: the block's sprint as it appeared
    // (the people's copies are found from it); `edited`: the sprint after the drag. For all
    // its people, or (`forAll` false) for the current user only ("Seul"), leaving the other
    // people's copies in place. A copy puts the block back at once and creates the new sprint.
    QCoro::Task<void> moveSprint(Sprint loaded, Sprint edited, bool forAll);
    QCoro::Task<void> copySprint(Sprint loaded, Sprint edited, bool forAll);
    QCoro::Task<void> resizeSprint(Sprint loaded, Sprint edited, bool forAll);
    // Cuts the sprint in two halves for all its people: the first half is written, then the
    // second created; when the second cannot be, the first gets the sprint's hours back.
    QCoro::Task<void> splitSprint(Sprint loaded);
    // The editor's save in edition mode, "Mettre au planning": the shares of people who left
    // are deleted (unless `keepUntargeted`), the others updated, new people's created. The
    // people are `targets` when not empty, else the pseudos of `people`. The edited values
    // show at once.
    QCoro::Task<void> editSprint(Sprint loaded, Sprint edited, QList<User> people, QStringList targets,
                                 bool keepUntargeted);
    // The editor's save in creation mode, drag-creation, the calendar-file import: one new
    // sprint per target person (`targets`, else the pseudos of `people`). Sprints created
    // before a failure stay (they exist on the back end). The change's id is one of its own
    // ("new-sprint-<n>"): the sprint's is the new-sprint marker "x" until the back end gives one.
    QCoro::Task<void> createSprints(Sprint sprint, QList<User> people, QStringList targets);
    // The delete confirmations: the shares of `users`. Fails (after the rebuild) when a
    // person's share could not be deleted; the others are gone all the same.
    QCoro::Task<void> deleteSprints(Sprint loaded, QStringList users);

    // ---- bookings ----------------------------------------------------------------------------------
    // The editor's booking: the accepted reply is given back (the form reads the new id); a
    // reply with "success" false fails with a RefusedChangeError holding the back end's words,
    // like every other refused change. The change's id is one of its own ("new-booking-<n>"),
    // the booking having none yet. After an accepted reply the week's bookings are read again,
    // so that the new one shows at once.
    QCoro::Task<ReservationCreation> createReservation(qint64 equipmentRoomId, QString title, QString startDate,
                                                       QString endDate, std::optional<QString> startHour,
                                                       std::optional<QString> endHour, std::optional<QString> assignTo);
    // A booking block's move or resize: the edited times show at once, the week is rebuilt
    // only after an accepted reply, and a failed or refused write puts the loaded times back.
    QCoro::Task<void> updateReservation(Reservation loaded, Reservation edited);
    // A booking block's Alt-move: the booking goes back to its loaded times at once and a new
    // one is created at the edited times, then the week's bookings are read again so that the
    // copy shows. A booking whose id or equipment id is no number is never sent, by these
    // three (the line says why).
    QCoro::Task<void> copyReservation(Reservation loaded, Reservation edited);
    // A booking block's delete: the booking leaves the list after an accepted reply only.
    QCoro::Task<void> deleteReservation(Reservation loaded);

    // ---- post-its, people ----------------------------------------------------------------------------
    // Ticks a post-it off (`done`: status "0", the green check) or on again (status "1"): shown
    // at once, sent, and put back when the back end does not take it.
    QCoro::Task<void> tickPostit(PostIt loaded, bool done);
    // The person's colour as six hexadecimal digits: shown at once, sent, and the former
    // colour put back when the back end does not take it.
    QCoro::Task<void> setPersonColor(User loaded, QString hexColor);
    // Publishes the chosen people and saves them under "selectPeople". Announced as a change of
    // the record `person` whose id is `selectPeopleChange`.
    QCoro::Task<void> setSelectPeople(QSet<User> people);
    static inline const QString selectPeopleChange = QStringLiteral("selectPeople");

Q_SIGNALS:
    void changeStarted(const QString &id, ScheduleChanges::Record record);
    void changeFinished(const QString &id, ScheduleChanges::Outcome outcome, ScheduleChanges::Record record);
    // The week's bookings were read again after a booking was created ("Ajouter", an Alt-copy):
    // `failure` is null when they were. The booking exists either way; after a failed read it
    // is not drawn until the bookings are read again. Not sent for a cancelled read.
    void createdReservationRead(const std::exception_ptr &failure);

private:
    // What one change does besides what every change does. `run` announces it, shows it,
    // writes, and on failure prints its line and restores, then announces the outcome and
    // rethrows the failure.
    struct Change {
        QString id;
        Record record;
        // Shown at once, before the store is called.
        std::function<void()> show = {};
        // The store's operations; a refused change fails (RefusedChangeError) like any other.
        // Told whether the changer still exists after each wait.
        std::function<QCoro::Task<void>(const QPointer<ScheduleChanges> &)> write;
        // The line printed when the write failed; nothing printed when empty.
        std::function<QString(const std::exception_ptr &)> failureLine = {};
        // Whether that line is printed for a cancelled write too.
        bool reportCancellation = false;
        // Puts back what the failed write left shown; never run for a cancelled write.
        std::function<QCoro::Task<void>()> restore = {};
    };
    // Callers name the Change before awaiting: g++ 12 destroys an aggregate temporary made
    // inside a co_await expression twice.
    QCoro::Task<void> run(Change change);
    void begin(const QString &id, Record record);
    void finish(const QString &id, Record record, Outcome outcome);
    QString userName() const;
    void print(const QString &line) const;
    // The displayed week again from the loaded one.
    std::function<QCoro::Task<void>()> rebuildWeek();
    QCoro::Task<void> commitBlock(int change, Sprint loaded, Sprint edited, bool forAll);
    // The split's compensation: the first half written gets the sprint's hours back.
    QCoro::Task<void> restoreSplit(QString id, Sprint firstHalf, Sprint loaded, QStringList targets);
    // Awaits a booking write and gives its accepted reply; a refusal fails.
    QCoro::Task<ReservationCreation> writeReservation(const QPointer<ScheduleChanges> &self,
                                                      QCoro::Task<ReservationCreation> write);
    // A booking was created: the week's bookings are read again. The booking exists whatever
    // that read does, so its failure leaves a line, createdReservationRead and the week
    // rebuilt as it stands, and the change succeeds.
    QCoro::Task<void> showCreatedReservation(QPointer<ScheduleChanges> self);
    void restoreReservation(const Reservation &loaded, const Reservation &edited);
    void restorePersonColor(const User &changed, const QString &former);

    const StoreEnvironment &m_env;
    StoreWeek &m_week;
    StoreReference &m_reference;
    QHash<QPair<int, QString>, int> m_running;
    // Sprint and booking creations so far: each creation's change is numbered.
    quint64 m_newSprints = 0;
    quint64 m_newBookings = 0;
};

// Runs a change without an awaiting caller. Its lines are printed and its outcome signalled
// by the changer already, so a failure is not printed a second time.
void detachChange(QCoro::Task<void> task);
