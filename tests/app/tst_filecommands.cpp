// New, Open, Save, Save As and Exit of the recording window and their shortcuts, with the faults they must
// not have: lost typed work, a failed save reported as done, a crash on a strange file.
#include "recordwindowfixture.h"

#include "obsfile/records.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QStringEncoder>
#include <QTest>
#include <QUndoStack>

using L = RecordWindowFixture;

namespace {

// An event header with every field used here filled, so tests can tell a header that was read from
// a blank one. The encoder lays the fields out in fixed columns.
QString Header() {
    obsfile::EventHeader h;
    h.Asteroid = "(1204) Renzia";
    h.Year = "2023";
    h.Month = "11";
    h.Day = "14";
    h.Star = "TYC 1878-0";
    h.RAH = "5";
    h.RAM = "12";
    h.RAS = "34.567";
    h.DD = "+18";
    h.DM = "22";
    h.DS = "41.35";
    h.DRA = "-2.312";
    h.DDec = "-21.47";
    h.Parallax = "4.812";
    return obsfile::EncodeHeader(h);
}

// The encoder writes no byte-order mark by itself; a test that wants one adds it in front. The
// result is turned into a byte array on return, while the encoder still exists.
QByteArray Bytes(const QString& text, QStringConverter::Encoding encoding = QStringConverter::Utf8) {
    QStringEncoder encode(encoding);
    return encode(text);
}

// A file that cannot be opened gives "<missing>" rather than nothing, so it differs from an empty
// file and a search for a name in it simply fails.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Replaces the whole content of the file. False if it cannot be opened or takes fewer bytes than
// given.
bool WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

// Each test builds its own RecordWindowFixture with a scratch folder, a document, a window and
// scripted dialogs. File choices and button answers must be queued before the command that asks,
// because the command runs to its end within the call. allAnswersUsed() then shows whether a
// question that was expected did not come.
class TestFileCommands : public QObject {
    Q_OBJECT

private slots:
    void openThenSaveGivesTheSameBytes_data();
    void openThenSaveGivesTheSameBytes();
    void openShowsTheFile();
    void saveAsThenSaveWritesWithoutAsking();
    void saveWithoutANameRunsSaveAs();
    void cancelledSaveAsChangesNothing();
    void failedSaveKeepsTheData();
    void openAsksBeforeDroppingChanges_data();
    void openAsksBeforeDroppingChanges();
    void failedOpenLeavesTheWindowAsItWas_data();
    void failedOpenLeavesTheWindowAsItWas();
    void openAndSaveKeepEveryLine();
    void strangeLinesAreKeptAsTheyAre();
    void saveWarnsBeforeStoringACutHeader();
    void exit_data();
    void exit();
    void newFile_data();
    void newFile();
    void shortcuts_data();
    void shortcuts();
    void ctrlSInThePlotWindowSavesTheEvent();
    void typingInAnEventBoxIsAChange();
    void activationKeepsDataChanged();
};

// Record lines of 60 characters, a header and CR LF line ends come back byte for byte.
void TestFileCommands::openThenSaveGivesTheSameBytes_data() {
    QTest::addColumn<QByteArray>("bytes");
    const QString lines = Header() + "\r\n" + L::line("  1", "Kowalczyk", "16") + "\r\n" +
                          L::line("  2", "M\u00fcller", "9") + "\r\n" +
                          L::line("  3", "\u00d8deg\u00e5rd", "10") + "\r\n";
    QTest::newRow("UTF-8") << Bytes(lines);
    // The mark must be remembered on Open and written back on Save, or the file would come back
    // three bytes short.
    QTest::newRow("UTF-8 with byte-order mark") << QByteArray("\xEF\xBB\xBF") + Bytes(lines);
    // The Latin-1 encoder serves here because the three letters used have the same byte in
    // Windows-1252.
    QTest::newRow("Windows-1252") << Bytes(lines, QStringConverter::Latin1);
    QTest::newRow("header only") << Bytes(Header() + "\r\n");
    // A short line, an empty line and one that is too long: none may be padded, dropped or cut.
    QTest::newRow("lines of other lengths")
        << Bytes(Header() + "\r\n  1x\r\n\r\n" + L::line("  3", "A") + "zz\r\n");
}

void TestFileCommands::openThenSaveGivesTheSameBytes() {
    QFETCH(QByteArray, bytes);
    RecordWindowFixture f;
    const QString path = f.path("event.OBS");
    QVERIFY(WriteAll(path, bytes));
    f.dialogs.choose(path);
    f.window->files()->openFile();
    // Another program writes the file meanwhile: Save asks before it overwrites that.
    QVERIFY(WriteAll(path, "overwritten"));
    f.dialogs.answer(Dialogs::Yes);
    QVERIFY(f.window->files()->saveFile());
    // The file held "overwritten" just before, so the old bytes can only come from this save and
    // not from a file left untouched.
    QCOMPARE(ReadAll(path), bytes);
    QVERIFY(f.dialogs.allAnswersUsed());
    // One message in all: neither the Open nor the write after the answer says anything.
    QCOMPARE(f.dialogs.messages.size(), 1);
    QCOMPARE(f.dialogs.messages[0].text, "The file " + QDir::toNativeSeparators(path) +
                                             " has been changed by another program since it was opened. "
                                             "Overwrite it?");
    QCOMPARE(f.dialogs.messages[0].buttons, Dialogs::Yes | Dialogs::No | Dialogs::SaveAs);
    // No is the default, so a hasty Enter does not destroy the other program's work.
    QCOMPARE(f.dialogs.messages[0].defaultButton, Dialogs::No);
}

void TestFileCommands::openShowsTheFile() {
    RecordWindowFixture f;
    QVERIFY(f.showActive());
    // This text must give way to the record that Open selects, whose name is checked in the same
    // box below.
    f.type("txtName", "typed before");
    // A record without the three characters of its number, which is why it is 57 long and not 60.
    const QString record57 =
        obsfile::EncodeObservation({"Second", "", "", "", "", "", "", "", "", "", "", "", "", ""});
    const QString path = f.path("Renzia 2023.obs");
    QVERIFY(WriteAll(path, Bytes(Header() + "\n" + L::line("  7", "First", "-8") + "\n" + record57 + "\n" +
                                 L::line("  9", "Third"))));
    f.dialogs.choose(path);
    f.window->files()->openFile();
    // LF-only lines and a missing last line end read as CR LF lines; the 57-character line is
    // numbered by its position.
    QCOMPARE(f.lines(),
             (QStringList{L::line("  7", "First", "-8"), "  2" + record57, L::line("  9", "Third")}));
    QCOMPARE(f.document.data().headerLine(), Header());
    // The boxes show the fixed columns with their padding: the name is filled up to 20 characters,
    // and 4.812 gets a blank in front to make 6.
    QCOMPARE(f.box("txtAsteroid")->text(), QString("(1204) Renzia       "));
    QCOMPARE(f.box("txtDD")->text(), QString("+18"));
    QCOMPARE(f.box("txtParallax")->text(), QString(" 4.812"));
    QCOMPARE(f.currentRow(), 0);
    QCOMPARE(f.box("txtName")->text(), QString("First           "));
    QCOMPARE(f.box("txtLongD")->text(), QString("  -8"));
    // The next number comes from the count of records, 3 + 1, and not from the 9 that the last
    // line carries.
    QCOMPARE(f.button("cmdAdd")->text(), QString("Add as Record #4"));
    QCOMPARE(QApplication::focusWidget(), f.list());
    // Putting a number before the second line is part of reading and must not count as a change,
    // or Exit would ask about a file nobody edited.
    QVERIFY(!f.document.isModified());
    QCOMPARE(f.title(), QString("Record Observations - Renzia 2023.obs"));
    QCOMPARE(f.document.filePath(), path);
    QCOMPARE(f.dialogs.fileRequests.first().title, QString("Specify file to read asteroid observations"));
}

void TestFileCommands::saveAsThenSaveWritesWithoutAsking() {
    RecordWindowFixture f;
    f.addObserver("Smith");
    f.dialogs.choose(f.path("new.OBS"));
    QVERIFY(f.window->files()->saveFileAs());
    QCOMPARE(f.title(), QString("Record Observations - new.OBS"));
    QVERIFY(!f.document.isModified());
    f.addObserver("Jones");
    QVERIFY(f.window->files()->saveFile());
    // Still one chooser after two saves: the second went to the name that Save As had set.
    QCOMPARE(f.dialogs.fileRequests.size(), 1);
    // Nothing was typed in the event boxes, so the header is 76 blanks. It is written all the
    // same, since the first line of a file is read as the header.
    QCOMPARE(ReadAll(f.path("new.OBS")), Bytes(QString(76, ' ') + "\r\n" + L::line("  1", "Smith") + "\r\n" +
                                               L::line("  2", "Jones") + "\r\n"));
}

void TestFileCommands::saveWithoutANameRunsSaveAs() {
    RecordWindowFixture f;
    f.addObserver("Smith");
    f.dialogs.choose(f.path("first.OBS"));
    QVERIFY(f.window->files()->saveFile());
    // The single request, with the title of Save As, shows that Save asked for a name instead of
    // failing or writing nowhere.
    QCOMPARE(f.dialogs.fileRequests.size(), 1);
    QCOMPARE(f.dialogs.fileRequests.first().title, QString("Specify file to write asteroid observations"));
    QCOMPARE(f.document.filePath(), f.path("first.OBS"));
    QVERIFY(QFile::exists(f.path("first.OBS")));
}

void TestFileCommands::cancelledSaveAsChangesNothing() {
    RecordWindowFixture f;
    f.open({L::line("  1", "A")});
    // A change that is pending, so the test can tell that the cancelled command has not cleared
    // the modified state.
    f.addObserver("B");
    f.dialogs.cancelChooser();
    QVERIFY(!f.window->files()->saveFileAs());
    QCOMPARE(f.title(), QString("Record Observations - event.OBS*")); // unsaved changes
    // The file opened before stays the target of the next Save.
    QCOMPARE(f.document.filePath(), f.path("event.OBS"));
    QVERIFY(f.document.isModified());
}

// A save that cannot be written says which file and why, and keeps everything as it was.
void TestFileCommands::failedSaveKeepsTheData() {
    RecordWindowFixture f;
    f.open({L::line("  1", "A")});
    // Kept for the last check: the file opened earlier must not be touched by a save meant for
    // another path.
    const QByteArray before = ReadAll(f.path("event.OBS"));
    f.addObserver("B");
    // The folder does not exist, so the write is bound to fail.
    const QString bad = f.path("no such folder/x.OBS");
    f.dialogs.choose(bad);
    // Answers the error message, which has only this button to press in the script.
    f.dialogs.answer(Dialogs::Ok);
    QVERIFY(!f.window->files()->saveFileAs());
    const auto m = f.dialogs.messages.last();
    QCOMPARE(m.icon, Dialogs::Icon::Stop);
    QVERIFY2(m.text.contains(bad), qPrintable(m.text));
    QVERIFY(f.document.isModified());
    QCOMPARE(f.lines().size(), 2);
    // The path that failed must not be taken over, or the next Save would aim at it again.
    QCOMPARE(f.document.filePath(), f.path("event.OBS"));
    QCOMPARE(f.title(), QString("Record Observations - event.OBS*")); // unsaved changes
    QCOMPARE(ReadAll(f.path("event.OBS")), before);
}

// The rows cover the three answers, and for Yes also the case that Save As must first find a name.
// opened and saved are the outcome: whether the other file is shown, and whether the typed record
// reached the disk.
void TestFileCommands::openAsksBeforeDroppingChanges_data() {
    QTest::addColumn<bool>("named");      // the window's data came from a file
    QTest::addColumn<int>("answer");      // to "Do you want to save the data"
    QTest::addColumn<bool>("saveChosen"); // Save As's chooser, where it is shown
    QTest::addColumn<bool>("opened");
    QTest::addColumn<bool>("saved");
    QTest::newRow("Cancel stops") << true << int(Dialogs::Cancel) << false << false << false;
    QTest::newRow("No opens without saving") << true << int(Dialogs::No) << false << true << false;
    QTest::newRow("Yes saves, then opens") << true << int(Dialogs::Yes) << false << true << true;
    QTest::newRow("Yes, no name: Save As, then opens") << false << int(Dialogs::Yes) << true << true << true;
    // A cancelled chooser means that nothing was saved, so the Open has to stop as well; going on
    // would lose the typed record.
    QTest::newRow("Yes, Save As cancelled: stops") << false << int(Dialogs::Yes) << false << false << false;
}

void TestFileCommands::openAsksBeforeDroppingChanges() {
    QFETCH(bool, named);
    QFETCH(int, answer);
    QFETCH(bool, saveChosen);
    QFETCH(bool, opened);
    QFETCH(bool, saved);
    RecordWindowFixture f;
    QVERIFY(WriteAll(f.path("other.OBS"), Bytes(Header() + "\r\n" + L::line("  1", "Other") + "\r\n")));
    if (named)
        f.open({L::line("  1", "A")});
    f.addObserver("Typed");
    // Where a save would end up: the file opened before, or the name picked in Save As.
    const QString target = named ? f.path("event.OBS") : f.path("saved.OBS");

    // Starts the script afresh, so that the first message looked at below is the question of this
    // Open.
    f.dialogs.clear();
    f.dialogs.answer(Dialogs::Button(answer));
    if (answer == Dialogs::Yes && !named) {
        if (saveChosen)
            f.dialogs.choose(target);
        else
            f.dialogs.cancelChooser();
    }
    // A choice for Open is queued only where the command gets that far; queued for a stopped Open
    // it would be left over.
    if (opened)
        f.dialogs.choose(f.path("other.OBS"));
    f.window->files()->openFile();

    QVERIFY(f.dialogs.allAnswersUsed());
    const auto& q = f.dialogs.messages.first();
    QCOMPARE(q.text, QString("Do you want to save the data"));
    QCOMPARE(q.icon, Dialogs::Icon::Question);
    QCOMPARE(q.buttons, Dialogs::Yes | Dialogs::No | Dialogs::Cancel);
    QCOMPARE(q.defaultButton, Dialogs::Yes);
    QCOMPARE(f.lines().first(), opened ? L::line("  1", "Other") : f.lines().first());
    // The other file has one record. If Open stopped, the window still has A and Typed, or Typed
    // alone when no file was opened.
    QCOMPARE(f.lines().size(), opened ? 1 : (named ? 2 : 1));
    // A file just opened has no changes, while a stopped Open must leave the earlier ones marked.
    QCOMPARE(f.document.isModified(), !opened);
    // If saved.OBS was not written, ReadAll gives "<missing>", which does not contain the name
    // either.
    QCOMPARE(ReadAll(target).contains("Typed"), saved);
}

// reason is a word that the message must contain, in upper or lower case, so its exact wording
// stays free.
void TestFileCommands::failedOpenLeavesTheWindowAsItWas_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("empty file") << "empty.OBS"
                                << "empty";
    QTest::newRow("folder") << "folder.OBS"
                            << "folder";
    QTest::newRow("missing file") << "missing.OBS"
                                  << "not exist";
}

