// The week: its published state, its load (holidays, sprints, post-its, absence days, missing
// projects, bookings), and its assembly into the displayed week.

#include "storeweek.h"

#include "backendqueries.h"
#include "datetext.h"
#include "diagnostics.h"
#include "errors.h"
#include "listreplies.h"
#include "publishedlists.h"
#include "schedulecalendar.h"
#include "settings.h"
#include "storereference.h"
#include "storesession.h"
#include "syncstore.h"
#include "weekassembly.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QUuid>
#include <coroutine>
#include <memory>

// The week reads and makes records of every kind.
using namespace records;

namespace {

// Two turns of the event loop, asked for together when made: each turn is an event posted to
// the application object at the normal priority. A repaint asked for in the same turn (the
// lists or the post-its that the rebuild follows) is posted at a lower one and so comes after
// both: a rebuild's two publications are drawn once, with no paint of the emptied week or of
// the state it replaces in between. Each turn resumes its awaiter once, on the main thread.
class TwoTurns {
    // `arrived` counts the queued events that have run so far, `awaited` is the turn number the
    // suspended coroutine needs, and `waiting` holds that coroutine until its turn comes; it is
    // emptied once resumed.
    struct State {
        int arrived = 0;
        int awaited = 0;
        std::coroutine_handle<> waiting;
    };

public:
    // Both events are queued here, before anything awaits. Each lambda keeps its own copy of the
    // shared state, so a turn that runs after the TwoTurns object is gone still finds valid state.
    TwoTurns()
        : m_state(std::make_shared<State>())
    {
        for (int i = 0; i < 2; ++i) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [state = m_state] {
                    ++state->arrived;
                    // The handle is taken out before it is resumed, so a later arrival finds no
                    // waiter and resumes nothing twice. Example: awaiting the second turn, the
                    // first event leaves arrived at 1 (below 2) and does nothing; the second
                    // brings it to 2 and resumes.
                    if (state->waiting && state->arrived >= state->awaited)
                        std::exchange(state->waiting, {}).resume();
                },
                Qt::QueuedConnection);
        }
    }

    struct Turn {
        std::shared_ptr<State> state;
        int number;
        // A turn whose event has already run does not suspend at all.
        bool await_ready() const noexcept { return state->arrived >= number; }
        // Only one waiter is kept: awaiting a turn replaces whatever handle and number were stored
        // before.
        void await_suspend(std::coroutine_handle<> awaiter) const
        {
            state->awaited = number;
            state->waiting = awaiter;
        }
        void await_resume() const noexcept {}
    };
    Turn first() const { return {m_state, 1}; }
    Turn second() const { return {m_state, 2}; }

private:
    std::shared_ptr<State> m_state;
};

// Turns a public holiday into a full-day block from 09:00 to 18:00, with a time of 1.0 and the
// local name as title when there is one. The id comes from the date alone, so two holidays on the
// same date get the same id.
records::Sprint holidaySprint(const records::Holiday &h)
{
    records::Sprint s;
    s.id = QStringLiteral("holiday_") + h.date;
    s.title = h.localName.value_or(h.name);
    s.description = h.name;
    s.time = 1.0f;
    s.start_date = h.date;
    s.start_hour = QStringLiteral("09:00");
    s.end_date = h.date;
    s.end_hour = QStringLiteral("18:00");
    s.assigned_people = QStringLiteral("holiday");
    s.tags = QStringLiteral("holiday");
    return s;
}

struct HalfDay {
    const char *start;
    const char *end;
    int minutes;
};

// Half day 1 is the morning (09:00–12:30, 210 minutes) and 2 the afternoon (14:00–18:30, 270
// minutes). Any other value, 0 included, gives the whole day: 570 minutes, the two halves and the
// 90-minute gap between them.
HalfDay halfDayHours(qint64 halfDay)
{
    switch (halfDay) {
    case 1:
        return {"09:00", "12:30", 210};
    case 2:
        return {"14:00", "18:30", 270};
    default:
        return {"09:00", "18:30", 570};
    }
}

