// The week switch as the user feels it: the store publishes an assembled week (the empty
// list, then the new one) and the week pane's grid retires the old blocks, makes one block
// per shown sprint, lays them out and is painted once, offscreen, with no back end.
//
// WeekSwitch250 reports x_floor against the week assembly of the same 250 sprints (what the
// store computes before it publishes); WeekSwitch1000 against the 250-sprint switch, as the
// ratio of one run to one run (near-linear growth stays under 5). Goal: a 250-sprint switch
// inside one frame at 60 Hz (16 ms). WeekChange250 is the change of week as the user makes it
// (the rows made anew for the other week, then its 250 sprints published), back and forth
// between two weeks, against the same floor as WeekSwitch250.
//
// AllDayDragFrame20 is one frame of a block's drag in a week with 20 all-day sprints (and the
// timed sprints of the 250): the dragged sprint previewed half an hour later or back in the
// store's list, the grid and the all-day band brought up to date and painted. It reports
// x_floor against the band's first build of that week (its columns made from nothing, laid
// out and painted): a frame that makes the band anew costs at least that.

#include "benchdata.h"
#include "ratio.h"

#include "alldayband.h"
#include "calendarview.h"
#include "clock.h"
#include "dadudedapi.h"
#include "daysgrid.h"
#include "eventview.h"
#include "mainviewstate.h"
#include "schedulechanges.h"
#include "secretstore.h"
#include "settings.h"
#include "sprintref.h"
#include "storeseed.h"
#include "syncstore.h"
#include "weekassembly.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QTemporaryDir>

namespace {

const QStringList people{"alice", "bruno", "chloe", "david", "emma", "fanny", "gael",  "hugo",
                         "ines",  "jules", "karim", "lea",   "malo", "nora",  "oscar", "paul"};

QSet<QString> everybody()
{
    return QSet<QString>(people.cbegin(), people.cend());
}

// What the store's week assembly computes from the loaded week (merge on, everybody chosen).
QList<records::Sprint> assemble(const QList<records::Sprint> &loaded)
{
    QList<records::Sprint> week = loaded;
    return WeekAssembly::layoutSprintColumns(
        WeekAssembly::filterForPeople(WeekAssembly::mergeDuplicateSprints(std::move(week)), everybody()));
}

// A store without back end (every request fails closed at once) and the week pane over it,
// on Wednesday 4 March 2026 (the benchmark week), 08:00 to 18:30 visible.
class Pane {
public:
    Pane()
    {
        const QDateTime now(QDate(2026, 3, 4), QTime(10, 30));
        Clock::setSource([now] { return now; });
        m_settings = std::make_unique<Settings>(m_dir.filePath(QStringLiteral("settings.ini")));
        m_syncStore = std::make_unique<SyncStore>(m_dir.filePath(QStringLiteral("sync-store.json")));
        m_settings->setValue(QStringLiteral("userName"), QStringLiteral("lea"));
        m_settings->setValue(QStringLiteral("calHours"), QStringLiteral("16,37"));
        m_settings->setValue(QStringLiteral("isMultiUser"), true);
        StoreEnvironment env;
        env.settings = m_settings.get();
        env.syncStore = m_syncStore.get();
        env.secrets = &m_secrets;
        env.network = &m_network;
        env.startTokenTimer = false;
        env.clock = [now] { return now; };
        env.diagnostics = [](const QString &) {};
        m_api = std::make_unique<TestStore>(env);
        m_state = std::make_unique<MainViewState>();
        m_view = std::make_unique<CalendarView>(*m_api, *m_state);
        m_view->resize(1000, 700);
        m_view->show();
        // The day headers come with a reload, which fails at once without a back end.
        m_view->reloadWeek();
        QElapsedTimer waited;
        waited.start();
        while (m_view->isReloading() && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QList<records::User> users;
        for (int i = 0; i < people.size(); ++i)
            users.append({QString::number(i + 1), people[i], QStringLiteral("7_tisserans"),
                          QStringLiteral("%1").arg(0x3498DB + 0x101010 * i, 6, 16, QLatin1Char('0')).right(6)});
        StoreSeed::publish(*m_api, users, QSet<records::User>(users.cbegin(), users.cend()), {}, {}, {}, {}, {});
        settle();
        qApp->installEventFilter(&m_paints);
    }

    // One switch: publication, blocks retired and made, then the window's own repaint of what
    // changed (into the offscreen platform's backing store), done now rather than on a later turn.
    void show(const QList<records::Sprint> &displayed)
    {
        StoreSeed::publishDisplayedWeek(*m_api, displayed);
        settle();
    }

    // A change of week as the user makes it: the pane's rows are made anew for the week of
    // `weekDate` (its reload fails at once without a back end and keeps the list shown), then
    // the store publishes that week.
    void change(const QDateTime &weekDate, const QList<records::Sprint> &displayed)
    {
        m_state->setWeekDate(weekDate);
        settle();
        StoreSeed::publishDisplayedWeek(*m_api, displayed);
        settle();
    }

    // One frame of a drag: the sprint at `index` previewed at `edited`, then what follows it.
    void preview(qsizetype index, const records::Sprint &edited)
    {
        m_api->changes().previewSprint(SprintRef::of(m_api->sprints().at(index)), edited);
        settle();
    }
    const QList<records::Sprint> &sprints() const { return m_api->sprints(); }

    // The all-day band's columns made from nothing, laid out and painted.
    void buildBand()
    {
        m_view->daysGrid()->allDayBand()->rebuild();
        settle();
    }
    int bandChips() const
    {
        int count = 0;
        for (int day = 0; day < 5; ++day)
            count += int(m_view->daysGrid()->allDayBand()->chips(day).size());
        return count;
    }

    int blockCount() const { return int(m_view->daysGrid()->sprintBlocks().size()); }
    // Paint events the blocks received since the last call.
    int takeBlockPaints() { return std::exchange(m_paints.count, 0); }

private:
    struct PaintCounter : QObject {
        int count = 0;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() == QEvent::Paint && qobject_cast<EventView *>(o))
                ++count;
            return false;
        }
    };