void TestFileCommands::failedOpenLeavesTheWindowAsItWas() {
    QFETCH(QString, name);
    QFETCH(QString, reason);
    RecordWindowFixture f;
    QVERIFY(WriteAll(f.path("empty.OBS"), ""));
    // A folder with the ending of an event file, so that only its kind and not its name can stop
    // the Open.
    QVERIFY(QDir(f.scratch.path()).mkdir("folder.OBS"));
    f.open({L::line("  1", "A")}, Header());
    f.type("txtStar", "typed");

    f.dialogs.answer(Dialogs::No); // the typing is a change: Open asks first
    f.dialogs.choose(f.path(name));
    f.dialogs.answer(Dialogs::Ok);
    f.window->files()->openFile();
    // The last message, because the question about the changes comes before it.
    const auto m = f.dialogs.messages.last();
    QCOMPARE(m.icon, Dialogs::Icon::Stop);
    QVERIFY2(m.text.contains(f.path(name)) && m.text.contains(reason, Qt::CaseInsensitive),
             qPrintable(m.text));
    QCOMPARE(f.lines(), QStringList{L::line("  1", "A")});
    // No allowed the text to be dropped, yet it must stay when the new file cannot be read. The
    // window may be replaced only after the read has succeeded.
    QCOMPARE(f.box("txtStar")->text(), QString("typed"));
    QCOMPARE(f.document.filePath(), f.path("event.OBS"));
    QCOMPARE(f.title(), QString("Record Observations - event.OBS*")); // unsaved changes
}

