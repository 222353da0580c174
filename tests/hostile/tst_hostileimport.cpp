// tessarc-reduce's imports and the checks of its command line against what a hostile user tries:
// inputs that are no regular file or too large, a folder import over one of its own reports,
// unreadable files under --skip-bad, two outputs on one file, contradictory fit options, a fit
// refused under --ellipse fit, files with CR line ends, names that are not UTF-8 and control
// characters in the values that are shown. Nothing may hang, nothing may be lost, and every
// refusal says why.
#include "reducecli.h"

#include "obsfile/obsfile.h"
#include "obsfile/records.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using reducecli::Run;
using reducecli::Shell;
using testsupport::ReadAll;
using testsupport::WriteAll;

class TestHostileImport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void refused_data();
    void refused();
    void folderImportOverItsReport_data();
    void folderImportOverItsReport();
    void crOnlyTables_data();
    void crOnlyTables();
    void namesNotUtf8();
    void formulaCellsRoundTrip();
    void controlCharactersInTheTable();
    void implausibleRecordsLeftOut_data();
    void implausibleRecordsLeftOut();

private:
    QString path(const QString& name) const { return dir_->filePath(name); }
    QByteArray event_, report_;
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestHostileImport::initTestCase() {
    if (!QFile::exists(reducecli::Program()))
        QSKIP("tessarc-reduce is not built");
    event_ = ReadAll(testsupport::TestData("reduce/event4.OBS"));
    report_ = ReadAll(testsupport::TestData("import/positive.txt"));
    QVERIFY(event_.startsWith("(") && report_.startsWith("#"));
}

void TestHostileImport::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QVERIFY(WriteAll(path("a.OBS"), event_));
    QVERIFY(WriteAll(path("positive.txt"), report_));
    QVERIFY(WriteAll(path("good.csv"), "no,name,D\n1,Ann,20:02:30\n"));
}

