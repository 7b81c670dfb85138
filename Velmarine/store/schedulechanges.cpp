/*
 * Applies each edit of the week through one pipeline. Every public change fills a Change and hands
 * it to run, which counts it in m_running under its record kind and id, emits changeStarted,
 * applies the preview, awaits the write and, on failure, prints the line and awaits the restore
 * unless the failure was a cancellation, then emits changeFinished and rethrows. Sprint, booking
 * and post-it writes go to StoreWeek; colour and chosen-people writes go to StoreReference. The
 * Change lambdas capture the calling coroutine's locals by reference. This holds only because each
 * caller co_awaits run inside its own frame. A QPointer to the changer is checked after each wait,
 * so nothing touches it once it is destroyed.
 */
#include "schedulechanges.h"

#include "debugtext.h"
#include "diagnostics.h"
#include "errors.h"
#include "indexbyid.h"
#include "numbertext.h"
#include "settings.h"
#include "sprintcommitplan.h"
#include "sprintkind.h"
#include "sprintsplit.h"
#include "storeparts.h"
#include "storereference.h"
#include "storeweek.h"
#include "tasks.h"

#include <QPointer>

namespace {

using Record = ScheduleChanges::Record;
using Outcome = ScheduleChanges::Outcome;

// Gets the text by rethrowing the failure. Error is tried first, so its description() wins over
// what() for an exception that is both. The pointer must be non-null, and every caller here only
// passes one after a failure was caught.
QString describe(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const Error &e) {
        return e.description();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown failure");
    }
}

// True only for a CancelledError or a type derived from it; any other exception gives false. Like
// describe, it must not be given a null pointer.
bool isCancellation(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const CancelledError &) {
        return true;
    } catch (...) {
        return false;
    }
}

// The fields a booking block changes and the back end keeps (not the layout ones).
bool sameBooking(const records::Reservation &a, const records::Reservation &b)
{
    // Layout fields such as _columnIndex are left out, so a new layout pass alone does not make
    // restoreReservation believe the back end reloaded the booking.
    return a.id == b.id && a.equipment_room_id == b.equipment_room_id && a.title == b.title &&
           a.start_date == b.start_date && a.end_date == b.end_date && a.assign_to == b.assign_to &&
           a.sprint_id == b.sprint_id;
}

// The reply's id list as the deletion line shows it: [["id": 57]].
QString idListText(const QList<QMap<QString, qint64>> &ids)
{
    // A list holding one map with key id and value 57 gives two nested brackets around the key
    // text, a colon and 57. An empty map gives [:], and an empty list gives []. QMap yields its
    // keys in sorted order, so the text does not depend on insertion order.
    QStringList maps;
    for (const QMap<QString, qint64> &map : ids) {
        if (map.isEmpty()) {
            maps.append(QStringLiteral("[:]"));
            continue;
        }
        QStringList entries;
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            entries.append(DebugText::text(it.key()) + QStringLiteral(": ") + QString::number(it.value()));
        maps.append(u'[' + entries.join(QStringLiteral(", ")) + u']');
    }
    return u'[' + maps.join(QStringLiteral(", ")) + u']';
}

} // namespace

ScheduleChanges::ScheduleChanges(const StoreParts &parts, QObject *parent)
    : QObject(parent)
    , m_env(parts.environment())
    , m_week(parts.week())
    , m_reference(parts.reference())
{
}

bool ScheduleChanges::isChanging(const QString &id, Record record) const
{
    // value() gives 0 for a missing key without inserting one. The key pairs the record kind with
    // the id, so a sprint and a booking with the same id text are counted apart.
    return m_running.value({int(record), id}) > 0;
}

void ScheduleChanges::begin(const QString &id, Record record)
{
    // A counter, not a flag: with two overlapping changes of one record, isChanging stays true
    // until both have finished.
    ++m_running[{int(record), id}];
    Q_EMIT changeStarted(id, record);
}

