#include "obsfile/details.h"

#include <benchmark/benchmark.h>

namespace {

const QString head = QStringLiteral("  1Anna Berg         113412.5 48 845.0 5202115 7.32211512.87");

// A record line with every key, as a coordinator's file holds them.
void BM_ParseEveryKey(benchmark::State& state) {
    const QString line = head + "|result=negative sigmaD=0.2 sigmaR=0.25 start=21:14:00 end=21:16:30.5 "
                                "exposure=0.04 datum=3 offset=-14 fit=no clock=free";
    for (auto _ : state)
        benchmark::DoNotOptimize(obsfile::ParseRecordDetails(line));
}
BENCHMARK(BM_ParseEveryKey);

// A plain line: what every line of a file without details costs.
void BM_ParsePlain(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(obsfile::ParseRecordDetails(head));
}
BENCHMARK(BM_ParsePlain);

// A hostile tail of many distinct unknown keys (and as many again duplicated): reading stays
// linear in the items.
void BM_ParseManyKeys(benchmark::State& state) {
    QString line = head + u'|';
    for (int i = 0; i < state.range(0); ++i)
        line += QStringLiteral("k%1=%2 ").arg(i % (state.range(0) / 2)).arg(i);
    for (auto _ : state)
        benchmark::DoNotOptimize(obsfile::ParseRecordDetails(line));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseManyKeys)->Arg(1000)->Arg(100000)->Complexity();

// Replace with every control set, on a line that has them all.
void BM_EditEveryKey(benchmark::State& state) {
    const QString line = head + "|result=negative sigmaD=0.2 sigmaR=0.25 start=21:14:00 end=21:16:30.5 "
                                "exposure=0.04 datum=3 offset=-14 fit=no clock=free";
    const std::vector<obsfile::DetailEdit> edits{
        {"result", "unsure"}, {"sigmaD", "0.3"}, {"datum", std::nullopt}, {"offset", "-13.5"}};
    for (auto _ : state)
        benchmark::DoNotOptimize(obsfile::EditRecordDetails(line, edits, nullptr));
}
BENCHMARK(BM_EditEveryKey);

// What a click on a list line costs: the observer boxes and the detail controls loaded from a line
// of 20 MB. Its tail is other text (0), 5 million short unknown items (1), or one value of 20 MB
// (2).
void BM_LoadBoxesFromHugeLine(benchmark::State& state) {
    constexpr qsizetype Size = 20 << 20;
    QString line = head;
    line.reserve(Size + head.size());
    if (state.range(0) == 0) {
        line += QString(Size, u'x');
    } else if (state.range(0) == 1) {
        line += u'|';
        while (line.size() < Size)
            line += QStringLiteral("k=v ");
    } else {
        line += QStringLiteral("|sigmaD=") + QString(Size, u'x');
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(obsfile::DecodeObservation(line));
        benchmark::DoNotOptimize(obsfile::LastRecordValues(line));
    }
}
BENCHMARK(BM_LoadBoxesFromHugeLine)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