// Each label is shared by two enumerators. home_office keeps its key as the label, and a value the
// switch does not list gives an empty string.
QString typeLabel(records::AbsenceType type)
{
    using T = records::AbsenceType;
    switch (type) {
    case T::home_office:
        return QStringLiteral("home_office");
    case T::ecole:
    case T::cole_675734c3b9aa4:
        return QStringLiteral("École");
    case T::maladie:
    case T::maladie_675734c3bbd6e:
        return QStringLiteral("Maladie");
    case T::recuperation:
    case T::rcupration_675734c3bfa19:
        return QStringLiteral("Récupération");
    case T::sans_solde:
    case T::sans_solde_675734c3c2783:
        return QStringLiteral("Sans solde");
    case T::rtt:
    case T::rtt_675734c3c4a76:
        return QStringLiteral("RTT");
    case T::conges_payes:
    case T::congs_pays_675734c3c6d77:
        return QStringLiteral("Congés payés");
    case T::conges_speciaux_65cb4d794df34:
    case T::congs_spciaux_675734c3c95f2:
        return QStringLiteral("Congés spéciaux");
    }
    return {};
}

// Builds one day's block of an absence. The id takes a fresh random UUID on every call, so the
// same absence gets a new id on each load. The type label goes into project_id, and the time is
// the half day's minutes as a share of workingDayMinutes.
records::Sprint absenceDay(const records::Absence &a, const QString &day)
{
    const HalfDay hours = halfDayHours(a.half_day);
    records::Sprint s(day); // the day stands as the stamp
    s.id = QStringLiteral("ABSENCE") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    s.title = QStringLiteral("ABSENCE");
    s.description = a.hr_detail;
    s.project_id = typeLabel(a.type);
    s.time = float(hours.minutes) / float(records::workingDayMinutes);
    s.start_date = day;
    s.start_hour = QString::fromLatin1(hours.start);
    s.end_date = day;
    s.end_hour = QString::fromLatin1(hours.end);
    s.assigned_people = a.pseudo;
    s.isAbsence = a.status;
    return s;
}

// An instant as the diagnostic lines render it (UTC, with its offset).
QString instantText(const QDateTime &instant)
{
    // The "+0000" is literal text: the instant is converted to UTC first, so the offset it shows
    // is always zero.
    return instant.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss +0000"));
}

} // namespace

StoreWeek::StoreWeek(const StoreEnvironment &environment, StoreSession &session, StoreReference &reference,
                     QObject *parent)
    : QObject(parent)
    , m_env(environment)
    , m_session(session)
    , m_reference(reference)
{
}

StoreWeek::~StoreWeek() = default;

// ---- published state ------------------------------------------------------------------------------

void StoreWeek::setSprints(const QList<Sprint> &sprints)
{
    // A signal is emitted only when PublishedLists reports that the list actually changed.
    if (PublishedLists::replace(m_sprints, sprints))
        Q_EMIT sprintsChanged();
}

void StoreWeek::setSprintAt(qsizetype index, const Sprint &sprint)
{
    if (PublishedLists::replaceAt(m_sprints, index, sprint))
        Q_EMIT sprintChanged(index);
}

void StoreWeek::setOrigSprints(const QList<Sprint> &sprints)
{
    if (PublishedLists::replace(m_origSprints, sprints))
        Q_EMIT origSprintsChanged();
}

void StoreWeek::setReservations(const QList<Reservation> &reservations)
{
    if (PublishedLists::replace(m_reservations, reservations))
        Q_EMIT reservationsChanged();
}

void StoreWeek::setReservationAt(qsizetype index, const Reservation &reservation)
{
    if (PublishedLists::replaceAt(m_reservations, index, reservation))
        Q_EMIT reservationChanged(index);
}

void StoreWeek::setReservationsReady(bool ready)
{
    // Returning early keeps reservationsReadyChanged from firing when the value is the same.
    if (m_reservationsReady == ready)
        return;
    m_reservationsReady = ready;
    Q_EMIT reservationsReadyChanged(ready);
}

void StoreWeek::setPostits(const QList<PostIt> &postits)
{
    if (PublishedLists::replace(m_postits, postits))
        Q_EMIT postitsChanged();
}

void StoreWeek::setPostitAt(qsizetype index, const PostIt &postit)
{
    if (PublishedLists::replaceAt(m_postits, index, postit))
        Q_EMIT postitChanged(index);
}

// ---- week load and assembly ---------------------------------------------------------------------