void ScheduleChanges::finish(const QString &id, Record record, Outcome outcome)
{
    const QPair<int, QString> key{int(record), id};
    // operator[] on a missing key would insert 0, which becomes -1 and is then removed. So the
    // hash only ever keeps positive counts.
    if (--m_running[key] <= 0)
        m_running.remove(key);
    // Sent for each change on its own, even while another change of the same record is still
    // counted.
    Q_EMIT changeFinished(id, outcome, record);
}

QCoro::Task<void> ScheduleChanges::run(Change change)
{
    // Announced before the preview, so a view sees changeStarted before the edited values appear.
    begin(change.id, change.record);
    // Becomes null if the changer is deleted during a co_await. It is the only thing checked after
    // the wait, because `this` may dangle by then.
    QPointer<ScheduleChanges> self(this);
    if (change.show)
        change.show();
    std::exception_ptr failure;
    try {
        // The write's lambdas refer to the caller's locals. The caller is suspended in its
        // co_await on this task, so those locals are still alive.
        co_await change.write(self);
    } catch (...) {
        failure = std::current_exception();
    }
    // Once the changer is gone, no line, no restore and no changeFinished happen, but the failure
    // is still rethrown below.
    if (failure && self) {
        const bool cancelled = isCancellation(failure);
        // With reportCancellation false, a CancelledError prints nothing. An empty line from
        // failureLine is skipped too, which is how a change can report some failures itself.
        if (change.failureLine && (!cancelled || change.reportCancellation)) {
            const QString line = change.failureLine(failure);
            if (!line.isEmpty())
                print(line);
        }
        // A store going away cancels its requests: there is nothing left to show.
        if (change.restore && !cancelled)
            co_await change.restore();
    }
    // Skipped when the changer is gone: its m_running and its signals went with it.
    if (self)
        finish(change.id, change.record, failure ? Outcome::failed : Outcome::succeeded);
    // Rethrown only after changeFinished and any restore, so an awaiting caller catches the error
    // once the loaded values are back.
    if (failure)
        std::rethrow_exception(failure);
}

QString ScheduleChanges::userName() const
{
    return m_env.settings->get(SettingKeys::userName);
}

void ScheduleChanges::print(const QString &line) const
{
    m_env.diagnostics(line);
}

// ---- live edits -----------------------------------------------------------------------------

bool ScheduleChanges::previewSprint(const SprintRef &shown, const Sprint &edited)
{
    // indexIn gives a negative index once the entry that SprintRef designates is no longer in the
    // displayed list. In that case nothing is changed.
    const qsizetype index = shown.indexIn(m_week.sprints());
    if (index < 0)
        return false;
    m_week.setSprintAt(index, edited);
    return true;
}

bool ScheduleChanges::previewReservation(const Reservation &edited)
{
    const qsizetype index = indexById(m_week.reservations(), edited.id);
    if (index < 0)
        return false;
    m_week.setReservationAt(index, edited);
    return true;
}

QCoro::Task<void> ScheduleChanges::discardPreviews()
{
    co_await m_week.updateWeek();
}

std::function<QCoro::Task<void>()> ScheduleChanges::rebuildWeek()
{
    // Captures `this` without a guard. run only awaits a restore while its QPointer is still set.
    return [this]() -> QCoro::Task<void> { co_await m_week.updateWeek(); };
}

// ---- sprints ----------------------------------------------------------------------------------

QCoro::Task<void> ScheduleChanges::moveSprint(Sprint loaded, Sprint edited, bool forAll)
{
    // The kind travels as an int and is converted back in commitBlock. move, copy and resize
    // differ only in that value.
    return commitBlock(int(SprintCommit::Change::move), std::move(loaded), std::move(edited), forAll);
}

QCoro::Task<void> ScheduleChanges::copySprint(Sprint loaded, Sprint edited, bool forAll)
{
    return commitBlock(int(SprintCommit::Change::copy), std::move(loaded), std::move(edited), forAll);
}

QCoro::Task<void> ScheduleChanges::resizeSprint(Sprint loaded, Sprint edited, bool forAll)
{
    return commitBlock(int(SprintCommit::Change::resize), std::move(loaded), std::move(edited), forAll);
}

