// The file controller on its own: a document, scripted dialogs and a chooser, no window. What a
// window builds on: the signals of each command, the order of the questions, where the choosers
// start, and Exit's answers.
#include "scripteddialogs.h"

#include "app/filechooser.h"
#include "app/filecontroller.h"
#include "app/recentfiles.h"
#include "document/eventdocument.h"
#include "obsfile/obsfile.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

using E = obsfile::EventField;

struct Files {
    ScriptedDialogs dialogs;
    FileChooser chooser{dialogs};
    EventDocument document;
    FileController files{document, dialogs, chooser};
    QTemporaryDir scratch;

    QString path(const QString& name) const { return scratch.filePath(name); }

    /// A file of one record under `name`; its full path.
    QString write(const QString& name, const QString& observer = QStringLiteral("Kowalczyk")) const {
        obsfile::ObservationFile file;
        obsfile::ObservationRecord r;
        r.Name = observer;
        file.lines = {QStringLiteral("  1") + obsfile::EncodeObservation(r)};
        QString error;
        if (!obsfile::WriteObservationFile(path(name), file, &error))
            qWarning("%s", qPrintable(error));
        return path(name);
    }
    void open(const QString& file) {
        dialogs.choose(file);
        files.openFile();
    }
};

using Command = std::function<void(FileController&)>;

} // namespace

Q_DECLARE_METATYPE(Command)

class TestFileController : public QObject {
    Q_OBJECT

private slots:
    void everyCommandHandsOverTypingFirst_data();
    void everyCommandHandsOverTypingFirst();
    void openNamesTheFileAndRemembersIt();
    void newAndSaveAsNameTheTitle();
    void choosersStartWhereTheUserWorks();
    void goneRecentFileLeavesTheList();
    void cutHeaderEntryGoesBackToItsBox();
    void exit_data();
    void exit();
};

// The view hands its typing over on commandStarted: it must come before any question, so that
// what is asked about (and saved) includes it.
void TestFileController::everyCommandHandsOverTypingFirst_data() {
    QTest::addColumn<Command>("command");
    QTest::newRow("New") << Command([](FileController& c) { c.newFile(); });
    QTest::newRow("Open") << Command([](FileController& c) { c.openFile(); });
    QTest::newRow("Open Recent") << Command(
        [](FileController& c) { c.openRecent(QStringLiteral("/gone.OBS")); });
    QTest::newRow("Save") << Command([](FileController& c) { c.saveFile(); });
    QTest::newRow("Save As") << Command([](FileController& c) { c.saveFileAs(); });
    QTest::newRow("Exit") << Command([](FileController& c) { c.exitProgram(); });
}

void TestFileController::everyCommandHandsOverTypingFirst() {
    QFETCH(Command, command);
    Files f;
    // Typing handed over now makes the document modified: every command then asks first.
    QList<int> askedBefore;
    connect(&f.files, &FileController::commandStarted, this, [&] {
        askedBefore << int(f.dialogs.messages.size() + f.dialogs.fileRequests.size());
        f.document.setEventText(int(E::Asteroid), QStringLiteral("(1204) Renzia"));
    });
    f.dialogs.answer(Dialogs::Cancel); // the unsaved-changes question, or the gone file's message
    f.dialogs.cancelChooser();         // Save and Save As ask for a name at once
    command(f.files);
    QVERIFY(!askedBefore.isEmpty());
    QCOMPARE(askedBefore.first(), 0);
    QCOMPARE(f.dialogs.messages.size() + f.dialogs.fileRequests.size(), 1);
    QVERIFY(f.document.isModified());
}

