/*
 * Runs the built tessarc-reduce on report forms and tables and checks the event files, tables and
 * text reports it writes. Reports go in through --import, either to a new event or added to an
 * existing one with --into, and the result is read back with the obsfile library, not compared as
 * raw bytes. The exit status tells the outcomes apart: 0 for success, 1 for reports with problems,
 * 2 for a command line that is refused. The files lie in one temporary folder shared by the whole
 * class.
 */
#include "support/plaintimes.h"
#include "support/testsupport.h"

#include "common/version.h"
#include "obsfile/obsfile.h"

#include <QTemporaryDir>
#include <QTest>

using testsupport::ReadAll;
using testsupport::TestData;
using testsupport::WriteAll;

// tessarc-reduce --import, --import-table, --export-table and --report, run as built on the
// report fixtures of tests/data/import.
class TestImportCli : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void goodReportsMakeANewEvent();
    void problemsWriteNothing();
    void skipBadWritesTheGoodRecords();
    void nameOutsideTheCodePage_data();
    void nameOutsideTheCodePage();
    void tableRoundTripAndReport();
    void reportWithFit();
    void usage_data();
    void usage();

private:
    testsupport::Run run(const QStringList& args) const {
        return testsupport::RunProgram(testsupport::ReduceProgram(), args);
    }
    QString report(const char* name) const { return TestData(QString("import/") + name); }
    // Names are shared between tests and data rows. nameOutsideTheCodePage writes r.txt and
    // out.OBS anew for each row, and tableRoundTripAndReport later sends --report to the same
    // r.txt, so the program has to accept a target that already exists.
    QString temp(const QString& name) const { return temp_.filePath(name); }
    QTemporaryDir temp_;
};

void TestImportCli::initTestCase() {
    QVERIFY(QFile::exists(testsupport::ReduceProgram()));
    QVERIFY(temp_.isValid());
}

void TestImportCli::goodReportsMakeANewEvent() {
    const QString out = temp("new.OBS");
    const auto r = run({"--import", report("positive.txt"), report("secondstar.txt"), "--output", out});
    QCOMPARE(r.status, 0);
    const auto file = obsfile::ReadObservationFile(out, nullptr);
    QVERIFY(file);
    // With no --into the header is built from the reports themselves: object, date and star stand
    // in their fixed columns.
    QVERIFY(file->headerLine.startsWith("(9999) Exemplaria   2022 825TYC 1234-0"));
    QCOMPARE(file->lines.size(), 2);
    // Records are numbered from 1 in the order of the reports on the command line.
    QVERIFY(file->lines[0].startsWith("  1Ivo Brandt & Lea"));
    // What the report gives beyond the fixed columns follows the "|" as key=value details, and
    // this order is part of the check.
    QVERIFY(file->lines[1].endsWith("|result=positive sigmaR=0.1 datum=6 secondD=d20:02:31.2"));
}

void TestImportCli::problemsWriteNothing() {
    const QString out = temp("bad.OBS");
    const auto r = run({"--import", report("positive.txt"), report("badtime.txt"), "--output", out});
    // One bad report stops the whole import, including the good report given before it.
    QCOMPARE(r.status, 1);
    QVERIFY(!QFile::exists(out));
    // Problems are named as file:line: message, with the text as it stands in the report.
    QVERIFY2(r.err.contains("badtime.txt:9: D \"D20:61:00.0\" does not read"), r.err);
    QVERIFY(r.err.contains("nothing was written"));
}

void TestImportCli::skipBadWritesTheGoodRecords() {
    const QString out = temp("good.OBS");
    const auto r =
        run({"--import", report("positive.txt"), report("badtime.txt"), "--skip-bad", "--output", out});
    QCOMPARE(r.status, 0);
    QVERIFY(r.err.contains("badtime.txt:6: Latitude"));
    const auto file = obsfile::ReadObservationFile(out, nullptr);
    QVERIFY(file);
    QCOMPARE(file->lines.size(), 1);
    // The event is dated by the good report, not by the one left out.
    QVERIFY(file->headerLine.startsWith("(9999) Exemplaria   2022 825"));
}

// An event file in Windows-1252 stays so while it can hold every name; a name it cannot hold
// makes the output UTF-8, with a warning.
void TestImportCli::nameOutsideTheCodePage_data() {
    QTest::addColumn<QString>("observer");
    QTest::addColumn<bool>("utf8");
    QTest::newRow("fits the code page") << "J\u00f8rn M\u00fcller" << false;
    QTest::newRow("outside the code page") << "\u0141ukasz Nowak" << true;
}

