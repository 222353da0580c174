#include "cli/recordcurves.h"
#include "eventcurves.h"

#include "lightcurve/synthetic.h"
#include "obsfile/obsfile.h"
#include "obsfile/records.h"
#include "support/testsupport.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// tessarc-reduce --lightcurves: each record's generated curve read with its own details and
// fitted, its D and R against the truth the curve was made from and against the typed times.
class TestRecordCurvesCli : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void fittedAgainstTheTruth_data();
    void fittedAgainstTheTruth();
    void asRun();
    void writtenElsewhere();

private:
    QTemporaryDir dir_;
    QString obs_;
    QStringList lines_;
    synthetic::Truth truth_;
};

namespace {

// A record observing at 45° N whose typed D and R are `d` and `r` (UT seconds, to 0.01 s).
QString Record(int number, const QString& name, double d, double r, const QString& tail) {
    obsfile::ObservationRecord rec;
    rec.Name = name;
    rec.LongD = "10", rec.LatD = "45", rec.Alt = "300";
    const auto time = [](double t, QString& h, QString& m, QString& s) {
        h = QString::number(int(t) / 3600), m = QString::number(int(t) / 60 % 60);
        s = QString::number(t - int(t) / 60 * 60, 'f', 2);
    };
    if (d > 0) {
        time(d, rec.TdH, rec.TdM, rec.TdS);
        time(r, rec.TrH, rec.TrM, rec.TrS);
    }
    return obsfile::RecordNumberText(number) + obsfile::EncodeObservation(rec) + '|' + tail;
}

} // namespace

// Record 1: a curve beside the file under a name with a blank, the times typed right; record 2:
// time stamps at the start of each exposure and 0.1 s late, the typed D 0.3 s late; record 3: a
// raw signal in a named column; record 4: no curve; record 5: a curve that is not there; record
// 6: noise alone.
void TestRecordCurvesCli::initTestCase() {
    QVERIFY(dir_.isValid());
    EventCurves curves(31);
    truth_ = curves.truth;
    const synthetic::Curve& c = curves.event;
    QVERIFY(testsupport::WriteAll(dir_.filePath("ev/curves/Anna Berg.csv"), synthetic::FirstLayout(c)));
    synthetic::Curve late = c;
    for (double& t : late.times)
        t += 0.1 - c.exposure / 2;
    QVERIFY(testsupport::WriteAll(dir_.filePath("ev/curves/late.csv"), synthetic::SecondLayout(late)));
    QVERIFY(testsupport::WriteAll(dir_.filePath("raw.csv"), synthetic::SecondLayout(c, 300)));
    QVERIFY(
        testsupport::WriteAll(dir_.filePath("ev/curves/noise.csv"), synthetic::FirstLayout(curves.noise())));
    const double d = truth_.D, r = truth_.R;
    lines_ = {Record(1, "Anna Berg", d, r, "lightcurve=curves/Anna%20Berg.csv"),
              Record(2, "Ben Ode", d + 0.3, r, "lightcurve=curves/late.csv lctime=start lcdelay=0.1"),
              Record(3, "Cai Lu", d, r, "lightcurve=../raw.csv lcraw=yes lccolumn=Signal%20(1)"),
              Record(4, "Dana Pik", d, r, "sigmaD=0.1"),
              Record(5, "Eli Marr", 0, 0, "result=negative lightcurve=curves/lost.csv"),
              Record(6, "Finn Ro", 0, 0, "result=negative lightcurve=curves/noise.csv")};
    obsfile::ObservationFile f;
    f.headerLine = obsfile::EncodeHeader(
        {"Synthetic", "2024", "3", "15", "TEST", "6", "30", "0.0", "20", "0", "0", "2.0", "10.0", "8.0"});
    f.lines = lines_;
    obs_ = dir_.filePath("ev/event.OBS");
    QVERIFY(testsupport::WriteAll(obs_, obsfile::SerializeObservationFile(f)));
}

// Each row: the record, and its typed D less the truth (s).
void TestRecordCurvesCli::fittedAgainstTheTruth_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<double>("typedLate");
    QTest::newRow("beside the file, a blank in its name") << 0 << 0.0;
    QTest::newRow("start stamps, camera delay") << 1 << 0.3;
    QTest::newRow("raw signal in a named column") << 2 << 0.0;
}

