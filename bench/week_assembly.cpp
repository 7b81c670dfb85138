// The computation of the displayed week (merge on, people filter, overlap columns of sprints
// and bookings) for 250 and 5,000 loaded sprints. The 5,000 run reports x_floor: its cost
// over the 250 run's measured in the same process (near-linear growth stays well under 25).

#include "benchdata.h"
#include "ratio.h"
#include "weekassembly.h"

namespace {

QSet<QString> everybody()
{
    return {"alice", "bruno", "chloe", "david", "emma", "fanny", "gael",  "hugo",
            "ines",  "jules", "karim", "lea",   "malo", "nora",  "oscar", "paul"};
}

QList<records::Reservation> bookings(int count)
{
    QList<records::Reservation> out;
    for (int i = 0; i < count; ++i) {
        const int day = 2 + i % 5;
        const int hour = 8 + i % 9;
        out.append(
            {QString::number(i),
             "1",
             "b",
             QStringLiteral("2026-03-%1 %2:00:00").arg(day, 2, 10, QLatin1Char('0')).arg(hour, 2, 10, QLatin1Char('0')),
             QStringLiteral("2026-03-%1 %2:30:00")
                 .arg(day, 2, 10, QLatin1Char('0'))
                 .arg(hour + 1, 2, 10, QLatin1Char('0')),
             {},
             {},
             {},
             {}});
    }
    return out;
}

// What updateWeek computes (without publishing): the loaded week is copied, as the store does.
void assemble(const QList<records::Sprint> &loaded, const QList<records::Reservation> &reservations)
{
    QList<records::Sprint> week = loaded;
    auto sprints = WeekAssembly::layoutSprintColumns(
        WeekAssembly::filterForPeople(WeekAssembly::mergeDuplicateSprints(std::move(week)), everybody()));
    auto laidOut = WeekAssembly::layoutReservationColumns(reservations);
    benchmark::DoNotOptimize(sprints);
    benchmark::DoNotOptimize(laidOut);
}

const QList<records::Sprint> &week(int count)
{
    static const QList<records::Sprint> small = weekSprints(250);
    static const QList<records::Sprint> large = weekSprints(5000);
    return count == 250 ? small : large;
}

void WeekAssembly250(benchmark::State &state)
{
    const auto res = bookings(20);
    for (auto _ : state)
        assemble(week(250), res);
}
BENCHMARK(WeekAssembly250)->Unit(benchmark::kMicrosecond);

void WeekAssembly5000(benchmark::State &state)
{
    const auto res = bookings(20);
    // The floor is the 250-sprint run, repeated 20 times per iteration (5,000 / 250).
    runAgainstFloor(
        state, [&] { assemble(week(5000), res); },
        [&] {
            for (int i = 0; i < 20; ++i)
                assemble(week(250), res);
        });
    state.counters["x_floor"] = state.counters["x_floor"] * 20; // as the ratio of one run to one run
}
BENCHMARK(WeekAssembly5000)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
