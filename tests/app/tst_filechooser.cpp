// The one file chooser: its three set-ups and what it remembers.
#include "scripteddialogs.h"

#include "app/filechooser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class TestFileChooser : public QObject {
    Q_OBJECT

private slots:
    void setUps_data();
    void setUps();
    void remembersTheLastChoice();
    void choosersStartWhereTheUserWorks_data();
    void choosersStartWhereTheUserWorks();
};

void TestFileChooser::setUps_data() {
    QTest::addColumn<int>("use");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("forSaving");
    QTest::addColumn<bool>("mustExist");
    QTest::addColumn<bool>("confirmOverwrite");
    // Open and Save As share this filter, while the bitmap save offers no "All files".
    const QString obs = "OBS file (*.OBS);;All files (*.*)";
    QTest::newRow("Open") << int(FileChooser::Use::OpenObservations)
                          << "Specify file to read asteroid observations" << obs << false << true << false;
    // Save As over an existing file asks, as the bitmap save does.
    QTest::newRow("Save As") << int(FileChooser::Use::SaveObservations)
                             << "Specify file to write asteroid observations" << obs << true << false << true;
    QTest::newRow("bitmap") << int(FileChooser::Use::SaveBitmap) << "Specify file to save graphic"
                            << "BitMap file (*.bmp)" << true << false << true;
}

void TestFileChooser::setUps() {
    QFETCH(int, use);
    QFETCH(QString, title);
    QFETCH(QString, filter);
    QFETCH(bool, forSaving);
    QFETCH(bool, mustExist);
    QFETCH(bool, confirmOverwrite);
    ScriptedDialogs dialogs;
    FileChooser chooser(dialogs);
    chooser.setInitialFolder("/data/asteroid");
    dialogs.choose("/data/asteroid/x");
    QVERIFY(chooser.show(nullptr, FileChooser::Use(use)));
    const Dialogs::FileRequest r = dialogs.fileRequests.first();
    QCOMPARE(r.title, title);
    QCOMPARE(r.filter, filter);
    // Open starts among the examples; Save As and the bitmap never there (nothing is chosen yet).
    QCOMPARE(r.initialFolder,
             use == int(FileChooser::Use::OpenObservations) ? QString("/data/asteroid") : QDir::homePath());
    QCOMPARE(r.forSaving, forSaving);
    QCOMPARE(r.mustExist, mustExist);
    QCOMPARE(r.confirmOverwrite, confirmOverwrite);
}

void TestFileChooser::remembersTheLastChoice() {
    ScriptedDialogs dialogs;
    FileChooser chooser(dialogs);
    QVERIFY(chooser.fileName().isEmpty());
    QVERIFY(chooser.fileTitle().isEmpty());
    // The name is the full path and the title only its last part, with the space and the extension
    // kept.
    dialogs.choose("/home/ann/events/Renzia 2023.OBS");
    QVERIFY(chooser.show(nullptr, FileChooser::Use::OpenObservations));
    QCOMPARE(chooser.fileName(), QString("/home/ann/events/Renzia 2023.OBS"));
    QCOMPARE(chooser.fileTitle(), QString("Renzia 2023.OBS"));
    // Cancel changes nothing; a bitmap choice is remembered like any other.
    dialogs.cancelChooser();
    // A cancelled chooser returns false, which is how a caller tells it from a choice, as the old
    // name is still there.
    QVERIFY(!chooser.show(nullptr, FileChooser::Use::SaveObservations));
    QCOMPARE(chooser.fileTitle(), QString("Renzia 2023.OBS"));
    // The remembered name is shared by all uses, so a bitmap choice replaces the observation
    // file's name. No ".bmp" is added to a name chosen without an extension.
    dialogs.choose("/tmp/plot");
    QVERIFY(chooser.show(nullptr, FileChooser::Use::SaveBitmap));
    QCOMPARE(chooser.fileName(), QString("/tmp/plot"));
    QCOMPARE(chooser.fileTitle(), QString("plot"));
}

// Save As and the exports start in the folder of the file last opened or saved, unless that is
// the data root's (read-only examples) or cannot be written to; each export then keeps its own.
void TestFileChooser::choosersStartWhereTheUserWorks_data() {
    QTest::addColumn<QString>("opened"); // below the scratch folder
    QTest::addColumn<bool>("work");      // Save As starts in the opened file's folder
    QTest::newRow("the user's folder") << "events/a.OBS" << true;
    QTest::newRow("an example in the data root") << "root/asteroid/a.OBS" << false;
    QTest::newRow("elsewhere in the data root") << "root/other/a.OBS" << false;
    QTest::newRow("a folder that cannot be written") << "locked/a.OBS" << false;
    QTest::newRow("a folder whose name begins as the root's") << "root2/a.OBS" << true;
}

void TestFileChooser::choosersStartWhereTheUserWorks() {
    QFETCH(QString, opened);
    QFETCH(bool, work);
    QTemporaryDir scratch;
    for (const char* folder : {"events", "root/asteroid", "root/other", "locked", "root2", "plots"})
        QVERIFY(QDir(scratch.path()).mkpath(folder));
    QFile::setPermissions(scratch.filePath("locked"), QFile::ReadOwner | QFile::ExeOwner);
    const QString path = scratch.filePath(opened);
    const bool locked = opened.startsWith("locked") && QFileInfo(QFileInfo(path).path()).isWritable();
    if (locked) // as root every folder can be written
        QSKIP("this user can write to any folder");
    ScriptedDialogs dialogs;
    FileChooser chooser(dialogs);
    chooser.setInitialFolder(scratch.filePath("root/asteroid"));
    dialogs.choose(path);
    QVERIFY(chooser.show(nullptr, FileChooser::Use::OpenObservations));
    const QString expected = work ? QFileInfo(path).absolutePath() : QDir::homePath();
    dialogs.choose(scratch.filePath("x.OBS"));
    QVERIFY(chooser.show(nullptr, FileChooser::Use::SaveObservations));
    QCOMPARE(dialogs.fileRequests.last().initialFolder, expected);
    // After that Save As the work is in the scratch folder; an export remembers where it wrote.
    QCOMPARE(chooser.exportFolder(FileChooser::Export::Plot), scratch.path());
    chooser.rememberExport(FileChooser::Export::Plot, scratch.filePath("plots/p.png"));
    QCOMPARE(chooser.exportFolder(FileChooser::Export::Plot), scratch.filePath("plots"));
    QCOMPARE(chooser.exportFolder(FileChooser::Export::Results), scratch.path());
    QFile::setPermissions(scratch.filePath("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QTEST_MAIN(TestFileChooser)
#include "tst_filechooser.moc"
