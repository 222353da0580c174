// Cost of one reduction: 901 list lines (the most the windows once held) with the apparent-place
// cache and the remembered observer places warm, as on every repeated activation of the plot
// window, with the apparent place cold, and with every observer place new; and a file of 32767
// record lines (the most Open reads), with and without reading it. The lines are those of the
// whole-process figures (eventfile.h).
#include "eventfile.h"

#include "astro/astro.h"
#include "benchdata.h"
#include "obsfile/obsfile.h"
#include "obsfile/records.h"
#include "reduce/reduce.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

obsfile::EventHeader Event() {
    return obsfile::DecodeHeader(benchevent::EventFile(0).headerLine);
}

QStringList Lines(int n) {
    return benchevent::EventFile(n).lines;
}

struct Reduced {
    reduce::Reduction reduction;
    reduce::Centre centre;
    std::vector<float> distances;
};

// One context for each benchmark, kept through its run, as the window keeps one for its event.
Reduced ReduceAll(reduce::Context& context, const obsfile::EventHeader& event, const QStringList& lines) {
    reduce::Reference ref;
    Reduced r{reduce::Reduce(context, event, lines, ref), {}, {}};
    r.centre = reduce::centreOf(r.reduction);
    r.distances = reduce::SortDistances(r.reduction, r.centre);
    return r;
}

void Reduce901WarmCache(benchmark::State& state) {
    reduce::Context context(benchdata::BuildData());
    const obsfile::EventHeader event = Event();
    const QStringList lines = Lines(901);
    for (auto _ : state)
        benchmark::DoNotOptimize(ReduceAll(context, event, lines));
}
BENCHMARK(Reduce901WarmCache)->Unit(benchmark::kMicrosecond);

void Reduce901ColdCache(benchmark::State& state) {
    reduce::Context context(benchdata::BuildData());
    const obsfile::EventHeader event = Event();
    const QStringList lines = Lines(901);
    for (auto _ : state) {
        context.dataSet.Cache = {};
        benchmark::DoNotOptimize(ReduceAll(context, event, lines));
    }
}
BENCHMARK(Reduce901ColdCache)->Unit(benchmark::kMicrosecond);

// The first reduction of lines, as in tessarc-reduce: every row's observer place differs from
// the one the last reduction left at that row (two lists, each the other moved by one line).
void Reduce901NewPlaces(benchmark::State& state) {
    reduce::Context context(benchdata::BuildData());
    const obsfile::EventHeader event = Event();
    const QStringList lines = Lines(902);
    const QStringList lists[2] = {lines.mid(0, 901), lines.mid(1)};
    int next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReduceAll(context, event, lists[next]));
        next = 1 - next;
    }
}
BENCHMARK(Reduce901NewPlaces)->Unit(benchmark::kMicrosecond);

QString WriteFile(const QTemporaryDir& dir, int n) {
    const obsfile::ObservationFile file = benchevent::EventFile(n);
    const QString path = dir.filePath("big.OBS");
    QString error;
    if (!obsfile::WriteObservationFile(path, file, &error))
        std::abort();
    return path;
}

void ReadAndReduce32767(benchmark::State& state) {
    reduce::Context context(benchdata::BuildData());
    QTemporaryDir dir;
    const QString path = WriteFile(dir, 32767);
    for (auto _ : state) {
        QString error;
        const auto file = obsfile::ReadObservationFile(path, &error);
        benchmark::DoNotOptimize(ReduceAll(context, obsfile::DecodeHeader(file->headerLine), file->lines));
    }
}
BENCHMARK(ReadAndReduce32767)->Unit(benchmark::kMillisecond);

void Reduce32767FromFile(benchmark::State& state) {
    reduce::Context context(benchdata::BuildData());
    QTemporaryDir dir;
    QString error;
    const auto file = obsfile::ReadObservationFile(WriteFile(dir, 32767), &error);
    const obsfile::EventHeader event = obsfile::DecodeHeader(file->headerLine);
    for (auto _ : state)
        benchmark::DoNotOptimize(ReduceAll(context, event, file->lines));
}
BENCHMARK(Reduce32767FromFile)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
