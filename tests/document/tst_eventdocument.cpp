/*
 * Drives EventDocument through its edit calls and checks the undo stack, the signals and the list
 * model that result. The tests open a file or build a short list with addLine, make an edit, and
 * compare the modified state, the command count or the texts before and after undo. Clean is the
 * state at the last open, save or setClean, so cases that need preparation call setClean before
 * the edit under test. The header tests write a small file of their own and follow one limb= item
 * through edit, undo, redo and save.
 */
#include "document/eventdocument.h"

#include "obsfile/details.h"
#include "obsfile/fields.h"
#include "support/datasets.h"
#include "support/testsupport.h"

#include <QAbstractItemModel>
#include <QPersistentModelIndex>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

// The document under both windows: which edits count as changes, what undo gives back, and
// that a view's current line follows its record through a sort.
class TestEventDocument : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void changeTable_data();
    void changeTable();
    void typingOfOneVisitIsOneCommand();
    void undoOfASortRestoresTheOrder();
    void persistentRowFollowsItsRecord();
    void saveAndOpenAreClean();
    void seriesFilesStayThroughOpenAndNew();
    void commandsAreNamed();
    void headerDetailEdit_data();
    void headerDetailEdit();
    void headerDetailUndoAfterASave();

private:
    void openHeader(EventDocument& doc, const QString& header);
    void openFixture(EventDocument& doc) const;
    QTemporaryDir temp_;
};

namespace {

// Each value has one row in changeTable_data and one case in changeTable; a new one needs both.
// The table carries it as an int, which changeTable casts back.
enum Action {
    TypeInEventBox,
    TypeSameText,
    Add,
    Replace,
    Delete,
    DeleteOnEmptyList,
    RenumberNumbered,
    RenumberChanging,
    SortSorted,
    SortChanging,
    DistanceSortSorted,
    EllipseBox,
};

// As the number is put in front unchanged, it has to be padded to three characters for the encoded
// columns to fall in place.
QString Line(const char* number, const char* name) {
    obsfile::ObservationRecord r;
    r.Name = QString::fromLatin1(name);
    return QString::fromLatin1(number) + obsfile::EncodeObservation(r);
}

// setEventText finds a box by its place in this table. If the table is reordered, the check in
// initTestCase, which QtTest runs first, fails by name before other tests edit the wrong box.
constexpr int Parallax = 13; // index of the parallax in the event field table

} // namespace

void TestEventDocument::initTestCase() {
    QCOMPARE(obsfile::EventFields()[Parallax].name, "Parallax");
}

// A failing QVERIFY returns from this helper only. The test is marked as failed, but the calling
// function still runs on with whatever the document holds.
void TestEventDocument::openFixture(EventDocument& doc) const {
    QString error;
    QVERIFY2(doc.open(qEnvironmentVariable("TESSARC_TEST_DATA") + "/reduce/event4.OBS", &error),
             qPrintable(error));
}

void TestEventDocument::changeTable_data() {
    QTest::addColumn<int>("action");
    QTest::addColumn<bool>("changed");
    QTest::newRow("typing in an event box") << int(TypeInEventBox) << true;
    QTest::newRow("typing that gives back the same text") << int(TypeSameText) << false;
    QTest::newRow("Add") << int(Add) << true;
    QTest::newRow("Replace") << int(Replace) << true;
    QTest::newRow("Delete") << int(Delete) << true;
    QTest::newRow("Delete with an empty list") << int(DeleteOnEmptyList) << false;
    QTest::newRow("Re-Number of a numbered list") << int(RenumberNumbered) << false;
    QTest::newRow("Re-Number that changes a number") << int(RenumberChanging) << true;
    QTest::newRow("sort of a sorted list") << int(SortSorted) << false;
    QTest::newRow("sort that moves a line") << int(SortChanging) << true;
    QTest::newRow("distance sort of a list in distance order") << int(DistanceSortSorted) << false;
    QTest::newRow("an ellipse box") << int(EllipseBox) << true;
}