// More lines than a 16-bit count holds are all read and all written back.
void TestFileCommands::openAndSaveKeepEveryLine() {
    RecordWindowFixture f;
    QByteArray bytes = Bytes(Header() + "\r\n");
    const QByteArray record = Bytes(L::line("  1", "Many") + "\r\n");
    // 32770 is just over 32767, the largest signed 16-bit number.
    for (int i = 0; i < 32770; ++i)
        bytes += record;
    QVERIFY(WriteAll(f.path("big.OBS"), bytes));
    f.dialogs.choose(f.path("big.OBS"));
    f.window->files()->openFile();
    QCOMPARE(f.lines().size(), 32770);
    QVERIFY(f.dialogs.messages.isEmpty());
    QVERIFY(f.window->files()->saveFile());
    QCOMPARE(ReadAll(f.path("big.OBS")), bytes);
    f.addObserver("One more");
    // 32770 records read and one added make 32771, so the next would be 32772.
    QCOMPARE(f.button("cmdAdd")->text(), QString("Add as Record #32772"));
    // The number has three columns in the line, so 32771 keeps its last three digits, 771. The
    // button shows the full count.
    QCOMPARE(f.lines().last().left(3), QString("771"));
}

void TestFileCommands::strangeLinesAreKeptAsTheyAre() {
    RecordWindowFixture f;
    const QByteArray longLine(100000, 'x');
    // The lengths are given because a null byte inside the text would otherwise end it. The last
    // line holds bytes that are not valid UTF-8.
    QByteArray bytes = Bytes(Header()) + "\r\n" + longLine + "\r\n" + QByteArray("ab\0cd", 5) + "\r\n" +
                       QByteArray("\x01\x02\xfe\xff\x80", 5) + "\r\n";
    QVERIFY(WriteAll(f.path("junk.OBS"), bytes));
    f.dialogs.choose(f.path("junk.OBS"));
    f.window->files()->openFile();
    QCOMPARE(f.lines().size(), 3);
    // The full 100000 characters are expected, with nothing cut to the width of a record.
    QCOMPARE(f.lines()[0], QString(longLine));
    QCOMPARE(f.lines()[1], QString::fromLatin1("ab\0cd", 5));
    // Selecting and sorting take columns out of lines that do not have them, which must neither
    // crash nor change the text.
    f.selectRow(2);
    f.window->listEditing()->sortByName();
    f.window->listEditing()->sortByNumber();
    QVERIFY(f.window->files()->saveFile());
    // Only the size is compared, as the sorts may leave the lines in another order. It would grow
    // if the bytes above 7F were written as UTF-8, where each takes more than one byte.
    QCOMPARE(ReadAll(f.path("junk.OBS")).size(), bytes.size());
}

