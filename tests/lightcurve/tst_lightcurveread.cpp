/*
 * Feeds small tables built in memory, and a few real files, to the light-curve reader and checks
 * what comes back. The generated rows hold known times and signals, so a table row can state by
 * hand the first time, the chosen column or the exact message expected. Results are read from one
 * ReadResult, whose problems, warnings and curve are checked apart: problems make a read fail,
 * warnings do not. Messages are compared as their full text, line number included, so a changed
 * wording in the reader must be changed here as well. The last test goes through the file system
 * to cover what must be refused on opening.
 */
#include "support/testsupport.h"
#include "synthetic.h"

#include "lightcurve/lightcurve.h"

#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// Reading light curves: the two layouts tools write, the choice of the columns and of the
// times, the warnings, the problems by line and the files that are refused.
class TestLightCurveRead : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs these by name: a slot ending in _data fills the table, and the slot without
    // the suffix runs once per row. Renaming one alone leaves the other's QFETCH without data.
    void layouts_data();
    void layouts();
    void badRows_data();
    void badRows();
    void warnings_data();
    void warnings();
    void refusedFiles();
};

using lightcurve::ReadOptions;
using lightcurve::ReadResult;

// Test tables keep their cells as metatypes, so the options need this declaration to be a column.
// It has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(lightcurve::ReadOptions)

namespace {

// Turns messages into the text a user would see, so that a failed comparison prints the wording
// and line number at once.
QStringList Texts(const std::vector<lightcurve::Message>& messages) {
    QStringList texts;
    for (const lightcurve::Message& m : messages)
        texts << lightcurve::MessageText(m);
    return texts;
}

// Ten frames of 0.04 s from 21:14:05.8029, as `header` and a row per frame made by `row`.
QByteArray Rows(const QByteArray& header, const std::function<QString(int, double)>& row) {
    // The header is passed without its line end; the row makers also return bare rows, and the
    // '\n' is added here for both.
    QByteArray out = header + '\n';
    for (int i = 0; i < 10; ++i)
        out += row(i, 76445.8029 + 0.04 * i).toUtf8() + '\n';
    return out;
}

} // namespace

// Every layout reads to the same ten frames: 0.04 s apart, the first at 21:14:05.8029 (the
// middle of its exposure), signal 100 + i. The expected times follow from the options.
void TestLightCurveRead::layouts_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<ReadOptions>("options");
    QTest::addColumn<double>("firstTime");
    QTest::addColumn<QString>("signalColumn");
    // Four decimals hold the generated times exactly, 76445.8029 being 21:14:05.8029, so the text
    // loses nothing the later 1e-6 check would notice.
    const auto ut = [](double t) { return lightcurve::detail::UtText(t, 4); };
    const QByteArray first = "# tool 1.0\n# target: Target\n" +
                             Rows("FrameNum,timeInfo,signal-Target,background-Target", [&](int i, double t) {
                                 return QString("%1,[%2],%3,5").arg(i).arg(ut(t)).arg(100 + i);
                             });
    // The signal is 150 + i over a constant background of 50, so that raw mode gives 100 + i after
    // subtraction. The second signal is a constant 7, which shows whether the column asked for was
    // the one read.
    const QByteArray second =
        Rows("FrameNo,Time (UT),Signal (1),Background (1),Signal (2)",
             [&](int i, double t) { return QString("%1,%2,%3,50,7").arg(i + 1).arg(ut(t)).arg(150 + i); });
    const QByteArray seconds = Rows("frame,UT seconds,signal", [&](int i, double t) {
        return QString("%1,%2,%3").arg(i).arg(t, 0, 'f', 4).arg(100 + i);
    });
    // Flux stands before Signal to show that the signal column is found by its name and not by its
    // position.
    const QByteArray frames = Rows(
        "Frame,Flux,Signal", [&](int i, double) { return QString("%1,%2,%3").arg(i).arg(1).arg(100 + i); });
    // Each set changes just what its row tests; the lower-case "signal (2)" must still find the
    // column "Signal (2)".
    ReadOptions none, raw, column, start, delayed, byFrame;
    raw.rawSignal = true;
    column.column = "signal (2)";
    start.stamp = lightcurve::Stamp::Start;
    delayed.delay = 0.25;
    delayed.stamp = lightcurve::Stamp::End;
    byFrame.fps = 25;
    byFrame.start = 76445.8029;
    QTest::newRow("bracketed times") << first << none << 76445.8029 << "signal-Target";
    // With rawSignal the background is taken off: frame 3 has 153 - 50 = 103. In the first layout
    // the option is off and its background of 5 is left alone.
    QTest::newRow("Time (UT), raw with background") << second << raw << 76445.8029 << "Signal (1)";
    // A stamp at the start of the exposure moves to the middle by half of 0.04 s: 76445.8029 +
    // 0.02 = 76445.8229.
    QTest::newRow("seconds, start of exposure") << seconds << start << 76445.8229 << "signal";
    // An end stamp goes back half an exposure, 0.02 s, and the delay of 0.25 s is subtracted as
    // well.
    QTest::newRow("end of exposure, delay")
        << first << delayed << 76445.8029 - 0.02 - 0.25 << "signal-Target";
    // The file has no times: frame 0 gets the given start, and 25 frames a second give the spacing
    // of 0.04 s.
    QTest::newRow("frame numbers and a rate") << frames << byFrame << 76445.8029 << "Signal";
    QTest::newRow("column by name") << second << column << 76445.8029 << "Signal (2)";
}

