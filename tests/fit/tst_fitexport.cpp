#include "obsevent.h"

#include "support/testsupport.h"

#include "../app/eventwindow.h"

#include <QAction>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

// The plot window's File > Export results on the synthetic event, against tessarc-reduce on the
// same file: a fit made in the window with the menu's default choices is reported in the same
// bytes as --fit --report reports it.
class TestFitExport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void windowExportIsTheReportOfTessarcReduce();
    void fitOnlyWhileTheBoxesDrawIt();

private:
    QByteArray exported(PlotWindow& window, ScriptedDialogs& dialogs, const QString& name) const {
        dialogs.choose(temp_.filePath(name));
        window.findChild<QAction*>("mnuExportResults")->trigger();
        return testsupport::ReadAll(temp_.filePath(name));
    }
    testsupport::Run run(const QStringList& args) const {
        return testsupport::RunProgram(testsupport::ReduceProgram(),
                                       QStringList{"--data-root", root_} + args << path_);
    }
    QByteArray reported(const QString& name) const {
        const testsupport::Run r = run({"--fit", "--report", temp_.filePath(name)});
        if (r.status != 0)
            qWarning("%s", r.err.constData());
        return testsupport::ReadAll(temp_.filePath(name));
    }

    QTemporaryDir temp_;
    QString root_, path_;
};

namespace {

// The text of the member "fit" of a JSON object written with one member a line.
QByteArray FitMember(const QByteArray& json) {
    const qsizetype at = json.indexOf("\n  \"fit\": ");
    return at < 0 ? QByteArray() : json.mid(at, json.indexOf("\n  }", at) + 4 - at);
}

} // namespace

void TestFitExport::initTestCase() {
    QVERIFY(temp_.isValid());
    root_ = temp_.path() + "/no-data-root";
    path_ = temp_.path() + "/synthetic.OBS";
    QVERIFY(testsupport::WriteAll(path_, obsfile::SerializeObservationFile(obsevent::MakeEvent().file)));
}

// The text and the JSON as the window writes them are what --fit --report writes, and the JSON's
// fit is the object --json --fit prints, number for number.
void TestFitExport::windowExportIsTheReportOfTessarcReduce() {
    EventWindow event(path_);
    ScriptedDialogs& dialogs = event.dialogs;
    PlotWindow& window = event.reduced();
    QVERIFY(event.fitFromMenu());
    QVERIFY(window.fitModel().result().ok);

    const QByteArray text = exported(window, dialogs, "window.txt");
    QVERIFY2(text.contains("\nEllipse fit (along-the-track residuals)\n"), text.constData());
    QVERIFY(text.contains("Clock correction, s"));
    QCOMPARE(text, reported("reduce.txt"));

    const QByteArray json = exported(window, dialogs, "window.json");
    QCOMPARE(json, reported("reduce.json"));
    const testsupport::Run printed = run({"--json", "--fit"});
    QCOMPARE(printed.status, 0);
    QVERIFY(FitMember(json).contains("\"residuals\": ["));
    QCOMPARE(FitMember(json), FitMember(printed.out));
    QVERIFY(dialogs.allAnswersUsed() && dialogs.messages.isEmpty());
}

// Before a fit, and once a box is typed over, the export has no fit; a box retyped to the same
// number draws the same ellipse and keeps it.
void TestFitExport::fitOnlyWhileTheBoxesDrawIt() {
    EventWindow event(path_);
    EventDocument& document = event.document;
    ScriptedDialogs& dialogs = event.dialogs;
    PlotWindow& window = event.reduced();
    auto fitOf = [&] {
        return QJsonDocument::fromJson(exported(window, dialogs, "r.json")).object().value("fit");
    };
    QVERIFY(fitOf().isNull());
    QVERIFY(!exported(window, dialogs, "r.txt").contains("Ellipse fit"));

    QVERIFY(event.fitFromMenu());
    QVERIFY(fitOf().isObject());
    const QString major = document::EllipseText(document.ellipseTexts(), document::EllipseBox::Major);
    document.setEllipseText(document::EllipseBox::Major, major.contains(u'.') ? major + "0" : major + ".0");
    QVERIFY(fitOf().isObject());
    document.setEllipseText(document::EllipseBox::Major, "1" + major);
    QVERIFY(fitOf().isNull());
    QVERIFY(!exported(window, dialogs, "r.txt").contains("Ellipse fit"));
}

QTEST_MAIN(TestFitExport)
#include "tst_fitexport.moc"