// Each action starts from a freshly opened file (clean); undoing a change gives clean again.
void TestEventDocument::changeTable() {
    QFETCH(int, action);
    QFETCH(bool, changed);
    EventDocument doc;
    openFixture(doc);
    QVERIFY(!doc.isModified());
    switch (Action(action)) {
    case TypeInEventBox:
        doc.setEventText(Parallax, "4.5", 1);
        break;
    case TypeSameText:
        doc.setEventText(Parallax, doc.eventText(Parallax), 1);
        break;
    case Add:
        doc.addLine(Line("  5", "Ina"));
        break;
    case Replace:
        doc.replaceLine(1, Line("  2", "Ina"));
        break;
    case Delete:
        doc.deleteLine(2);
        break;
    // Emptying the list is itself a row of changes, so the empty list is declared clean first. The
    // last deleteLine then has no line to remove and must not push a command.
    case DeleteOnEmptyList:
        while (doc.lineCount() > 0)
            doc.deleteLine(0);
        doc.undoStack()->setClean();
        doc.deleteLine(0);
        break;
    case RenumberNumbered:
        QVERIFY(!doc.renumber());
        break;
    // The fixture is already numbered, so a 9 is put on the first line to give renumber something
    // to correct. Without setClean the replacement alone would make the document modified.
    case RenumberChanging:
        doc.replaceLine(0, Line("  9", "Anna"));
        doc.undoStack()->setClean();
        QVERIFY(doc.renumber());
        break;
    case SortSorted:
        QVERIFY(!doc.sortByNumber());
        break;
    // Number 0 is added at the end and belongs at the front, so the sort has to move it.
    case SortChanging:
        doc.addLine(Line("  0", "Zed"));
        doc.undoStack()->setClean();
        QVERIFY(doc.sortByNumber());
        break;
    // The first sort may or may not move lines, and its result is left unchecked. It only puts the
    // list in distance order, so that the second one must report that nothing moved.
    case DistanceSortSorted:
        doc.sortByDistance();
        doc.undoStack()->setClean();
        QVERIFY(!doc.sortByDistance());
        break;
    case EllipseBox:
        // The document:: prefix is needed: EllipseBox alone names the enumerator of Action above.
        doc.setEllipseText(document::EllipseBox::Major, "151", 1);
        break;
    }
    QCOMPARE(doc.isModified(), changed);
    // A single undo has to reach the clean state again, so an action that pushed two commands
    // would fail here.
    if (changed) {
        doc.undoStack()->undo();
        QVERIFY(!doc.isModified());
    }
}

void TestEventDocument::typingOfOneVisitIsOneCommand() {
    EventDocument doc;
    openFixture(doc);
    const QString before = doc.eventText(Parallax);
    // The last argument tells visits of the box apart. Both texts of visit 7 merge into one
    // command, while visit 8 starts a second; the first undo therefore gives 5.2 and the next
    // skips 5 and goes back to the text from the file.
    doc.setEventText(Parallax, "5", 7);
    doc.setEventText(Parallax, "5.2", 7);
    QCOMPARE(doc.undoStack()->count(), 1);
    doc.setEventText(Parallax, "5.25", 8); // the next visit of the box
    QCOMPARE(doc.undoStack()->count(), 2);
    doc.undoStack()->undo();
    QCOMPARE(doc.eventText(Parallax), "5.2");
    doc.undoStack()->undo();
    QCOMPARE(doc.eventText(Parallax), before);
    QVERIFY(!doc.isModified());
    // A visit that ends where it began leaves nothing to undo.
    doc.setEventText(Parallax, "9", 9);
    doc.setEventText(Parallax, before, 9);
    QVERIFY(!doc.isModified());
}

