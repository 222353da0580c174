/*
 * Tests how a curve named in a record's details is read, located and kept reachable. Fixed record
 * lines with a details tail go through the document and obsfile functions, and the results are
 * compared as text, paths or numbers. The table-driven tests work on made-up paths and touch no
 * disk; the last two write small files under one temporary folder, because they depend on which
 * files exist. The save test drives a whole EventDocument through open, a failed save, a good save
 * and undo, and those steps must stay in that order.
 */
#include "document/eventdocument.h"
#include "document/recordcurve.h"

#include "obsfile/records.h"
#include "support/testsupport.h"

#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include <cmath>

// A record's light curve: the reader's options from its details, its path from the folder of the
// observation file, the paths Save As rewrites for another folder, and the curves Open cannot
// find.
class TestRecordCurve : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs each slot with the `_data` slot of the same name and runs it once per row, so
    // the two names must change together.
    void optionsOfARecord_data();
    void optionsOfARecord();
    void rebasedForAnotherFolder_data();
    void rebasedForAnotherFolder();
    void typedAgainstFitted_data();
    void typedAgainstFitted();
    void missingCurves();
    void saveAsKeepsTheCurvesFound();

private:
    // Shared by missingCurves, which works under "ev", and saveAsKeepsTheCurvesFound, which works
    // under "save", so neither sees the other's files.
    QTemporaryDir temp_;
};

namespace {

const QString header = "(704) Interamnia    2002 714TYC5678   182345.678 -530 12.3 2.345-12.34  4.41";
// The first three characters are the record number. The tests append a tail that begins with '|'
// straight after the last column.
const QString record = "  1Anna Berg         113412.5 48 845.0 5202115 7.32211512.87";

QString stampName(lightcurve::Stamp s) {
    return s == lightcurve::Stamp::Start ? "start" : s == lightcurve::Stamp::End ? "end" : "mid";
}

} // namespace

// Each row: the tail, then the curve's path, column, stamp, delay, raw and exposure.
void TestRecordCurve::optionsOfARecord_data() {
    QTest::addColumn<QString>("tail");
    // An empty string stands for a record that yields no curve at all.
    QTest::addColumn<QString>("expected");
    QTest::newRow("none") << "|sigmaD=0.2 lccolumn=x"
                          << "";
    QTest::newRow("a lightcurve= that does not read") << "|lightcurve="
                                                      << "";
    QTest::newRow("defaults") << "|lightcurve=a.csv"
                              << "/ev/a.csv||mid|0|0|0";
    // The path and the column are both percent-decoded, and "../c" is taken from /ev, giving /c.
    // The exposure comes from the record's own exposure= detail, which has no "lc" prefix.
    QTest::newRow("every option")
        << "|exposure=0.04 lightcurve=../c/Anna%20Berg.csv lccolumn=signal%20T1 lctime=start lcdelay=-0.02 "
           "lcraw=yes"
        << "/c/Anna Berg.csv|signal T1|start|-0.02|1|0.04";
    QTest::newRow("absolute, folders cleaned") << "|lightcurve=/data/./x/../b.csv lctime=end"
                                               << "/data/b.csv||end|0|0|0";
}

void TestRecordCurve::optionsOfARecord() {
    QFETCH(QString, tail);
    QFETCH(QString, expected);
    const std::optional<document::RecordCurve> c = document::RecordCurveOf(record + tail, "/ev/event.OBS");
    QCOMPARE(c.has_value(), !expected.isEmpty());
    // Ends a row that expects no curve before the optional is dereferenced.
    if (!c)
        return;
    const lightcurve::ReadOptions& r = c->read;
    // One joined string checks six fields at once. Numbers print in their short form, so a delay
    // of 0.0 must be written "0" in the table.
    QCOMPARE(QStringList({c->path, r.column, stampName(r.stamp), QString::number(r.delay),
                          QString::number(int(r.rawSignal)), QString::number(r.exposure)})
                 .join(u'|'),
             expected);
    // No tail sets the frame rate or the start, so both must keep their unset values.
    QCOMPARE(r.fps, 0.0);
    QVERIFY(!r.start);
}