void TestFileCommands::saveWarnsBeforeStoringACutHeader() {
    RecordWindowFixture f;
    f.addObserver("A");
    // The field holds six characters and keeps the last ones: 52.7641 has seven, so 2.7641 is
    // stored, a different position in the sky that still looks valid.
    f.type("txtRAS", "52.7641");
    f.dialogs.choose(f.path("cut.OBS"));
    f.dialogs.answer(Dialogs::No);
    QVERIFY(!f.window->files()->saveFile());
    QVERIFY(f.dialogs.messages.last().text.contains("RA seconds: typed \"52.7641\", stored \"2.7641\""));
    // After No there must be no trace of the save: no file, no cleared change mark and no file
    // name taken from the chooser.
    QVERIFY(!QFile::exists(f.path("cut.OBS")));
    QVERIFY(f.document.isModified());
    QVERIFY(f.document.filePath().isEmpty());

    // The same save again, now accepted: the shortened value is what the document then holds.
    f.dialogs.choose(f.path("cut.OBS"));
    f.dialogs.answer(Dialogs::Yes);
    QVERIFY(f.window->files()->saveFile());
    QCOMPARE(obsfile::DecodeHeader(f.document.data().headerLine()).RAS, QString("2.7641"));
}

// An answer of 0 means that no question is expected. gone tells whether the program leaves, which
// it must not do while a wanted save has not succeeded.
void TestFileCommands::exit_data() {
    QTest::addColumn<bool>("named");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("chosen"); // "" cancels Save As's chooser, "bad" cannot be written
    QTest::addColumn<bool>("gone");
    QTest::newRow("no changes: no question") << true << false << 0 << "" << true;
    QTest::newRow("Cancel stays") << true << true << int(Dialogs::Cancel) << "" << false;
    QTest::newRow("No leaves unsaved") << true << true << int(Dialogs::No) << "" << true;
    QTest::newRow("Yes saves to the file and leaves") << true << true << int(Dialogs::Yes) << "" << true;
    QTest::newRow("Yes, no name: Save As, leaves")
        << false << true << int(Dialogs::Yes) << "exit.OBS" << true;
    QTest::newRow("Yes, chooser cancelled: stays") << false << true << int(Dialogs::Yes) << "" << false;
    QTest::newRow("Yes, write fails: stays") << false << true << int(Dialogs::Yes) << "bad" << false;
}