void TestEventDocument::undoOfASortRestoresTheOrder() {
    EventDocument doc;
    doc.addLine(Line("  3", "c"));
    doc.addLine(Line("  1", "a"));
    doc.addLine(Line("  2", "b"));
    const QStringList before = doc.lines();
    // Created after the three adds, so it counts only what follows: one signal for the sort and
    // one for its undo, which makes the 2 checked below.
    QSignalSpy lines(&doc, &EventDocument::linesChanged);
    QVERIFY(doc.sortByNumber());
    QCOMPARE(doc.lines(), (QStringList{Line("  1", "a"), Line("  2", "b"), Line("  3", "c")}));
    doc.undoStack()->undo();
    QCOMPARE(doc.lines(), before);
    QCOMPARE(lines.count(), 2);
    // The model is asked as well, because a view reads its rows there and not from lines().
    QCOMPARE(doc.linesModel()->index(0, 0).data().toString(), before[0]);
}

// A view's current line is a persistent index: after a sort by name it still stands on the
// record it stood on, wherever that went.
void TestEventDocument::persistentRowFollowsItsRecord() {
    EventDocument doc;
    doc.addLine(Line("  1", "Zoe"));
    doc.addLine(Line("  2", "Anna"));
    doc.addLine(Line("  3", "Mia"));
    // A persistent index survives a sort only if the model announces moved rows; a model reset
    // would make it invalid.
    const QPersistentModelIndex zoe(doc.linesModel()->index(0, 0));
    // The names now run Anna, Mia, Zoe, so the record from row 0 is found in row 2 with its number
    // 1 unchanged.
    QVERIFY(doc.sortByName());
    QCOMPARE(zoe.row(), 2);
    QCOMPARE(zoe.data().toString(), Line("  1", "Zoe"));
    doc.undoStack()->undo();
    QCOMPARE(zoe.row(), 0);
    // Undo brought Zoe back to row 0, so this removes the very record the index stands on, and the
    // index must end with it instead of passing to the next line.
    doc.deleteLine(0);
    QVERIFY(!zoe.isValid());
}

void TestEventDocument::saveAndOpenAreClean() {
    EventDocument doc;
    QString error;
    QVERIFY(!doc.save(&error)); // no file named yet
    doc.addLine(Line("  1", "Anna"));
    QVERIFY(doc.isModified());
    // Set up after the add, which had already made the document modified, so the one signal
    // expected is the change to clean by saveAs.
    QSignalSpy modified(&doc, &EventDocument::modificationChanged);
    const QString path = temp_.filePath("a.OBS");
    QVERIFY2(doc.saveAs(path, &error), qPrintable(error));
    QVERIFY(!doc.isModified());
    QCOMPARE(modified.count(), 1);
    QCOMPARE(doc.filePath(), path);
    doc.addLine(Line("  2", "Bo"));
    // The second line was never saved. Open replaces it without asking, which leaves the one line
    // in the file.
    QVERIFY(doc.open(path, &error));
    QVERIFY(!doc.isModified());
    QCOMPARE(doc.lineCount(), 1);
    QVERIFY(!doc.undoStack()->canUndo()); // what Open replaced cannot come back by undo
}

// The series files the program gave the document are those of every event it holds: Open and
// New keep them (a New that forgot them would reduce the next event without nutation).
void TestEventDocument::seriesFilesStayThroughOpenAndNew() {
    EventDocument doc;
    // Given once, before the loop, and not repeated after newEvent or open, so each pass relies on
    // the document having kept it.
    doc.setDataSet(testsupport::BuildData());
    // The first pass opens a file directly; the second calls newEvent on the loaded document
    // before it opens the file again.
    for (const bool fresh : {false, true}) {
        if (fresh)
            doc.newEvent();
        openFixture(doc);
        doc.reduce();
        QCOMPARE(doc.data().dataSet().Root, testsupport::BinDir().toStdString());
        QVERIFY(!doc.reduction().Problems.missingNutationFile && !doc.reduction().Problems.missingEarthFile);
    }
    // Without any, nothing is read.
    EventDocument none;
    openFixture(none);
    none.reduce();
    // This shows that the flags do get set when files are lacking, so finding them false in the
    // loop above means something.
    QVERIFY(none.reduction().Problems.missingNutationFile && none.reduction().Problems.missingEarthFile);
}

