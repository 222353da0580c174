#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

// A caption, title, tool tip or message of the windows written as a bare literal never reaches a
// translator. This reads the windows' sources and names each literal with a letter in it that is
// handed straight to a Qt call that shows text, so that a new one is caught where it is written.
class TestUntranslated : public QObject {
    Q_OBJECT
private slots:
    void findsBareCaptions_data();
    void findsBareCaptions();
    void windowsHaveNone();
};

namespace {

// The calls that show their first argument, and the wrappers a bare literal comes in.
const QRegularExpression& BareCaption() {
    // Written without raw strings, which moc does not read.
    static const QRegularExpression pattern(
        QStringLiteral("\\b(setText|setWindowTitle|setToolTip|setStatusTip|setWhatsThis|setPlaceholderText|"
                       "setTitle|addAction|addMenu|addRow|setLabelText|showMessage|setMessage|setSuffix|"
                       "setPrefix|setSpecialValueText|addItem|addTab|QPushButton|QLabel|QCheckBox|"
                       "QRadioButton|QGroupBox|QAction|QMenu)\\s*\\(\\s*"
                       "(?:QStringLiteral\\(|QLatin1String\\(|QLatin1StringView\\(|QString\\(|"
                       "QString::fromUtf8\\(|QString::fromLatin1\\(|u)?\\s*\"((?:[^\"\\\\]|\\\\.)*)\""));
    return pattern;
}

// "file:line: text" for each bare caption of `source` that holds a letter.
QStringList Findings(const QString& name, const QString& source) {
    static const QRegularExpression letter(QStringLiteral("[A-Za-z]"));
    QStringList found;
    for (const QRegularExpressionMatch& m : BareCaption().globalMatch(source))
        if (m.captured(2).contains(letter))
            found << QStringLiteral("%1:%2: %3(\"%4\"")
                         .arg(name)
                         .arg(source.left(m.capturedStart()).count(u'\n') + 1)
                         .arg(m.captured(1), m.captured(2));
    return found;
}

} // namespace

void TestUntranslated::findsBareCaptions_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("found");
    QTest::newRow("bare QStringLiteral") << "box->setToolTip(QStringLiteral(\"Observer name\"));" << 1;
    QTest::newRow("bare literal, over a line") << "menu->addAction(\n    \"&Save\", this, &W::save);" << 1;
    QTest::newRow("QAction of QLatin1String") << "new QAction(QLatin1String(\"Print\"), this);" << 1;
    QTest::newRow("through tr()") << "setWindowTitle(tr(\"Light curve\"));" << 0;
    QTest::newRow("through translate()") << "setText(QCoreApplication::translate(\"plot\", \"N\"));" << 0;
    QTest::newRow("no letter in it") << "lbl->setText(QStringLiteral(\"-\"));" << 0;
    QTest::newRow("a variable") << "lbl->setText(name);" << 0;
}

void TestUntranslated::findsBareCaptions() {
    QFETCH(QString, source);
    QFETCH(int, found);
    QCOMPARE(Findings(QStringLiteral("x.cpp"), source).size(), found);
}

void TestUntranslated::windowsHaveNone() {
    const QDir app(QStringLiteral(TESSARC_SOURCE_DIR "/src/app"));
    const QStringList files = app.entryList({QStringLiteral("*.cpp")}, QDir::Files, QDir::Name);
    QVERIFY(!files.isEmpty());
    QStringList found;
    for (const QString& name : files) {
        QFile file(app.filePath(name));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        found += Findings(QStringLiteral("src/app/") + name, QString::fromUtf8(file.readAll()));
    }
    QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
}

QTEST_GUILESS_MAIN(TestUntranslated)
#include "tst_untranslated.moc"
