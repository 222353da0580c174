// Selecting, adding, replacing, deleting and renumbering the lines of the observation list.
#include "recordwindowfixture.h"

#include "document/documentcommands.h"
#include "obsfile/records.h"

#include <QLabel>
#include <QListView>
#include <QStyledItemDelegate>
#include <QTest>
#include <QUndoStack>

using L = RecordWindowFixture;

// Drives the recording window through its list-editing object and checks what each command leaves
// in the document, the list, the button captions and the keyboard focus. A test builds its own
// fixture, opens lines into it, selects a row, types into boxes and queues the dialog answers
// before it calls the command, because the question is asked and answered inside that call. Two
// rules recur: the next number comes from the count of lines, not from the numbers they carry, and
// a refused or empty command leaves the document unmodified.
class TestListEditing : public QObject {
    Q_OBJECT

private slots:
    void selectionLoadsTheRecord();
    void listShowsColumnsUnderTheHeader();
    void undoOfAnImportShowsAtOnce();
    void addToEmptyList();
    // Qt Test pairs this slot with outcomes() by its name: it runs first, and outcomes() then runs
    // once for each row, fetching the columns by the names given here.
    void outcomes_data();
    void outcomes();
    void deleteChoosesTheNextSelection_data();
    void deleteChoosesTheNextSelection();
    void deleteOnEmptyListAsksNothing();
    void deleteOfAHugeLineShowsItsBeginning();
    void addAfterDeleteRepeatsANumber();
    void renumber();
    void renumberEmptyListAsksAndChangesNothing();
    void thousandthLineIsNumberedWithZeros();
    void replaceKeepsTheNumberFieldItFinds();
    void replaceWithNoLineDoesNothing();
    void cutEntryIsStoredOnlyWhenConfirmed();
};

// The list draws a line's fields apart, each under its name in the header, a two-digit record
// number, a one-digit second and the result included; its model, and so the file, keep the line.
void TestListEditing::listShowsColumnsUnderTheHeader() {
    RecordWindowFixture f;
    const QString line = " 12" +
                         obsfile::EncodeObservation({"Anna Berg", "-11", "34", "12.5", "48", "8", "45.0",
                                                     "520", "21", "15", "7.32", "21", "15", "12.87"}) +
                         "|result=negative";
    // The second line is too short to be a record, so the delegate's fallback is tested beside the
    // normal layout.
    f.open({line, "xy"});
    const auto* list = f.window->findChild<QListView*>("lstObs");
    const QModelIndex index = list->model()->index(0, 0);
    QCOMPARE(index.data().toString(), line);
    // The columns exist only in what the delegate draws. The model's text is compared with the raw
    // line just above, so the layout has to be asked of displayText().
    const auto* delegate = qobject_cast<QStyledItemDelegate*>(list->itemDelegate());
    QVERIFY(delegate);
    const QString shown = delegate->displayText(index.data(), QLocale());
    const QString header = f.window->findChild<QLabel*>("lstObsHeader")->text();
    QVERIFY(shown.startsWith(" 12 Anna Berg "));
    // A cell is in its place when it starts at the same character offset in the drawn text as its
    // name does in the header. indexOf finds the first match, so "negative" is found in the Result
    // column and not in the tail that repeats it.
    for (const auto& [cell, name] :
         std::initializer_list<std::pair<const char*, const char*>>{{"Anna Berg", "Observer"},
                                                                    {"-11 34 12.5", "Longitude"},
                                                                    {"48 8 45.0", "Latitude"},
                                                                    {"520", "Alt"},
                                                                    {"21:15:07.32", "D (UT)"},
                                                                    {"21:15:12.87", "R (UT)"},
                                                                    {"negative", "Result"}})
        QCOMPARE(shown.indexOf(cell), header.indexOf(name));
    // The detail tail is drawn as it stands after the columns, so "negative" appears twice: once
    // as the Result cell and once inside "|result=negative".
    QVERIFY(shown.endsWith("negative  |result=negative"));
    // A line that is no record still shows what it holds.
    QVERIFY(delegate->displayText(list->model()->index(1, 0).data(), QLocale()).startsWith(" xy "));
}

