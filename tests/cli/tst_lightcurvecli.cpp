/*
 * Generates light curves with known disappearance and reappearance times, writes them as CSV files
 * and runs the built tessarc-reduce --lightcurve on them. initTestCase makes the files and keeps
 * the truth; the later tests pass the files to the program and hold its JSON, table, plot or error
 * text against that truth. The data functions use paths that initTestCase fills, which works
 * because Qt Test runs it before them. The time checks allow for noise by measuring the error in
 * the program's own sigma.
 */
#include "eventcurves.h"
#include "support/testsupport.h"

#include "lightcurve/synthetic.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// tessarc-reduce --lightcurve, run as built: the JSON's keys and values against the truth of a
// generated curve, the table, the plot, and the refusals.
class TestLightCurveCli : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void jsonOfCurves_data();
    void jsonOfCurves();
    void tableAndPlot();
    void refusals_data();
    void refusals();

private:
    QTemporaryDir dir_;
    QString event_, noise_, bad_;
    // A copy of the truth behind event.csv, kept because the generator object lives only inside
    // initTestCase.
    synthetic::Truth truth_;
};

using testsupport::Run;
using testsupport::RunProgram;

namespace {

// Returns the full path, ready for the command line.
QString Write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    testsupport::WriteAll(path, bytes);
    return path;
}

} // namespace

void TestLightCurveCli::initTestCase() {
    QVERIFY(dir_.isValid());
    EventCurves curves(9);
    truth_ = curves.truth;
    const synthetic::Curve& event = curves.event;
    event_ = Write(dir_, "event.csv", synthetic::FirstLayout(event));
    Write(dir_, "second.csv", synthetic::SecondLayout(event));
    Write(dir_, "raw.csv", synthetic::SecondLayout(event, 300));
    // Frame 300 left out: line 303 of the file, after the comment, the header and 300 rows.
    QList<QByteArray> lines = synthetic::FirstLayout(event).split('\n');
    lines.removeAt(302);
    Write(dir_, "dropped.csv", lines.join('\n'));
    synthetic::Truth late = truth_;
    // The drop starts 300.3 frames after the start, between two frames. The reappearance is put at
    // twice the curve's length, so no frame of the curve shows it.
    late.D = late.start + 300.3 / late.fps;
    late.R = late.start + 2 * late.frames / late.fps;
    Write(dir_, "late.csv", synthetic::FirstLayout(synthetic::Make(late, curves.rng)));
    noise_ = Write(dir_, "noise.csv", synthetic::FirstLayout(curves.noise()));
    bad_ = Write(dir_, "bad.csv", "Time,Signal\n[21:00:00],1\n[21:00:01],x\n");
}

void TestLightCurveCli::jsonOfCurves_data() {
    // The first argument is a file name in the temporary folder, the rest are options passed on as
    // they are.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QStringList>("warnings");
    QTest::newRow("first layout") << QStringList{"event.csv"} << "positive" << QStringList();
    QTest::newRow("second layout") << QStringList{"second.csv"} << "positive" << QStringList();
    QTest::newRow("raw signal") << QStringList{"raw.csv", "--raw-signal"} << "positive" << QStringList();
    QTest::newRow("noise") << QStringList{"noise.csv"} << "negative" << QStringList();
    QTest::newRow("dropped frame") << QStringList{"dropped.csv"} << "positive"
                                   << QStringList{
                                          "line 303: 1 frame is missing before this one (a gap of 0.0800 s)"};
    QTest::newRow("no reappearance")
        << QStringList{"late.csv"} << "positive"
        << QStringList{"the drop lasts to the end of the curve: its reappearance is not seen"};
}

void TestLightCurveCli::jsonOfCurves() {
    QFETCH(QStringList, args);
    QFETCH(QString, result);
    QFETCH(QStringList, warnings);
    const Run r = RunProgram(testsupport::ReduceProgram(),
                             QStringList{"--json", "--lightcurve", dir_.filePath(args[0])} + args.mid(1));
    QCOMPARE(r.status, 0);
    const QJsonObject o = QJsonDocument::fromJson(r.out).object()["lightcurve"].toObject();
    const QStringList keys{
        "result", "levels", "snr", "falsePositive", "frames", "exposure", "shortestDetectable", "warnings"};
    QStringList expected = keys;
    // A positive result carries both edges, even for the curve whose reappearance is not seen.
    if (result != u"negative")
        expected << "D"
                 << "R";
    // QJsonObject gives its keys sorted, so the expected list has to be sorted too; capital D and
    // R come before the small letters.
    expected.sort();
    QCOMPARE(o.keys(), expected);
    QCOMPARE(o["result"].toString(), result);
    // The comparison counts as 1 for the curve with the dropped frame, which has one row fewer
    // than the truth.
    QCOMPARE(o["frames"].toInt(), truth_.frames - int(args[0] == u"dropped.csv"));
    QVERIFY(std::abs(o["exposure"].toDouble() - 1 / truth_.fps) < 1e-6);
    QCOMPARE(o["levels"].toObject().keys(),
             (QStringList{"baseline", "event", "sigmaBaseline", "sigmaEvent"}));
    // The whole list is compared, so an unexpected warning fails as well as a missing one; the
    // next line requires the same number on standard error.
    QCOMPARE(o["warnings"].toVariant().toStringList(), warnings);
    QCOMPARE(r.err.count("tessarc-reduce: warning: "), warnings.size());
    if (result == u"negative") {
        QVERIFY(o["falsePositive"].toDouble() > 0.05);
        QVERIFY(o["shortestDetectable"].toDouble() > 0);
        // A negative result has no D and R, so nothing is left to compare with the truth.
        return;
    }
    // The key is there, as the list of keys has shown, but its value is null when a drop was
    // found.
    QVERIFY(o["shortestDetectable"].isNull());
    QVERIFY(o["falsePositive"].toDouble() < 1e-6);
    for (const auto& [name, truth] : {std::pair("D", truth_.D), std::pair("R", truth_.R)}) {
        // Only a warning that starts with "line", the one of the dropped frame, leaves the edges
        // comparable: that curve is event.csv less one row, while late.csv was made with other
        // times.
        if (!warnings.isEmpty() && !warnings[0].startsWith(u"line"))
            break; // that curve's edges are not this truth's
        const QJsonObject edge = o[name].toObject();
        QCOMPARE(edge.keys(), (QStringList{"seconds", "sigma", "ut"}));
        const double sigma = edge["sigma"].toDouble();
        // A sigma of zero or less would make the tolerance meaningless, so it is ruled out first.
        QVERIFY(sigma > 0 && std::abs(edge["seconds"].toDouble() - truth) < 4 * sigma);
        // The text must be the library's own rendering of the seconds in the same object, so the
        // two cannot disagree.
        QCOMPARE(edge["ut"].toString(), lightcurve::detail::UtText(edge["seconds"].toDouble()));
    }
}