// Each row: a shell script that prepares the folder, the arguments, the exit status, what
// standard error must hold, and a file that must not have been written (empty: none).
void TestHostileImport::refused_data() {
    QTest::addColumn<QByteArray>("setup");
    QTest::addColumn<QByteArray>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("absent");
    const QByteArray fifo("It is a FIFO (named pipe), not a regular file: only regular files are read.");
    QTest::newRow("FIFO table") << QByteArray("mkfifo p.csv")
                                << QByteArray("--import-table p.csv --output o.OBS") << 1
                                << "p.csv: cannot be read: " + fifo << "o.OBS";
    QTest::newRow("FIFO report") << QByteArray("mkfifo p.txt") << QByteArray("--import p.txt --output o.OBS")
                                 << 1 << "p.txt: cannot be read: " + fifo << "o.OBS";
    QTest::newRow("link to /dev/zero")
        << QByteArray("ln -s /dev/zero z.csv") << QByteArray("--import-table z.csv --output o.OBS") << 1
        << QByteArray("z.csv: cannot be read: It is a character device") << "o.OBS";
    QTest::newRow("folder as table") << QByteArray("mkdir d.csv")
                                     << QByteArray("--import-table d.csv --output o.OBS") << 1
                                     << QByteArray("d.csv: cannot be read: It is a folder") << "o.OBS";
    QTest::newRow("table above 256 MiB")
        << QByteArray("truncate -s 257M big.csv") << QByteArray("--import-table big.csv --output o.OBS") << 1
        << QByteArray("big.csv: cannot be read: The file is larger than 256 MiB") << "o.OBS";
    // A FIFO among the reports of a folder is never opened: left out, with a warning.
    QTest::newRow("FIFO in a folder")
        << QByteArray("mkdir rep && cp positive.txt rep/r.txt && mkfifo rep/p.txt")
        << QByteArray("--import rep --output o.OBS") << 0
        << QByteArray("warning: rep/p.txt: left out: it is a FIFO (named pipe), not a regular file") << "";
    QTest::newRow("--skip-bad, missing table")
        << QByteArray() << QByteArray("--import-table none.csv --output o.OBS --skip-bad") << 1
        << QByteArray("none.csv: cannot be read: The file does not exist.") << "o.OBS";
    QTest::newRow("--skip-bad, missing report beside a good one")
        << QByteArray() << QByteArray("--import positive.txt none.txt --output o.OBS --skip-bad") << 1
        << QByteArray("a file could not be read, so nothing was written") << "o.OBS";
    QTest::newRow("plot and report on one file")
        << QByteArray() << QByteArray("--png x --report x a.OBS") << 2
        << QByteArray("a plot option and --report both write x: give each output a file of its own") << "x";
    QTest::newRow("report and table, two spellings")
        << QByteArray("mkdir sub") << QByteArray("--report r.txt --export-table sub/../r.txt a.OBS") << 2
        << QByteArray("--export-table and --report both write r.txt") << "r.txt";
    QTest::newRow("report and a link to it")
        << QByteArray("touch r.txt && ln -s r.txt l.txt")
        << QByteArray("--report r.txt --export-table l.txt a.OBS") << 2
        << QByteArray("--export-table and --report both write r.txt") << "";
    // The backup of a save of a hard-linked file that did not end is never overwritten.
    QTest::newRow("backup left by a save")
        << QByteArray("cp a.OBS h.OBS && ln h.OBS h2.OBS && echo old > .h.OBS.tessarc-backup")
        << QByteArray("--sort name --output h.OBS a.OBS") << 1
        << QByteArray("cannot write h.OBS: The backup ./.h.OBS.tessarc-backup of a save that did not end is "
                      "still there")
        << "";
    QTest::newRow("circle, held ratio") << QByteArray() << QByteArray("--fit --circle --hold ratio=0.5 a.OBS")
                                        << 2 << QByteArray("--circle cannot be combined with --hold") << "";
    QTest::newRow("circle, held angle") << QByteArray() << QByteArray("--fit --hold pa=30 --circle a.OBS")
                                        << 2 << QByteArray("--circle cannot be combined with --hold") << "";
    // Three of the four records left out: too few ends, and no default ellipse drawn in its place.
    QTest::newRow("--ellipse fit, fit refused")
        << QByteArray() << QByteArray("--ellipse fit --exclude 1,2,3 --png x.png a.OBS") << 1
        << QByteArray("no fit: Too few ends") << "x.png";
    QTest::newRow("column D twice") << QByteArray(
                                           "printf 'no,name,D,R,D\\n1,Ann,20:00:00,,20:00:09\\n' > d.csv")
                                    << QByteArray("--import-table d.csv --output o.OBS") << 1
                                    << QByteArray("d.csv:1: column \"D\" is given twice (cells 3 and 5)")
                                    << "o.OBS";
    QTest::newRow("column other twice")
        << QByteArray("printf 'name,other,OTHER\\nAnn,note=a,sigmaD=0.1\\n' > d.csv")
        << QByteArray("--import-table d.csv --output o.OBS") << 1
        << QByteArray("d.csv:1: column \"OTHER\" is given twice (cells 2 and 3)") << "o.OBS";
    // Control characters of a value are shown escaped, and a NUL does not end the message.
    QTest::newRow("escape sequence in a name")
        << QByteArray("printf 'no,name,D\\n1,\\033]0;a title that is long\\007,20:00:00\\n' > e.csv")
        << QByteArray("--import-table e.csv --output o.OBS") << 1
        << QByteArray("name \"\\x1b]0;a title that is long\\x07\" is longer than its 16 columns") << "o.OBS";
    QTest::newRow("NUL in a value") << QByteArray("printf 'no,name,D\\n1,Ann,2\\0006:00:00\\n' > e.csv")
                                    << QByteArray("--import-table e.csv --output o.OBS") << 1
                                    << QByteArray("D \"2\\x006:00:00\" does not read (h:m:s)") << "o.OBS";
}

void TestHostileImport::refused() {
    QFETCH(QByteArray, setup);
    QFETCH(QByteArray, args);
    QFETCH(int, status);
    QFETCH(QByteArray, message);
    QFETCH(QString, absent);
    if (!setup.isEmpty()) {
        QProcess sh;
        sh.setWorkingDirectory(dir_->path());
        sh.start("/bin/sh", {"-c", QString::fromLatin1(setup)});
        QVERIFY(sh.waitForFinished() && sh.exitCode() == 0);
    }
    const Run r = Shell(dir_->path(), args); // a hang fails here, after a minute
    QCOMPARE(r.status, status);
    QVERIFY2(r.err.contains(message), r.err.constData());
    QVERIFY2(!r.err.contains('\033') && !r.err.contains('\007') && !r.err.contains('\0'), r.err.constData());
    if (!absent.isEmpty())
        QVERIFY2(!QFile::exists(path(absent)), qPrintable(absent));
}

void TestHostileImport::folderImportOverItsReport_data() {
    QTest::addColumn<QString>("output");
    QTest::newRow("the report itself") << "rep/r.txt";
    QTest::newRow("another spelling") << "rep/../rep/r.txt";
    QTest::newRow("a hard link to it") << "hard.OBS";
    QTest::newRow("a symlink to it") << "soft.OBS";
}

