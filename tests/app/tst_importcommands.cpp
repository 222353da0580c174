/*
 * Checks import and export by queuing the file choice and button answers, calling the command,
 * then looking at its return value, the document, the recorded messages and the files on disk. The
 * script has to be complete before the call, because the command consumes it while it runs. Most
 * tests call the command functions directly with one shared dialog script that is emptied before
 * every run; the last one goes through real windows and the fixture's own script. Exported files
 * land in one temporary folder shared by the whole run, so a test writes a file before it reads
 * it.
 */
#include "recordwindowfixture.h"
#include "scripteddialogs.h"
#include "support/plaintimes.h"
#include "support/testsupport.h"

#include "app/importcommands.h"
#include "app/plotexport.h"
#include "document/eventdocument.h"
#include "obsfile/fields.h"

#include <QAction>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

using testsupport::ReadAll;
using testsupport::TestData;

// The recording window's import and export commands and the plot window's exports, run on a
// document with scripted dialogs.
class TestImportCommands : public QObject {
    Q_OBJECT
private slots:
    void init();
    // Qt Test pairs a slot ending in _data with the slot of the same name without it, and runs
    // that test once for each row. Renaming one of the two alone breaks the pair.
    void choices_data();
    void choices();
    void oneUndoableStep();
    void nothingToImport();
    void specialFiles_data();
    void specialFiles();
    void tableOutAndIn();
    void plotInEachFormat_data();
    void plotInEachFormat();
    void resultsByExtension_data();
    void resultsByExtension();
    void results();
    void windowMenus();

private:
    // Gives the path of a sample report in the import folder of the test data. Tests that need a
    // report under another name or in a folder of their own copy it first.
    QString report(const char* name) const { return TestData(QString("import/") + name); }
    ScriptedDialogs dialogs_;
    // Lives as long as the test object and is not emptied between tests: r.txt, for one, is
    // written by both resultsByExtension and results. The folder is removed with the object.
    QTemporaryDir temp_;
};

// Qt Test calls this before every test function and every data row, so an answer left over by a
// failed row cannot be taken by the next one.
void TestImportCommands::init() {
    dialogs_.clear();
}

// Yes adds every record, No those without problems, Cancel nothing; the review lists the lines
// and each problem by file and line.
void TestImportCommands::choices_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("lines");
    // The folder holds one good record and one with a problem: Yes gives 2 lines, No leaves out
    // the one from b.txt and gives 1, Cancel gives 0.
    QTest::newRow("add all") << int(Dialogs::Yes) << 2;
    QTest::newRow("without problems") << int(Dialogs::No) << 1;
    QTest::newRow("cancel") << int(Dialogs::Cancel) << 0;
}

void TestImportCommands::choices() {
    QFETCH(int, answer);
    QFETCH(int, lines);
    EventDocument doc;
    QTemporaryDir dir;
    // The copies' names matter: the record from a.txt is expected as number 1 and the one from
    // b.txt as number 2, and the problem is reported under b.txt.
    QVERIFY(QFile::copy(report("positive.txt"), dir.filePath("a.txt")));
    QVERIFY(QFile::copy(report("badtime.txt"), dir.filePath("b.txt")));
    dialogs_.choose(dir.path());
    dialogs_.answer(Dialogs::Button(answer));
    const bool changed = importcommands::ImportReportFolder(nullptr, dialogs_, doc, "/start");
    // The return value must say whether the document changed, so it is true for 2 or 1 added lines
    // and false after Cancel.
    QCOMPARE(changed, lines > 0);
    QCOMPARE(doc.lineCount(), lines);
    QCOMPARE(dialogs_.fileRequests.at(0).initialFolder, QString("/start"));
    const QString review = dialogs_.messages.at(0).text;
    QVERIFY(review.contains("Records to add (2; * has a problem):"));
    // A review line is a mark, a space and the record with its three-column number: blank, space
    // and "  1" give four spaces before the 1, while "*", space and "  2" give three after the
    // star.
    QVERIFY(review.contains("\r\n    1Ivo Brandt & Lea"));
    QVERIFY(review.contains("\r\n*   2Pim Vos"));
    // The minute 61 is out of range, so the time is quoted as it stands in the report, with its
    // file and line.
    QVERIFY(review.contains("b.txt:9: D \"D20:61:00.0\" does not read"));
    QCOMPARE(doc.isModified(), lines > 0);
}

