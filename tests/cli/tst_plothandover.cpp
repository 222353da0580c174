#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

// tessarc-reduce loads Qt Core only; plot files are drawn by tessarc-reduce-plot beside it, on
// the same command line.
class TestPlotHandOver : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void reportsLoadNoGuiLibrary();
    void plotProgramFoundOnlyBesideIt();

private:
    QString event_;
    QTemporaryDir temp_;
};

namespace {

// The shared libraries a run of the program (and of what it starts) initialised, as the
// dynamic loader of the GNU C library tells them; empty where it tells nothing.
QByteArray LoadedLibraries(const QStringList& args) {
    qputenv("LD_DEBUG", "libs");
    const testsupport::Run r = testsupport::RunProgram(testsupport::ReduceProgram(), args);
    qunsetenv("LD_DEBUG");
    QByteArray loaded;
    for (const QByteArray& line : r.err.split('\n'))
        if (line.contains("calling init:"))
            loaded += line.mid(line.indexOf("calling init:")) + '\n';
    return loaded;
}

} // namespace

void TestPlotHandOver::initTestCase() {
    event_ = testsupport::TestData("reduce/event4.OBS");
    QVERIFY(temp_.isValid());
}

void TestPlotHandOver::reportsLoadNoGuiLibrary() {
#ifndef Q_OS_LINUX
    QSKIP("the libraries loaded are read from the GNU dynamic loader");
#endif
    const QByteArray json = LoadedLibraries({"--json", event_});
    if (json.isEmpty())
        QSKIP("the dynamic loader tells nothing of the libraries it loads");
    QVERIFY(json.contains("libQt6Core"));
    for (const QByteArray& args : {QByteArray("--json"), QByteArray("--sort=name")})
        QVERIFY2(!LoadedLibraries({QString(args), event_}).contains("libQt6Gui"), args.constData());
    // The same reading sees the plot program load Qt Gui.
    QVERIFY(LoadedLibraries({"--png", temp_.filePath("loaded.png"), event_}).contains("libQt6Gui"));
}

// Copied alone into a folder of its own, tessarc-reduce still reports, and refuses plot files
// with a message and exit status 1 instead of running some other tessarc-reduce-plot.
void TestPlotHandOver::plotProgramFoundOnlyBesideIt() {
    const QString alone = temp_.filePath("alone/tessarc-reduce");
    QVERIFY(QDir().mkpath(temp_.filePath("alone")));
    QVERIFY(QFile::copy(testsupport::ReduceProgram(), alone));
    const testsupport::Run report = testsupport::RunProgram(alone, {"--json", event_});
    QCOMPARE(report.status, 0);
    QVERIFY(report.out.startsWith("{\n"));

    const QString png = temp_.filePath("alone/plot.png");
    const testsupport::Run plot = testsupport::RunProgram(alone, {"--png", png, event_});
    QCOMPARE(plot.status, 1);
    QCOMPARE(plot.out, QByteArray());
    QVERIFY2(plot.err.startsWith("tessarc-reduce: cannot draw plot files: tessarc-reduce-plot is not "
                                 "installed beside "),
             plot.err.constData());
    QVERIFY(!QFile::exists(png));

    // Beside the real one, the same command draws the file and prints the table.
    const testsupport::Run drawn =
        testsupport::RunProgram(testsupport::ReduceProgram(), {"--png", png, event_});
    QCOMPARE(drawn.status, 0);
    QVERIFY(drawn.out.contains("Anna Berg"));
    QCOMPARE(QImage(png).size(), QSize(800, 800));
}

QTEST_GUILESS_MAIN(TestPlotHandOver)
#include "tst_plothandover.moc"
