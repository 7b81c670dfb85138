// The week load (holidays, sprints, post-its, absence days, missing projects) and the
// rebuild of the displayed week.

#include "dadudedapi.h"

#include "backendqueries.h"
#include "datetext.h"
#include "diagnostics.h"
#include "errors.h"
#include "listreplies.h"
#include "schedulecalendar.h"
#include "settings.h"
#include "syncstore.h"
#include "weekassembly.h"

#include <QCoreApplication>
#include <coroutine>
#include <memory>

namespace {

// Two turns of the event loop, asked for together when made: each turn is an event posted to
// the application object at the normal priority. A repaint asked for in the same turn (the
// lists or the post-its that the rebuild follows) is posted at a lower one and so comes after
// both: a rebuild's two publications are drawn once, with no paint of the emptied week or of
// the state it replaces in between. Each turn resumes its awaiter once, on the main thread.
class TwoTurns {
    struct State {
        int arrived = 0;
        int awaited = 0;
        std::coroutine_handle<> waiting;
    };

public:
    TwoTurns()
        : m_state(std::make_shared<State>())
    {
        for (int i = 0; i < 2; ++i) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [state = m_state] {
                    ++state->arrived;
                    if (state->waiting && state->arrived >= state->awaited)
                        std::exchange(state->waiting, {}).resume();
                },
                Qt::QueuedConnection);
        }
    }

    struct Turn {
        std::shared_ptr<State> state;
        int number;
        bool await_ready() const noexcept { return state->arrived >= number; }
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

} // namespace

QCoro::Task<void> DadudedAPI::fetchWeekSprints(QStringList users, QDateTime date, bool withPostits, CancelToken cancel)
{
    QPointer<DadudedAPI> self(this);
    // After every suspension: stop when the load was cancelled or the store is gone.
    const auto resume = [&] {
        if (!self)
            throw CancelledError();
        cancel.check();
    };
    const IsoWeek week = isoWeekOf(date);
    const QDate local = date.toLocalTime().date();
    co_await holidaysFR(local.year(), cancel);
    resume();
    if (local.month() >= 11) {
        co_await holidaysFR(local.year() + 1, cancel);
        resume();
    }
    const auto range = weekDateRange(week.week, week.weekYear);
    if (!range)
        co_return;
    QList<Sprint> holidays;
    const auto monday = dayFormatter().parse(range->first);
    const auto friday = dayFormatter().parse(range->second);
    if (monday && friday) {
        const QList<Holiday> found = cachedHolidays(*monday, *friday);
        if (!found.isEmpty()) {
            QStringList texts;
            for (const Holiday &h : found)
                texts.append(QStringLiteral("%1 (%2)").arg(Diagnostics::outside(h.name), Diagnostics::outside(h.date)));
            print(QStringLiteral("🎉 Jours fériés dans la semaine:  ") + texts.join(QStringLiteral(", ")));
        }
        for (const Holiday &h : found)
            holidays.append(holidaySprint(h));
    }

    const QVariantMap parameters = queryParameter(BackendQueries::weekSprints(users, range->first, range->second));
    const QByteArray bytes = co_await authorizedGet(QStringLiteral("/sprint/"), parameters, cancel);
    resume();
    const QList<Sprint> fetched =
        ListReplies::decode<SprintSearchResponse>(bytes, "Sprint", BackendQueries::pageLimit).data.Sprint;
    print(QStringLiteral("✅ Week Sprints trouvés : %1").arg(fetched.size()));

    if (withPostits) {
        co_await fetchWeekPostit(users, date, cancel);
        resume();
    }
    const QList<Sprint> absenceDays = co_await fetchWeekAbsences(users, date, false, cancel);
    resume();

    // Projects that the sprints name and that no local copy knows, each fetched once.
    QStringList wanted;
    for (const Sprint &s : fetched) {
        if (records::refersToItem(s.project_id) && !wanted.contains(*s.project_id))
            wanted.append(*s.project_id);
    }
    QList<Project> stored =
        syncedValue<QList<Project>>(QStringLiteral("projectsData"))
            .value_or(preference<QList<Project>>(QStringLiteral("projectsData")).value_or(QList<Project>{}));
    QSet<QString> known;
    for (const Project &p : stored)
        known.insert(p.id);
    for (const Project &p : m_projects)
        known.insert(p.id);
    QStringList missing;
    for (const QString &id : wanted) {
        if (!known.contains(id))
            missing.append(id);
    }
    if (!missing.isEmpty()) {
        for (const QString &id : missing) {
            try {
                stored.append(co_await ensureProjectCached(id, cancel));
            } catch (const Error &) {
                // a project that cannot be fetched is skipped
            }
            resume();
        }
        setPreference(QStringLiteral("projectsData"), json::encode(stored));
    }

    setOrigSprints(fetched + absenceDays + holidays);
    m_loadedPeople = users;
    co_await updateWeek();
}

QCoro::Task<void> DadudedAPI::updateWeek()
{
    print(QStringLiteral("update week"));
    QList<Sprint> week = m_origSprints;
    if (isMultiUser())
        week = WeekAssembly::mergeDuplicateSprints(std::move(week));
    QSet<QString> pseudos;
    for (const User &u : m_selectPeople)
        pseudos.insert(u.pseudo);
    const QList<Sprint> sprints =
        WeekAssembly::layoutSprintColumns(WeekAssembly::filterForPeople(std::move(week), pseudos));
    const QList<Reservation> reservations = WeekAssembly::layoutReservationColumns(m_reservations);

    // Empty lists first, then the new ones, so that every view builds its blocks anew.
    QPointer<DadudedAPI> self(this);
    const TwoTurns turns;
    co_await turns.first();
    if (!self)
        co_return;
    setSprints({});
    setReservations({});
    co_await turns.second();
    if (!self)
        co_return;
    setSprints(sprints);
    setReservations(reservations);
}
