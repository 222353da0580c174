// The data root: the executable's folder, or the install root for the one development folder.
#include "common/dataroot.h"

#include <QCoreApplication>
#include <QTest>

class TestDataRoot : public QObject {
    Q_OBJECT

private slots:
    void rule_data();
    void rule();
    void programUsesTheExecutablesFolder();
};

void TestDataRoot::rule_data() {
    QTest::addColumn<QString>("exeFolder");
    QTest::addColumn<QString>("developmentFolder");
    QTest::addColumn<QString>("expected");
    // The setting is upper case here, and the next row's folder is in mixed case, so the match
    // must ignore case. Passing the setting in lower case later on keeps either side from being
    // folded alone.
    const QString dev = "/HOME/ANNA/TESSARC/BUILD/BIN";
    QTest::newRow("development folder as set") << "/HOME/ANNA/TESSARC/BUILD/BIN" << dev << "/usr/lib/tessarc";
    QTest::newRow("development folder, any case")
        << "/home/Anna/tessarc/Build/bin" << dev << "/usr/lib/tessarc";
    QTest::newRow("setting in lower case")
        << "/home/anna/tessarc/build/bin" << dev.toLower() << "/usr/lib/tessarc";
    QTest::newRow("other folder unchanged") << "/opt/Tools" << dev << "/opt/Tools";
    // The whole path has to match. A prefix test would take .../bin/x for the development folder
    // and return /usr/lib/tessarc.
    QTest::newRow("sub-folder is another folder")
        << "/home/anna/tessarc/build/bin/x" << dev << "/home/anna/tessarc/build/bin/x";
    QTest::newRow("no development folder set") << "/opt/Tools"
                                               << ""
                                               << "/opt/Tools";
}

void TestDataRoot::rule() {
    QFETCH(QString, exeFolder);
    QFETCH(QString, developmentFolder);
    QFETCH(QString, expected);
    // The install root is passed in, so the expected result is either this fixed path or the
    // executable's folder as given.
    QCOMPARE(common::DataRootFor(exeFolder, developmentFolder, "/usr/lib/tessarc"), expected);
}

void TestDataRoot::programUsesTheExecutablesFolder() {
    // applicationDirPath needs an application object, which QTEST_GUILESS_MAIN creates without a
    // display.
    QCOMPARE(common::ProgramDataRoot(), QCoreApplication::applicationDirPath());
}

QTEST_GUILESS_MAIN(TestDataRoot)
#include "tst_dataroot.moc"
