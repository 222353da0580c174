// The questions and notes of the recording window's Save: another program's save since Open, a
// Windows-1252 file that must become UTF-8, a save that could not be atomic, and a special file
// in place of the file. Every answer that does not save leaves both the file and the document's
// unsaved state as they were.
#include "recordwindowfixture.h"

#include "support/testsupport.h"

#include <QDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using L = RecordWindowFixture;
using testsupport::ReadAll;
using testsupport::WriteAll;

// Drives Save and Save As on real files and checks three things afterwards: the bytes on disk, the
// document's state and the messages shown. Each test builds its own fixture, so no state passes
// between them. Answers and file choices are queued before the call that asks for them, and the
// recorded messages are read once it returns. The two _data functions feed one button per row to
// the test of the same name.
class TestSaveQuestions : public QObject {
    Q_OBJECT
private slots:
    void changedByAnotherProgram_data();
    void changedByAnotherProgram();
    void windows1252BecomesUtf8_data();
    void windows1252BecomesUtf8();
    void hardLinkedFileIsNotAtomic();
    void specialFileIsRefused();
};

void TestSaveQuestions::changedByAnotherProgram_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("No") << int(Dialogs::No);
    QTest::newRow("Yes") << int(Dialogs::Yes);
    QTest::newRow("Save As") << int(Dialogs::SaveAs);
}

// The answer decides both files: with No and Save As the other program's bytes stay at the old
// path, and only Yes replaces them.
void TestSaveQuestions::changedByAnotherProgram() {
    QFETCH(int, answer);
    RecordWindowFixture f;
    f.open({L::line("  1", "Mine")});
    f.addObserver("Typed");
    const QString path = f.path("event.OBS");
    const QByteArray theirs = ReadAll(path) + "  9Theirs\r\n";
    // Without the pause both writes could carry the same file time, and a check by time could miss
    // the second one.
    QTest::qSleep(30); // the next file time tick
    QVERIFY(WriteAll(path, theirs));

    f.dialogs.answer(Dialogs::Button(answer));
    if (answer == Dialogs::SaveAs)
        f.dialogs.choose(f.path("mine.OBS"));
    const bool saved = f.window->files()->saveFile();
    QVERIFY(f.dialogs.allAnswersUsed());
    const auto& question = f.dialogs.messages.first();
    QCOMPARE(question.icon, Dialogs::Icon::Question);
    QCOMPARE(question.text, "The file " + QDir::toNativeSeparators(path) +
                                " has been changed by another program since it was opened. Overwrite it?");
    QCOMPARE(question.defaultButton, Dialogs::No);
    QCOMPARE(saved, answer != Dialogs::No);
    // Either flag may carry the unsaved state after No, but both must be clear after a save.
    QCOMPARE(f.window->isWindowModified() || f.document.isModified(), answer == Dialogs::No);
    QCOMPARE(ReadAll(path) == theirs, answer != Dialogs::Yes);
    if (answer == Dialogs::SaveAs)
        QCOMPARE(f.document.filePath(), f.path("mine.OBS"));
    // Once saved, the next Save knows its own file again and asks nothing.
    if (saved)
        QVERIFY(f.window->files()->saveFile());
}

void TestSaveQuestions::windows1252BecomesUtf8_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("save as UTF-8") << int(Dialogs::Yes);
    QTest::newRow("go back") << int(Dialogs::No);
}

void TestSaveQuestions::windows1252BecomesUtf8() {
    QFETCH(int, answer);
    RecordWindowFixture f;
    const QString path = f.path("old.OBS");
    // The byte E9 is é in Windows-1252; followed by a space it is not valid UTF-8, so the file
    // cannot be read as UTF-8.
    const QByteArray cp1252 = "header\r\n  1Ren\xe9                                                \r\n";
    QVERIFY(WriteAll(path, cp1252));
    f.dialogs.choose(path);
    f.window->files()->openFile();
    f.addObserver(QString::fromUtf8("\xc4\x89u \xe2\x86\x92 \xc4\x89"), "12"); // ĉu → ĉ

    f.dialogs.answer(Dialogs::Button(answer));
    QCOMPARE(f.window->files()->saveFile(), answer == Dialogs::Yes);
    const auto& question = f.dialogs.messages.last();
    // The typed name holds ĉ twice, yet the message lists it once, in order of first appearance:
    // ĉ, then →.
    QVERIFY2(
        question.text.contains(QString::fromUtf8("cannot hold these characters: \xc4\x89, \xe2\x86\x92")),
        qPrintable(question.text));
    if (answer == Dialogs::Yes) {
        // The old text is converted too: é goes from the one byte E9 to the two bytes C3 A9.
        QVERIFY(ReadAll(path).contains("Ren\xc3\xa9"));
        QCOMPARE(f.document.data().encoding(), obsfile::TextEncoding::Utf8);
    } else {
        QCOMPARE(ReadAll(path), cp1252);
        QVERIFY(f.document.isModified());
    }
}

// Every link sees the new content, and the user hears that this save was not atomic.
void TestSaveQuestions::hardLinkedFileIsNotAtomic() {
    RecordWindowFixture f;
    f.open({L::line("  1", "A")});
    const QString other = f.path("other.OBS");
    // Both names now lead to one file. A save that renamed a new file over event.OBS would leave
    // other.OBS with the old content.
    QVERIFY(link(QFile::encodeName(f.path("event.OBS")).constData(), QFile::encodeName(other).constData()) ==
            0);
    f.addObserver("B");
    f.dialogs.answer(Dialogs::Ok);
    QVERIFY(f.window->files()->saveFile());
    QVERIFY2(f.dialogs.messages.last().text.contains("this save was not atomic"),
             qPrintable(f.dialogs.messages.last().text));
    QCOMPARE(ReadAll(other), ReadAll(f.path("event.OBS")));
    // Equal files alone would also pass if nothing had been written, so the new observer must be
    // found as well.
    QVERIFY(ReadAll(other).contains("B   "));
}

void TestSaveQuestions::specialFileIsRefused() {
    RecordWindowFixture f;
    f.open({L::line("  1", "A")});
    const QString fifo = f.path("pipe.OBS");
    // Opening a FIFO for writing normally blocks until a reader comes, so a save that tried it
    // would hang here.
    QVERIFY(mkfifo(QFile::encodeName(fifo).constData(), 0644) == 0);
    f.dialogs.choose(fifo);
    f.dialogs.answer(Dialogs::Ok);
    QVERIFY(!f.window->files()->saveFileAs());
    const auto& m = f.dialogs.messages.last();
    QCOMPARE(m.icon, Dialogs::Icon::Stop);
    QVERIFY2(m.text.contains(QDir::toNativeSeparators(fifo)) && m.text.contains("It is a FIFO (named pipe)"),
             qPrintable(m.text));
    struct stat st;
    // The FIFO must still be there: a save by rename would have put a regular file in its place.
    QVERIFY(stat(QFile::encodeName(fifo).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
    // A refused Save As must not move the document to the new path.
    QCOMPARE(f.document.filePath(), f.path("event.OBS"));
}

QTEST_MAIN(TestSaveQuestions)
#include "tst_savequestions.moc"