QCoro::Task<void> ScheduleChanges::commitBlock(int change, Sprint loaded, Sprint edited, bool forAll)
{
    // The plan decides from the change kind, forAll, the loaded sprint's people and the current
    // user name. It gives whether the preview puts the loaded sprint back first, which store call
    // to make, the target people and keepUntargeted.
    const SprintCommit::Plan plan =
        SprintCommit::plan(SprintCommit::Change(change), forAll, SprintKind::people(loaded), userName());
    Change steps{
        .id = loaded.id,
        .record = Record::sprint,
        // A copy leaves the sprint where it was: the block goes back before the store is called.
        .show = [&] { previewSprint(SprintRef::of(edited), plan.restoreFirst ? loaded : edited); },
        .write = [&](const QPointer<ScheduleChanges> &) -> QCoro::Task<void> {
            // A saveSprint rewrites the existing shares for the plan's targets. Otherwise a new
            // sprint is created for them, as a copy does. The people list is passed empty in both
            // calls.
            if (plan.call == SprintCommit::Plan::Call::saveSprint)
                co_await m_week.saveSprint(loaded, edited, {}, plan.targets, plan.keepUntargeted);
            else
                co_await m_week.createSprintForTargets(edited, {}, plan.targets);
            co_return;
        },
        // The block must neither spin for ever nor keep times the back end does not have.
        .failureLine =
            [](const std::exception_ptr &failure) {
                // Because reportCancellation is true, this line is printed for a cancelled write
                // as well. run still skips the rebuild in that case.
                return QStringLiteral("⚠️ Modification du sprint non enregistrée : ") +
                       Diagnostics::outside(describe(failure));
            },
        .reportCancellation = true,
        .restore = rebuildWeek(),
    };
    co_await run(std::move(steps));
}

QCoro::Task<void> ScheduleChanges::splitSprint(Sprint loaded)
{
    // No preview is set: the block keeps its loaded times until both halves are written or the
    // week is rebuilt. With no failureLine, run prints nothing for a split; only restoreSplit
    // leaves lines.
    const QString id = loaded.id;
    // Both halves are computed before anything is written: the second half keeps the middle
    // and the people of the sprint as it was, whatever the first write changes in the lists.
    const std::pair<Sprint, Sprint> halves = SprintSplit::halves(loaded);
    const QStringList targets = SprintKind::people(loaded);
    // Once the first half is written, a failure has been answered by the compensation below:
    // nothing is left to undo.
    bool firstHalfWritten = false;
    Change steps{
        .id = id,
        .record = Record::sprint,
        .write = [&](const QPointer<ScheduleChanges> &self) -> QCoro::Task<void> {
            // The first half replaces the loaded sprint for every target, and keepUntargeted is
            // false.
            co_await m_week.saveSprint(loaded, halves.first, {}, targets, false);
            firstHalfWritten = true;
            // With the changer gone after the first write, nothing more is written and the write
            // ends without a failure.
            if (!self)
                co_return;
            std::exception_ptr failure;
            try {
                co_await m_week.createSprintForTargets(halves.second, {}, targets);
            } catch (...) {
                failure = std::current_exception();
            }
            if (!failure) {
                // The success path rebuilds the week here. run's restore only covers failures.
                co_await m_week.updateWeek();
                co_return;
            }
            // The compensation runs only for a real failure while the changer exists. The failure
            // is then rethrown, and run's restore skips the rebuild because firstHalfWritten is
            // true.
            if (self && !isCancellation(failure))
                co_await restoreSplit(id, halves.first, loaded, targets);
            std::rethrow_exception(failure);
        },
        .restore = [&]() -> QCoro::Task<void> {
            // Rebuilds only when the first write never completed. After it, restoreSplit has
            // already handled the display.
            if (!firstHalfWritten)
                co_await m_week.updateWeek();
        },
    };
    co_await run(std::move(steps));
}