// A folder import once replaced one of the folder's report forms with the event it wrote.
void TestHostileImport::folderImportOverItsReport() {
    QFETCH(QString, output);
    QVERIFY(QDir().mkdir(path("rep")));
    QVERIFY(WriteAll(path("rep/r.txt"), report_));
    QVERIFY(::link(QFile::encodeName(path("rep/r.txt")).constData(),
                   QFile::encodeName(path("hard.OBS")).constData()) == 0);
    QVERIFY(QFile::link("rep/r.txt", path("soft.OBS")));
    const Run r = Shell(dir_->path(), "--import rep --output " + output.toUtf8());
    QCOMPARE(r.status, 2);
    QVERIFY2(r.err.contains("is the input file rep/r.txt: it is not overwritten"), r.err.constData());
    QCOMPARE(ReadAll(path("rep/r.txt")), report_);
}

// Tables whose lines end in CR alone are split and numbered as the observation files are.
void TestHostileImport::crOnlyTables_data() {
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("bad time on line 4")
        << QByteArray("no,name,D\r1,Ann,20:00:00\r2,Bea,20:00:01\r3,Cid,25:00:00\r") << 1
        << QByteArray("t.csv:4: D \"25:00:00\" does not read (h:m:s)");
    QTest::newRow("sep=; and a decimal comma")
        << QByteArray("sep=;\rno;name;D;sigmaD\r1;Ann;20:00:00;0,5\r") << 0 << QByteArray();
    QTest::newRow("quote opened on line 3 of 5")
        << QByteArray("no,name,D\r1,Ann,20:00:00\r2,\"Bea,20:00:01\r3,Cid,20:00:02\r\r") << 1
        << QByteArray("t.csv: the table does not read: line 3:");
    QTest::newRow("CR LF, a quoted line break")
        << QByteArray("no,name,D\r\n1,\"Ann\r\nB\",20:00:00\r\n2,Cid,2:00:61\r\n") << 1
        << QByteArray("t.csv:4: D \"2:00:61\" does not read (h:m:s)");
}

void TestHostileImport::crOnlyTables() {
    QFETCH(QByteArray, table);
    QFETCH(int, status);
    QFETCH(QByteArray, message);
    QVERIFY(WriteAll(path("t.csv"), table));
    const Run r = Shell(dir_->path(), "--import-table t.csv --output o.OBS");
    QCOMPARE(r.status, status);
    QVERIFY2(r.err.contains(message), r.err.constData());
    if (status == 0)
        QVERIFY(ReadAll(path("o.OBS")).contains("|sigmaD=0.5"));
}

// Report files, folders and tables whose names are not UTF-8 are read as the observation files
// are, and named with the byte escaped.
void TestHostileImport::namesNotUtf8() {
    QVERIFY(QDir().mkdir(path("rep")));
    QProcess sh;
    sh.setWorkingDirectory(dir_->path());
    sh.start("/bin/sh",
             {"-c", "cp good.csv \"$(printf 't\\377.csv')\" && mkdir \"$(printf 'f\\376')\" && "
                    "cp positive.txt \"$(printf 'f\\376/r\\375.txt')\" && printf 'no,D\\n1,x\\n' > "
                    "\"$(printf 'b\\374.csv')\""});
    QVERIFY(sh.waitForFinished() && sh.exitCode() == 0);
    Run r = Shell(dir_->path(), "--import-table \"$(printf 't\\377.csv')\" --output t.OBS");
    QVERIFY2(r.status == 0, r.err.constData());
    QVERIFY(ReadAll(path("t.OBS")).contains("Ann"));
    r = Shell(dir_->path(), "--import \"$(printf 'f\\376')\" --output f.OBS");
    QVERIFY2(r.status == 0, r.err.constData());
    QVERIFY(ReadAll(path("f.OBS")).contains("Brandt"));
    r = Shell(dir_->path(), "--import-table \"$(printf 'b\\374.csv')\" --output b.OBS");
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains("b\\xfc.csv:2: D \"x\" does not read"), r.err.constData());
    // QTemporaryDir cannot remove names that are no text.
    QCOMPARE(QProcess::execute("/bin/sh", {"-c", "rm -rf -- \"$0\"/*", dir_->path()}), 0);
}