QCoro::Task<void> StoreWeek::fetchWeekSprints(QStringList users, QDateTime date, bool withPostits, CancelToken cancel)
{
    // The QPointer turns null if the store is destroyed while a request is pending. The lambda
    // captures `self` and `cancel` by reference and is called after each co_await.
    QPointer<StoreWeek> self(this);
    // After every suspension: stop when the load was cancelled or the store is gone.
    const auto resume = [&] {
        if (!self)
            throw CancelledError();
        cancel.check();
    };
    const IsoWeek week = isoWeekOf(date);
    const QDate local = date.toLocalTime().date();
    co_await m_reference.holidaysFR(local.year(), cancel);
    resume();
    // From November on, the next year's holidays are fetched as well, so a week that reaches into
    // January finds them in the cache too.
    if (local.month() >= 11) {
        co_await m_reference.holidaysFR(local.year() + 1, cancel);
        resume();
    }
    const auto range = weekDateRange(week.week, week.weekYear);
    // A week whose date range cannot be computed ends the load before any request is sent or
    // anything is published.
    if (!range)
        co_return;
    QList<Sprint> holidays;
    const auto monday = dayFormatter().parse(range->first);
    const auto friday = dayFormatter().parse(range->second);
    // If either bound cannot be parsed, the week simply has no holiday blocks; its sprints are
    // still loaded.
    if (monday && friday) {
        const QList<Holiday> found = m_reference.cachedHolidays(*monday, *friday);
        if (!found.isEmpty()) {
            QStringList texts;
            for (const Holiday &h : found)
                texts.append(QStringLiteral("%1 (%2)").arg(Diagnostics::outside(h.name), Diagnostics::outside(h.date)));
            print(QStringLiteral("🎉 Jours fériés dans la semaine:  ") + texts.join(QStringLiteral(", ")));
        }
        for (const Holiday &h : found)
            holidays.append(holidaySprint(h));
    }

    const QVariantMap parameters =
        StoreSession::queryParameter(BackendQueries::weekSprints(users, range->first, range->second));
    // The requests run one after another: sprints, then post-its, then absences, then missing
    // projects. A failure or cancellation at any step publishes nothing.
    const QByteArray bytes = co_await m_session.authorizedGet(QStringLiteral("/sprint/"), parameters, cancel);
    resume();
    const QList<Sprint> fetched =
        ListReplies::decode<SprintSearchResponse>(bytes, "Sprint", BackendQueries::pageLimit).data.Sprint;
    print(QStringLiteral("✅ Week Sprints trouvés : %1").arg(fetched.size()));

    if (withPostits) {
        co_await fetchWeekPostit(users, date, cancel);
        resume();
    }
    // The whole week's absences are wanted here, so onlyThatDay is false.
    const QList<Sprint> absenceDays = co_await fetchWeekAbsences(users, date, false, cancel);
    resume();

    // Projects that the sprints name and that no local copy knows, each fetched once.
    QStringList wanted;
    // Project ids are gathered in the order the sprints name them, and each id is added once.
    for (const Sprint &s : fetched) {
        if (records::refersToItem(s.project_id) && !wanted.contains(*s.project_id))
            wanted.append(*s.project_id);
    }
    // The synced copy of the project list is used first, then the local preference, then an empty
    // list.
    QList<Project> stored =
        m_reference.syncedValue<QList<Project>>(SettingKeys::projectsData)
            .value_or(m_reference.preference<QList<Project>>(SettingKeys::projectsData).value_or(QList<Project>{}));
    QSet<QString> known;
    for (const Project &p : stored)
        known.insert(p.id);
    for (const Project &p : m_reference.projects())
        known.insert(p.id);
    QStringList missing;
    for (const QString &id : wanted) {
        if (!known.contains(id))
            missing.append(id);
    }
    if (!missing.isEmpty()) {
        // A project that fails to fetch is left out, but cancellation is still checked after every
        // attempt.
        for (const QString &id : missing) {
            try {
                stored.append(co_await m_reference.ensureProjectCached(id, cancel));
            } catch (const Error &) {
                // a project that cannot be fetched is skipped
            }
            resume();
        }
        // The project list is written back only when some project was missing, and it is written
        // even if every fetch failed.
        m_reference.setPreference(SettingKeys::projectsData, json::encode(stored));
    }

    // The loaded week is published only after every step succeeded, and the loaded people are
    // recorded at the same moment, so the two always describe the same load.
    setOrigSprints(fetched + absenceDays + holidays);
    m_loadedPeople = users;
    co_await updateWeek();
}