void TestEventDocument::commandsAreNamed() {
    EventDocument doc;
    openFixture(doc);
    // Rows count from 0, while the command name gives the record number: row 1 of the fixture is
    // record 2.
    doc.deleteLine(1);
    QCOMPARE(doc.undoStack()->undoText(), "Delete record 2");
    doc.addLine(Line("  5", "Ina"));
    QCOMPARE(doc.undoStack()->undoText(), "Add record 5");
    doc.replaceLine(0, Line("  1", "Ina"));
    QCOMPARE(doc.undoStack()->undoText(), "Replace record 1");
    doc.setEventText(Parallax, "1", 1);
    QCOMPARE(doc.undoStack()->undoText(), "Edit Parallax");
    // The deletion took number 2 out of the sequence, so renumber has a change to make and pushes
    // its command.
    QVERIFY(doc.renumber());
    QCOMPARE(doc.undoStack()->undoText(), "Re-Number the records");
}

// Exactly as long as the event's columns, so a detail can follow at once. The cases cut it or
// append to it.
const QString Header76 = "(704) Interamnia    2002 714TYC5678   182345.678 -530 12.3 2.345-12.34  4.41";

void TestEventDocument::openHeader(EventDocument& doc, const QString& header) {
    const QString path = temp_.filePath("header.OBS");
    // One record follows the header, so the file is a small but ordinary event.
    QVERIFY(testsupport::WriteAll(path, (header + "\r\n" + Line("  1", "Anna") + "\r\n").toUtf8()));
    QString error;
    QVERIFY2(doc.open(path, &error), qPrintable(error));
    // Open must keep the header line as written. The tests compare later lines with this one, so a
    // difference here would blur their results.
    QCOMPARE(doc.data().headerLine(), header);
}

// limb= set (a value) or cleared (none) on a header line: the line the edit gives, one command
// that undoes to the very line it began with, or none when nothing changes or the line refuses.
void TestEventDocument::headerDetailEdit_data() {
    QTest::addColumn<QString>("header");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("edited"); // empty: refused
    QTest::addColumn<QString>("command");
    // An invalid QVariant stands for clearing the item, which an empty text could not express
    // apart from setting an empty value.
    const QVariant clear;
    const QString h = Header76;
    QTest::newRow("set on a plain header") << h << QVariant("0.5") << h + "|limb=0.5"
                                           << "Set limb allowance";
    // Accepted although there is nothing to do: the edited line is given but the command is empty.
    // In the refused row at the end both are empty.
    QTest::newRow("clear on a plain header: the same bytes") << h << clear << h << "";
    // The line stops at 70 characters, so six blanks fill it to 76 before the bar. Otherwise the
    // detail would land inside the event's columns.
    QTest::newRow("set on a short header: filled to its columns")
        << h.left(70) << QVariant("2") << h.left(70) + "      |limb=2"
        << "Set limb allowance";
    QTest::newRow("replaced in place, other keys and unknown text kept")
        << h + "|ellipse=1,2,150,120,0 limb=1 note x=abc" << QVariant("0")
        << h + "|ellipse=1,2,150,120,0 limb=0 note x=abc"
        << "Set limb allowance";
    // With a key given twice the last one holds, so that is the one to change; the first stays as
    // text.
    QTest::newRow("the last of two replaced") << h + "|limb=1 limb=2" << QVariant("3") << h + "|limb=1 limb=3"
                                              << "Set limb allowance";
    QTest::newRow("a value that does not read replaced")
        << h + "|limb=wide" << QVariant("1.5") << h + "|limb=1.5"
        << "Set limb allowance";
    QTest::newRow("cleared among others")
        << h + "|ellipse=1,2,150,120,0 limb=1 note" << clear << h + "|ellipse=1,2,150,120,0 note"
        << "Clear limb allowance";
    // Without its only item the bar would be left over, so the result has to be the plain header
    // again.
    QTest::newRow("cleared, the bar goes too") << h + "|limb=1" << clear << h << "Clear limb allowance";
    QTest::newRow("other text after the columns refuses it") << h + " remark" << QVariant("1") << ""
                                                             << "";
}