QCoro::Task<void> ScheduleChanges::restoreSplit(QString id, Sprint firstHalf, Sprint loaded, QStringList targets)
{
    // The first half is written but the second is not: the sprint would lose the time of its
    // second half. It gets its own hours back instead.
    QPointer<ScheduleChanges> self(this);
    // Printed before the compensating write, so the line appears even if that write hangs or
    // fails.
    print(QStringLiteral("⚠️ Split interrompu : le sprint %1 reprend ses horaires").arg(Diagnostics::outside(id)));
    std::exception_ptr compensation;
    try {
        // The reverse of the first write: from the written half back to the loaded sprint, for the
        // same targets.
        co_await m_week.saveSprint(firstHalf, loaded, {}, targets, false);
    } catch (...) {
        compensation = std::current_exception();
    }
    if (compensation && self) {
        print(QStringLiteral("❌ Split : les horaires du sprint %1 n'ont pas pu être rétablis : %2")
                  .arg(Diagnostics::outside(id), Diagnostics::outside(describe(compensation))));
        // After a non-cancelled failure of the compensation, the week is rebuilt so the display
        // matches what was loaded rather than the split preview.
        if (!isCancellation(compensation))
            co_await m_week.updateWeek();
    }
}

QCoro::Task<void> ScheduleChanges::editSprint(Sprint loaded, Sprint edited, QList<User> people, QStringList targets,
                                              bool keepUntargeted)
{
    Change steps{
        .id = loaded.id,
        .record = Record::sprint,
        .show = [&] { previewSprint(SprintRef::of(loaded), edited); },
        .write = [&](const QPointer<ScheduleChanges> &) -> QCoro::Task<void> {
            co_await m_week.saveSprint(loaded, edited, people, targets, keepUntargeted);
            co_return;
        },
        .restore = rebuildWeek(),
    };
    co_await run(std::move(steps));
}

QCoro::Task<void> ScheduleChanges::createSprints(Sprint sprint, QList<User> people, QStringList targets)
{
    Change steps{
        // The back end gives the sprints their ids: until then the change has one of its own.
        .id = QStringLiteral("new-sprint-%1").arg(++m_newSprints),
        .record = Record::sprint,
        .write = [&](const QPointer<ScheduleChanges> &) -> QCoro::Task<void> {
            co_await m_week.createSprintForTargets(sprint, people, targets);
            co_return;
        },
        // The sprints created before the failure are in the loaded week: the rebuild shows them.
        .restore = rebuildWeek(),
    };
    co_await run(std::move(steps));
}

QCoro::Task<void> ScheduleChanges::deleteSprints(Sprint loaded, QStringList users)
{
    Change steps{
        .id = loaded.id,
        .record = Record::sprint,
        .write = [&](const QPointer<ScheduleChanges> &) -> QCoro::Task<void> {
            // Each refused share has its line already; the week is rebuilt either way.
            const QStringList notDeleted = co_await m_week.deleteSprintGroup(loaded, users);
            if (!notDeleted.isEmpty())
                throw RefusedChangeError(QStringLiteral("Suppression refusée pour : ") +
                                         notDeleted.join(QStringLiteral(", ")));
            co_return;
        },
    };
    co_await run(std::move(steps));
}

// ---- bookings ---------------------------------------------------------------------------------

QCoro::Task<ScheduleChanges::ReservationCreation>
ScheduleChanges::createReservation(qint64 equipmentRoomId, QString title, QString startDate, QString endDate,
                                   std::optional<QString> startHour, std::optional<QString> endHour,
                                   std::optional<QString> assignTo)
{
    // Filled by the write and returned after run. If run throws, the co_return is never reached
    // and the caller gets the error instead.
    ReservationCreation reply;
    Change steps{
        // The back end gives the booking its id: until then the change has one of its own.
        .id = QStringLiteral("new-booking-%1").arg(++m_newBookings),
        .record = Record::reservation,
        .write = [&](const QPointer<ScheduleChanges> &self) -> QCoro::Task<void> {
            // writeReservation throws on a refusal or a destroyed changer, so the reread below
            // only follows an accepted reply.
            reply = co_await writeReservation(self, m_week.createReservation(equipmentRoomId, title, startDate, endDate,
                                                                             startHour, endHour, assignTo));
            co_await showCreatedReservation(self);
        },
    };
    co_await run(std::move(steps));
    co_return reply;
}