void TestLightCurveRead::layouts() {
    QFETCH(QByteArray, file);
    QFETCH(ReadOptions, options);
    QFETCH(double, firstTime);
    QFETCH(QString, signalColumn);
    const ReadResult r = lightcurve::ReadLightCurve(file, options);
    QVERIFY2(r.ok(), qPrintable(Texts(r.problems).join('\n')));
    QCOMPARE(Texts(r.warnings), QStringList());
    QCOMPARE(r.curve.signalColumn, signalColumn);
    QCOMPARE(r.curve.times.size(), size_t(10));
    QVERIFY(std::abs(r.curve.times[0] - firstTime) < 1e-6);
    QVERIFY(std::abs(r.curve.spacing - 0.04) < 1e-6);
    // The exposure is not in the file and is taken to be as long as the frame spacing, which is
    // what makes the half-exposure shifts above 0.02 s.
    QCOMPARE(r.curve.exposure, r.curve.spacing);
    // Frame 3 separates the cases: 103 for the rising signal, 7 for the constant column chosen by
    // name.
    const double level = options.column.isEmpty() ? 100 : 7;
    QCOMPARE(r.curve.signal[3], options.column.isEmpty() ? level + 3 : level);
}

// Each kind of bad row is a problem of its own line; the lines count the comments.
void TestLightCurveRead::badRows_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("problems");
    const QByteArray head = "# comment\nFrameNo,Time (UT),Signal (1)\n";
    // Nine rows are above the minimum of 8 frames, so the appended row is the one thing left to
    // complain about. Their times run from 21:00:10 to 21:00:18.
    QByteArray good;
    for (int i = 0; i < 9; ++i)
        good += QString("%1,21:00:%2,100\n").arg(i).arg(10 + i).toUtf8();
    QTest::newRow("signal not a number") << head + good + "9,21:00:30,n/a\n"
                                         << QStringList{"line 12: the signal \"n/a\" is not a number"};
    QTest::newRow("signal out of range") << head + good + "9,21:00:30,1e300\n"
                                         << QStringList{"line 12: the signal 1e300 is out of range"};
    QTest::newRow("empty signal") << head + good + "9,21:00:30,\n"
                                  << QStringList{"line 12: the signal \"\" is not a number"};
    // A step back of 3 s is a problem, whereas the fall from the end of a day to its beginning is
    // read as midnight in the warnings test.
    QTest::newRow("time backwards") << head + good + "9,21:00:15,100\n"
                                    << QStringList{
                                           "line 12: the time 21:00:15.0000 does not come after the one "
                                           "before it (21:00:18.0000)"};
    QTest::newRow("time not a time")
        << head + good + "9,21:61:00,100\n"
        << QStringList{"line 12: the time \"21:61:00\" does not read as H:M:S or seconds"};
    // The signal is the third column, so a row of two cells cannot supply it.
    QTest::newRow("row too short") << head + good + "9,21:00:30\n"
                                   << QStringList{
                                          "line 12: the row has 2 cells, and the columns read need 3"};
    QTest::newRow("no signal column") << QByteArray("Time,Flux\n21:00:00,1\n")
                                      << QStringList{"line 1: no column name starts with \"signal\""};
    QTest::newRow("no time column") << QByteArray("Frame,Signal\n1,1\n")
                                    << QStringList{
                                           "line 1: no column name contains \"time\" or \"UT\": give the "
                                           "frame rate and the time of the first frame"};
    // This problem belongs to the whole curve and so carries no line number.
    QTest::newRow("too few frames") << head + "0,21:00:00,1\n"
                                    << QStringList{"the light curve has 1 frames; a fit needs at least 8"};
    QTest::newRow("open quote") << head + good + "9,\"21:00:30,100\n"
                                << QStringList{
                                       "line 12: the table does not read: error parsing data while strict "
                                       "checking enabled"};
}