void TestListEditing::selectionLoadsTheRecord() {
    RecordWindowFixture f;
    // The numbers are out of order and one line is empty, to tell a count from a maximum: seven
    // lines make the next number 8, though the highest number present is 12.
    f.open({L::line("  5", "Brown", "-70"), L::line("  9", "Adams"), "", "  7", "  8", "  1", " 12"});
    f.selectRow(0);
    f.selectRow(1);
    QCOMPARE(f.box("txtName")->text(), QString("Adams           "));
    f.selectRow(0);
    // Decoding gives the raw columns, blanks included.
    QCOMPARE(f.box("txtName")->text(), QString("Brown           "));
    // The longitude degrees are right-aligned in their column, so "-70" comes back with a blank
    // before it, while names are padded on the right.
    QCOMPARE(f.box("txtLongD")->text(), QString(" -70"));
    QCOMPARE(f.button("cmdEdit")->text(), QString("Replace Record #5"));
    QCOMPARE(f.button("cmdDelete")->text(), QString("Delete Record #5"));
    QCOMPARE(f.button("cmdAdd")->text(), QString("Add as Record #8"));
    // A line too short for any field empties the boxes.
    f.selectRow(2);
    // The empty line has no number field either, so the caption below ends right after the "#".
    QCOMPARE(f.box("txtName")->text(), QString());
    QCOMPARE(f.button("cmdEdit")->text(), QString("Replace Record #"));
}

void TestListEditing::addToEmptyList() {
    RecordWindowFixture f;
    QVERIFY(f.showActive());
    // Blanks around the typed name test the trimming: the expected record holds plain "Smith", and
    // the stored line must equal its encoding.
    f.type("txtName", "  Smith ");
    f.type("txtTdS", "12.5");
    f.window->listEditing()->addRecord();
    obsfile::ObservationRecord r;
    r.Name = "Smith";
    r.TdS = "12.5";
    QCOMPARE(f.lines(), QStringList{"  1" + obsfile::EncodeObservation(r)});
    QCOMPARE(f.currentRow(), 0);
    // The boxes show what the record holds now.
    QCOMPARE(f.box("txtName")->text(), QString("Smith           "));
    QCOMPARE(f.box("txtTdS")->text(), QString(" 12.5"));
    QCOMPARE(f.button("cmdEdit")->text(), QString("Replace Record #1"));
    QCOMPARE(f.button("cmdDelete")->text(), QString("Delete Record #1"));
    QCOMPARE(f.button("cmdAdd")->text(), QString("Add as Record #2"));
    QCOMPARE(QApplication::focusWidget(), f.box("txtName"));
    // With the whole name selected, typing the next observer's name overwrites this one without
    // clearing the box first.
    QCOMPARE(f.box("txtName")->selectedText(), f.box("txtName")->text());
    QVERIFY(f.document.isModified());
    QVERIFY(f.dialogs.messages.isEmpty());
}

// The table of outcomes, from three lines numbered 1, 2, 3 read from a file, the second one
// selected and the focus in txtYear.
void TestListEditing::outcomes_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("answer"); // 0: no question expected
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QStringList>("captions"); // cmdEdit, cmdDelete, cmdAdd
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("changed");

    // These must stay the same as the lines opened in outcomes(). zed is the second line after
    // Replace: the name is new, the number 2 is kept.
    const QString a = L::line("  1", "Anders"), b = L::line("  2", "Brandt"), c = L::line("  3", "Coelho");
    const QString zed = L::line("  2", "Zeller");
    const QStringList before{"Replace Record #2", "Delete Record #2", "Add as Record #4"};
    // The new line goes to the end as row 3 with number 3 + 1 = 4. It becomes the selected one, so
    // Replace and Delete name record 4 and Add moves on to 5.
    QTest::newRow("Add") << "add" << 0 << QStringList{a, b, c, L::line("  4", "Zeller")} << 3
                         << QStringList{"Replace Record #4", "Delete Record #4", "Add as Record #5"}
                         << "txtName" << true;
    // A confirmed Replace or Delete moves the focus to the list; a refused one leaves it in the
    // box where the user was.
    QTest::newRow("Replace, Yes") << "replace" << int(Dialogs::Yes) << QStringList{a, zed, c} << 1 << before
                                  << "lstObs" << true;
    QTest::newRow("Replace, No") << "replace" << int(Dialogs::No) << QStringList{a, b, c} << 1 << before
                                 << "txtYear" << false;
    // Two lines remain, so Add offers number 3, although the line of Coelho still carries a 3.
    QTest::newRow("Delete, OK") << "delete" << int(Dialogs::Ok) << QStringList{a, c} << 0
                                << QStringList{"Replace Record #1", "Delete Record #1", "Add as Record #3"}
                                << "lstObs" << true;
    QTest::newRow("Delete, Cancel") << "delete" << int(Dialogs::Cancel) << QStringList{a, b, c} << 1 << before
                                    << "txtYear" << false;
    // The lines are already numbered 1, 2, 3, so even a Yes changes nothing and the document must
    // not count as modified.
    QTest::newRow("Renumber, Yes") << "renumber" << int(Dialogs::Yes) << QStringList{a, b, c} << 1 << before
                                   << "txtYear" << false;
    QTest::newRow("Renumber, No") << "renumber" << int(Dialogs::No) << QStringList{a, b, c} << 1 << before
                                  << "txtYear" << false;
}