void ScheduleChanges::restoreReservation(const Reservation &loaded, const Reservation &edited)
{
    // Only while the list still shows this change: a reload meanwhile brought the back
    // end's values, which must not be overwritten with older ones.
    const qsizetype index = indexById(m_week.reservations(), loaded.id);
    if (index < 0 || !sameBooking(m_week.reservations()[index], edited))
        return;
    Reservation restored = loaded;
    // The restored entry keeps the column layout currently drawn. Only the back end's fields go
    // back to their loaded values.
    restored._columnIndex = m_week.reservations()[index]._columnIndex;
    restored._totalColumns = m_week.reservations()[index]._totalColumns;
    restored._laterDayColumns = m_week.reservations()[index]._laterDayColumns;
    m_week.setReservationAt(index, restored);
}

QCoro::Task<ScheduleChanges::ReservationCreation>
ScheduleChanges::writeReservation(const QPointer<ScheduleChanges> &self, QCoro::Task<ReservationCreation> write)
{
    ReservationCreation reply = co_await std::move(write);
    // A changer destroyed during the wait becomes a CancelledError, so run neither prints nor
    // restores.
    if (!self)
        throw CancelledError();
    // The error text comes from records::refusalText on the reply's message.
    if (!reply.success)
        throw RefusedChangeError(records::refusalText(reply.message));
    co_return reply;
}

QCoro::Task<void> ScheduleChanges::showCreatedReservation(QPointer<ScheduleChanges> self)
{
    std::exception_ptr failure;
    try {
        co_await m_week.rereadReservations();
    } catch (...) {
        failure = std::current_exception();
    }
    // A destroyed changer or a cancelled read ends silently, without createdReservationRead. No
    // failure of the read propagates, so the creation still counts as succeeded.
    if (!self || (failure && isCancellation(failure)))
        co_return;
    if (failure)
        print(QStringLiteral("⚠️ Réservations de la semaine non relues : ") +
              Diagnostics::outside(describe(failure)));
    // The window says that the booking is made although it is not drawn yet.
    Q_EMIT createdReservationRead(failure);
    // After a failed read, the week is rebuilt from what is loaded. The new booking is then
    // missing until the next read.
    if (failure)
        co_await m_week.updateWeek();
}

QCoro::Task<void> ScheduleChanges::updateReservation(Reservation loaded, Reservation edited)
{
    Change steps{
        .id = loaded.id,
        .record = Record::reservation,
        .show = [&] { previewReservation(edited); },
        .write = [&](const QPointer<ScheduleChanges> &self) -> QCoro::Task<void> {
            // The week is only rebuilt after an accepted reply. A refusal throws first, and
            // restoreReservation then puts the loaded times back.
            co_await writeReservation(self, m_week.updateReservation(edited));
            co_await m_week.updateWeek();
            co_return;
        },
        .failureLine =
            [](const std::exception_ptr &failure) {
                return QStringLiteral("⚠️ Modification de la réservation non enregistrée : ") +
                       Diagnostics::outside(describe(failure));
            },
        .restore = [&]() -> QCoro::Task<void> {
            // restoreReservation does nothing if a reload already replaced the edited values.
            restoreReservation(loaded, edited);
            co_return;
        },
    };
    co_await run(std::move(steps));
}

