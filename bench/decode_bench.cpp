// Strict decoding of a week reply of 250 and of 5,000 sprints, each reported against the raw
// JSON parse of the same bytes (x_floor). The strict decode should stay within 1.5x of the
// raw parse.

#include "benchdata.h"
#include "ratio.h"

static const QByteArray &reply(int count)
{
    static const QByteArray small = weekSprintReply(250);
    static const QByteArray large = weekSprintReply(5000);
    return count == 250 ? small : large;
}

static void rawParse(int count)
{
    QJsonDocument doc = QJsonDocument::fromJson(reply(count));
    benchmark::DoNotOptimize(doc);
}

static void RawParse(benchmark::State &state)
{
    const int count = int(state.range(0));
    for (auto _ : state)
        rawParse(count);
    state.SetBytesProcessed(int64_t(state.iterations()) * reply(count).size());
}
BENCHMARK(RawParse)->Arg(250)->Arg(5000);

static void StrictDecode(benchmark::State &state)
{
    const int count = int(state.range(0));
    runAgainstFloor(
        state,
        [count] {
            auto decoded = json::decode<records::SprintSearchResponse>(reply(count));
            benchmark::DoNotOptimize(decoded);
        },
        [count] { rawParse(count); });
    state.SetBytesProcessed(int64_t(state.iterations()) * reply(count).size());
}
BENCHMARK(StrictDecode)->Arg(250)->Arg(5000)->UseManualTime();

BENCHMARK_MAIN();