void TestFileController::openNamesTheFileAndRemembersIt() {
    Files f;
    QSettings settings(f.path("settings.ini"), QSettings::IniFormat);
    RecentFiles recent(settings);
    f.files.setRecentFiles(&recent);
    QSignalSpy titles(&f.files, &FileController::titleChanged);
    QSignalSpy opened(&f.files, &FileController::opened);
    QSignalSpy recentChanged(&f.files, &FileController::recentFilesChanged);
    // The document holds the file's lines by the time the view hears of it.
    int linesWhenOpened = -1;
    connect(&f.files, &FileController::opened, this, [&] { linesWhenOpened = f.document.lineCount(); });

    const QString file = f.write("event.OBS");
    f.open(file);
    QCOMPARE(f.document.filePath(), file);
    QCOMPARE(titles.size(), 1);
    QCOMPARE(titles[0][0].toString(), QString("event.OBS"));
    QCOMPARE(opened.size(), 1);
    QCOMPARE(linesWhenOpened, 1);
    QCOMPARE(recentChanged.size(), 1);
    QCOMPARE(f.files.recentFiles(), QStringList{file});
    QCOMPARE(recent.lastFolder(), f.scratch.path());

    // A file that does not read leaves everything as it was: no title, no opened, no new entry.
    QVERIFY(QDir().mkdir(f.path("folder.OBS")));
    f.dialogs.choose(f.path("folder.OBS"));
    f.dialogs.answer(Dialogs::Ok);
    f.files.openFile();
    QCOMPARE(f.dialogs.messages.last().icon, Dialogs::Icon::Stop);
    QCOMPARE(f.document.filePath(), file);
    QCOMPARE(titles.size(), 1);
    QCOMPARE(opened.size(), 1);
    QCOMPARE(f.files.recentFiles(), QStringList{file});
}

void TestFileController::newAndSaveAsNameTheTitle() {
    Files f;
    QSignalSpy titles(&f.files, &FileController::titleChanged);
    QSignalSpy fresh(&f.files, &FileController::newEventStarted);
    f.document.setEventText(int(E::Asteroid), QStringLiteral("(1204) Renzia"));
    f.dialogs.choose(f.path("new.OBS"));
    QVERIFY(f.files.saveFileAs());
    QCOMPARE(titles.size(), 1);
    QCOMPARE(titles[0][0].toString(), QString("new.OBS"));
    // A cancelled Save As names nothing.
    f.dialogs.cancelChooser();
    QVERIFY(!f.files.saveFileAs());
    QCOMPARE(titles.size(), 1);

    f.files.newFile(); // saved: no question
    QCOMPARE(fresh.size(), 1);
    QCOMPARE(titles.size(), 2);
    QCOMPARE(titles[1][0].toString(), QString());
    QVERIFY(f.document.filePath().isEmpty());
    QVERIFY(f.dialogs.messages.isEmpty());
}

// Open starts in the data root's examples until the user has chosen a file; Save As starts in the
// folder of the file being worked on, never among the examples.
void TestFileController::choosersStartWhereTheUserWorks() {
    Files f;
    const QString root = f.path("data");
    QVERIFY(QDir().mkpath(root + "/asteroid"));
    f.files.setDataRoot(root);
    f.files.windowActivated();
    const QString example = f.write("data/asteroid/example.OBS");
    f.open(example);
    QCOMPARE(f.dialogs.fileRequests.last().initialFolder, root + "/asteroid");

    f.document.setEventText(int(E::Star), QStringLiteral("TYC 1878-0"));
    f.dialogs.cancelChooser();
    QVERIFY(!f.files.saveFileAs());
    QCOMPARE(f.dialogs.fileRequests.last().initialFolder, QDir::homePath());

    QVERIFY(QDir().mkdir(f.path("work")));
    f.dialogs.choose(f.path("work/mine.OBS"));
    QVERIFY(f.files.saveFileAs());
    f.dialogs.cancelChooser();
    f.files.saveFileAs();
    QCOMPARE(f.dialogs.fileRequests.last().initialFolder, f.path("work"));
    // The next activation does not send Open back to the examples.
    f.files.windowActivated();
    f.dialogs.cancelChooser();
    f.files.openFile();
    QCOMPARE(f.dialogs.fileRequests.last().initialFolder, f.path("work"));

    // The last folder kept between runs is where a new run's Open starts.
    Files next;
    QSettings settings(f.path("settings.ini"), QSettings::IniFormat);
    RecentFiles recent(settings);
    recent.setLastFolder(f.path("work"));
    next.files.setRecentFiles(&recent);
    next.files.setDataRoot(root);
    next.files.windowActivated();
    next.dialogs.cancelChooser();
    next.files.openFile();
    QCOMPARE(next.dialogs.fileRequests.last().initialFolder, f.path("work"));
}