// The records and the filled event come and go together with one undo.
void TestImportCommands::oneUndoableStep() {
    EventDocument doc;
    // A line already in the document makes the imported record number 2, and shows that undo takes
    // back the import alone. The name is padded to 57 columns after the three of the number.
    doc.addLine("  1" + QString("Earlier").leftJustified(57));
    // Counted after the first line is in, so the comparison below measures the import by itself,
    // whether or not adding that line made a step.
    const int before = doc.undoStack()->count();
    dialogs_.choose(report("negative.txt"));
    dialogs_.answer(Dialogs::Yes);
    QVERIFY(importcommands::ImportReports(nullptr, dialogs_, doc, {}));
    QCOMPARE(doc.undoStack()->count(), before + 1);
    QCOMPARE(doc.undoStack()->undoText(), QString("Import 1 records"));
    QCOMPARE(doc.lineCount(), 2);
    QVERIFY(doc.lines()[1].startsWith("  2J\u00fcrgen"));
    QCOMPARE(doc.eventTexts().Asteroid, QString("(9999) Exemplaria"));
    doc.undoStack()->undo();
    QCOMPARE(doc.lineCount(), 1);
    // The asteroid was empty before the import, so undo has to bring back the empty text as well
    // as remove the line.
    QCOMPARE(doc.eventTexts().Asteroid, QString());
    doc.undoStack()->redo();
    QCOMPARE(doc.lineCount(), 2);
    QCOMPARE(doc.eventTexts().Year, QString("2022"));
}

void TestImportCommands::nothingToImport() {
    EventDocument doc;
    // This file is never created, so the only chosen report fails to open and a message takes the
    // place of the review.
    dialogs_.choose(temp_.filePath("missing.txt"));
    dialogs_.answer(Dialogs::Ok);
    QVERIFY(!importcommands::ImportReports(nullptr, dialogs_, doc, {}));
    QVERIFY(dialogs_.messages.at(0).text.startsWith("Nothing can be imported."));
    QVERIFY(dialogs_.messages.at(0).text.contains("missing.txt: cannot be read"));
    // A cancelled chooser also returns false, but needs no answer: none is queued for it, and the
    // check below shows that the earlier Ok was used.
    dialogs_.cancelChooser();
    QVERIFY(!importcommands::ImportTable(nullptr, dialogs_, doc, {}));
    QVERIFY(dialogs_.allAnswersUsed());
}

// A FIFO without a writer, a link to /dev/zero and a folder's FIFO are refused before anything
// is read: the window neither freezes nor fills its memory.
void TestImportCommands::specialFiles_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("said");
    // Opening a FIFO for reading normally waits for a writer, and /dev/zero never comes to an end.
    // A command that tried to read either would hang this test rather than fail it.
    QTest::newRow("table, FIFO") << "table"
                                 << "p.csv"
                                 << "p.csv: cannot be read: It is a FIFO (named pipe)";
    QTest::newRow("table, link to /dev/zero") << "table"
                                              << "zero.csv"
                                              << "zero.csv: cannot be read: It is a character device";
    QTest::newRow("report, FIFO") << "reports"
                                  << "p.csv"
                                  << "p.csv: cannot be read: It is a FIFO (named pipe)";
    // An empty name stands for the folder itself. Here the FIFO is only left out and the import
    // goes on, whereas a special file chosen directly cannot be read at all.
    QTest::newRow("folder with a FIFO") << "folder"
                                        << ""
                                        << "p.csv: left out: it is a FIFO (named pipe)";
}

void TestImportCommands::specialFiles() {
    QFETCH(QString, command);
    QFETCH(QString, name);
    QFETCH(QString, said);
    QTemporaryDir dir;
    // Relies on the system's mkfifo program; an exit code of 0 shows that the FIFO really exists
    // before the command meets it.
    QCOMPARE(QProcess::execute("mkfifo", {dir.filePath("p.csv")}), 0);
    QVERIFY(QFile::link("/dev/zero", dir.filePath("zero.csv")));
    // A good report beside the special files lets the folder import succeed, which is what its
    // return value is checked for.
    QVERIFY(QFile::copy(report("positive.txt"), dir.filePath("r.txt")));
    EventDocument doc;
    // All three are made for every row; the name only decides which one the chooser hands over.
    dialogs_.choose(name.isEmpty() ? dir.path() : dir.filePath(name));
    dialogs_.answer(Dialogs::Yes);
    if (command == "table")
        importcommands::ImportTable(nullptr, dialogs_, doc, {});
    else if (command == "reports")
        importcommands::ImportReports(nullptr, dialogs_, doc, {});
    else
        QVERIFY(importcommands::ImportReportFolder(nullptr, dialogs_, doc, {}));
    QVERIFY(dialogs_.allAnswersUsed());
    QVERIFY2(dialogs_.messages.at(0).text.contains(said), qPrintable(dialogs_.messages.at(0).text));
}

