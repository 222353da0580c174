#include "recordwindowfixture.h"

#include "app/detailcontrols.h"
#include "support/testsupport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QTest>

// The recording window with the record details: what selecting shows, what Add and Replace
// write, what they refuse, and what Open says about details that cannot be used.
class TestRecordDetails : public QObject {
    Q_OBJECT
private slots:
    void replaceWritesTheControls_data();
    void replaceWritesTheControls();
    void addTakesWhatTheControlsShow();
    void badEntryIsRefusedNamingTheBox();
    void otherTextCannotTakeDetails();
    void openTellsTheProblemsInOneMessage();
    void plotWindowHasTheToggles();
    void ellipseBoxesLiveInTheHeader();
};

namespace {

const QString head = QStringLiteral("  1Anna Berg         113412.5 48 845.0 5202115 7.32211512.87");

QLineEdit* detailBox(RecordWindowFixture& f, obsfile::RecordKey key) {
    return f.window->detailControls()->box(key);
}

void replaceFirst(RecordWindowFixture& f) {
    f.dialogs.answer(Dialogs::Yes);
    f.window->listEditing()->replaceRecord();
}

} // namespace

// Each row: the line opened, what is typed into ±D and chosen as the datum (nothing: left as
// shown), and the line Replace leaves.
void TestRecordDetails::replaceWritesTheControls_data() {
    QTest::addColumn<QString>("tail");
    QTest::addColumn<QString>("sigmaD");
    QTest::addColumn<int>("datum");
    QTest::addColumn<QString>("after");
    QTest::newRow("plain, untouched: 60 columns") << "" << QString() << -1 << "";
    QTest::newRow("plain, two controls set") << ""
                                             << "0.2" << 3 << "|sigmaD=0.2 datum=3";
    QTest::newRow("unknown items and values that did not read stay")
        << "|note sigmaD=abc  result=maybe x=1" << QString() << -1 << "|note sigmaD=abc result=maybe x=1";
    QTest::newRow("back to the defaults") << "|datum=3 sigmaD=0.5 clock=free"
                                          << "" << 0 << "|clock=free";
}

void TestRecordDetails::replaceWritesTheControls() {
    QFETCH(QString, tail);
    QFETCH(QString, sigmaD);
    QFETCH(int, datum);
    QFETCH(QString, after);
    RecordWindowFixture f;
    if (!obsfile::ParseRecordDetails(head + tail).problems.empty())
        f.dialogs.answer(Dialogs::Ok); // Open tells them
    f.open({head + tail});
    if (!sigmaD.isNull())
        detailBox(f, obsfile::RecordKey::SigmaD)->setText(sigmaD);
    if (datum >= 0)
        f.window->detailControls()->datum()->setCurrentIndex(datum);
    replaceFirst(f);
    QCOMPARE(f.lines(), QStringList{head + after});
    QVERIFY(f.dialogs.allAnswersUsed());
}

// Add writes what the controls show, also what they took from the selected line.
void TestRecordDetails::addTakesWhatTheControlsShow() {
    RecordWindowFixture f;
    f.open({head + "|note sigmaR=0.3 fit=no"});
    QCOMPARE(detailBox(f, obsfile::RecordKey::SigmaR)->text(), QStringLiteral("0.3"));
    QVERIFY(!f.window->detailControls()->useInFit()->isChecked());
    detailBox(f, obsfile::RecordKey::Start)->setText("21:14:00");
    f.window->listEditing()->addRecord();
    QCOMPARE(f.lines().size(), 2);
    QCOMPARE(f.lines()[1], "  2" + head.mid(3) + "|sigmaR=0.3 start=21:14:00 fit=no");
    // The new line is selected; the observer's boxes keep their texts and the detail row is back
    // at its defaults, so the next Add writes no details of this one.
    QCOMPARE(f.currentRow(), 1);
    QCOMPARE(f.box("txtName")->text().trimmed(), obsfile::DecodeObservation(head).Name.trimmed());
    for (const auto key : {obsfile::RecordKey::SigmaR, obsfile::RecordKey::Start})
        QVERIFY(detailBox(f, key)->text().isEmpty());
    QVERIFY(f.window->detailControls()->useInFit()->isChecked());
    // Replace on the line just added keeps its details: only a control then changed is written.
    detailBox(f, obsfile::RecordKey::Exposure)->setText("0.5");
    f.dialogs.answer(Dialogs::Yes);
    f.window->listEditing()->replaceRecord();
    QVERIFY(f.dialogs.allAnswersUsed());
    QCOMPARE(f.lines()[1], "  2" + head.mid(3) + "|sigmaR=0.3 start=21:14:00 fit=no exposure=0.5");
    detailBox(f, obsfile::RecordKey::Exposure)->clear();
    f.window->listEditing()->addRecord();
    QCOMPARE(f.lines()[2], "  3" + head.mid(3));
}