void TestFileCommands::exit() {
    QFETCH(bool, named);
    QFETCH(bool, changed);
    QFETCH(int, answer);
    QFETCH(QString, chosen);
    QFETCH(bool, gone);
    RecordWindowFixture f;
    QVERIFY(f.showActive());
    // Set up before the command, because a spy counts only the signals sent after it was made.
    QSignalSpy exited(f.window.get(), &RecordWindow::exited);
    // An opened file starts without changes. Without one, the added record is itself a change, so
    // those rows have a question to answer in any case.
    if (named)
        f.open({L::line("  1", "A")});
    else
        f.addObserver("A");
    if (changed)
        f.addObserver("B");
    if (answer)
        f.dialogs.answer(Dialogs::Button(answer));
    if (answer == Dialogs::Yes && !named) {
        if (chosen.isEmpty())
            f.dialogs.cancelChooser();
        else if (chosen == "bad") {
            f.dialogs.choose(f.path("missing folder/x.OBS"));
            // A failed write shows its error message, and this answers it.
            f.dialogs.answer(Dialogs::Ok);
        } else
            f.dialogs.choose(f.path(chosen));
    }
    QCOMPARE(f.window->files()->exitProgram(), gone);
    QVERIFY(f.dialogs.allAnswersUsed());
    // Staying means that the window is still open with its records, so the user can try another
    // name.
    QCOMPARE(f.window->isVisible(), !gone);
    QCOMPARE(exited.count(), gone ? 1 : 0);
    // One record from the set-up and one more if changed: 2 - 1 = 1 without the change, 2 - 0 = 2
    // with it. Exit itself must not remove records.
    QCOMPARE(f.lines().size(), 2 - !changed);
    // Yes writes to the file named, with no chooser; without a name Save As asks for one.
    if (answer == Dialogs::Yes && gone) {
        QCOMPARE(f.dialogs.fileRequests.size(), 1); // Open's when named (Exit shows none), else Save As's
        QVERIFY(ReadAll(named ? f.path("event.OBS") : f.path(chosen)).contains("B"));
        QVERIFY(!f.document.isModified());
    }
}

