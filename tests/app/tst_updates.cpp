#include "fit/obsevent.h"
#include "scripteddialogs.h"

#include "app/filechooser.h"
#include "app/fitpanel.h"
#include "app/plotwindow.h"
#include "document/eventdocument.h"
#include "document/fitmodel.h"
#include "document/observerlistmodel.h"
#include "support/testsupport.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include <functional>
#include <memory>

// The plot window compresses changes: one user change is one reduction at most, one refit at
// most and one screen plot, however many signals it sets off; a return to the front without a
// change plots nothing.
class TestUpdates : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void oneChangeOnePlot_data();
    void oneChangeOnePlot();
    void fitFillsTheFiveBoxesAtOnce();
    void fitInTheBackground();
    void windowClosedDuringAFit();

private:
    QTemporaryDir temp_;
    QString path_;
};

namespace {

// The plot window shown over the synthetic event, with a fit made and everything it queued done.
struct Shown {
    ScriptedDialogs dialogs;
    FileChooser chooser{dialogs};
    EventDocument document;
    std::unique_ptr<PlotWindow> window;
    FitPanel* panel = nullptr;
    FitModel* model = nullptr;

    explicit Shown(const QString& path) {
        QString error;
        if (!document.open(path, &error))
            qFatal("%s", qPrintable(error));
        window = std::make_unique<PlotWindow>(document, chooser, dialogs);
        window->resize(900, 700);
        window->open();
        activate();
        panel = window->findChild<FitPanel*>("fitPanel");
        model = &window->fitModel();
        model->fit(false);
        settle();
    }
    void activate() {
        QEvent e(QEvent::WindowActivate);
        QCoreApplication::sendEvent(window.get(), &e);
    }
    // Turns of the event loop until the panel shows the observations as they are, and some more.
    void settle() {
        QTRY_VERIFY(!model->busy());
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    // A click on the tick of line `row` in the observer list.
    void tick(int row, Qt::CheckState state) {
        ObserverListModel& list = window->observerList();
        list.setData(list.indexOfLine(row), state, Qt::CheckStateRole);
    }
};

using Change = std::function<void(Shown&)>;

} // namespace

void TestUpdates::initTestCase() {
    path_ = temp_.path() + "/synthetic.OBS";
    QVERIFY(testsupport::WriteAll(path_, obsfile::SerializeObservationFile(obsevent::MakeEvent().file)));
}

void TestUpdates::oneChangeOnePlot_data() {
    QTest::addColumn<Change>("change");
    QTest::addColumn<int>("reductions");
    QTest::addColumn<bool>("refit");
    QTest::addColumn<int>("plots");
    // A record left out of the fit: its line changes, the event is reduced and fitted again.
    QTest::newRow("untick") << Change([](Shown& s) { s.tick(1, Qt::Unchecked); }) << 1 << true << 1;
    QTest::newRow("tick again") << Change([](Shown& s) {
        s.tick(1, Qt::Unchecked);
        s.settle();
        s.tick(1, Qt::Checked);
    }) << 2 << true << 2;
    // Typing into a box redraws; the observations stay as they were.
    QTest::newRow("box edit") << Change([](Shown& s) {
        QLineEdit* major = s.window->findChild<QLineEdit*>("txtMajor");
        major->setText(major->text() + "1");
    }) << 0 << false << 1;
    QTest::newRow("fit") << Change([](Shown& s) { s.window->findChild<QAction*>("mnuFitCircle")->trigger(); })
                         << 0 << true << 1;
    QTest::newRow("back to the front unchanged") << Change([](Shown& s) { s.activate(); }) << 0 << false << 0;
    // Changed while the window was away: one reduction, one refit and one plot on its return.
    QTest::newRow("back to the front changed") << Change([](Shown& s) {
        s.window->hide();
        s.document.deleteLine(1);
        s.document.setEventText(0, s.document.eventText(0) + "x");
        s.window->show();
        s.activate();
    }) << 1 << true << 1;
}

void TestUpdates::oneChangeOnePlot() {
    QFETCH(Change, change);
    QFETCH(int, reductions);
    QFETCH(bool, refit);
    QFETCH(int, plots);
    Shown s(path_);
    QSignalSpy reduced(&s.document, &EventDocument::reduced);
    QSignalSpy fitted(s.panel, &FitPanel::marksChanged);
    const int before = s.window->plotView().screenPlots();
    change(s);
    s.settle();
    QCOMPARE(reduced.count(), reductions);
    QCOMPARE(fitted.count() > 0, refit);
    QCOMPARE(s.window->plotView().screenPlots() - before, plots);
}

// A fit puts its ellipse into the five boxes as one change of the document, one step of undo.
void TestUpdates::fitFillsTheFiveBoxesAtOnce() {
    Shown s(path_);
    QSignalSpy changed(&s.document, &EventDocument::ellipseChanged);
    const int commands = s.document.undoStack()->count();
    s.window->findChild<QAction*>("mnuFitCircle")->trigger();
    s.settle();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(s.document.undoStack()->count(), commands + 1);
    QCOMPARE(s.document.undoStack()->undoText(), "Fit a circle");
    const document::EllipseTexts texts = s.document.ellipseTexts();
    QCOMPARE(texts.Major, texts.Minor);
    s.document.undoStack()->undo();
    QCOMPARE(changed.count(), 2);
    QVERIFY(s.document.ellipseTexts() != texts);
}

// The estimate is shown first, with "intervals…" until the intervals come; a change of the
// observations while a fit runs drops its results, and only the fit of the change is shown.
void TestUpdates::fitInTheBackground() {
    Shown s(path_);
    const int points = s.model->result().points;
    auto* summary = s.window->findChild<QLabel*>("lblFitResult");
    QStringList shown;
    QList<int> fitted;
    connect(s.panel, &FitPanel::marksChanged, s.panel, [&] {
        shown << summary->text();
        fitted << s.model->result().points;
    });
    s.model->fit(false);
    s.tick(1, Qt::Unchecked);
    s.settle();
    QCOMPARE(fitted, QList<int>{points - 2});
    QVERIFY2(shown[0].contains("intervals…"), qPrintable(shown[0]));
    QVERIFY2(!summary->text().contains("intervals…"), qPrintable(summary->text()));
    QVERIFY(s.model->result().profile[fit::SemiMajor].has_value());
}

// The worker holds its own copy of the observations: the window may go while it runs.
void TestUpdates::windowClosedDuringAFit() {
    Shown s(path_);
    s.model->fit(false);
    s.window.reset();
    QTest::qWait(300);
}

QTEST_MAIN(TestUpdates)
#include "tst_updates.moc"