void TestImportCommands::tableOutAndIn() {
    EventDocument doc;
    dialogs_.choose(report("secondstar.txt"));
    dialogs_.answer(Dialogs::Yes);
    QVERIFY(importcommands::ImportReports(nullptr, dialogs_, doc, {}));
    const QString table = temp_.filePath("t.csv");
    dialogs_.choose(temp_.filePath("t")); // a name without an extension gets .csv
    // The returned path is the one really written, extension included, so choosing "t" must give
    // back t.csv.
    QCOMPARE(importcommands::ExportTable(nullptr, dialogs_, doc, {}), std::optional(table));
    // A second, empty document makes sure that the lines compared below come from the table alone.
    EventDocument other;
    dialogs_.choose(table);
    dialogs_.answer(Dialogs::Yes);
    QVERIFY(importcommands::ImportTable(nullptr, dialogs_, other, {}));
    // The report form's 20:02:33.0 is stored "2002 33.0", the table's "20 2 33.0": the same time.
    QCOMPARE(other.lines(), testsupport::PlainTimes(doc.lines()));
    // Requests count from 0 in the order of the choosers: the reports, then the export, then the
    // table. Number 1 is therefore the export, which must ask for a name to save under.
    QVERIFY(dialogs_.fileRequests.at(1).forSaving);
}

// The name's extension gives the format whatever the filter left chosen; a name without an
// extension gets the filter's, and so does an unknown one, which is said.
void TestImportCommands::plotInEachFormat_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("filter"); // PNG, SVG, PDF, BMP
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<bool>("told");
    // The expected start is the format's signature, so a file with the right name but the wrong
    // content fails. The hex escape ends before the P, which is not a hex digit.
    QTest::newRow("png") << "p.png" << 0 << "p.png" << QByteArray("\x89PNG") << false;
    QTest::newRow("svg typed, PNG filter") << "vs2.svg" << 0 << "vs2.svg" << QByteArray("<?xml") << false;
    QTest::newRow("SVG in capitals") << "p.SVG" << 0 << "p.SVG" << QByteArray("<?xml") << false;
    QTest::newRow("pdf typed, BMP filter") << "p.pdf" << 3 << "p.pdf" << QByteArray("%PDF") << false;
    QTest::newRow("bmp typed, SVG filter") << "p.bmp" << 1 << "p.bmp" << QByteArray("BM") << false;
    QTest::newRow("no extension: the filter's") << "plain" << 2 << "plain.pdf" << QByteArray("%PDF") << false;
    // The filter's extension is added after the unknown one rather than replacing it: p.jpg with
    // the PNG filter becomes p.jpg.png.
    QTest::newRow("unknown extension: the filter's added")
        << "p.jpg" << 0 << "p.jpg.png" << QByteArray("\x89PNG") << true;
}

void TestImportCommands::plotInEachFormat() {
    QFETCH(QString, name);
    QFETCH(int, filter);
    QFETCH(QString, written);
    QFETCH(QByteArray, start);
    QFETCH(bool, told);
    reduce::Reduction reduction;
    reduce::Centre centre;
    plotexport::PlotView view;
    // The view holds plain pointers to these two locals, so they have to outlive the export call.
    view.reduction = &reduction;
    view.centre = &centre;
    view.side = 123; // offered as the side, and taken by the plain form of the question
    dialogs_.choose(temp_.filePath(name));
    // Sets the filter the chooser comes back with, as an index in the order PNG, SVG, PDF, BMP.
    dialogs_.leaveFilter(filter);
    if (told)
        dialogs_.answer(Dialogs::Ok);
    QCOMPARE(plotexport::ExportPlot(nullptr, dialogs_, {}, view), std::optional(temp_.filePath(written)));
    const QByteArray bytes = ReadAll(temp_.filePath(written));
    QVERIFY2(bytes.startsWith(start), qPrintable(written));
    // Only the PNG and BMP files are decoded to check the side in pixels; SVG and PDF are checked
    // by their start alone.
    if (start == "BM" || start.startsWith("\x89"))
        QCOMPARE(QImage::fromData(bytes).size(), QSize(123, 123));
    // Queuing no answer is not enough to prove silence, so the messages are counted too: one for
    // the unknown extension, none for the other rows.
    QCOMPARE(dialogs_.messages.size(), told ? 1 : 0);
    if (told)
        QCOMPARE(
            dialogs_.messages.first().text,
            QString("\".jpg\" is not an extension this export writes: the file was written as p.jpg.png."));
    QVERIFY(dialogs_.allAnswersUsed());
}

// The results likewise: a .txt name is the text report even with the JSON filter chosen.
void TestImportCommands::resultsByExtension_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("filter"); // JSON, text
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("json");
    QTest::newRow("txt typed, JSON filter") << "vs2-results.txt" << 0 << "vs2-results.txt" << false;
    // The extension is matched without regard to case and kept as typed: r.JSON is written as JSON
    // under that very name, although the text filter was chosen.
    QTest::newRow("json typed, text filter") << "r.JSON" << 1 << "r.JSON" << true;
    QTest::newRow("no extension: the filter's") << "r" << 1 << "r.txt" << false;
}