// The table names the curve and the result; --png goes to the plot program and draws.
void TestLightCurveCli::tableAndPlot() {
    const QString png = dir_.filePath("curve.png");
    const Run r =
        RunProgram(testsupport::ReduceProgram(), {"--lightcurve", event_, "--png", png, "--size", "640"});
    QCOMPARE(r.status, 0);
    QVERIFY2(r.out.contains("Result              positive (false-positive probability"), r.out.constData());
    // Only the tens of the seconds are fixed, so a time from 21:06:40 up to 21:06:50 passes and
    // noise in the last digits does no harm.
    QVERIFY(r.out.contains("\nD                   21:06:4"));
    const QImage image(png);
    // --size sets the width; the height that goes with 640 is 400.
    QCOMPARE(image.size(), QSize(640, 400));
    // The shaded 1σ of an edge is drawn in orange.
    bool orange = false;
    // Walks along row 200, the middle of the 400, and stops at the first orange pixel. White and
    // grey have equal red and blue, so their difference is 0 and they do not count.
    for (int x = 0; x < image.width() && !orange; ++x) {
        const QColor c = image.pixelColor(x, 200);
        orange = c.red() > 200 && c.red() - c.blue() > 60;
    }
    QVERIFY(orange);
    const Run noise = RunProgram(testsupport::ReduceProgram(), {"--lightcurve", noise_});
    QVERIFY(noise.out.contains("Shortest detectable"));
    // A negative result has no line for D; the newline before it keeps a "D " inside other text
    // from matching.
    QVERIFY(!noise.out.contains("\nD "));
}

void TestLightCurveCli::refusals_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error");
    const QString fifo = dir_.filePath("pipe.csv");
    // Nothing ever writes to this pipe, so a program that opened it for plain reading would wait
    // without end. The refusal has to come from looking at the kind of file first.
    mkfifo(QFile::encodeName(fifo).constData(), 0644);
    // arg() replaces each %1 in the text, so the path appears both in the heading and in the
    // message. Status 1 stands for a file that cannot be used.
    QTest::newRow("bad row")
        << QStringList{"--lightcurve", bad_} << 1
        << QString("tessarc-reduce: cannot fit %1:\ntessarc-reduce: %1:3: the signal \"x\" is not "
                   "a number\n")
               .arg(bad_);
    QTest::newRow("fifo")
        << QStringList{"--lightcurve", fifo} << 1
        << QString("tessarc-reduce: cannot fit %1:\ntessarc-reduce: %1: It is a FIFO (named pipe), not a "
                   "regular file: only regular files are read.\n")
               .arg(fifo);
    // From here on the command line itself is wrong, which gives status 2 and a single line of
    // error.
    QTest::newRow("an observation file too") << QStringList{"--lightcurve", event_, "x.OBS"} << 2
                                             << "tessarc-reduce: --lightcurve takes no observation file\n";
    QTest::newRow("fps without start") << QStringList{"--lightcurve", event_, "--fps", "25"} << 2
                                       << "tessarc-reduce: --fps and --start go together\n";
    QTest::newRow("svg") << QStringList{"--lightcurve", event_, "--svg", "x.svg"} << 2
                         << "tessarc-reduce: with --lightcurve only --png draws a file\n";
    QTest::newRow("timestamps") << QStringList{"--lightcurve", event_, "--timestamps", "late"} << 2
                                << "tessarc-reduce: --timestamps takes start, mid or end, not \"late\"\n";
}

void TestLightCurveCli::refusals() {
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, error);
    const Run r = RunProgram(testsupport::ReduceProgram(), args);
    QCOMPARE(r.status, status);
    // The whole of standard error is compared, so extra output fails the test, and standard output
    // must stay empty.
    QCOMPARE(QString::fromUtf8(r.err), error);
    QCOMPARE(r.out, QByteArray());
}

QTEST_GUILESS_MAIN(TestLightCurveCli)
#include "tst_lightcurvecli.moc"
