// The computation of the displayed week (merge on, people filter, overlap columns of sprints
// and bookings) for 250 and 5,000 loaded sprints. The 5,000 run reports x_floor: its cost
// over the 250 run's measured in the same process (near-linear growth stays well under 25).

#include "benchdata.h"
#include "ratio.h"
#include "weekfloor.h"

namespace {

const QList<records::Sprint> &week(int count)
{
    static const QList<records::Sprint> small = weekSprints(250);
    static const QList<records::Sprint> large = weekSprints(5000);
    return count == 250 ? small : large;
}

void WeekAssembly250(benchmark::State &state)
{
    const auto res = weekBookings(20);
    for (auto _ : state)
        assembleWeek(week(250), res);
}
BENCHMARK(WeekAssembly250)->Unit(benchmark::kMicrosecond);

void WeekAssembly5000(benchmark::State &state)
{
    const auto res = weekBookings(20);
    // The floor is the 250-sprint run, repeated 20 times per iteration (5,000 / 250).
    runAgainstFloor(
        state, [&] { assembleWeek(week(5000), res); },
        [&] {
            for (int i = 0; i < 20; ++i)
                assembleWeek(week(250), res);
        });
    state.counters["x_floor"] = state.counters["x_floor"] * 20; // as the ratio of one run to one run
}
BENCHMARK(WeekAssembly5000)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