void TestEventDocument::headerDetailEdit() {
    QFETCH(QString, header);
    QFETCH(QVariant, value);
    QFETCH(QString, edited);
    QFETCH(QString, command);
    EventDocument doc;
    openHeader(doc, header);
    QSignalSpy changed(&doc, &EventDocument::headerDetailsChanged);
    QString error;
    const std::optional<QString> v = value.isValid() ? std::optional(value.toString()) : std::nullopt;
    // The return value tells acceptance, not change: clearing a limb= that is absent also gives
    // true. An error text is expected exactly when the call is refused.
    QCOMPARE(doc.setHeaderDetail(obsfile::HeaderKey::Limb, v, &error), !edited.isEmpty());
    QCOMPARE(error.isEmpty(), !edited.isEmpty());
    // A refused edit leaves the header line as it was opened.
    QCOMPARE(doc.data().headerLine(), edited.isEmpty() ? header : edited);
    QCOMPARE(doc.undoStack()->count(), command.isEmpty() ? 0 : 1);
    QCOMPARE(changed.count(), command.isEmpty() ? 0 : 1);
    QCOMPARE(doc.isModified(), !command.isEmpty());
    if (command.isEmpty())
        return;
    QCOMPARE(doc.undoStack()->undoText(), command);
    // Both directions are compared as whole lines, so undo must also take away blanks that the
    // edit filled in, as for the short header.
    doc.undoStack()->undo();
    QCOMPARE(doc.data().headerLine(), header);
    doc.undoStack()->redo();
    QCOMPARE(doc.data().headerLine(), edited);
    // Save writes the line's details after the event's columns.
    const QString out = temp_.filePath("header-out.OBS");
    QVERIFY2(doc.saveAs(out, &error), qPrintable(error));
    // The columns are encoded anew from the event texts, so only the part of the edited line
    // behind them is expected back literally.
    QVERIFY(testsupport::ReadAll(out).startsWith(
        (obsfile::EncodeHeader(doc.eventTexts()) + edited.mid(obsfile::HeaderLength)).toUtf8() + "\r\n"));
}

// A save between the edit and its undo writes the boxes into ellipse=: the undo takes back limb=
// alone, and the next save keeps the ellipse.
void TestEventDocument::headerDetailUndoAfterASave() {
    EventDocument doc;
    openHeader(doc, Header76);
    // This changes the box but not yet the header line; ellipse= gets there on save. It is also a
    // command of its own, below the limb edit on the stack, and stays in force when that edit is
    // undone.
    doc.setEllipseText(document::EllipseBox::Major, "180");
    QString error;
    QVERIFY(doc.setHeaderDetail(obsfile::HeaderKey::Limb, "0.5", &error));
    const QString path = temp_.filePath("saved.OBS");
    QVERIFY2(doc.saveAs(path, &error), qPrintable(error));
    // Save appends its item behind limb=, and four of its values are still the defaults.
    QCOMPARE(doc.data().headerLine(), Header76 + "|limb=0.5 ellipse=0,0,180,120,0");
    doc.undoStack()->undo();
    // An undo that put back the line stored before the edit would lose ellipse= here. Only the
    // limb item may go.
    QCOMPARE(doc.data().headerLine(), Header76 + "|ellipse=0,0,180,120,0");
    QVERIFY(doc.save(&error));
    QVERIFY(testsupport::ReadAll(path).startsWith((Header76 + "|ellipse=0,0,180,120,0\r\n").toUtf8()));
    // Redo works on the line as it now stands, so limb= comes after the ellipse and not before it
    // as at first.
    doc.undoStack()->redo();
    QCOMPARE(doc.data().headerLine(), Header76 + "|ellipse=0,0,180,120,0 limb=0.5");
}

// Provides a core application without a GUI; the document, its model and its undo stack are used
// here without a window.
QTEST_GUILESS_MAIN(TestEventDocument)
#include "tst_eventdocument.moc"