// File > New: the unsaved-changes question, then an empty event with no file named.
void TestFileCommands::newFile_data() {
    // answer is 0 where no question may come. emptied is the expected outcome, and most checks
    // below follow from it.
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("emptied");
    QTest::newRow("no changes: no question") << false << 0 << true;
    QTest::newRow("Cancel keeps the event") << true << int(Dialogs::Cancel) << false;
    QTest::newRow("No drops the changes") << true << int(Dialogs::No) << true;
    QTest::newRow("Yes saves first") << true << int(Dialogs::Yes) << true;
}

void TestFileCommands::newFile() {
    QFETCH(bool, changed);
    QFETCH(int, answer);
    QFETCH(bool, emptied);
    RecordWindowFixture f;
    f.open({L::line("  1", "A")}, Header());
    if (changed)
        f.addObserver("B");
    if (answer)
        f.dialogs.answer(Dialogs::Button(answer));
    // Triggered through the menu item, so the link from the item to the command is tested along
    // with the command.
    f.window->findChild<QAction*>(QStringLiteral("mnuNew"))->trigger();
    QVERIFY(f.dialogs.allAnswersUsed());
    QCOMPARE(f.lines().isEmpty(), emptied);
    QCOMPARE(f.document.filePath().isEmpty(), emptied);
    // The header opened before has a parallax, so an empty box shows that the event fields were
    // cleared and not just the list.
    QCOMPARE(f.box("txtParallax")->text().isEmpty(), emptied);
    QCOMPARE(f.title(),
             emptied ? QString("Record Observations") : QString("Record Observations - event.OBS*"));
    QCOMPARE(f.document.isModified(), !emptied);
    // Only Yes may write the added record to the old file. After No, the file still has A alone.
    QCOMPARE(ReadAll(f.path("event.OBS")).contains("B"), answer == Dialogs::Yes);
    // Once the event is emptied nothing may be left to undo, or Undo would bring parts of the old
    // event into the new one.
    QVERIFY(!f.document.undoStack()->canUndo() || !emptied);
}