void TestFileController::goneRecentFileLeavesTheList() {
    Files f;
    QSettings settings(f.path("settings.ini"), QSettings::IniFormat);
    RecentFiles recent(settings);
    const QString kept = f.write("kept.OBS");
    recent.add(kept);
    recent.add(f.path("gone.OBS"));
    f.files.setRecentFiles(&recent);
    QSignalSpy recentChanged(&f.files, &FileController::recentFilesChanged);
    f.dialogs.answer(Dialogs::Ok);
    f.files.openRecent(f.path("gone.OBS"));
    QCOMPARE(f.files.recentFiles(), QStringList{kept});
    QCOMPARE(recentChanged.size(), 1);
    QVERIFY(f.dialogs.messages.last().text.contains("no longer exists"));
    QVERIFY(f.document.filePath().isEmpty());

    f.files.openRecent(kept);
    QCOMPARE(f.document.filePath(), kept);
    QCOMPARE(f.chooser.fileName(), kept); // Save As starts beside it
}

void TestFileController::cutHeaderEntryGoesBackToItsBox() {
    Files f;
    QSignalSpy toEdit(&f.files, &FileController::headerEntryToEdit);
    f.document.setEventText(int(E::Star), QStringLiteral("TYC 1878-0"));
    f.document.setEventText(int(E::Asteroid), QStringLiteral("(1204) Renzia with a name far too long"));
    f.dialogs.choose(f.path("cut.OBS"));
    f.dialogs.answer(Dialogs::No);
    QVERIFY(!f.files.saveFile());
    QCOMPARE(toEdit.size(), 1);
    QCOMPARE(toEdit[0][0].value<obsfile::EventField>(), E::Asteroid);
    QVERIFY(!QFile::exists(f.path("cut.OBS")));

    f.dialogs.answer(Dialogs::Yes);
    f.dialogs.choose(f.path("cut.OBS"));
    QVERIFY(f.files.saveFile());
    QCOMPARE(toEdit.size(), 1);
    QVERIFY(QFile::exists(f.path("cut.OBS")));
}

// Exit > Yes saves to the file the event came from, without asking for a name; the program ends
// only when nothing typed is lost.
void TestFileController::exit_data() {
    QTest::addColumn<bool>("named");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("chooserCancelled");
    QTest::addColumn<bool>("ends");
    QTest::addColumn<bool>("saved");
    QTest::newRow("Yes, named file") << true << int(Dialogs::Yes) << false << true << true;
    QTest::newRow("Yes, no name, chooser cancelled") << false << int(Dialogs::Yes) << true << false << false;
    QTest::newRow("No") << true << int(Dialogs::No) << false << true << false;
    QTest::newRow("Cancel") << true << int(Dialogs::Cancel) << false << false << false;
}

void TestFileController::exit() {
    QFETCH(bool, named);
    QFETCH(int, answer);
    QFETCH(bool, chooserCancelled);
    QFETCH(bool, ends);
    QFETCH(bool, saved);
    Files f;
    const QString file = f.write("event.OBS");
    if (named)
        f.open(file);
    f.document.setEventText(int(E::Asteroid), QStringLiteral("(1204) Renzia"));
    QSignalSpy exited(&f.files, &FileController::exited);
    f.dialogs.answer(Dialogs::Button(answer));
    if (chooserCancelled)
        f.dialogs.cancelChooser();
    const qsizetype choosersBefore = f.dialogs.fileRequests.size();
    QCOMPARE(f.files.exitProgram(), ends);
    QCOMPARE(f.files.hasExited(), ends);
    QCOMPARE(exited.size(), ends ? 1 : 0);
    QCOMPARE(f.dialogs.messages.first().text, QString("Do you want to save the data"));
    QCOMPARE(f.dialogs.fileRequests.size() - choosersBefore, chooserCancelled ? 1 : 0);
    QCOMPARE(f.document.isModified(), !saved);
    if (named) {
        QFile back(file);
        QVERIFY(back.open(QIODevice::ReadOnly));
        QCOMPARE(back.readAll().contains("(1204) Renzia"), saved);
    }
    QVERIFY(f.dialogs.allAnswersUsed());
}

QTEST_MAIN(TestFileController)
#include "tst_filecontroller.moc"