void TestListEditing::outcomes() {
    QFETCH(QString, command);
    QFETCH(int, answer);
    QFETCH(QStringList, lines);
    QFETCH(int, selected);
    QFETCH(QStringList, captions);
    QFETCH(QString, focus);
    QFETCH(bool, changed);

    RecordWindowFixture f;
    // The window must be active, as QApplication::focusWidget() is compared at the end.
    QVERIFY(f.showActive());
    f.open({L::line("  1", "Anders"), L::line("  2", "Brandt"), L::line("  3", "Coelho")});
    // Select before typing: selecting a row loads its record into the boxes and would overwrite
    // the typed name.
    f.selectRow(1);
    f.type("txtName", "Zeller");
    // The focus is placed just before the command, so the focus column tells whether the command
    // moved it.
    f.box("txtYear")->setFocus();
    if (answer)
        f.dialogs.answer(Dialogs::Button(answer));

    if (command == "add")
        f.window->listEditing()->addRecord();
    else if (command == "replace")
        f.window->listEditing()->replaceRecord();
    else if (command == "delete")
        f.window->listEditing()->deleteRecord();
    else
        f.window->listEditing()->renumberRecords();

    // The two checks work together: an unused answer means that an expected question was not
    // asked, and the message count catches one that was not expected.
    QVERIFY(f.dialogs.allAnswersUsed());
    QCOMPARE(f.dialogs.messages.size(), answer ? 1 : 0);
    QCOMPARE(f.lines(), lines);
    QCOMPARE(f.currentRow(), selected);
    // An item view keeps its current row and its selection apart, so both are checked.
    QVERIFY(f.isSelected(selected));
    // The outer parentheses keep the commas inside the braces from being read by the preprocessor
    // as further macro arguments.
    QCOMPARE(
        (QStringList{f.button("cmdEdit")->text(), f.button("cmdDelete")->text(), f.button("cmdAdd")->text()}),
        captions);
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QCOMPARE(f.document.isModified(), changed);

    // Each question exactly as asked.
    if (command == "replace") {
        const auto& m = f.dialogs.messages.first();
        // The question quotes the three-column number field with its blanks, "#  2", while the
        // button captions show the trimmed "#2".
        QCOMPARE(m.text, QString("Do you want to replace observation #  2"));
        // Shown in the fixed font: the line as it is over the line as it would be.
        QCOMPARE(m.record, "Old: " + L::line("  2", "Brandt") + "\r\nNew: " + L::line("  2", "Zeller"));
        QCOMPARE(m.icon, Dialogs::Icon::Question);
        QCOMPARE(m.buttons, Dialogs::Yes | Dialogs::No);
        // The default button is the one that changes nothing, so pressing Enter by accident keeps
        // the line. Delete does the same with Cancel.
        QCOMPARE(m.defaultButton, Dialogs::No);
    } else if (command == "delete") {
        const auto& m = f.dialogs.messages.first();
        QCOMPARE(m.text, QString("Do you want to delete"));
        QCOMPARE(m.record, L::line("  2", "Brandt"));
        QCOMPARE(m.icon, Dialogs::Icon::Exclamation);
        QCOMPARE(m.buttons, Dialogs::Ok | Dialogs::Cancel);
        QCOMPARE(m.defaultButton, Dialogs::Cancel);
    } else if (command == "renumber") {
        const auto& m = f.dialogs.messages.first();
        QCOMPARE(m.text, QString("Do you want to renumber all the observations"));
        QCOMPARE(m.icon, Dialogs::Icon::Question);
        QCOMPARE(m.buttons, Dialogs::Yes | Dialogs::No);
        QCOMPARE(m.defaultButton, Dialogs::No);
    }
}