void TestImportCommands::resultsByExtension() {
    QFETCH(QString, name);
    QFETCH(int, filter);
    QFETCH(QString, written);
    QFETCH(bool, json);
    EventDocument doc;
    doc.reduce();
    // The input takes the addresses of the document's reduction and centre, so the document must
    // stay alive until the export is done.
    const results::ResultsInput input{doc.eventTexts(), doc.lines(), &doc.reduction(), &doc.centre(), {}};
    dialogs_.choose(temp_.filePath(name));
    dialogs_.leaveFilter(filter);
    QCOMPARE(plotexport::ExportResults(nullptr, dialogs_, {}, input), std::optional(temp_.filePath(written)));
    // A JSON report opens with a brace and the text report does not, which is enough to tell them
    // apart even for an empty document.
    QCOMPARE(ReadAll(temp_.filePath(written)).startsWith("{"), json);
    QVERIFY(dialogs_.messages.isEmpty());
}

void TestImportCommands::results() {
    EventDocument doc;
    dialogs_.choose(report("positive.txt"));
    dialogs_.answer(Dialogs::Yes);
    QVERIFY(importcommands::ImportReports(nullptr, dialogs_, doc, {}));
    // The reduction is computed after the import, so that the results cover the imported observer.
    doc.reduce();
    const results::ResultsInput input{doc.eventTexts(), doc.lines(), &doc.reduction(), &doc.centre(), {}};
    dialogs_.choose(temp_.filePath("r.json"));
    plotexport::ExportResults(nullptr, dialogs_, {}, input);
    dialogs_.choose(temp_.filePath("r"));
    plotexport::ExportResults(nullptr, dialogs_, {}, input);
    const QByteArray json = ReadAll(temp_.filePath("r.json"));
    // Both spacings after the colon are accepted, so the test holds for indented and compact JSON.
    // The ampersand must come through unescaped.
    QVERIFY2(json.contains("\"name\": \"Ivo Brandt & Lea\"") ||
                 json.contains("\"name\":\"Ivo Brandt & Lea\""),
             json);
    QVERIFY(json.contains("\"sigmaD\""));
    dialogs_.clear();
    dialogs_.choose(temp_.filePath("r.txt"));
    plotexport::ExportResults(nullptr, dialogs_, {}, input);
    QVERIFY(QString::fromUtf8(ReadAll(temp_.filePath("r.txt"))).contains("Observers\n"));
}

// The recording window's File items and the plot window's File menu reach the commands; typing
// not yet handed to the document counts (a star typed stays, the empty date is filled).
void TestImportCommands::windowMenus() {
    RecordWindowFixture f;
    // Typed into the box only; the import must take it into account before filling the event, or
    // the star would be lost.
    f.type("txtStar", "TYC 1234-0");
    f.dialogs.choose(report("positive.txt"));
    f.dialogs.answer(Dialogs::Yes);
    // The action is found by its object name and triggered directly, so the command has finished
    // when this returns. A renamed action would give a null pointer here.
    f.window->findChild<QAction*>("mnuImportReports")->trigger();
    QCOMPARE(f.rowCount(), 1);
    QCOMPARE(f.document.eventTexts().Star, QString("TYC 1234-0"));
    // The year was left empty and comes from the report; reading it from the box shows that the
    // window was refreshed, not just the document.
    QCOMPARE(f.box("txtYear")->text(), QString("2022"));
    f.dialogs.choose(temp_.filePath("w.csv"));
    f.window->findChild<QAction*>("mnuExportTable")->trigger();
    QVERIFY(ReadAll(temp_.filePath("w.csv")).contains("Ivo Brandt & Lea"));
    PlotWindow& plot = f.plotWindow();
    f.dialogs.choose(temp_.filePath("w.bmp"));
    plot.findChild<QAction*>("mnuExportPlot")->trigger();
    QVERIFY(ReadAll(temp_.filePath("w.bmp")).startsWith("BM"));
    f.dialogs.choose(temp_.filePath("w.txt"));
    plot.findChild<QAction*>("mnuExportResults")->trigger();
    QVERIFY(ReadAll(temp_.filePath("w.txt")).contains("Ivo Brandt & Lea"));
    QVERIFY(f.dialogs.allAnswersUsed());
}

// Supplies main with the application object and runs the private slots. As the class is declared
// in this source file, its generated moc code has to be included after it.
QTEST_MAIN(TestImportCommands)
#include "tst_importcommands.moc"