// Names a spreadsheet would run as formulas are exported behind an apostrophe, and the import
// takes it off again; numbers, angles and times that begin with a sign stay as they are.
void TestHostileImport::formulaCellsRoundTrip() {
    QString error;
    std::optional<obsfile::ObservationFile> file = obsfile::ParseObservationFile(event_, &error);
    QVERIFY(file);
    const QStringList names{"=HYPERLINK(\"x\")", "+1+2", "@SUM(A1:A9)", "-2+3;cmd", "'=kept as typed"};
    obsfile::ObservationRecord r = obsfile::DecodeObservation(file->lines[0]);
    r.LongD = "-70";
    file->lines.clear();
    for (qsizetype i = 0; i < names.size(); ++i) {
        r.Name = names[i].leftJustified(16);
        file->lines << obsfile::RecordNumberText(int(i + 1)) + obsfile::EncodeObservation(r) + "|offset=-0.5";
    }
    QVERIFY(obsfile::WriteObservationFile(path("f.OBS"), *file, &error));
    Run run = Shell(dir_->path(), "--export-table t.csv f.OBS");
    QVERIFY2(run.status == 0, run.err.constData());
    const QByteArray table = ReadAll(path("t.csv"));
    for (const char* cell : {",\"'=HYPERLINK(\"\"x\"\")\",", ",\"'+1+2\",", ",\"'@SUM(A1:A9)\",",
                             ",\"'-2+3;cmd\",", ",\"''=kept as typed\","})
        QVERIFY2(table.contains(cell), cell);
    QVERIFY(table.contains(",-70 ") && table.contains(",-0.5,"));
    run = Shell(dir_->path(), "--import-table t.csv --output back.OBS");
    QVERIFY2(run.status == 0, run.err.constData());
    const std::optional<obsfile::ObservationFile> back =
        obsfile::ReadObservationFile(path("back.OBS"), &error);
    QVERIFY(back);
    QCOMPARE(back->lines, file->lines);
}

// A name with an escape sequence is shown escaped in the table and in the fit's residuals.
void TestHostileImport::controlCharactersInTheTable() {
    QByteArray odd = event_;
    const qsizetype at = odd.indexOf("Anna Berg");
    QVERIFY(at > 0);
    odd.replace(at, 9, QByteArray("A\x1b]0;t\x07\x00 ", 9));
    QVERIFY(WriteAll(path("odd.OBS"), odd));
    const Run r = Shell(dir_->path(), "--fit odd.OBS");
    QVERIFY2(r.status == 0, r.err.constData());
    QVERIFY(!r.out.contains('\x1b') && !r.out.contains('\x07') && !r.out.contains('\0'));
    QCOMPARE(r.out.count("   1  A\\x1b]0;t\\x07\\x00"), 3); // the chord row and the two ends' residuals
}

// Values beyond any real observation are told, and the record is left out of the fit as
// --exclude would leave it out.
void TestHostileImport::implausibleRecordsLeftOut_data() {
    QTest::addColumn<QString>("tail");      // appended to record 4's line
    QTest::addColumn<QString>("reappears"); // record 4's reappearance minute; empty: as it is
    QTest::addColumn<QByteArray>("warning");
    QTest::newRow("offset of 10^8 s")
        << "|offset=100000000"
        << "" << QByteArray("record 4: its clock correction offset=1e+08 s is beyond a day");
    QTest::newRow("clock prior beyond a day")
        << "|clock=90000"
        << "" << QByteArray("record 4: its clock prior clock=90000 s is beyond a day");
    QTest::newRow("chord of 20 minutes")
        << ""
        << "35"
        << QByteArray("record 4: its chord of 1.76e+04 km is longer than the "
                      "Earth's diameter");
}

void TestHostileImport::implausibleRecordsLeftOut() {
    QFETCH(QString, tail);
    QFETCH(QString, reappears);
    QFETCH(QByteArray, warning);
    QList<QByteArray> lines = event_.split('\n');
    QByteArray& record = lines[4];
    QVERIFY(record.startsWith("  4Gus Hahn") && record.endsWith("211511.05\r"));
    record.chop(1);
    if (!reappears.isEmpty())
        record.replace(record.size() - 7, 2, reappears.toLatin1());
    record += tail.toLatin1() + '\r';
    QVERIFY(WriteAll(path("odd.OBS"), lines.join('\n')));
    const Run odd = Shell(dir_->path(), "--fit odd.OBS");
    const Run excluded = Shell(dir_->path(), "--fit --exclude 4 a.OBS");
    QVERIFY2(odd.err.contains("warning: " + warning + "; it is left out of the fit"), odd.err.constData());
    // The same fit; only the boxes, which are relative to the centre of all the ends, move.
    const auto fitOf = [](const QByteArray& out) {
        QByteArrayList kept;
        for (const QByteArray& l : out.mid(out.indexOf("Ellipse fit")).split('\n'))
            if (!l.contains("Boxes:"))
                kept << l;
        return kept;
    };
    QVERIFY(odd.out.contains("Ellipse fit"));
    QCOMPARE(fitOf(odd.out), fitOf(excluded.out));
}

QTEST_GUILESS_MAIN(TestHostileImport)
#include "tst_hostileimport.moc"
