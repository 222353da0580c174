#include "common/version.h"

#include <QProcess>
#include <QTest>

// --version and --help of both programs: answered at once, without a display.
class TestProgramInfo : public QObject {
    Q_OBJECT
private slots:
    void versionWithoutDisplay_data();
    void versionWithoutDisplay();

private:
    struct Run {
        int status = -1;
        QByteArray out, err;
    };
    static Run run(const QString& program, const QStringList& args);
};

TestProgramInfo::Run TestProgramInfo::run(const QString& program, const QStringList& args) {
    QProcess p;
    // A platform that needs a display which is not there: the windows could not open.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    p.setProcessEnvironment(env);
    p.start(qEnvironmentVariable("TESSARC_BIN_DIR") + '/' + program, args);
    if (!p.waitForFinished(30000))
        qFatal("%s did not finish", qPrintable(program));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

void TestProgramInfo::versionWithoutDisplay_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("args");
#ifdef TESSARC_WITH_WINDOWS
    QTest::newRow("tessarc") << "tessarc" << QStringList{"--version"};
    QTest::newRow("tessarc, before Qt's own options") << "tessarc" << QStringList{"-style", "x", "--version"};
#endif
    QTest::newRow("tessarc-reduce") << "tessarc-reduce" << QStringList{"--version"};
    QTest::newRow("tessarc-reduce, with a file") << "tessarc-reduce" << QStringList{"--version", "no.OBS"};
}

void TestProgramInfo::versionWithoutDisplay() {
    QFETCH(QString, program);
    QFETCH(QStringList, args);
    const Run r = run(program, args);
    QCOMPARE(r.status, 0);
    QCOMPARE(r.err, QByteArray());
    const QList<QByteArray> lines = r.out.split('\n');
    QCOMPARE(lines.first(), program.toUtf8() + ' ' + common::Version);
    QVERIFY(r.out.contains("GPL-3.0-or-later"));
}

QTEST_GUILESS_MAIN(TestProgramInfo)
#include "tst_programinfo.moc"