QCoro::Task<void> ScheduleChanges::copyReservation(Reservation loaded, Reservation edited)
{
    const QDateTime start = edited.startDateValue();
    const QDateTime end = edited.endDateValue();
    // Both day and hour are taken in local time, in the formats yyyy-MM-dd and HH:mm that
    // createReservation takes as text.
    const auto day = [](const QDateTime &t) { return t.toLocalTime().toString(QStringLiteral("yyyy-MM-dd")); };
    const auto hour = [](const QDateTime &t) { return t.toLocalTime().toString(QStringLiteral("HH:mm")); };
    Change steps{
        .id = loaded.id,
        .record = Record::reservation,
        // The booking itself stays where it was: it goes back before the copy is created.
        .show =
            [&] {
                // Replaces the dragged preview with the loaded booking, so the original stays in
                // place. A copy therefore needs no restore.
                const qsizetype index = indexById(m_week.reservations(), loaded.id);
                if (index >= 0)
                    m_week.setReservationAt(index, loaded);
            },
        .write = [&](const QPointer<ScheduleChanges> &self) -> QCoro::Task<void> {
            // Checked before anything is sent, so a booking with a non-numeric id fails without a
            // store call.
            StoreWeek::requireNumericIds(edited);
            co_await writeReservation(
                self, m_week.createReservation(decimalInteger(edited.equipment_room_id).value_or(0), edited.title,
                                               day(start), day(end), hour(start), hour(end), edited.assign_to));
            co_await showCreatedReservation(self);
            co_return;
        },
        .failureLine =
            [](const std::exception_ptr &failure) {
                return QStringLiteral("⚠️ Copie de la réservation non enregistrée : ") +
                       Diagnostics::outside(describe(failure));
            },
    };
    co_await run(std::move(steps));
}

QCoro::Task<void> ScheduleChanges::deleteReservation(Reservation loaded)
{
    const QString id = loaded.id;
    Change steps{
        .id = id,
        .record = Record::reservation,
        .write = [&](const QPointer<ScheduleChanges> &self) -> QCoro::Task<void> {
            // A non-numeric id fails before any call to the back end.
            const auto number = decimalInteger(id);
            if (!number)
                throw InvalidRequestError(QStringLiteral("booking \"%1\": the id is not a number").arg(id));
            const records::DeleteResponse reply = co_await m_week.deleteReservation(*number);
            if (!self)
                throw CancelledError();
            if (!reply.success) {
                // Without a message, the text of an empty map is used, so the printed line and the
                // error are never left without text.
                const QString message = reply.message ? reply.message->text() : DebugText::map({});
                print(QStringLiteral("❌ Erreur de suppression : ") + message);
                throw RefusedChangeError(message);
            }
            print(QStringLiteral("✅ Sprint supprimé avec succès : ") + idListText(reply.id));
            // The booking is removed from the local list before the rebuild, so the rebuilt week
            // no longer shows it.
            QList<Reservation> remaining = m_week.reservations();
            remaining.removeIf([&](const Reservation &r) { return r.id == id; });
            m_week.setReservations(remaining);
            co_await m_week.updateWeek();
            co_return;
        },
        // A refusal has its line already.
        .failureLine =
            [](const std::exception_ptr &failure) {
                // A RefusedChangeError and any failure that is not an Error give an empty string,
                // which run does not print. Only other Errors get a line.
                try {
                    std::rethrow_exception(failure);
                } catch (const RefusedChangeError &) {
                } catch (const Error &e) {
                    return QStringLiteral("Erreur lors de la suppression : ") + Diagnostics::outside(e.description());
                } catch (...) {
                }
                return QString();
            },
        .reportCancellation = true,
    };
    co_await run(std::move(steps));
}

// ---- post-its, people -----------------------------------------------------------------------------

QCoro::Task<void> ScheduleChanges::tickPostit(PostIt loaded, bool done)
{
    const QString id = loaded.id;
    PostIt edited = loaded;
    // done gives status 0 and not done gives status 1. The preview and the write both use this one
    // edited value.
    edited.status = done ? QStringLiteral("0") : QStringLiteral("1");
    // The post-it is searched again each time, because the list may be replaced between the
    // preview and the restore.
    const auto indexOf = [&] { return indexById(m_week.postits(), id); };
    Change steps{
        .id = id,
        .record = Record::postit,
        .show =
            [&] {
                if (const qsizetype index = indexOf(); index >= 0) {
                    PostIt shown = m_week.postits()[index];
                    shown.status = edited.status;
                    m_week.setPostitAt(index, shown);
                }
            },
        .write = [&](const QPointer<ScheduleChanges> &) -> QCoro::Task<void> {
            const records::PostItCreation reply = co_await m_week.updatePostit(edited);
            if (!reply.success)
                throw RefusedChangeError(records::refusalText(reply.message));
            co_return;
        },
        .failureLine =
            [](const std::exception_ptr &failure) {
                return QStringLiteral("⚠️ Post-it non enregistré : ") + Diagnostics::outside(describe(failure));
            },
        // Only while the list still shows this change (a reload meanwhile has the truth).
        .restore = [&]() -> QCoro::Task<void> {
            // The loaded status comes back only if the entry still shows the edited one. Every
            // other field of the current entry is kept.
            if (const qsizetype index = indexOf(); index >= 0 && m_week.postits()[index].status == edited.status) {
                PostIt restored = m_week.postits()[index];
                restored.status = loaded.status;
                m_week.setPostitAt(index, restored);
            }
            co_return;
        },
    };
    co_await run(std::move(steps));
}