// The fitted D and R lie within 3σ of the truth; the difference in σ is the typed time's
// lateness (to the file's 0.01 s) over the fit's σ.
void TestRecordCurvesCli::fittedAgainstTheTruth() {
    QFETCH(int, row);
    QFETCH(double, typedLate);
    const std::vector<cli::RecordCurveRow> rows = cli::FitRecordCurves(lines_, obs_);
    const cli::RecordCurveRow& r = rows[size_t(row)];
    QVERIFY2(r.fit, qPrintable(r.problems.join("; ")));
    QCOMPARE(r.fit->verdict, lightcurve::Verdict::Positive);
    for (const auto& [edge, truth, typed] :
         {std::tuple{r.fit->D, truth_.D, r.typed.D}, std::tuple{r.fit->R, truth_.R, r.typed.R}}) {
        QVERIFY2(std::fabs(edge.time - truth) < 3 * edge.sigma && edge.sigma < 0.02,
                 qPrintable(QString("%1 ± %2 for %3").arg(edge.time, 0, 'f', 4).arg(edge.sigma).arg(truth)));
        const double expected = (*typed - edge.time) / edge.sigma;
        QCOMPARE(*document::DifferenceInSigma(typed, edge), expected);
    }
    const double lateness = *document::DifferenceInSigma(r.typed.D, r.fit->D) * r.fit->D.sigma;
    QVERIFY2(std::fabs(lateness - typedLate) < 0.005 + 3 * r.fit->D.sigma,
             qPrintable(QString::number(lateness)));
    QCOMPARE(rows[3].curve.has_value(), false);
    QVERIFY(!rows[4].fit && !rows[4].problems.isEmpty());
}

// The program lists every record, the one without a curve as such and the lost one's problem
// on standard error, and says so in its exit status.
void TestRecordCurvesCli::asRun() {
    const testsupport::Run run =
        testsupport::RunProgram(testsupport::ReduceProgram(), {"--lightcurves", obs_});
    QCOMPARE(run.status, 1);
    const QString out = QString::fromUtf8(run.out), err = QString::fromUtf8(run.err);
    QVERIFY2(out.contains("  1 Anna Berg         curves/Anna Berg.csv\n    positive"), qPrintable(out));
    QVERIFY2(out.contains("  4 Dana Pik          no light curve\n"), qPrintable(out));
    QVERIFY2(out.contains("  5 Eli Marr          curves/lost.csv\n    not fitted: "), qPrintable(out));
    QVERIFY2(out.contains(
                 QRegularExpression("  6 Finn Ro           curves/noise.csv\n    negative \\(false-positive "
                                    "probability [^)]*\\), shortest detectable 0.[0-9]{3} s\n")),
             qPrintable(out));
    QCOMPARE(out.count("    D  typed "), 3);
    QVERIFY2(err.contains(":6: record 5: light curve " + dir_.filePath("ev/curves/lost.csv")),
             qPrintable(err));
    QCOMPARE(testsupport::RunProgram(testsupport::ReduceProgram(), {"--lightcurves", obs_, "--column", "x"})
                 .status,
             2);
}

// A sort or an import written into another folder names the same curves from there.
void TestRecordCurvesCli::writtenElsewhere() {
    QVERIFY(QDir().mkpath(dir_.filePath("out")));
    const QString sorted = dir_.filePath("out/sorted.OBS"), imported = dir_.filePath("out/imported.OBS");
    const QString form = testsupport::TestData("import/positive.txt");
    for (const QStringList& args : {QStringList{"--sort", "name", "--output", sorted, obs_},
                                    QStringList{"--import", form, "--into", obs_, "--output", imported}}) {
        const testsupport::Run run = testsupport::RunProgram(testsupport::ReduceProgram(), args);
        QVERIFY2(run.status == 0, run.err.constData());
        // Opened for the sort, the lost curve is a warning, and its record is written all the same.
        if (args.first() == "--sort")
            QVERIFY2(run.err.contains("warning: Line 6: the light curve curves/lost.csv ("),
                     run.err.constData());
    }
    for (const QString& written : {sorted, imported}) {
        const QByteArray bytes = testsupport::ReadAll(written);
        QVERIFY2(bytes.contains("|lightcurve=../ev/curves/Anna%20Berg.csv\r\n"), bytes.constData());
        QVERIFY(bytes.contains("|lightcurve=../raw.csv lcraw=yes"));
        QVERIFY(bytes.contains("|result=negative lightcurve=../ev/curves/lost.csv\r\n"));
    }
}

QTEST_GUILESS_MAIN(TestRecordCurvesCli)
#include "tst_recordcurvescli.moc"