// Each row: the tail, the files saved from and to, and the tail the line then has.
void TestRecordCurve::rebasedForAnotherFolder_data() {
    QTest::addColumn<QString>("tail");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("expected");
    // The curve is /d/ev/curves/Anna Berg.csv; seen from /d/copy that is one folder up and down
    // into ev, with the space encoded again.
    QTest::newRow("into a sibling folder") << "|sigmaD=0.2 lightcurve=curves/Anna%20Berg.csv note"
                                           << "/d/ev/a.OBS"
                                           << "/d/copy/b.OBS"
                                           << "|sigmaD=0.2 lightcurve=../ev/curves/Anna%20Berg.csv note";
    QTest::newRow("into a subfolder of the curves") << "|lightcurve=curves/x.csv"
                                                    << "/d/ev/a.OBS"
                                                    << "/d/ev/curves/b.OBS"
                                                    << "|lightcurve=x.csv";
    QTest::newRow("up to the root") << "|lightcurve=x.csv"
                                    << "/d/ev/a.OBS"
                                    << "/b.OBS"
                                    << "|lightcurve=d/ev/x.csv";
    // The double space must survive: a line whose path needs no change is returned untouched, not
    // put together anew from its details.
    QTest::newRow("same folder: as it stands") << "|lightcurve=x.csv  sigmaD=1"
                                               << "/d/ev/a.OBS"
                                               << "/d/ev/b.OBS"
                                               << "|lightcurve=x.csv  sigmaD=1";
    QTest::newRow("absolute: as it stands") << "|lightcurve=/data/x.csv  sigmaD=1"
                                            << "/d/ev/a.OBS"
                                            << "/e/b.OBS"
                                            << "|lightcurve=/data/x.csv  sigmaD=1";
    QTest::newRow("no curve: as it stands") << "|sigmaD=1   x=2"
                                            << "/d/ev/a.OBS"
                                            << "/e/b.OBS"
                                            << "|sigmaD=1   x=2";
    QTest::newRow("a percent sign stays one") << "|lightcurve=100%25.csv"
                                              << "/d/ev/a.OBS"
                                              << "/d/b.OBS"
                                              << "|lightcurve=ev/100%25.csv";
    // Only the lightcurve= that counts is rewritten; the earlier one keeps its text, although it
    // too is relative.
    QTest::newRow("the last of two holds") << "|lightcurve=a.csv lightcurve=b.csv"
                                           << "/d/ev/a.OBS"
                                           << "/d/b.OBS"
                                           << "|lightcurve=a.csv lightcurve=ev/b.csv";
}

void TestRecordCurve::rebasedForAnotherFolder() {
    QFETCH(QString, tail);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, expected);
    // The second line has no details and must come back unchanged and in its place.
    const QStringList lines{record + tail, record};
    const QStringList moved = obsfile::RebasedCurveLines(lines, from, to);
    QCOMPARE(moved, QStringList({record + expected, record}));
    // Read from the new folder, the curve is the same file.
    const auto before = document::RecordCurveOf(lines[0], from),
               after = document::RecordCurveOf(moved[0], to);
    QCOMPARE(after.has_value(), before.has_value());
    if (before)
        QCOMPARE(after->path, before->path);
}

// Each row: the typed D (fields h, m, s), the fitted time and σ, and the difference in σ (none:
// -1). A curve's times run on past 24 h; a typed time after midnight starts at 0 again.
void TestRecordCurve::typedAgainstFitted_data() {
    QTest::addColumn<QString>("h");
    QTest::addColumn<QString>("m");
    QTest::addColumn<QString>("s");
    QTest::addColumn<double>("fitted");
    QTest::addColumn<double>("sigma");
    // As -1 means "no difference", a row cannot expect a true difference of -1 σ.
    QTest::addColumn<double>("expected");
    // 21:00:05.3 is 75605.3 s, so (75605.3 - 75605.0) / 0.1 = 3; a typed time later than the
    // fitted one is positive.
    QTest::newRow("late") << "21"
                          << "0"
                          << "5.3" << 75605.0 << 0.1 << 3.0;
    QTest::newRow("early") << "21"
                           << "0"
                           << "4.8" << 75605.0 << 0.1 << -2.0;
    // 86404.9 s is 4.9 s after midnight, so the difference is 0.1 s or 1 σ, not almost a whole
    // day.
    QTest::newRow("after midnight, the curve on past 24 h") << "0"
                                                            << "0"
                                                            << "5.0" << 86404.9 << 0.1 << 1.0;
    QTest::newRow("before midnight, the curve after") << "23"
                                                      << "59"
                                                      << "59.9" << 86400.1 << 0.1 << -2.0;
    QTest::newRow("no typed time") << ""
                                   << ""
                                   << "" << 75605.0 << 0.1 << -1.0;
    // With σ at zero there is nothing to divide by, so no value is expected.
    QTest::newRow("no sigma") << "21"
                              << "0"
                              << "5.3" << 75605.0 << 0.0 << -1.0;
}