void TestRecordDetails::badEntryIsRefusedNamingTheBox() {
    RecordWindowFixture f;
    QVERIFY(f.showActive());
    f.open({head});
    detailBox(f, obsfile::RecordKey::SigmaR)->setText("0,5");
    f.dialogs.answer(Dialogs::Ok); // the refusal, before Replace asks: there is no new line to show
    f.window->listEditing()->replaceRecord();
    QCOMPARE(f.dialogs.messages.size(), 1);
    QVERIFY2(f.dialogs.messages[0].text.contains("\"\u00b1R (s)\""), qPrintable(f.dialogs.messages[0].text));
    QCOMPARE(f.dialogs.messages[0].icon, Dialogs::Icon::Stop);
    QCOMPARE(f.lines(), QStringList{head});
    QCOMPARE(QApplication::focusWidget(), detailBox(f, obsfile::RecordKey::SigmaR));

    f.dialogs.answer(Dialogs::Ok);
    f.window->listEditing()->addRecord();
    QCOMPARE(f.lines().size(), 1);
}

// A line with other text after column 60 keeps it; a detail cannot be set on it.
void TestRecordDetails::otherTextCannotTakeDetails() {
    RecordWindowFixture f;
    f.open({head + " remark"});
    replaceFirst(f);
    QCOMPARE(f.lines(), QStringList{head + " remark"});
    detailBox(f, obsfile::RecordKey::Exposure)->setText("0.04");
    f.dialogs.answer(Dialogs::Ok);
    f.window->listEditing()->replaceRecord();
    QVERIFY(f.dialogs.allAnswersUsed());
    QCOMPARE(f.dialogs.messages.back().text,
             QStringLiteral("The line has other text after column 60, so it cannot take details."));
    QCOMPARE(f.lines(), QStringList{head + " remark"});
}

void TestRecordDetails::openTellsTheProblemsInOneMessage() {
    RecordWindowFixture f;
    f.dialogs.answer(Dialogs::Ok);
    f.open({head + "|sigmaD=abc", head + "|datum=99 datum=98"}, QString(76, u' ') + "|limb=x");
    QCOMPARE(f.dialogs.messages.size(), 1);
    const QString text = f.dialogs.messages[0].text;
    QCOMPARE(f.dialogs.messages[0].icon, Dialogs::Icon::Exclamation);
    for (const char* part : {"Line 1: the value of limb (x)", "Line 2: the value of sigmaD (abc)",
                             "Line 3: the value of datum (99)", "Line 3: datum is given more than once"})
        QVERIFY2(text.contains(QLatin1StringView(part)), part);
    QVERIFY(!f.document.isModified());
}

void TestRecordDetails::plotWindowHasTheToggles() {
    RecordWindowFixture f;
    PlotWindow& plot = f.plotWindow();
    for (const char* name : {"mnuShowTracks", "mnuShowErrorBars"}) {
        auto* action = plot.findChild<QAction*>(QLatin1StringView(name));
        QVERIFY2(action && action->isCheckable() && action->isChecked(), name);
    }
    plot.findChild<QAction*>("mnuShowTracks")->trigger();
    QVERIFY(!plot.viewState().ShowTracks);
}

// Open puts the header's ellipse= into the plot window's boxes; Save writes a changed box back,
// the other numbers as they were read.
void TestRecordDetails::ellipseBoxesLiveInTheHeader() {
    RecordWindowFixture f;
    const QString header = QString(76, u' ');
    f.open({head}, header + "|ellipse=10,-5,150.0,120,30");
    PlotWindow& plot = f.plotWindow();
    QCOMPARE(plot.findChild<QLineEdit*>("txtMajor")->text(), QStringLiteral("150.0"));
    f.window->files()->saveFile();
    QCOMPARE(testsupport::ReadAll(f.path("event.OBS")),
             (header + "|ellipse=10,-5,150.0,120,30\r\n" + head + "\r\n").toUtf8());
    plot.findChild<QLineEdit*>("txtPA")->setText("35");
    f.window->files()->saveFile();
    QCOMPARE(testsupport::ReadAll(f.path("event.OBS")),
             (header + "|ellipse=10,-5,150.0,120,35\r\n" + head + "\r\n").toUtf8());
}

QTEST_MAIN(TestRecordDetails)
#include "tst_recorddetails.moc"