QCoro::Task<void> ScheduleChanges::setPersonColor(User loaded, QString hexColor)
{
    const QString id = loaded.id;
    // Starts as the loaded colour. The preview replaces it with the colour the list entry actually
    // held, so the restore goes back to what was displayed.
    QString former = loaded.api_id;
    const User changed{loaded.id, loaded.pseudo, loaded.entity, hexColor};
    Change steps{
        .id = id,
        .record = Record::person,
        // The entry equal to the person, or after an earlier pick changed its colour, the entry
        // with the person's id.
        .show =
            [&] {
                const QList<User> &users = m_reference.users();
                qsizetype index = users.indexOf(loaded);
                if (index < 0)
                    index = indexById(users, id);
                if (index >= 0) {
                    User entry = users[index];
                    former = entry.api_id;
                    entry.api_id = hexColor;
                    m_reference.setUserAt(index, entry);
                }
            },
        .write = [&](const QPointer<ScheduleChanges> &) -> QCoro::Task<void> {
            const records::UserUpdate reply = co_await m_reference.updateUser(changed);
            if (!reply.success)
                throw RefusedChangeError(records::refusalText(reply.message));
            co_return;
        },
        .failureLine =
            [&](const std::exception_ptr &) {
                // Printed for every non-cancelled failure, with the same text whatever the cause.
                // It names the person by pseudo.
                return QStringLiteral("❌ Changement de couleur refusé, couleur précédente rétablie : ") +
                       Diagnostics::outside(changed.pseudo);
            },
        // The entry that still shows this colour gets the former one back, and so does the
        // chosen record.
        .restore = [&]() -> QCoro::Task<void> {
            restorePersonColor(changed, former);
            co_return;
        },
    };
    co_await run(std::move(steps));
}

void ScheduleChanges::restorePersonColor(const User &changed, const QString &former)
{
    User restored = changed;
    restored.api_id = former;
    const QList<User> &now = m_reference.users();
    // Only the entry with this id that still has the new colour is reset. An entry changed since
    // then by another pick is left alone.
    const qsizetype index =
        indexById(now, changed.id, [&](const User &entry) { return entry.api_id == changed.api_id; });
    if (index >= 0) {
        User entry = now[index];
        entry.api_id = former;
        m_reference.setUserAt(index, entry);
    }
    QSet<User> chosen = m_reference.selectPeople();
    // QSet::remove returns true only if the changed user was chosen. Only then is the chosen set
    // replaced with the restored user.
    if (chosen.remove(changed)) {
        chosen.insert(restored);
        m_reference.setSelectPeople(chosen);
    }
}

QCoro::Task<void> ScheduleChanges::setSelectPeople(QSet<User> people)
{
    Change steps{
        .id = selectPeopleChange,
        .record = Record::person,
        .write = [&](const QPointer<ScheduleChanges> &) -> QCoro::Task<void> {
            // There is no preview and no restore: the write itself publishes the set.
            m_reference.setSelectPeople(people);
            co_return;
        },
    };
    co_await run(std::move(steps));
}

void detachChange(QCoro::Task<void> task)
{
    detach(std::move(task), [](const std::exception &) {});
}