// The rule behind the rows: the line before the deleted one is selected, the new first line if the
// first was deleted, and none (-1) if the list is now empty.
void TestListEditing::deleteChoosesTheNextSelection_data() {
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<int>("deleted");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("editCaption");
    // The selected row stays 0, but the line there is now the former second one, so the caption
    // says 2. Deleting does not renumber.
    QTest::newRow("first of three selects the new first") << 3 << 0 << 0 << "Replace Record #2";
    QTest::newRow("last of three selects the one before") << 3 << 2 << 1 << "Replace Record #2";
    QTest::newRow("middle selects the one before") << 3 << 1 << 0 << "Replace Record #1";
    // Nothing is left to select: the captions name no record, not the deleted one.
    QTest::newRow("only line leaves no selection") << 1 << 0 << -1 << "Replace selected record";
}

void TestListEditing::deleteChoosesTheNextSelection() {
    QFETCH(int, lineCount);
    QFETCH(int, deleted);
    QFETCH(int, selected);
    QFETCH(QString, editCaption);
    RecordWindowFixture f;
    QStringList lines;
    // Numbers start at 1 and rows at 0, so row r carries number r + 1 until something is deleted.
    for (int i = 1; i <= lineCount; ++i)
        lines << L::line(obsfile::RecordNumberText(i), QString("Observer %1").arg(i));
    f.open(lines);
    f.selectRow(deleted);
    f.dialogs.answer(Dialogs::Ok);
    f.window->listEditing()->deleteRecord();
    lines.removeAt(deleted);
    QCOMPARE(f.lines(), lines);
    QCOMPARE(f.currentRow(), selected);
    QCOMPARE(f.button("cmdEdit")->text(), editCaption);
}

void TestListEditing::deleteOnEmptyListAsksNothing() {
    RecordWindowFixture f;
    QVERIFY(f.showActive());
    f.window->listEditing()->deleteRecord();
    QVERIFY(f.dialogs.messages.isEmpty());
    // The focus still goes to the list, as it does after a real deletion.
    QCOMPARE(QApplication::focusWidget(), f.list());
    QVERIFY(!f.document.isModified()); // nothing was deleted, so nothing is to be saved
}

// A 20 MB line from a file would take minutes to lay out in a message box.
void TestListEditing::deleteOfAHugeLineShowsItsBeginning() {
    RecordWindowFixture f;
    // Three characters of number field and a million more give the 1000003 that the shortened text
    // must report.
    const QString huge = "  1" + QString(1000000, u'x');
    f.open({huge});
    f.selectRow(0);
    f.dialogs.answer(Dialogs::Ok);
    f.window->listEditing()->deleteRecord();
    const QString text = f.dialogs.messages.first().record;
    QVERIFY(text.startsWith("  1xxx"));
    QVERIFY(text.endsWith("... (1000003 characters in all)"));
    QVERIFY(text.size() < 300);
    // Only the question is shortened; the deletion takes the whole line.
    QVERIFY(f.lines().isEmpty());
}

// Add numbers by count: after record 2 is deleted two lines remain, so D gets 2 + 1 = 3, the
// number C already has. Duplicates are accepted until the user renumbers.
void TestListEditing::addAfterDeleteRepeatsANumber() {
    RecordWindowFixture f;
    f.open({L::line("  1", "A"), L::line("  2", "B"), L::line("  3", "C")});
    f.selectRow(1);
    f.dialogs.answer(Dialogs::Ok);
    f.window->listEditing()->deleteRecord();
    f.addObserver("D");
    QCOMPARE(f.lines(), (QStringList{L::line("  1", "A"), L::line("  3", "C"), L::line("  3", "D")}));
}

void TestListEditing::renumber() {
    RecordWindowFixture f;
    // Renumbering follows the order of the lines, not their old numbers: 4, 9, 2 become 1, 2, 3.
    // The first three characters are replaced, so "x" and the empty line end up as a bare number
    // field.
    f.open({L::line("  4", "A"), L::line("  9", "B"), L::line("  2", "C"), "x", ""});
    f.selectRow(1);
    f.dialogs.answer(Dialogs::Yes);
    f.window->listEditing()->renumberRecords();
    // The rest of each line stays as it was, whatever its length.
    QCOMPARE(f.lines(),
             (QStringList{L::line("  1", "A"), L::line("  2", "B"), L::line("  3", "C"), "  4", "  5"}));
    QCOMPARE(f.currentRow(), 1);
    // The captions follow the change: the selected line is record 2 now.
    QCOMPARE(f.button("cmdEdit")->text(), QString("Replace Record #2"));
}

