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

QString refusal(const std::optional<QString> &message)
{
    return message ? *message : QStringLiteral("Réponse invalide");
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

QString ScheduleChanges::userName() const
{
    return m_api.settings().userName();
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

void ScheduleChanges::showSprint(const SprintRef &ref, const Sprint &sprint)
{
    previewSprint(ref, sprint);
}

QCoro::Task<void> ScheduleChanges::restoreWeek(std::exception_ptr failure)
{
    // A store going away cancels its requests: there is nothing left to show.
    if (isCancellation(failure))
        co_return;
    co_await m_api.updateWeek();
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
    const QString id = loaded.id;
    begin(id, Record::sprint);
    QPointer<ScheduleChanges> self(this);
    // A copy leaves the sprint where it was: the block goes back before the store is called.
    showSprint(SprintRef::of(edited), plan.restoreFirst ? loaded : edited);
    std::exception_ptr failure;
    try {
        if (plan.call == SprintCommit::Plan::Call::saveSprint)
            co_await m_api.saveSprint(loaded, edited, {}, plan.targets, plan.keepUntargeted);
        else
            co_await m_api.createSprintForTargets(edited, {}, plan.targets);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && self) {
        // The block must neither spin for ever nor keep times the back end does not have.
        print(QStringLiteral("⚠️ Modification du sprint non enregistrée : ") +
              Diagnostics::outside(describe(failure)));
        co_await restoreWeek(failure);
    }
    if (self)
        finish(id, Record::sprint, failure ? Outcome::failed : Outcome::succeeded);
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<void> ScheduleChanges::splitSprint(Sprint loaded)
{
    const QString id = loaded.id;
    begin(id, Record::sprint);
    QPointer<ScheduleChanges> self(this);
    // Both halves are computed before anything is written: the second half keeps the middle
    // and the people of the sprint as it was, whatever the first write changes in the lists.
    const std::pair<Sprint, Sprint> halves = SprintSplit::halves(loaded);
    const QStringList targets = SprintKind::people(loaded);
    std::exception_ptr failure;
    try {
        co_await m_api.saveSprint(loaded, halves.first, {}, targets, false);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // Nothing to undo: the week shows again what the loaded week holds.
        if (self)
            co_await restoreWeek(failure);
        if (self)
            finish(id, Record::sprint, Outcome::failed);
        std::rethrow_exception(failure);
    }
    if (!self)
        co_return;
    try {
        co_await m_api.createSprintForTargets(halves.second, {}, targets);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (self && !isCancellation(failure)) {
            // The first half is written but the second is not: the sprint would lose the time
            // of its second half. It gets its own hours back instead.
            print(QStringLiteral("⚠️ Split interrompu : le sprint %1 reprend ses horaires")
                      .arg(Diagnostics::outside(id)));
            std::exception_ptr compensation;
            try {
                co_await m_api.saveSprint(halves.first, loaded, {}, targets, false);
            } catch (...) {
                compensation = std::current_exception();
            }
            if (compensation && self) {
                print(QStringLiteral("❌ Split : les horaires du sprint %1 n'ont pas pu être rétablis : %2")
                          .arg(Diagnostics::outside(id), Diagnostics::outside(describe(compensation))));
                co_await restoreWeek(compensation);
            }
        }
        if (self)
            finish(id, Record::sprint, Outcome::failed);
        std::rethrow_exception(failure);
    }
    co_await m_api.updateWeek();
    if (self)
        finish(id, Record::sprint, Outcome::succeeded);
}

QCoro::Task<void> ScheduleChanges::editSprint(Sprint loaded, Sprint edited, QList<User> people, QStringList targets,
                                              bool keepUntargeted)
{
    const QString id = loaded.id;
    begin(id, Record::sprint);
    QPointer<ScheduleChanges> self(this);
    showSprint(SprintRef::of(loaded), edited);
    std::exception_ptr failure;
    try {
        co_await m_api.saveSprint(loaded, edited, people, targets, keepUntargeted);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && self)
        co_await restoreWeek(failure);
    if (self)
        finish(id, Record::sprint, failure ? Outcome::failed : Outcome::succeeded);
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<void> ScheduleChanges::createSprints(Sprint sprint, QList<User> people, QStringList targets)
{
    const QString id = sprint.id;
    begin(id, Record::sprint);
    QPointer<ScheduleChanges> self(this);
    std::exception_ptr failure;
    try {
        co_await m_api.createSprintForTargets(sprint, people, targets);
    } catch (...) {
        failure = std::current_exception();
    }
    // The sprints created before the failure are in the loaded week: the rebuild shows them.
    if (failure && self)
        co_await restoreWeek(failure);
    if (self)
        finish(id, Record::sprint, failure ? Outcome::failed : Outcome::succeeded);
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<void> ScheduleChanges::deleteSprints(Sprint loaded, QStringList users)
{
    const QString id = loaded.id;
    begin(id, Record::sprint);
    QPointer<ScheduleChanges> self(this);
    std::exception_ptr failure;
    try {
        // Each refused share has its line already; the week is rebuilt either way.
        const QStringList notDeleted = co_await m_api.deleteSprintGroup(loaded, users);
        if (!notDeleted.isEmpty())
            throw RefusedChangeError(QStringLiteral("Suppression refusée pour : ") +
                                     notDeleted.join(QStringLiteral(", ")));
    } catch (...) {
        failure = std::current_exception();
    }
    if (self)
        finish(id, Record::sprint, failure ? Outcome::failed : Outcome::succeeded);
    if (failure)
        std::rethrow_exception(failure);
}

// ---- bookings ---------------------------------------------------------------------------------

QCoro::Task<ScheduleChanges::ReservationCreation>
ScheduleChanges::createReservation(qint64 equipmentRoomId, QString title, QString startDate, QString endDate,
                                   std::optional<QString> startHour, std::optional<QString> endHour,
                                   std::optional<QString> assignTo)
{
    const QString id; // a new booking has no id yet
    begin(id, Record::reservation);
    QPointer<ScheduleChanges> self(this);
    ReservationCreation reply;
    std::exception_ptr failure;
    try {
        reply =
            co_await m_api.createReservation(equipmentRoomId, title, startDate, endDate, startHour, endHour, assignTo);
        if (!self)
            throw CancelledError();
        if (reply.success)
            co_await m_api.updateWeek();
    } catch (...) {
        failure = std::current_exception();
    }
    if (self)
        finish(id, Record::reservation, !failure && reply.success ? Outcome::succeeded : Outcome::failed);
    if (failure)
        std::rethrow_exception(failure);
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
    m_api.setReservationAt(index, restored);
}

QCoro::Task<void> ScheduleChanges::updateReservation(Reservation loaded, Reservation edited)
{
    const QString id = loaded.id;
    begin(id, Record::reservation);
    QPointer<ScheduleChanges> self(this);
    previewReservation(edited);
    std::exception_ptr failure;
    try {
        const ReservationCreation reply = co_await m_api.updateReservation(edited);
        if (!self)
            throw CancelledError();
        if (!reply.success)
            throw RefusedChangeError(refusal(reply.message));
        co_await m_api.updateWeek();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && self && !isCancellation(failure)) {
        print(QStringLiteral("⚠️ Modification de la réservation non enregistrée : ") +
              Diagnostics::outside(describe(failure)));
        restoreReservation(loaded, edited);
    }
    if (self)
        finish(id, Record::reservation, failure ? Outcome::failed : Outcome::succeeded);
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<void> ScheduleChanges::copyReservation(Reservation loaded, Reservation edited)
{
    const QString id = loaded.id;
    begin(id, Record::reservation);
    QPointer<ScheduleChanges> self(this);
    // The booking itself stays where it was: it goes back before the copy is created.
    {
        const qsizetype index = reservationIndex(m_api.m_reservations, id);
        if (index >= 0)
            m_api.setReservationAt(index, loaded);
    }
    const QDateTime start = edited.startDateValue();
    const QDateTime end = edited.endDateValue();
    const auto day = [](const QDateTime &t) { return t.toLocalTime().toString(QStringLiteral("yyyy-MM-dd")); };
    const auto hour = [](const QDateTime &t) { return t.toLocalTime().toString(QStringLiteral("HH:mm")); };
    std::exception_ptr failure;
    try {
        DadudedAPI::requireNumericIds(edited);
        const ReservationCreation reply =
            co_await m_api.createReservation(decimalInteger(edited.equipment_room_id).value_or(0), edited.title,
                                             day(start), day(end), hour(start), hour(end), edited.assign_to);
        if (!self)
            throw CancelledError();
        if (!reply.success)
            throw RefusedChangeError(refusal(reply.message));
        co_await m_api.updateWeek();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && self && !isCancellation(failure))
        print(QStringLiteral("⚠️ Copie de la réservation non enregistrée : ") +
              Diagnostics::outside(describe(failure)));
    if (self)
        finish(id, Record::reservation, failure ? Outcome::failed : Outcome::succeeded);
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<void> ScheduleChanges::deleteReservation(Reservation loaded)
{
    const QString id = loaded.id;
    begin(id, Record::reservation);
    QPointer<ScheduleChanges> self(this);
    std::exception_ptr failure;
    try {
        const auto number = decimalInteger(id);
        if (!number)
            throw InvalidRequestError(QStringLiteral("booking \"%1\": the id is not a number").arg(id));
        const records::DeleteResponse reply = co_await m_api.deleteReservation(*number);
        if (!self)
            throw CancelledError();
        if (!reply.success) {
            const QString message = DebugText::map(reply.message.value_or(records::MessageMap{}));
            print(QStringLiteral("❌ Erreur de suppression : ") + message);
            throw RefusedChangeError(message);
        }
        print(QStringLiteral("✅ Sprint supprimé avec succès : ") + idListText(reply.id));
        QList<Reservation> remaining = m_api.m_reservations;
        remaining.removeIf([&](const Reservation &r) { return r.id == id; });
        m_api.setReservations(remaining);
        co_await m_api.updateWeek();
    } catch (const RefusedChangeError &) {
        failure = std::current_exception();
    } catch (const Error &e) {
        failure = std::current_exception();
        if (self)
            print(QStringLiteral("Erreur lors de la suppression : ") + Diagnostics::outside(e.description()));
    } catch (...) {
        failure = std::current_exception();
    }
    if (self)
        finish(id, Record::reservation, failure ? Outcome::failed : Outcome::succeeded);
    if (failure)
        std::rethrow_exception(failure);
}

// ---- post-its, people -----------------------------------------------------------------------------

QCoro::Task<void> ScheduleChanges::tickPostit(PostIt loaded, bool done)
{
    const QString id = loaded.id;
    begin(id, Record::postit);
    QPointer<ScheduleChanges> self(this);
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
    if (const qsizetype index = indexOf(); index >= 0) {
        PostIt shown = m_api.m_postits[index];
        shown.status = edited.status;
        m_api.setPostitAt(index, shown);
    }
    std::exception_ptr failure;
    try {
        const records::PostItCreation reply = co_await m_api.updatePostit(edited);
        if (!reply.success)
            throw RefusedChangeError(refusal(reply.message));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && self && !isCancellation(failure)) {
        print(QStringLiteral("⚠️ Post-it non enregistré : ") + Diagnostics::outside(describe(failure)));
        // Only while the list still shows this change (a reload meanwhile has the truth).
        if (const qsizetype index = indexOf(); index >= 0 && m_api.m_postits[index].status == edited.status) {
            PostIt restored = m_api.m_postits[index];
            restored.status = loaded.status;
            m_api.setPostitAt(index, restored);
        }
    }
    if (self)
        finish(id, Record::postit, failure ? Outcome::failed : Outcome::succeeded);
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<void> ScheduleChanges::setPersonColor(User loaded, QString hexColor)
{
    const QString id = loaded.id;
    begin(id, Record::person);
    QPointer<ScheduleChanges> self(this);
    // The entry equal to the person, or after an earlier pick changed its colour, the entry
    // with the person's id.
    const QList<User> &users = m_api.m_users;
    qsizetype index = users.indexOf(loaded);
    for (qsizetype i = 0; i < users.size() && index < 0; ++i) {
        if (users[i].id == id)
            index = i;
    }
    QString former = loaded.api_id;
    if (index >= 0) {
        User entry = users[index];
        former = entry.api_id;
        entry.api_id = hexColor;
        m_api.setUserAt(index, entry);
    }
    const User changed{loaded.id, loaded.pseudo, loaded.entity, hexColor};
    std::exception_ptr failure;
    try {
        const records::UserUpdate reply = co_await m_api.updateUser(changed);
        if (!reply.success)
            throw RefusedChangeError(reply.message ? DebugText::map(*reply.message)
                                                   : QStringLiteral("Réponse invalide"));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && self && !isCancellation(failure)) {
        print(QStringLiteral("❌ Changement de couleur refusé, couleur précédente rétablie : ") +
              Diagnostics::outside(changed.pseudo));
        // The entry that still shows this colour gets the former one back, and so does the
        // chosen record.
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
    if (self)
        finish(id, Record::person, failure ? Outcome::failed : Outcome::succeeded);
    if (failure)
        std::rethrow_exception(failure);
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