void TestRecordCurve::typedAgainstFitted() {
    QFETCH(QString, h);
    QFETCH(QString, m);
    QFETCH(QString, s);
    QFETCH(double, fitted);
    QFETCH(double, sigma);
    QFETCH(double, expected);
    obsfile::ObservationRecord r = obsfile::DecodeObservation(record);
    r.TdH = h, r.TdM = m, r.TdS = s;
    // The encoded record lacks its number, so the first three characters are put back to keep the
    // columns in place.
    const QString line = record.left(3) + obsfile::EncodeObservation(r);
    const document::TypedTimes typed = document::TypedTimesOf(line);
    // R is left as the record has it, and must be read even in the row where D is blank.
    QVERIFY(typed.R.has_value());
    const std::optional<double> d = document::DifferenceInSigma(typed.D, {fitted, sigma});
    QCOMPARE(d.has_value(), expected != -1.0);
    if (d)
        QVERIFY2(std::fabs(*d - expected) < 1e-6, qPrintable(QString::number(*d)));
}

void TestRecordCurve::missingCurves() {
    const QString obs = temp_.filePath("ev/event.OBS");
    // Also creates the folder "curves", which the fourth line below names as if it were a curve.
    QVERIFY(testsupport::WriteAll(temp_.filePath("ev/curves/found.csv"), "time,signal\n"));
    const QStringList lines{record + "|lightcurve=curves/found.csv", record,
                            record + "|lightcurve=curves/lost%20one.csv sigmaD=0.2",
                            record + "|lightcurve=curves",
                            record + "|lightcurve=" + temp_.filePath("nowhere.csv")};
    const std::vector<document::MissingCurve> missing = document::MissingCurves(lines, obs);
    const QString ev = temp_.filePath("ev");
    QCOMPARE(
        document::MissingCurveTexts(missing),
        QStringList({"Line 4: the light curve curves/lost one.csv (" + ev +
                         "/curves/lost one.csv) cannot be read (no such file); the record is kept as it is.",
                     "Line 5: the light curve curves (" + ev +
                         "/curves) cannot be read (it is a folder); the record is kept as it is.",
                     "Line 6: the light curve " + temp_.filePath("nowhere.csv") +
                         " cannot be read (no such file); the record is kept as it is."}));
}

// Save As elsewhere writes paths that reach the same curves, as one step that Undo takes back;
// a save that fails leaves the lines and the undo stack as they were.
void TestRecordCurve::saveAsKeepsTheCurvesFound() {
    const QString from = temp_.filePath("save/ev/event.OBS"), to = temp_.filePath("save/copy/event.OBS");
    QVERIFY(testsupport::WriteAll(temp_.filePath("save/ev/lc/a.csv"), "time,signal\n"));
    const QString line = record + "|lightcurve=lc/a.csv";
    // Written with CRLF endings, which the byte comparison after the save expects back.
    QVERIFY(testsupport::WriteAll(from, (header + "\r\n" + line + "\r\n" + record + "\r\n").toUtf8()));
    EventDocument doc;
    QString error;
    QVERIFY2(doc.open(from, &error), qPrintable(error));

    // The target folder does not exist, so the save fails; the paths must not stay rewritten for a
    // file that was never made.
    QVERIFY(!doc.saveAs(temp_.filePath("save/no/such/folder/x.OBS"), &error));
    QCOMPARE(doc.lines()[0], line);
    QCOMPARE(doc.undoStack()->count(), 0);
    QVERIFY(!doc.isModified());

    // The failed save above shows that the folder has to be there beforehand.
    QVERIFY(QDir().mkpath(temp_.filePath("save/copy")));
    QVERIFY2(doc.saveAs(to, &error), qPrintable(error));
    const QString moved = record + "|lightcurve=../ev/lc/a.csv";
    QCOMPARE(testsupport::ReadAll(to), (header + "\r\n" + moved + "\r\n" + record + "\r\n").toUtf8());
    QCOMPARE(doc.lines()[0], moved);
    // The rewrite is a step on the undo stack, yet the document counts as unmodified because the
    // file holds the rewritten line.
    QVERIFY(!doc.isModified());
    QVERIFY(document::MissingCurves(doc.lines(), doc.filePath()).empty());
    // Undo restores the old path in the document only, so it now differs from the saved file and
    // counts as modified.
    doc.undoStack()->undo();
    QCOMPARE(doc.lines()[0], line);
    QVERIFY(doc.isModified());
}

// Runs without a GUI application, so no display is needed. The moc include below is required
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestRecordCurve)
#include "tst_recordcurve.moc"
