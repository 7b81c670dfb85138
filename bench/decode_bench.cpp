// Strict decoding of a 250-sprint week reply, reported against the raw JSON parse of the
// same bytes (x_floor). The strict decode should stay within 2x of the raw parse.

#include "benchdata.h"
#include "ratio.h"

static const QByteArray &reply()
{
    static const QByteArray bytes = weekSprintReply(250);
    return bytes;
}

static void rawParse()
{
    QJsonDocument doc = QJsonDocument::fromJson(reply());
    benchmark::DoNotOptimize(doc);
}

static void RawParse(benchmark::State &state)
{
    for (auto _ : state)
        rawParse();
    state.SetBytesProcessed(int64_t(state.iterations()) * reply().size());
}
BENCHMARK(RawParse);

static void StrictDecode(benchmark::State &state)
{
    runAgainstFloor(
        state,
        [] {
            auto decoded = json::decode<records::SprintSearchResponse>(reply());
            benchmark::DoNotOptimize(decoded);
        },
        rawParse);
    state.SetBytesProcessed(int64_t(state.iterations()) * reply().size());
}
BENCHMARK(StrictDecode)->UseManualTime();

BENCHMARK_MAIN();