    // Retired blocks deleted, then the posted layout and update requests.
    static void settle()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendPostedEvents();
    }

    PaintCounter m_paints;

    QTemporaryDir m_dir;
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<SyncStore> m_syncStore;
    MemorySecretStore m_secrets;
    QNetworkAccessManager m_network;
    std::unique_ptr<TestStore> m_api;
    std::unique_ptr<MainViewState> m_state;
    std::unique_ptr<CalendarView> m_view;
};

Pane *pane = nullptr;

const QList<records::Sprint> &loaded(int count)
{
    static const QList<records::Sprint> small = weekSprints(250);
    static const QList<records::Sprint> large = weekSprints(1000);
    return count == 250 ? small : large;
}

const QList<records::Sprint> &displayed(int count)
{
    static const QList<records::Sprint> small = assemble(loaded(250));
    static const QList<records::Sprint> large = assemble(loaded(1000));
    return count == 250 ? small : large;
}

// The same sprints a week later.
QList<records::Sprint> weekLater(QList<records::Sprint> sprints)
{
    const auto later = [](const QString &day) {
        return QDate::fromString(day, Qt::ISODate).addDays(7).toString(Qt::ISODate);
    };
    for (records::Sprint &s : sprints) {
        s.start_date = later(s.start_date);
        s.end_date = later(s.end_date);
    }
    return sprints;
}

void WeekAssembly250(benchmark::State &state)
{
    for (auto _ : state) {
        auto week = assemble(loaded(250));
        benchmark::DoNotOptimize(week);
    }
}
BENCHMARK(WeekAssembly250)->Unit(benchmark::kMicrosecond);

void WeekSwitch250(benchmark::State &state)
{
    runAgainstFloor(
        state, [] { pane->show(displayed(250)); },
        [] {
            auto week = assemble(loaded(250));
            benchmark::DoNotOptimize(week);
        });
    pane->takeBlockPaints();
    pane->show(displayed(250));
    state.counters["blocks"] = pane->blockCount();
    state.counters["paints"] = pane->takeBlockPaints();
}
BENCHMARK(WeekSwitch250)->UseManualTime()->Unit(benchmark::kMillisecond);

