#include "common/version.h"
#include "support/testsupport.h"

#include <QRegularExpression>
#include <QTest>

// --version and --help of both programs: answered at once, without a display.
class TestProgramInfo : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void versionWithoutDisplay_data();
    void versionWithoutDisplay();
    void manualPageListsEveryOption_data();
    void manualPageListsEveryOption();
};

// A platform that needs a display which is not there: had a program opened a window or created
// its application object, it would have failed.
void TestProgramInfo::initTestCase() {
    qputenv("QT_QPA_PLATFORM", "xcb");
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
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
    const testsupport::Run r = testsupport::RunProgram(testsupport::BinDir() + '/' + program, args);
    QCOMPARE(r.status, 0);
    QCOMPARE(r.err, QByteArray());
    const QList<QByteArray> lines = r.out.split('\n');
    QCOMPARE(lines.first(), program.toUtf8() + ' ' + common::Version);
    QVERIFY(r.out.contains("GPL-3.0-or-later"));
}

namespace {

// The option heads of a --help text ("--json", "--data-root DIR"): each option's entry begins two
// spaces in with the option and perhaps its value's name; two spaces or the line's end follow.
QStringList HelpHeads(const QByteArray& help) {
    static const QRegularExpression entry(QStringLiteral("^  (-\\S+(?: \\S+)?)(?:  |$)"));
    QStringList heads;
    for (const QString& line : QString::fromUtf8(help).split(u'\n'))
        if (const QRegularExpressionMatch m = entry.match(line); m.hasMatch())
            heads << m.captured(1);
    heads.sort();
    return heads;
}

// The option heads of a manual page: the tags of the .TP paragraphs of its OPTIONS section, with
// the font macros, font escapes, quotes and escaped hyphens taken out.
QStringList ManualHeads(const QString& page) {
    static const QRegularExpression macro(QStringLiteral("^\\.(B|I|BI|BR|IR|RB) "));
    static const QRegularExpression font(QStringLiteral("\\\\f[BIRP]"));
    QStringList heads;
    bool inOptions = false;
    bool tag = false;
    for (QString line : page.split(u'\n')) {
        if (line.startsWith(u".SH ")) {
            inOptions = line == u".SH OPTIONS";
        } else if (inOptions && tag) {
            line.remove(macro).remove(font).remove(u'"').replace(QStringLiteral("\\-"), QStringLiteral("-"));
            line = line.simplified();
            if (line.startsWith(u'-'))
                heads << line;
        }
        tag = inOptions && line == u".TP";
    }
    heads.sort();
    return heads;
}

QStringList Missing(const QStringList& from, const QStringList& in) {
    QStringList missing;
    for (const QString& head : from)
        if (!in.contains(head))
            missing << head;
    return missing;
}

} // namespace

void TestProgramInfo::manualPageListsEveryOption_data() {
    QTest::addColumn<QString>("program");
#ifdef TESSARC_WITH_WINDOWS
    QTest::newRow("tessarc") << "tessarc";
#endif
    QTest::newRow("tessarc-reduce") << "tessarc-reduce";
}

// Every option that --help lists has its entry in the manual page, under the same value name, and
// the page lists no option that the program does not have.
void TestProgramInfo::manualPageListsEveryOption() {
    QFETCH(QString, program);
    const testsupport::Run r = testsupport::RunProgram(testsupport::BinDir() + '/' + program, {"--help"});
    QCOMPARE(r.status, 0);
    const QStringList help = HelpHeads(r.out);
    QVERIFY(help.contains("--version") && help.contains("--help"));
    const QString path = QStringLiteral(TESSARC_MAN_DIR "/%1.1.in").arg(program);
    const QStringList page = ManualHeads(QString::fromUtf8(testsupport::ReadAll(path)));
    QVERIFY2(page.contains("--version"), qPrintable(path));
    const QStringList notInPage = Missing(help, page);
    const QStringList notInHelp = Missing(page, help);
    QVERIFY2(notInPage.isEmpty(), qPrintable("not in the manual page: " + notInPage.join(", ")));
    QVERIFY2(notInHelp.isEmpty(), qPrintable("not in --help: " + notInHelp.join(", ")));
}

QTEST_GUILESS_MAIN(TestProgramInfo)
#include "tst_programinfo.moc"