QCoro::Task<void> StoreWeek::updateWeek()
{
    print(QStringLiteral("update week"));
    QList<Sprint> week = m_origSprints;
    // Merging runs only in multi-user mode, before the people filter and the column layout.
    if (m_env.settings->get(SettingKeys::isMultiUser))
        week = WeekAssembly::mergeDuplicateSprints(std::move(week));
    QSet<QString> pseudos;
    for (const User &u : m_reference.selectPeople())
        pseudos.insert(u.pseudo);
    const QList<Sprint> sprints =
        WeekAssembly::layoutSprintColumns(WeekAssembly::filterForPeople(std::move(week), pseudos));
    // Bookings are not fetched here: the current list is only laid out again.
    const QList<Reservation> reservations = WeekAssembly::layoutReservationColumns(m_reservations);

    // Empty lists first, then the new ones, so that every view builds its blocks anew.
    QPointer<StoreWeek> self(this);
    // Constructing TwoTurns queues both events now, before the first await.
    const TwoTurns turns;
    co_await turns.first();
    if (!self)
        co_return;
    // The views get empty lists in the first turn and the new lists in the second.
    setSprints({});
    setReservations({});
    co_await turns.second();
    if (!self)
        co_return;
    setSprints(sprints);
    setReservations(reservations);
}

QCoro::Task<QList<records::Sprint>> StoreWeek::fetchWeekAbsences(QStringList pseudos, QDateTime date, bool onlyThatDay,
                                                                 CancelToken cancel)
{
    // Absences are asked for one month either side of the date, so any absence that overlaps the
    // week is included.
    const QDateTime localDate = date.toLocalTime();
    const QString from = dayFormatter().format(localDate.addMonths(-1));
    const QString to = dayFormatter().format(localDate.addMonths(1));
    const QVariantMap parameters = StoreSession::queryParameter(BackendQueries::absences(pseudos, from, to));
    const QByteArray bytes = co_await m_session.authorizedGet(QStringLiteral("/absence/"), parameters, cancel);
    const QList<Absence> absences =
        ListReplies::decode<AbsenceSearchResponse>(bytes, "Absence", BackendQueries::pageLimit).data.Absence;
    print(QStringLiteral("✅ Absences trouvées : %1").arg(absences.size()));

    // The local week: Monday 00:00 to Saturday 00:00 in the machine's zone.
    const QDate mondayDate = localDate.date().addDays(1 - localDate.date().dayOfWeek());
    const QDateTime w0 = datetext::localInstant(mondayDate, QTime(0, 0));
    const QDateTime w5 = w0.addDays(5);
    const QString dateText = localDayFormatter().format(localDate);
    // An hour that cannot be parsed falls back to the current time instead of dropping the
    // absence.
    const auto read = [this](const QString &day, const char *hour) {
        return dayHourFormatter().parse(day + u' ' + QLatin1String(hour)).value_or(now());
    };

    QList<Sprint> days;
    for (const Absence &a : absences) {
        const QDateTime start = read(a.start_date, "09:00");
        // Absences that start after the week's end or end before its start are skipped.
        if (start > w5)
            continue;
        const QDateTime end = read(a.end_date, "18:30");
        if (end < w0)
            continue;
        // Compared as instants: an absence begun before the week starts at Monday 00:00 and
        // may reach the Saturday, which equals the week's end.
        for (QDateTime c = start < w0 ? w0 : start; !(end < c) && !(w5 < c); c = c.addDays(1)) {
            const QString day = localDayFormatter().format(c);
            print(day + u' ' + dateText);
            // With onlyThatDay set, only the block for the asked-for date is kept.
            if (!onlyThatDay || day == dateText)
                days.append(absenceDay(a, day));
        }
    }
    co_return days;
}