// Back and forth between the benchmark week and the next one, each shown with 250 sprints.
void WeekChange250(benchmark::State &state)
{
    static const QList<records::Sprint> next = weekLater(displayed(250));
    const QDateTime weeks[2] = {QDateTime(QDate(2026, 3, 4), QTime(10, 30)),
                                QDateTime(QDate(2026, 3, 11), QTime(10, 30))};
    int shown = 0;
    runAgainstFloor(
        state,
        [&] {
            shown = 1 - shown;
            pane->change(weeks[shown], shown ? next : displayed(250));
        },
        [] {
            auto week = assemble(loaded(250));
            benchmark::DoNotOptimize(week);
        });
    pane->takeBlockPaints();
    pane->change(weeks[1 - shown], shown ? displayed(250) : next);
    state.counters["blocks"] = pane->blockCount();
    state.counters["paints"] = pane->takeBlockPaints();
    pane->change(weeks[0], displayed(250));
}
BENCHMARK(WeekChange250)->UseManualTime()->Unit(benchmark::kMillisecond);

void WeekSwitch1000(benchmark::State &state)
{
    // The floor is the 250-sprint switch, four times per iteration (1,000 / 250).
    runAgainstFloor(
        state, [] { pane->show(displayed(1000)); },
        [] {
            for (int i = 0; i < 4; ++i)
                pane->show(displayed(250));
        });
    state.counters["x_floor"] = state.counters["x_floor"] * 4; // as the ratio of one run to one run
    pane->takeBlockPaints();
    pane->show(displayed(1000));
    state.counters["blocks"] = pane->blockCount();
    state.counters["paints"] = pane->takeBlockPaints();
}
BENCHMARK(WeekSwitch1000)->UseManualTime()->Unit(benchmark::kMillisecond);

// The timed sprints of the 250 and 20 all-day sprints, four a day for different people.
const QList<records::Sprint> &allDayWeek()
{
    static const QList<records::Sprint> week = [] {
        QList<records::Sprint> loadedWeek;
        for (const records::Sprint &s : loaded(250)) {
            if (s.end_hour && !s.end_hour->isEmpty())
                loadedWeek.append(s);
        }
        for (int i = 0; i < 20; ++i) {
            records::Sprint s(QStringLiteral("2026-02-27 10:12:00"));
            s.id = QString::number(9000 + i);
            s.title = QStringLiteral("Tournage %1 - plateau").arg(i);
            s.project_id = QString::number(100 + i);
            s.start_date = s.end_date = QStringLiteral("2026-03-%1").arg(2 + i % 5, 2, 10, QLatin1Char('0'));
            s.end_hour = QString();
            s.time = 1;
            s.assigned_people = people[i % people.size()];
            loadedWeek.append(s);
        }
        return assemble(loadedWeek);
    }();
    return week;
}

void AllDayDragFrame20(benchmark::State &state)
{
    pane->show(allDayWeek());
    // The first timed sprint is the one dragged.
    const auto dragged = std::find_if(allDayWeek().cbegin(), allDayWeek().cend(),
                                      [](const records::Sprint &s) { return s.end_hour && !s.end_hour->isEmpty(); });
    const qsizetype index = dragged - allDayWeek().cbegin();
    const auto later = [](const QString &hour) {
        return QTime::fromString(hour, QStringLiteral("HH:mm")).addSecs(30 * 60).toString(QStringLiteral("HH:mm"));
    };
    records::Sprint moved = *dragged;
    moved.start_hour = later(*moved.start_hour);
    moved.end_hour = later(*moved.end_hour);
    const records::Sprint positions[2] = {moved, *dragged};
    int step = 0;
    runAgainstFloor(
        state,
        [&] {
            pane->preview(index, positions[step]);
            step = 1 - step;
        },
        [] { pane->buildBand(); });
    state.counters["chips"] = pane->bandChips();
}
BENCHMARK(AllDayDragFrame20)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Pane thePane;
    pane = &thePane;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    pane = nullptr;
    return 0;
}
