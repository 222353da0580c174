// The one file chooser: its three set-ups and what it remembers.
#include "scripteddialogs.h"

#include "app/filechooser.h"

#include <QTest>

// Uses ScriptedDialogs in place of real ones: an answer is queued before show is called, and the
// request that the chooser made can be read afterwards.
class TestFileChooser : public QObject {
    Q_OBJECT

private slots:
    void setUps_data();
    void setUps();
    void remembersTheLastChoice();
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
    // The reply has to be in place before show asks for it. Its value does not matter here, since
    // only the request is checked.
    dialogs.choose("/data/asteroid/x");
    QVERIFY(chooser.show(nullptr, FileChooser::Use(use)));
    const Dialogs::FileRequest r = dialogs.fileRequests.first();
    QCOMPARE(r.title, title);
    QCOMPARE(r.filter, filter);
    // The folder set on the chooser must reach the dialog for each of the three uses.
    QCOMPARE(r.initialFolder, QString("/data/asteroid"));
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

QTEST_MAIN(TestFileChooser)
#include "tst_filechooser.moc"
