/*
 * Builds a synthetic event file, opens it in a plot window with scripted dialogs, and triggers the
 * export action. One test compares the files the window writes, byte for byte, with those of the
 * command-line reducer given the same observations and context. The other checks that an export
 * lacking something it needs ends in one message, with neither form nor file chooser shown. Both
 * take their observation lines from the event made once in initTestCase and write to one temporary
 * folder.
 */
#include "astrometry/knownevent.h"
#include "eventwindow.h"

#include "support/testsupport.h"

#include <QAction>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

// The plot window's File > Export astrometry (ADES): the record tessarc-reduce --ades writes, the
// context asked for once and remembered, and the refusals before anything is asked.
class TestAdesExport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void sameAsTessarcReduceAndAskedOnce();
    void refusedBeforeAsking_data();
    void refusedBeforeAsking();

private:
    QString write(const QString& asteroid, const QString& details);
    QTemporaryDir temp_;
    knownevent::Event event_;
};

namespace {

const obsfile::EventHeader Header{
    "(3847) Veldmoor", "2024", "6", "21", "TEST", "6", "30", "0.0", "20", "0", "0", "2.0", "10.0", "8.0"};
const QStringList Context{"A. Submitter", "", "A. Submitter; B. Measurer", "multiple", "0.2", "CMOS"};

} // namespace

void TestAdesExport::initTestCase() {
    std::vector<knownevent::Observer> observers;
    for (int latitude : {-700, -450, -200, 50, 300, 550})
        observers.push_back({latitude, knownevent::Observer::Both});
    event_ = knownevent::Make(Header, 45.0, {4.0, -6.0}, {0, 0, 30, 20, 35}, observers);
}

// The details carry their own leading "|", so an empty text leaves a header without any. The file
// is named after the asteroid: rows with the same one overwrite each other's file, which is
// harmless as each writes before it opens.
QString TestAdesExport::write(const QString& asteroid, const QString& details) {
    obsfile::EventHeader header = Header;
    header.Asteroid = asteroid;
    obsfile::ObservationFile file;
    file.headerLine = obsfile::EncodeHeader(header) + details;
    file.lines = event_.lines;
    const QString path = temp_.filePath(asteroid.isEmpty() ? "event.OBS" : asteroid.simplified() + ".OBS");
    testsupport::WriteAll(path, obsfile::SerializeObservationFile(file));
    return path;
}

void TestAdesExport::sameAsTessarcReduceAndAskedOnce() {
    const QString obs = write("(3847) Veldmoor", "|catalogue=Gaia3");
    EventWindow event(obs, testsupport::BuildData());
    ScriptedDialogs& dialogs = event.dialogs;
    PlotWindow& window = event.window();
    QSettings settings(temp_.filePath("settings.ini"), QSettings::IniFormat);
    window.setSettings(&settings);
    event.document.reduce();
    QVERIFY(event.fitFromMenu());
    // fitFromMenu only tells that the fit has stopped, so its success is checked apart.
    QVERIFY(window.fitModel().result().ok);
    QAction* item = window.findChild<QAction*>("mnuExportAstrometry");
    QCOMPARE(item->text(), QStringLiteral("Export astrometry (ADES)\u2026"));

    // Answers are used in order: the form without measurers brings one message, then the form
    // comes again and is accepted.
    dialogs.fill(QStringList{"A. Submitter", "", "", "multiple", "0.2", "CMOS"}); // no measurer
    dialogs.answer(Dialogs::Ok);
    dialogs.fill(Context);
    // Chosen without an extension; the export is read back below as window.xml.
    dialogs.choose(temp_.filePath("window"));
    item->trigger();
    QVERIFY(dialogs.allAnswersUsed());
    QCOMPARE(dialogs.messages.size(), 1);
    QVERIFY(dialogs.messages[0].text.contains("measurers"));
    // Asked once: the second export goes straight to the file chooser.
    dialogs.clear();
    // The cleared records now cover the second export alone, so empty formValues means no form was
    // shown.
    dialogs.choose(temp_.filePath("again.psv"));
    item->trigger();
    QVERIFY(dialogs.allAnswersUsed() && dialogs.formValues.isEmpty() && dialogs.messages.isEmpty());

    // The same context as the form's, though the measurers are separated by ";" here and by "; "
    // there.
    QVERIFY(testsupport::WriteAll(temp_.filePath("context.txt"),
                                  "submitter=A. Submitter\nmeasurers=A. Submitter;B. Measurer\n"
                                  "design=multiple\naperture=0.2\ndetector=CMOS\n"));
    // The extension alone selects the format, XML or PSV.
    for (const char* name : {"reduce.xml", "reduce.psv"}) {
        const testsupport::Run r = testsupport::RunProgram(testsupport::ReduceProgram(),
                                                           {"--data-root", testsupport::BinDir(), "--fit",
                                                            "--ades", temp_.filePath(name), "--ades-context",
                                                            temp_.filePath("context.txt"), obs});
        QVERIFY2(r.status == 0, r.err.constData());
    }
    const QByteArray xml = testsupport::ReadAll(temp_.filePath("window.xml"));
    QVERIFY(xml.contains("<occultation>"));
    QCOMPARE(xml, testsupport::ReadAll(temp_.filePath("reduce.xml")));
    QCOMPARE(testsupport::ReadAll(temp_.filePath("again.psv")),
             testsupport::ReadAll(temp_.filePath("reduce.psv")));
}

// Each row lacks one thing only, so the message expected can have no other cause.
void TestAdesExport::refusedBeforeAsking_data() {
    QTest::addColumn<QString>("asteroid");
    QTest::addColumn<QString>("details");
    QTest::addColumn<bool>("fit");
    QTest::addColumn<QString>("message");
    QTest::newRow("no fit") << "(3847) Veldmoor"
                            << "|catalogue=Gaia3" << false << "fit an ellipse first";
    QTest::newRow("a name only") << "Veldmoor"
                                 << "|catalogue=Gaia3" << true << "neither a number nor";
    QTest::newRow("no catalogue") << "(3847) Veldmoor"
                                  << "" << true << "ADES needs the star's catalogue";
}

void TestAdesExport::refusedBeforeAsking() {
    QFETCH(QString, asteroid);
    QFETCH(QString, details);
    QFETCH(bool, fit);
    QFETCH(QString, message);
    EventWindow event(write(asteroid, details), testsupport::BuildData());
    ScriptedDialogs& dialogs = event.dialogs;
    PlotWindow& window = event.reduced();
    if (fit)
        QVERIFY(event.fitFromMenu());
    dialogs.answer(Dialogs::Ok);
    window.findChild<QAction*>("mnuExportAstrometry")->trigger();
    QVERIFY(dialogs.allAnswersUsed() && dialogs.formValues.isEmpty() && dialogs.fileRequests.isEmpty());
    // value(0) gives an empty message when none was recorded, so the check fails instead of
    // reading past the list.
    QVERIFY2(dialogs.messages.value(0).text.contains(message), qPrintable(dialogs.messages.value(0).text));
}

QTEST_MAIN(TestAdesExport)
#include "tst_adesexport.moc"