QCoro::Task<void> StoreWeek::fetchWeekPostit(QStringList users, QDateTime date, CancelToken cancel)
{
    const IsoWeek week = isoWeekOf(date);
    const auto range = weekDateRange(week.week, week.weekYear);
    if (!range)
        co_return;
    print(QStringLiteral("fetchWeekPostit"));
    const QVariantMap parameters =
        StoreSession::queryParameter(BackendQueries::weekPostits(users, range->first, range->second));
    const QByteArray bytes = co_await m_session.authorizedGet(QStringLiteral("/postit/"), parameters, cancel);
    const QList<PostIt> postits =
        ListReplies::decode<PostItSearchResponse>(bytes, "Postit", BackendQueries::pageLimit).data.Postit;
    print(QStringLiteral("✅ PostIt trouvés : %1").arg(postits.size()));
    // Cancellation is checked after the reply arrives, so a cancelled read leaves the post-its
    // unchanged.
    cancel.check();
    setPostits(postits);
}

QCoro::Task<void> StoreWeek::fetchWeekReservations(QDateTime date, CancelToken cancel)
{
    co_await readReservations(std::move(date), std::move(cancel), true);
}

QCoro::Task<void> StoreWeek::readReservations(QDateTime date, CancelToken cancel, bool anotherWeek)
{
    const IsoWeek week = isoWeekOf(date);
    const auto range = weekDateRange(week.week, week.weekYear);
    if (!range)
        co_return;
    m_bookingsWeek = date;
    // Each read takes the next number; if clearReservations or a newer read bumps the counter
    // meanwhile, this read returns without publishing.
    const quint64 read = ++m_bookingReads;
    // For another week, the current bookings are marked not ready until the new ones arrive.
    // Rereading the same week keeps them shown.
    if (anotherWeek)
        setReservationsReady(false);
    // The upper bound is the range's last day at 23:59:59, so bookings on that day are included.
    const QString upperBound = range->second + QStringLiteral(" 23:59:59");
    const QVariantMap parameters = StoreSession::queryParameter(BackendQueries::weekBookings(range->first, upperBound));
    const QByteArray bytes =
        co_await m_session.authorizedGet(QStringLiteral("/equipment-room-booking/"), parameters, cancel);
    const QList<Reservation> bookings =
        ListReplies::decode<ReservationSearchResponse>(bytes, "EquipmentRoomBooking", BackendQueries::pageLimit)
            .data.EquipmentRoomBooking;
    print(QStringLiteral("✅ Week Reservations trouvés : %1").arg(bookings.size()));
    for (const Reservation &r : bookings) {
        print(QStringLiteral("booking %1 %2 %3 %4")
                  .arg(instantText(r.startDateValue()), instantText(r.endDateValue()), Diagnostics::outside(r.title))
                  .arg(r.durationMinutes()));
    }
    // A cancelled read throws here, before the staleness check and before anything is published.
    cancel.check();
    if (read != m_bookingReads)
        co_return;
    replaceReservations(bookings, week.week, week.weekYear);
}

void StoreWeek::replaceReservations(const QList<Reservation> &reservations, int week, int year)
{
    // The columns are laid out first and then sorted by start. The log prints column 0 of 1 for a
    // booking that has no column.
    QList<Reservation> laidOut = WeekAssembly::layoutReservationColumns(reservations);
    WeekAssembly::sortReservationsByStart(laidOut);
    print(QStringLiteral("🔄 Replacing reservations: count=%1 week=%2 year=%3").arg(laidOut.size()).arg(week).arg(year));
    for (const Reservation &r : laidOut) {
        print(QStringLiteral("→ resa id=%1 title=%2 start=%3 end=%4 col=%5/%6")
                  .arg(Diagnostics::outside(r.id), Diagnostics::outside(r.title), Diagnostics::outside(r.start_date),
                       Diagnostics::outside(r.end_date))
                  .arg(r._columnIndex.value_or(0))
                  .arg(r._totalColumns.value_or(1)));
    }
    setReservations(laidOut);
    // Readiness comes back only after the new list has been published.
    setReservationsReady(true);
}

void StoreWeek::clearReservations()
{
    // Raising the counter makes any read still in flight stale. Readiness is left as it is.
    m_bookingsWeek.reset();
    ++m_bookingReads;
    setReservations({});
}

// With no booking week recorded, nothing is read: the displayed week is rebuilt from the loaded
// lists.
QCoro::Task<void> StoreWeek::rereadReservations()
{
    // The same week: its bookings stay shown until the new list replaces them.
    if (m_bookingsWeek)
        co_await readReservations(*m_bookingsWeek, CancelToken::none(), false);
    else
        co_await updateWeek();
}