// The shortcuts of both windows: Ctrl+S and Ctrl+O are the event's Save and Open in either.
void TestFileCommands::shortcuts_data() {
    // inPlot chooses the window whose menus are searched, and action is an object name, not the
    // text shown.
    QTest::addColumn<bool>("inPlot");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QKeySequence>("keys");
    QTest::newRow("New") << false << "mnuNew" << QKeySequence(Qt::CTRL | Qt::Key_N);
    QTest::newRow("Open") << false << "mnuOpen" << QKeySequence(Qt::CTRL | Qt::Key_O);
    QTest::newRow("Save") << false << "mnuSave" << QKeySequence(Qt::CTRL | Qt::Key_S);
    QTest::newRow("Save As") << false << "mnuSaveAs" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
    QTest::newRow("plot: event's Save") << true << "mnuSave" << QKeySequence(Qt::CTRL | Qt::Key_S);
    QTest::newRow("plot: event's Open") << true << "mnuOpen" << QKeySequence(Qt::CTRL | Qt::Key_O);
    QTest::newRow("plot: event's New") << true << "mnuNew" << QKeySequence(Qt::CTRL | Qt::Key_N);
    QTest::newRow("plot: Export plot") << true << "mnuExportPlot" << QKeySequence(Qt::CTRL | Qt::Key_E);
    QTest::newRow("plot: Copy Observer List")
        << true << "mnuCopyList" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C);
}

