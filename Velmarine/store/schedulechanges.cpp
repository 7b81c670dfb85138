#include "schedulechanges.h"

#include "dadudedapi.h"
#include "debugtext.h"
#include "diagnostics.h"
#include "errors.h"
#include "numbertext.h"
#include "settings.h"
#include "sprintcommitplan.h"
#include "sprintkind.h"
#include "sprintsplit.h"
#include "tasks.h"

#include <QPointer>

namespace {

using Record = ScheduleChanges::Record;
using Outcome = ScheduleChanges::Outcome;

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
    return a.id == b.id && a.equipment_room_id == b.equipment_room_id && a.title == b.title &&
           a.start_date == b.start_date && a.end_date == b.end_date && a.assign_to == b.assign_to &&
           a.sprint_id == b.sprint_id;
}

qsizetype reservationIndex(const QList<records::Reservation> &list, const QString &id)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list[i].id == id)
            return i;
    }
    return -1;
}

// The reply's id list as the deletion line shows it: [["id": 57]].
QString idListText(const QList<QMap<QString, qint64>> &ids)
{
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

ScheduleChanges::ScheduleChanges(DadudedAPI &api)
    : QObject(&api)
    , m_api(api)
{
}

ScheduleChanges &DadudedAPI::changes()
{
    if (!m_changes)
        m_changes = new ScheduleChanges(*this);
    return *m_changes;
}

bool ScheduleChanges::isChanging(const QString &id, Record record) const
{
    return m_running.value({int(record), id}) > 0;
}

void ScheduleChanges::begin(const QString &id, Record record)
{
    ++m_running[{int(record), id}];
    Q_EMIT changeStarted(id, record);
}

void ScheduleChanges::finish(const QString &id, Record record, Outcome outcome)
{
    const QPair<int, QString> key{int(record), id};
    if (--m_running[key] <= 0)
        m_running.remove(key);
    Q_EMIT changeFinished(id, outcome, record);
}

QCoro::Task<void> ScheduleChanges::run(Change change)
{
    begin(change.id, change.record);
    QPointer<ScheduleChanges> self(this);
    if (change.show)
        change.show();
    std::exception_ptr failure;
    bool succeeded = false;
    try {
        succeeded = co_await change.write(self);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && self) {
        const bool cancelled = isCancellation(failure);
        if (change.failureLine && (!cancelled || change.reportCancellation)) {
            const QString line = change.failureLine(failure);
            if (!line.isEmpty())
                print(line);
        }
        // A store going away cancels its requests: there is nothing left to show.
        if (change.restore && !cancelled)
            co_await change.restore();
    }
    if (self)
        finish(change.id, change.record, !failure && succeeded ? Outcome::succeeded : Outcome::failed);
    if (failure)
        std::rethrow_exception(failure);
}

QString ScheduleChanges::userName() const
{
    return m_api.settings().get(SettingKeys::userName);
}

void ScheduleChanges::print(const QString &line) const
{
    m_api.print(line);
}

// ---- live edits -----------------------------------------------------------------------------

bool ScheduleChanges::previewSprint(const SprintRef &shown, const Sprint &edited)
{
    const qsizetype index = shown.indexIn(m_api.m_sprints);
    if (index < 0)
        return false;
    m_api.setSprintAt(index, edited);
    return true;
}

bool ScheduleChanges::previewReservation(const Reservation &edited)
{
    const qsizetype index = reservationIndex(m_api.m_reservations, edited.id);
    if (index < 0)
        return false;
    m_api.setReservationAt(index, edited);
    return true;
}

QCoro::Task<void> ScheduleChanges::discardPreviews()
{
    co_await m_api.updateWeek();
}

std::function<QCoro::Task<void>()> ScheduleChanges::rebuildWeek()
{
    return [this]() -> QCoro::Task<void> { co_await m_api.updateWeek(); };
}

// ---- sprints ----------------------------------------------------------------------------------

QCoro::Task<void> ScheduleChanges::moveSprint(Sprint loaded, Sprint edited, bool forAll)
{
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
    const SprintCommit::Plan plan =
        SprintCommit::plan(SprintCommit::Change(change), forAll, SprintKind::people(loaded), userName());
    Change steps{
        .id = loaded.id,
        .record = Record::sprint,
        // A copy leaves the sprint where it was: the block goes back before the store is called.
        .show = [&] { previewSprint(SprintRef::of(edited), plan.restoreFirst ? loaded : edited); },
        .write = [&](const QPointer<ScheduleChanges> &) -> QCoro::Task<bool> {
            if (plan.call == SprintCommit::Plan::Call::saveSprint)
                co_await m_api.saveSprint(loaded, edited, {}, plan.targets, plan.keepUntargeted);
            else
                co_await m_api.createSprintForTargets(edited, {}, plan.targets);
            co_return true;
        },
        // The block must neither spin for ever nor keep times the back end does not have.
        .failureLine =
            [](const std::exception_ptr &failure) {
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
        .write = [&](const QPointer<ScheduleChanges> &self) -> QCoro::Task<bool> {
            co_await m_api.saveSprint(loaded, halves.first, {}, targets, false);
            firstHalfWritten = true;
            if (!self)
                co_return true;
            std::exception_ptr failure;
            try {
                co_await m_api.createSprintForTargets(halves.second, {}, targets);
            } catch (...) {
                failure = std::current_exception();
            }
            if (!failure) {
                co_await m_api.updateWeek();
                co_return true;
            }
            if (self && !isCancellation(failure))
                co_await restoreSplit(id, halves.first, loaded, targets);
            std::rethrow_exception(failure);
        },
        .restore = [&]() -> QCoro::Task<void> {
            if (!firstHalfWritten)
                co_await m_api.updateWeek();
        },
    };
    co_await run(std::move(steps));
}

QCoro::Task<void> ScheduleChanges::restoreSplit(QString id, Sprint firstHalf, Sprint loaded, QStringList targets)
{
    // The first half is written but the second is not: the sprint would lose the time of its
    // second half. It gets its own hours back instead.
    QPointer<ScheduleChanges> self(this);
    print(QStringLiteral("⚠️ Split interrompu : le sprint %1 reprend ses horaires").arg(Diagnostics::outside(id)));
    std::exception_ptr compensation;
    try {
        co_await m_api.saveSprint(firstHalf, loaded, {}, targets, false);
    } catch (...) {
        compensation = std::current_exception();
    }
    if (compensation && self) {
        print(QStringLiteral("❌ Split : les horaires du sprint %1 n'ont pas pu être rétablis : %2")
                  .arg(Diagnostics::outside(id), Diagnostics::outside(describe(compensation))));
        if (!isCancellation(compensation))
            co_await m_api.updateWeek();
    }
}

QCoro::Task<void> ScheduleChanges::editSprint(Sprint loaded, Sprint edited, QList<User> people, QStringList targets,
                                              bool keepUntargeted)
{
    Change steps{
        .id = loaded.id,
        .record = Record::sprint,
        .show = [&] { previewSprint(SprintRef::of(loaded), edited); },
        .write = [&](const QPointer<ScheduleChanges> &) -> QCoro::Task<bool> {
            co_await m_api.saveSprint(loaded, edited, people, targets, keepUntargeted);
            co_return true;
        },
        .restore = rebuildWeek(),
    };
    co_await run(std::move(steps));
}

QCoro::Task<void> ScheduleChanges::createSprints(Sprint sprint, QList<User> people, QStringList targets)
{
    Change steps{
        .id = sprint.id,
        .record = Record::sprint,
        .write = [&](const QPointer<ScheduleChanges> &) -> QCoro::Task<bool> {
            co_await m_api.createSprintForTargets(sprint, people, targets);
            co_return true;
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
        .write = [&](const QPointer<ScheduleChanges> &) -> QCoro::Task<bool> {
            // Each refused share has its line already; the week is rebuilt either way.
            const QStringList notDeleted = co_await m_api.deleteSprintGroup(loaded, users);
            if (!notDeleted.isEmpty())
                throw RefusedChangeError(QStringLiteral("Suppression refusée pour : ") +
                                         notDeleted.join(QStringLiteral(", ")));
            co_return true;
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
    ReservationCreation reply;
    Change steps{
        .id = QString(), // a new booking has no id yet
        .record = Record::reservation,
        .write = [&](const QPointer<ScheduleChanges> &self) -> QCoro::Task<bool> {
            reply = co_await m_api.createReservation(equipmentRoomId, title, startDate, endDate, startHour, endHour,
                                                     assignTo);
            if (!self)
                throw CancelledError();
            if (reply.success)
                co_await showCreatedReservation(self);
            co_return reply.success;
        },
    };
    co_await run(std::move(steps));
    co_return reply;
}

void ScheduleChanges::restoreReservation(const Reservation &loaded, const Reservation &edited)
{
    // Only while the list still shows this change: a reload meanwhile brought the back
    // end's values, which must not be overwritten with older ones.
    const qsizetype index = reservationIndex(m_api.m_reservations, loaded.id);
    if (index < 0 || !sameBooking(m_api.m_reservations[index], edited))
        return;
    Reservation restored = loaded;
    restored._columnIndex = m_api.m_reservations[index]._columnIndex;
    restored._totalColumns = m_api.m_reservations[index]._totalColumns;
    restored._laterDayColumns = m_api.m_reservations[index]._laterDayColumns;
    m_api.setReservationAt(index, restored);
}

QCoro::Task<void> ScheduleChanges::writeReservation(const QPointer<ScheduleChanges> &self,
                                                    QCoro::Task<ReservationCreation> write)
{
    const ReservationCreation reply = co_await std::move(write);
    if (!self)
        throw CancelledError();
    if (!reply.success)
        throw RefusedChangeError(records::refusalText(reply.message));
}

QCoro::Task<void> ScheduleChanges::showCreatedReservation(QPointer<ScheduleChanges> self)
{
    std::exception_ptr failure;
    try {
        co_await m_api.rereadReservations();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure || !self || isCancellation(failure))
        co_return;
    print(QStringLiteral("⚠️ Réservations de la semaine non relues : ") + Diagnostics::outside(describe(failure)));
    co_await m_api.updateWeek();
}

QCoro::Task<void> ScheduleChanges::updateReservation(Reservation loaded, Reservation edited)
{
    Change steps{
        .id = loaded.id,
        .record = Record::reservation,
        .show = [&] { previewReservation(edited); },
        .write = [&](const QPointer<ScheduleChanges> &self) -> QCoro::Task<bool> {
            co_await writeReservation(self, m_api.updateReservation(edited));
            co_await m_api.updateWeek();
            co_return true;
        },
        .failureLine =
            [](const std::exception_ptr &failure) {
                return QStringLiteral("⚠️ Modification de la réservation non enregistrée : ") +
                       Diagnostics::outside(describe(failure));
            },
        .restore = [&]() -> QCoro::Task<void> {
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
    const auto day = [](const QDateTime &t) { return t.toLocalTime().toString(QStringLiteral("yyyy-MM-dd")); };
    const auto hour = [](const QDateTime &t) { return t.toLocalTime().toString(QStringLiteral("HH:mm")); };
    Change steps{
        .id = loaded.id,
        .record = Record::reservation,
        // The booking itself stays where it was: it goes back before the copy is created.
        .show =
            [&] {
                const qsizetype index = reservationIndex(m_api.m_reservations, loaded.id);
                if (index >= 0)
                    m_api.setReservationAt(index, loaded);
            },
        .write = [&](const QPointer<ScheduleChanges> &self) -> QCoro::Task<bool> {
            DadudedAPI::requireNumericIds(edited);
            co_await writeReservation(
                self, m_api.createReservation(decimalInteger(edited.equipment_room_id).value_or(0), edited.title,
                                              day(start), day(end), hour(start), hour(end), edited.assign_to));
            co_await showCreatedReservation(self);
            co_return true;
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
        .write = [&](const QPointer<ScheduleChanges> &self) -> QCoro::Task<bool> {
            const auto number = decimalInteger(id);
            if (!number)
                throw InvalidRequestError(QStringLiteral("booking \"%1\": the id is not a number").arg(id));
            const records::DeleteResponse reply = co_await m_api.deleteReservation(*number);
            if (!self)
                throw CancelledError();
            if (!reply.success) {
                const QString message = reply.message ? reply.message->text() : DebugText::map({});
                print(QStringLiteral("❌ Erreur de suppression : ") + message);
                throw RefusedChangeError(message);
            }
            print(QStringLiteral("✅ Sprint supprimé avec succès : ") + idListText(reply.id));
            QList<Reservation> remaining = m_api.m_reservations;
            remaining.removeIf([&](const Reservation &r) { return r.id == id; });
            m_api.setReservations(remaining);
            co_await m_api.updateWeek();
            co_return true;
        },
        // A refusal has its line already.
        .failureLine =
            [](const std::exception_ptr &failure) {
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
    edited.status = done ? QStringLiteral("0") : QStringLiteral("1");
    const auto indexOf = [&] {
        const QList<PostIt> &list = m_api.m_postits;
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (list[i].id == id)
                return i;
        }
        return qsizetype(-1);
    };
    Change steps{
        .id = id,
        .record = Record::postit,
        .show =
            [&] {
                if (const qsizetype index = indexOf(); index >= 0) {
                    PostIt shown = m_api.m_postits[index];
                    shown.status = edited.status;
                    m_api.setPostitAt(index, shown);
                }
            },
        .write = [&](const QPointer<ScheduleChanges> &) -> QCoro::Task<bool> {
            const records::PostItCreation reply = co_await m_api.updatePostit(edited);
            if (!reply.success)
                throw RefusedChangeError(records::refusalText(reply.message));
            co_return true;
        },
        .failureLine =
            [](const std::exception_ptr &failure) {
                return QStringLiteral("⚠️ Post-it non enregistré : ") + Diagnostics::outside(describe(failure));
            },
        // Only while the list still shows this change (a reload meanwhile has the truth).
        .restore = [&]() -> QCoro::Task<void> {
            if (const qsizetype index = indexOf(); index >= 0 && m_api.m_postits[index].status == edited.status) {
                PostIt restored = m_api.m_postits[index];
                restored.status = loaded.status;
                m_api.setPostitAt(index, restored);
            }
            co_return;
        },
    };
    co_await run(std::move(steps));
}

QCoro::Task<void> ScheduleChanges::setPersonColor(User loaded, QString hexColor)
{
    const QString id = loaded.id;
    QString former = loaded.api_id;
    const User changed{loaded.id, loaded.pseudo, loaded.entity, hexColor};
    Change steps{
        .id = id,
        .record = Record::person,
        // The entry equal to the person, or after an earlier pick changed its colour, the entry
        // with the person's id.
        .show =
            [&] {
                const QList<User> &users = m_api.m_users;
                qsizetype index = users.indexOf(loaded);
                for (qsizetype i = 0; i < users.size() && index < 0; ++i) {
                    if (users[i].id == id)
                        index = i;
                }
                if (index >= 0) {
                    User entry = users[index];
                    former = entry.api_id;
                    entry.api_id = hexColor;
                    m_api.setUserAt(index, entry);
                }
            },
        .write = [&](const QPointer<ScheduleChanges> &) -> QCoro::Task<bool> {
            const records::UserUpdate reply = co_await m_api.updateUser(changed);
            if (!reply.success)
                throw RefusedChangeError(records::refusalText(reply.message));
            co_return true;
        },
        .failureLine =
            [&](const std::exception_ptr &) {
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
    const QList<User> &now = m_api.m_users;
    for (qsizetype i = 0; i < now.size(); ++i) {
        if (now[i].id == changed.id && now[i].api_id == changed.api_id) {
            User entry = now[i];
            entry.api_id = former;
            m_api.setUserAt(i, entry);
            break;
        }
    }
    QSet<User> chosen = m_api.m_selectPeople;
    if (chosen.remove(changed)) {
        chosen.insert(restored);
        m_api.setSelectPeople(chosen);
    }
}

QCoro::Task<void> ScheduleChanges::setSelectPeople(QSet<User> people)
{
    m_api.setSelectPeople(people);
    co_return;
}

void detachChange(QCoro::Task<void> task)
{
    detach(std::move(task), [](const std::exception &) {});
}