// Unlike Delete, Renumber asks its question even when the list is empty, so an answer must be
// queued here.
void TestListEditing::renumberEmptyListAsksAndChangesNothing() {
    RecordWindowFixture f;
    f.dialogs.answer(Dialogs::Yes);
    f.window->listEditing()->renumberRecords();
    QCOMPARE(f.dialogs.messages.size(), 1);
    QVERIFY(f.lines().isEmpty());
    QVERIFY(!f.document.isModified());
}

void TestListEditing::thousandthLineIsNumberedWithZeros() {
    RecordWindowFixture f;
    QStringList lines;
    // All lines carry 77, so the number of the next one can only come from their count.
    for (int i = 1; i <= 999; ++i)
        lines << L::line(" 77", "X");
    f.open(lines);
    f.addObserver("Y");
    // 1000 does not fit the three-column field and is stored as "000". The caption is not bound to
    // that width and shows 1001 in full.
    QCOMPARE(f.lines().last(), L::line("000", "Y"));
    QCOMPARE(f.button("cmdAdd")->text(), QString("Add as Record #1001"));
    f.dialogs.answer(Dialogs::Yes);
    f.window->listEditing()->renumberRecords();
    // Renumbering writes the same form as Add: row 998 gets "999", the last number that fits, and
    // row 999 gets "000" again.
    QCOMPARE(f.lines()[998], L::line("999", "X"));
    QCOMPARE(f.lines()[999], L::line("000", "Y"));
}

void TestListEditing::replaceKeepsTheNumberFieldItFinds() {
    RecordWindowFixture f;
    // The second line carries 9 rather than 2, so a Replace that numbered by position would show.
    f.open({L::line("  4", "A"), L::line("  9", "B"), "xy"});
    f.selectRow(1);
    f.type("txtName", "New");
    f.dialogs.answer(Dialogs::Yes);
    f.window->listEditing()->replaceRecord();
    QCOMPARE(f.lines()[1], L::line("  9", "New"));
    // A line shorter than its number field keeps what it has of it.
    f.selectRow(2);
    f.type("txtName", "Short");
    f.dialogs.answer(Dialogs::Yes);
    f.window->listEditing()->replaceRecord();
    QCOMPARE(f.dialogs.messages.last().text, QString("Do you want to replace observation #xy"));
    // The new line starts with the two characters "xy" and the encoded observation follows at
    // once; the field is not padded to three columns.
    QCOMPARE(f.dialogs.messages.last().record, "Old: xy\r\nNew: " + L::line("xy", "Short"));
    QCOMPARE(f.lines()[2], L::line("xy", "Short"));
}

// Typed text alone is not enough for Replace: with no line selected it returns without a question
// or a change.
void TestListEditing::replaceWithNoLineDoesNothing() {
    RecordWindowFixture f;
    f.type("txtName", "Nobody");
    f.window->listEditing()->replaceRecord();
    QVERIFY(f.dialogs.messages.isEmpty());
    QVERIFY(f.lines().isEmpty());
    QVERIFY(!f.document.isModified());
}