void TestLightCurveRead::badRows() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, problems);
    QCOMPARE(Texts(lightcurve::ReadLightCurve(file, {}).problems), problems);
}

// Midnight and dropped frames read, with a warning at their lines.
void TestLightCurveRead::warnings_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("warnings");
    QTest::addColumn<double>("lastTime");
    QTest::addColumn<ReadOptions>("options");
    QByteArray midnight = "Time,Signal\n";
    for (int i = 0; i < 10; ++i)
        midnight += QString("[%1],1\n").arg(lightcurve::detail::UtText(86399.5 + 0.25 * i)).toUtf8();
    QByteArray dropped = "Time,Signal\n";
    for (int i : {0, 1, 2, 3, 5, 6, 7, 8, 9, 10})
        dropped += QString("%1,1\n").arg(100 + 0.1 * i).toUtf8();
    QByteArray numbered = "FrameNo,Signal\n";
    for (int i : {7, 8, 9, 10, 12, 13, 14, 15, 16, 17})
        numbered += QString("%1,1\n").arg(i).toUtf8();
    ReadOptions rate;
    rate.fps = 10;
    rate.start = 100;
    const QStringList gap{"line 6: 1 frame is missing before this one (a gap of 0.2000 s)"};
    // Times go on counting past 86400 instead of starting again, so the last is 86399.5 + 2.25 =
    // 86401.75.
    QTest::newRow("midnight")
        << midnight << QStringList{"line 4: the times pass midnight: from here on they are of the next day"}
        << 86399.5 + 0.25 * 9 << ReadOptions();
    QTest::newRow("dropped frame") << dropped << gap << 101.0 << ReadOptions();
    QTest::newRow("dropped frame number") << numbered << gap << 101.0 << rate;
}

void TestLightCurveRead::warnings() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, warnings);
    QFETCH(double, lastTime);
    QFETCH(ReadOptions, options);
    const ReadResult r = lightcurve::ReadLightCurve(file, options);
    QVERIFY2(r.ok(), qPrintable(Texts(r.problems).join('\n')));
    QCOMPARE(Texts(r.warnings), warnings);
    QVERIFY(std::abs(r.curve.times.back() - lastTime) < 1e-6);
}

// A FIFO never blocks the reader, a device is not read, and a file over the limit is refused
// before it is read; a curve the generator wrote reads back.
void TestLightCurveRead::refusedFiles() {
    QTemporaryDir dir;
    const QString fifo = dir.filePath("curve.csv");
    // Nothing opens this pipe for writing, so a plain blocking open for reading would hang the
    // whole test run.
    QVERIFY(mkfifo(QFile::encodeName(fifo).constData(), 0644) == 0);
    const QString big = dir.filePath("big.csv");
    QVERIFY(testsupport::WriteAll(big, QByteArray(2000, '1')));
    // Each case has its own size limit; the 2000 bytes of big.csv exceed the 1000 given for it.
    const struct {
        QString path;
        qint64 limit;
        QString problem;
    } cases[] = {
        {fifo, 1 << 20, "is a FIFO (named pipe)"},
        {"/dev/null", 1 << 20, "is a character device"},
        {big, 1000, "larger than"},
        {dir.filePath("missing.csv"), 1 << 20, ""},
    };
    for (const auto& c : cases) {
        const ReadResult r = lightcurve::ReadLightCurveFile(c.path, {}, c.limit);
        // A refusal stops the read, so exactly one problem is expected and none from parsing.
        QCOMPARE(r.problems.size(), size_t(1));
        QVERIFY2(r.problems[0].text.contains(c.problem), qPrintable(r.problems[0].text));
    }
    // The fixed seed repeats the same random sequence on each run.
    std::mt19937_64 rng(1);
    const synthetic::Curve curve = synthetic::Make(synthetic::Truth{}, rng);
    const QString good = dir.filePath("good.csv");
    QVERIFY(testsupport::WriteAll(good, synthetic::FirstLayout(curve)));
    const ReadResult r = lightcurve::ReadLightCurveFile(good, {});
    QVERIFY(r.ok());
    QCOMPARE(r.curve.signal.size(), curve.signal.size());
}

QTEST_GUILESS_MAIN(TestLightCurveRead)
#include "tst_lightcurveread.moc"
