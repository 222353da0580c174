// Cost of tessarc-reduce's reports of a 901-observer event (eventfile.h), read and reduced once:
// the JSON, and the table beside it; and reading and reducing the file as the program does.
#include "cli/reducedevent.h"
#include "cli/report.h"

#include "astro/astro.h"
#include "benchdata.h"
#include "eventfile.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// Writes the n-observer event into dir and returns its path. The file lasts only as long as dir,
// so the caller must keep dir alive while it reads. A failed write aborts the run.
QString WriteEvent(const QTemporaryDir& dir, int n) {
    const QString path = dir.filePath("event.OBS");
    QString error;
    if (!obsfile::WriteObservationFile(path, benchevent::EventFile(n), &error))
        std::abort();
    return path;
}

cli::ReducedEvent Reduced(int n) {
    QTemporaryDir dir;
    QString error;
    std::optional<cli::ReducedEvent> event =
        cli::LoadAndReduce(benchdata::BuildData(), WriteEvent(dir, n), &error);
    // Every list line must yield a chord: with n = 901, 900 chords abort, since the reports would
    // otherwise be timed on a smaller event.
    if (!event || event->reduction.ChordX.size() != size_t(n))
        std::abort();
    // Dereferencing gives an lvalue, so without the move the whole event would be copied.
    return std::move(*event);
}

void Json901(benchmark::State& state) {
    const cli::ReducedEvent event = Reduced(901);
    for (auto _ : state)
        benchmark::DoNotOptimize(cli::JsonReport(event));
}
BENCHMARK(Json901)->Unit(benchmark::kMicrosecond);

void Table901(benchmark::State& state) {
    const cli::ReducedEvent event = Reduced(901);
    for (auto _ : state)
        benchmark::DoNotOptimize(cli::TableReport(event));
}
BENCHMARK(Table901)->Unit(benchmark::kMicrosecond);

void LoadAndReduce901(benchmark::State& state) {
    // Declared outside the loop because every pass reads the file again.
    QTemporaryDir dir;
    const QString path = WriteEvent(dir, 901);
    // Built once, which keeps BuildData's check of the series files out of the timing.
    const astro::DataSet data = benchdata::BuildData();
    for (auto _ : state) {
        QString error;
        benchmark::DoNotOptimize(cli::LoadAndReduce(data, path, &error));
    }
}
BENCHMARK(LoadAndReduce901)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