// "52.7641" as a 5-column second would be stored as ".7641": the user is asked first and goes
// back to the box by default. A cut that reads as the same number passes without a question.
void TestListEditing::cutEntryIsStoredOnlyWhenConfirmed() {
    RecordWindowFixture f;
    QVERIFY(f.showActive());
    f.type("txtName", "Smith");
    // Stored as ".123", this loses only a leading zero and keeps its value, so it must not appear
    // in the warning. The second typed below loses its tens and units.
    f.type("txtLongS", "0.123");
    f.type("txtTdS", "52.7641");
    f.dialogs.answer(Dialogs::No);
    f.window->listEditing()->addRecord();
    QVERIFY(f.lines().isEmpty());
    QVERIFY(!f.document.isModified());
    // After No the focus is in the box at fault and the typed text is still whole, ready to be
    // corrected.
    QCOMPARE(QApplication::focusWidget(), f.box("txtTdS"));
    QCOMPARE(f.box("txtTdS")->text(), QString("52.7641"));
    const auto m = f.dialogs.messages.first();
    QCOMPARE(m.icon, Dialogs::Icon::Exclamation);
    QCOMPARE(m.buttons, Dialogs::Yes | Dialogs::No);
    QCOMPARE(m.defaultButton, Dialogs::No);
    QVERIFY2(m.text.contains("Disappearance second: typed \"52.7641\", stored \".7641\""),
             qPrintable(m.text));
    QVERIFY(!m.text.contains("Longitude seconds"));

    // Nothing was stored and the boxes are unchanged, so the same Add can be repeated, this time
    // accepting the cut.
    f.dialogs.answer(Dialogs::Yes);
    f.window->listEditing()->addRecord();
    QCOMPARE(f.lines().size(), 1);
    QCOMPARE(obsfile::DecodeObservation(f.lines().first()).TdS, QString(".7641"));
    QCOMPARE(obsfile::DecodeObservation(f.lines().first()).LongS, QString(".123"));

    // Replace warns about the cut first, as its question shows the line that would be stored:
    // No goes back to the box without asking it.
    f.type("txtTdS", "52.7641");
    f.dialogs.answer(Dialogs::No);
    f.window->listEditing()->replaceRecord();
    // Two messages came from the two Adds and one from this Replace, which proves that its own
    // question was not asked after the No.
    QCOMPARE(f.dialogs.messages.size(), 3);
    QVERIFY(f.dialogs.allAnswersUsed());
    // The first Yes accepts the cut, the second confirms the replacement.
    f.dialogs.answer(Dialogs::Yes);
    f.dialogs.answer(Dialogs::Yes);
    f.window->listEditing()->replaceRecord();
    // The question shows the line as it would be stored: the cut second, then nine blanks for the
    // columns after it, where nothing was typed.
    QVERIFY(f.dialogs.messages.last().record.endsWith(".7641" + QString(9, u' ')));
    QVERIFY(f.dialogs.allAnswersUsed());
}

// An import adds lines at the end as one step; its undo and redo show in the list and on the
// buttons at once, and no button acts on a line that is gone.
void TestListEditing::undoOfAnImportShowsAtOnce() {
    RecordWindowFixture f;
    const QStringList before{L::line("  1", "A"), L::line("  2", "B")};
    f.open(before);
    const QStringList imported = before + QStringList{L::line("  3", "C"), L::line("  4", "D")};
    QUndoStack* undo = f.document.undoStack();
    // QUndoStack::push() takes ownership of the command and runs its redo at once, so the list has
    // all four rows without a further call.
    undo->push(DocumentEdits::setLines(&f.document, before, imported, "Import records"));
    QCOMPARE(f.list()->model()->rowCount(), 4);
    // Selects a row that the undo is about to remove, the case in which a button could be left
    // naming a lost line.
    f.selectRow(3);
    QCOMPARE(f.button("cmdDelete")->text(), QString("Delete Record #4"));

    undo->undo();
    QCOMPARE(f.lines(), before);
    QVERIFY(f.currentRow() < 2);
    // A non-empty rectangle means that the view has already laid out the remaining row after the
    // undo.
    QVERIFY(!f.list()->visualRect(f.list()->model()->index(1, 0)).isEmpty());
    QCOMPARE(f.button("cmdAdd")->text(), QString("Add as Record #3"));
    // Either outcome is accepted here, no current row or one of the two left, but the caption must
    // agree with it. Row + 1 equals the record number because these lines are numbered in order.
    QCOMPARE(f.button("cmdDelete")->text(), f.currentRow() < 0
                                                ? QString("Delete selected record")
                                                : "Delete Record #" + QString::number(f.currentRow() + 1));

    undo->redo();
    QCOMPARE(f.lines(), imported);
    QCOMPARE(f.button("cmdAdd")->text(), QString("Add as Record #5"));

    // Delete acts on the selected line that is there.
    undo->undo();
    const int row = f.currentRow();
    // After this second undo a remaining line must be current, or Delete would have nothing to act
    // on.
    QVERIFY(row >= 0 && row < 2);
    f.dialogs.answer(Dialogs::Ok);
    f.window->listEditing()->deleteRecord();
    // Of two lines the one not deleted is left: deleting row 0 leaves before[1], deleting row 1
    // leaves before[0].
    QCOMPARE(f.lines(), QStringList{before[1 - row]});
}

// Supplies main() with a QApplication, which the widgets need. The .moc file is included below
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestListEditing)
#include "tst_listediting.moc"