void TestFileCommands::shortcuts() {
    QFETCH(bool, inPlot);
    QFETCH(QString, action);
    QFETCH(QKeySequence, keys);
    RecordWindowFixture f;
    // The cast gives both branches one common type, since pointers to two different window classes
    // do not convert to each other.
    QWidget* window = inPlot ? static_cast<QWidget*>(&f.plotWindow()) : f.window.get();
    // Every action of the window's menus, the recording window's own offered in the plot window.
    QList<QAction*> offered;
    for (QMenu* menu : window->findChildren<QMenu*>())
        offered += menu->actions();
    // In the plot window two items are called mnuSave, the event's and the plot's own. find_if
    // takes the first, so the check of the keys holds only while the event's item comes first.
    const auto named =
        std::find_if(offered.begin(), offered.end(), [&](QAction* a) { return a->objectName() == action; });
    QVERIFY(named != offered.end());
    // Qt treats a shortcut shared by two enabled actions of a window as ambiguous and triggers
    // neither, hence the search for doubles that follows.
    QCOMPARE((*named)->shortcut(), keys);
    // No other item of the window takes the same keys.
    for (QAction* a : offered)
        QVERIFY2(a == *named || a->shortcut() != keys, qPrintable(a->objectName()));
    // The plot's own Save (a bitmap) keeps its place in the menu but has no shortcut.
    if (inPlot)
        QVERIFY(f.plotWindow().findChild<QAction*>(QStringLiteral("mnuSave"))->shortcut().isEmpty());
}

// Ctrl+S typed in the plot window saves the event the recording window shows.
void TestFileCommands::ctrlSInThePlotWindowSavesTheEvent() {
    RecordWindowFixture f;
    f.open({L::line("  1", "A")}, Header());
    f.addObserver("B");
    PlotWindow& plot = f.plotWindow();
    plot.show();
    plot.activateWindow();
    // Shortcuts are matched in the active window, so the key may be sent only once the plot window
    // has become active.
    QVERIFY(QTest::qWaitForWindowActive(&plot));
    QTest::keyClick(&plot, Qt::Key_S, Qt::ControlModifier);
    // The record is in the event's file, so the keys reached the event's Save and not the plot's
    // own item of that name.
    QVERIFY(ReadAll(f.path("event.OBS")).contains("B"));
    QVERIFY(!f.document.isModified());
    QVERIFY(f.dialogs.allAnswersUsed());
}

// Typing in an event box is a change: Exit asks (the first build dropped a corrected parallax
// at Exit without a question).
void TestFileCommands::typingInAnEventBoxIsAChange() {
    RecordWindowFixture f;
    QVERIFY(f.showActive());
    f.open({L::line("  1", "A")}, Header());
    f.box("txtParallax")->setFocus();
    QCoreApplication::processEvents(); // the box selects its text on entry
    // The selected old value is replaced by the first key, so the box ends with 5.1 and not with
    // 5.1 joined to 4.812.
    QTest::keyClicks(f.box("txtParallax"), "5.1");
    f.dialogs.answer(Dialogs::Cancel);
    QVERIFY(!f.window->files()->exitProgram());
    QCOMPARE(f.dialogs.messages.size(), 1);
    QCOMPARE(f.dialogs.messages.first().text, QString("Do you want to save the data"));
    // The typing was handed to the document before the question was asked, although the box was
    // not left, and Cancel does not take it back.
    QCOMPARE(f.document.eventTexts().Parallax, QString("5.1"));
    QVERIFY(f.window->isVisible());
}

// DataChanged is cleared at start only: coming back from another window still prompts at Exit.
void TestFileCommands::activationKeepsDataChanged() {
    RecordWindowFixture f;
    QVERIFY(f.showActive());
    f.addObserver("A");
    QWidget other;
    other.show();
    other.activateWindow();
    // Without this wait the recording window might not lose its active state at all, and the
    // return to it would test nothing.
    QVERIFY(QTest::qWaitForWindowActive(&other));
    f.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    QVERIFY(f.document.isModified());
}

// The test class is declared in this .cpp file, so its moc output must be included after it.
QTEST_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