void TestImportCli::nameOutsideTheCodePage() {
    QFETCH(QString, observer);
    QFETCH(bool, utf8);
    const QString into = temp("cp1252.OBS");
    // The header is padded to 76 characters and the record to 3 + 57 = 60; the size check at the
    // end counts on both.
    const QString header = QString("(9999) Exemplaria   2022 825TYC 1234-0").leftJustified(76);
    const QString existing = "  1" + QString("G\u00e9rard").leftJustified(57);
    QVERIFY(WriteAll(into, (header + "\r\n" + existing + "\r\n").toLatin1()));
    const QString form =
        "#ASTEROIDAL OCCULTATION - REPORT FORM 2.03\n#Occultation: NEGATIVE\n#Observer1: " + observer +
        "\n#Latitude: 50\n#Longitude: 10\n";
    QVERIFY(WriteAll(temp("r.txt"), form.toUtf8()));
    const QString out = temp("out.OBS");
    const auto r = run({"--import", temp("r.txt"), "--into", into, "--output", out});
    QCOMPARE(r.status, 0);
    // The warning must come when the encoding changes and must stay away when it does not.
    QCOMPARE(r.err.contains("Windows-1252 cannot hold"), utf8);
    const auto file = obsfile::ReadObservationFile(out, nullptr);
    QVERIFY(file);
    QCOMPARE(file->encoding, utf8 ? obsfile::TextEncoding::Utf8 : obsfile::TextEncoding::Windows1252);
    QCOMPARE(file->lines.size(), 2);
    // The text of the old record survives in either encoding, and the new one takes the next
    // number, 2.
    QCOMPARE(file->lines[0], existing);
    QVERIFY(file->lines[1].startsWith("  2" + observer));
    // Header and record with their line ends make 76 + 2 + 60 + 2 = 140 bytes, one byte per
    // character, so a rewrite as UTF-8 would show as a longer file.
    QCOMPARE(ReadAll(into).size(), 76 + 2 + 60 + 2); // --into is not changed
}

// The table of an event, imported into a new event, gives the same lines (a time part the report
// form gave in two digits back as the recording window stores it); --report lists them.
void TestImportCli::tableRoundTripAndReport() {
    const QString event = temp("event.OBS");
    QVERIFY(run({"--import", report("positive.txt"), report("negative.txt"), report("secondstar.txt"),
                 "--output", event})
                .status == 0);
    // One run writes both files from the same event.
    const auto r = run({"--export-table", temp("t.csv"), "--report", temp("r.txt"), event});
    QCOMPARE(r.status, 0);
    QVERIFY(run({"--import-table", temp("t.csv"), "--output", temp("back.OBS")}).status == 0);
    // The event's lines go through PlainTimes first, since the round trip does not keep the
    // two-digit time parts as written; the rest must match line for line.
    QCOMPARE(obsfile::ReadObservationFile(temp("back.OBS"), nullptr)->lines,
             testsupport::PlainTimes(obsfile::ReadObservationFile(event, nullptr)->lines));
    const QString text = QString::fromUtf8(ReadAll(temp("r.txt")));
    QVERIFY2(text.contains("Observers\n"), qPrintable(text));
    QVERIFY(text.contains(QString("Reduced by Tessarc ") + common::Version + '\n'));
    QVERIFY(text.contains("J\u00fcrgen Wei\u00dfkopf"));
    QVERIFY(text.contains("negative"));
    // Without --fit the section must be absent; reportWithFit checks the other case.
    QVERIFY(!text.contains("Ellipse fit"));
}

// With --fit the report also carries the fit's section, residuals included, as the table does.
void TestImportCli::reportWithFit() {
    const QString event = testsupport::TestData("reduce/event4.OBS");
    const auto r = run({"--fit", "--report", temp("fit.txt"), event});
    QCOMPARE(r.status, 0);
    const QString text = QString::fromUtf8(ReadAll(temp("fit.txt")));
    const qsizetype at = text.indexOf("Ellipse fit");
    // indexOf gives -1 when the heading is missing, and 0 would mean a report that starts with the
    // fit.
    QVERIFY2(at > 0, qPrintable(text));
    // Cuts the heading's line, from "Ellipse fit" up to the newline, and looks for the same words
    // in the table on standard output.
    QVERIFY(QString::fromUtf8(r.out).contains(text.mid(at, text.indexOf(u'\n', at) - at)));
    QVERIFY(text.indexOf("Residual km", at) > at);
}

void TestImportCli::usage_data() {
    QTest::addColumn<QStringList>("args");
    // Each row breaks one rule of the command line: no --output, no report after --import, --into
    // without an import, and an import together with a sort.
    QTest::newRow("no output") << QStringList{"--import", "a.txt"};
    QTest::newRow("no report") << QStringList{"--import", "--output", "o.OBS"};
    QTest::newRow("into without import") << QStringList{"--into", "e.OBS", "e.OBS"};
    QTest::newRow("import and sort") << QStringList{"--import", "a.txt",    "--sort",
                                                    "name",     "--output", "o.OBS"};
}

void TestImportCli::usage() {
    QFETCH(QStringList, args);
    QCOMPARE(run(args).status, 2);
}

QTEST_GUILESS_MAIN(TestImportCli)
#include "tst_importcli.moc"
