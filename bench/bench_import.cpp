#include "import/csvtable.h"
#include "import/plan.h"
#include "import/reportform.h"

#include "memorycount.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A full report form of an invented observer, every field given.
QByteArray report(int i) {
    return QString(
               "#IOTA-ES ASTEROIDAL OCCULTATION - REPORT FORM 2.03\r\n"
               "#Occultation: POSITIVE\r\n#DATE: 25 August 2022\r\n#PREDICTTIME: 20:02\r\n"
               "#STAR: TYC 1234-00567-1\r\n#ASTEROID: (9999) Exemplaria\r\n#Nr: 9999\r\n"
               "#Observer1: Observer %1\r\n#Observer2:\r\n#moreObs:\r\n#E-mail: o%1@example.org\r\n"
               "#Address: Street %1\r\n#NearestCity: Town\r\n#Countrycode: XX\r\n"
               "#Latitude: +52 %2 48.5\r\n#Longitude: +013 22 13.7\r\n#Altitude: 35\r\n"
               "#Datum _blank=WGS84 N=NAD1927 E=ED1950 T=Tokyo G=GB1936 *=unspecified\r\n#Datum: N\r\n"
               "#Telescope: Reflector\r\n#Aperture: 20\r\n#FocalLength: 100\r\n#ObservingMethod: Video\r\n"
               "#StartObs: 20:01:34.99\r\n#D: D20:02:30.0\r\n#R: R20:02:34.56\r\n#Acc_D: 0.04\r\n"
               "#Acc_R: 0.05\r\n#EndObs: 20:04:00\r\n#Duration: 4.56\r\n#Exp_Time: 0.04\r\n"
               "#Timesource: GPS\r\n#Camera: Camera\r\n#Signal/Noise: 3\r\n#Wind: 1\r\n"
               "#Temperature: 12\r\n#Transparency: 1\r\n#Stability: 2\r\n#Comments: clear\r\n")
        .arg(i)
        .arg(i % 60)
        .toUtf8();
}

// Reading a folder of report files from disk, checking them against an event and building the
// lines to add: what File > Import reports does before it shows its list.
void BM_ImportReportFolder(benchmark::State& state) {
    QTemporaryDir dir;
    for (int i = 0; i < state.range(0); ++i) {
        QFile f(dir.filePath(QString("report%1.txt").arg(i, 3, 10, QChar(u'0'))));
        if (!f.open(QIODevice::WriteOnly) || f.write(report(i)) < 0)
            state.SkipWithError("cannot write the report files");
    }
    for (auto _ : state) {
        const import::Plan plan = import::PlanImport(import::ReadReportFiles({dir.path()}), {}, {});
        benchmark::DoNotOptimize(import::ApplyPlan(plan, import::Choice::All));
    }
}
BENCHMARK(BM_ImportReportFolder)->Arg(200)->Unit(benchmark::kMillisecond);

// A table of 901 records (the most the plot draws), written and read back.
void BM_TableRoundTrip(benchmark::State& state) {
    const import::Plan plan = import::PlanImport(import::ReadReportForm(report(1), "r"), {}, {});
    const QString line = import::ApplyPlan(plan, import::Choice::All).lines.front();
    const QStringList lines(901, line);
    for (auto _ : state) {
        const import::ImportBatch b = import::ReadTable(import::WriteTable(lines), "t.csv");
        benchmark::DoNotOptimize(b.records.size());
    }
}
BENCHMARK(BM_TableRoundTrip)->Unit(benchmark::kMillisecond);

// 100,000 table rows of the exported kind, clean or with every second row bad (its D does not
// read), read, checked and applied as Import table... does. The bad rows cost their problem
// texts and no more: the time stays near the clean file's, and the memory the reading needs on
// top of what it keeps (the records, problems and lines) stays below a kilobyte a row.
QByteArray Rows(int n, bool halfBad) {
    import::ImportedRecord r = import::ReadReportForm(report(1), "r").records.front();
    QStringList lines;
    for (int i = 0; i < n; ++i) {
        r.record.Name = QString("Observer %1").arg(i);
        lines << import::ListLine(QString::number(i % 1000), r.record, r.details);
    }
    const QByteArray table = import::WriteTable(lines);
    if (!halfBad)
        return table;
    QList<QByteArray> rows = table.split('\n');
    for (qsizetype i = 2; i < rows.size(); i += 2)
        rows[i].replace(",20:02:30.0,", ",25:02:30.0,");
    return rows.join('\n');
}

void BM_ImportTableRows(benchmark::State& state) {
    const int n = int(state.range(0));
    const QByteArray table = Rows(n, state.range(1) != 0);
    std::int64_t peakBeyond = 0, held = 0;
    for (auto _ : state) {
        const benchmem::Usage before = benchmem::Start();
        import::ImportBatch batch = import::ReadTable(table, "t.csv");
        const benchmem::Usage read = benchmem::Now();
        peakBeyond = read.peak - read.current;
        held = read.current - before.current;
        const import::Plan plan = import::PlanImport(std::move(batch), {}, {});
        const import::ImportResult result = import::ApplyPlan(plan, import::Choice::WithoutProblems);
        if (plan.batch.records.size() != size_t(n) || result.left != (state.range(1) != 0 ? n / 2 : 0))
            state.SkipWithError(QString("the table did not read as made: %1 records, %2 left out")
                                    .arg(plan.batch.records.size())
                                    .arg(result.left)
                                    .toUtf8()
                                    .constData());
        benchmark::DoNotOptimize(result.lines.size());
    }
    if (benchmem::Counting()) {
        // What reading needs at its peak beyond the batch it returns, and that batch.
        state.counters["peak B/row beyond records"] = double(peakBeyond) / n;
        state.counters["records B/row"] = double(held) / n;
    }
}
BENCHMARK(BM_ImportTableRows)
    ->ArgNames({"rows", "halfBad"})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
