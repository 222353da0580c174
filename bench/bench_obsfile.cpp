/*
 * Times the parsing, the serializing and the record codec of observation files, all in memory.
 * makeFile encodes one header and one record and repeats that record under rising numbers. Its
 * bytes go straight to the parser in one benchmark and are parsed back into a file for the
 * serializer in another, with this setup outside the timed loops.
 */
#include "obsfile/obsfile.h"
#include "obsfile/records.h"

#include <benchmark/benchmark.h>

namespace {

// A file of `records` CR LF record lines, every one a full 60-character list line.
QByteArray makeFile(int records) {
    obsfile::EventHeader h{"(704) Interamnia", "2024", "3",  "15",    "TYC 1867-0", "5",    "12",
                           "34.567",           "23",   "45", "12.34", "-0.123",     "2.45", "0.0041"};
    obsfile::ObservationRecord r{"M\u00fcller", "11", "34", "12.5", "48", "8",  "30.2",
                                 "520",         "21", "14", "7.25", "21", "14", "12.8"};
    obsfile::ObservationFile file;
    file.headerLine = obsfile::EncodeHeader(h);
    for (int i = 1; i <= records; ++i)
        file.lines.append(obsfile::RecordNumberText(i) + obsfile::EncodeObservation(r));
    return obsfile::SerializeObservationFile(file);
}

void BM_Parse(benchmark::State& state) {
    const QByteArray bytes = makeFile(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(obsfile::ParseObservationFile(bytes, nullptr));
    // Set after the loop as the total over all passes, from which the library reports bytes per
    // second: 10 passes over 60,000 bytes count as 600,000.
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_Parse)->Arg(901)->Arg(32767);

void BM_Serialize(benchmark::State& state) {
    const auto file = obsfile::ParseObservationFile(makeFile(int(state.range(0))), nullptr);
    for (auto _ : state)
        benchmark::DoNotOptimize(obsfile::SerializeObservationFile(*file));
}
BENCHMARK(BM_Serialize)->Arg(901)->Arg(32767);

void BM_EncodeDecodeRecord(benchmark::State& state) {
    // The decoder takes a whole list line, so the three-character number goes before the encoded
    // fields.
    const QString line =
        "  1" + obsfile::EncodeObservation({"M\u00fcller", "11", "34", "12.5", "48", "8", "30.2", "520", "21",
                                            "14", "7.25", "21", "14", "12.8"});
    for (auto _ : state)
        benchmark::DoNotOptimize(obsfile::EncodeObservation(obsfile::DecodeObservation(line)));
}
BENCHMARK(BM_EncodeDecodeRecord);

} // namespace

BENCHMARK_MAIN();
