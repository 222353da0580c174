// The light-curve window over generated curves of known D and R: opening it
// from the recording window, the fit in a worker (stale results dropped,
// closing mid-fit), "Use these times" as one step of Undo, the rounding of what
// it writes, and the marks of typed times against the curve.
#include "recordwindowfixture.h"

#include "lightcurve/synthetic.h"
#include "support/testsupport.h"

#include "app/lightcurvechecks.h"
#include "app/lightcurvecommands.h"
#include "app/lightcurvetimes.h"
#include "app/lightcurveview.h"
#include "app/lightcurvewindow.h"
#include "app/plotwidgets.h"
#include "document/linelistmodel.h"
#include "obsfile/details.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <QUndoStack>
#include <QWheelEvent>

using lightcurvetimes::Comparison;

class TestLightCurveWindow : public QObject {
    Q_OBJECT

private slots:
    void timeFields_data();
    void timeFields();
    void fitAndUseTheseTimes();
    void negativeWritesDetectable();
    void recordWithoutCurve();
    void staleFitDropped();
    void closingMidFit();
    void zoomAndPan();
    void marks_data();
    void marks();
};

namespace {

// The event of the record: 21:15:00 to 21:15:16 at 25 frames a second, D at
// 21:15:07.313 and R at 21:15:12.871, a drop of 20σ.
synthetic::Truth EventTruth() {
    synthetic::Truth t;
    t.start = 76500.0;
    t.D = 76507.313;
    t.R = 76512.871;
    t.sigmaB = t.sigmaA = 5.0;
    return t;
}

void WriteCurve(const QString& path, synthetic::Truth truth, unsigned seed = 7) {
    std::mt19937_64 rng(seed);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(synthetic::FirstLayout(synthetic::Make(truth, rng)));
}

QString Header() {
    QString error;
    const auto file = obsfile::ReadObservationFile(testsupport::TestData("reduce/event4.OBS"), &error);
    return file ? file->headerLine : QString();
}

// A record of the example event with these typed times ("" for none) and
// details.
QString Record(const QString& number, const QString& d, const QString& r, const QString& details) {
    obsfile::ObservationRecord rec;
    rec.Name = QStringLiteral("Anna Berg");
    rec.LongD = QStringLiteral("11"), rec.LongM = QStringLiteral("34"), rec.LongS = QStringLiteral("12.5");
    rec.LatD = QStringLiteral("48"), rec.LatM = QStringLiteral("8"), rec.LatS = QStringLiteral("45");
    rec.Alt = QStringLiteral("0");
    const auto set = [](const QString& t, QString& h, QString& m, QString& s) {
        const QStringList parts = t.split(u':');
        if (parts.size() == 3)
            h = parts[0], m = parts[1], s = parts[2];
    };
    set(d, rec.TdH, rec.TdM, rec.TdS);
    set(r, rec.TrH, rec.TrM, rec.TrS);
    const QString line = number + obsfile::EncodeObservation(rec);
    return details.isEmpty() ? line : line + u'|' + details;
}

// Waits for the window's fit.
bool Fitted(LightCurveWindow* w) {
    return QTest::qWaitFor([w] { return !w->fitting() && w->outcome(); }, 10000);
}

} // namespace

// The file holds seconds to 0.01 s: the carry goes into the minute, the hour
// and past midnight.
void TestLightCurveWindow::timeFields_data() {
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("fields");
    QTest::newRow("plain") << 76507.313 << "21:15:7.31";
    QTest::newRow("half rounds up") << 76507.3151 << "21:15:7.32";
    QTest::newRow("carry into the minute") << 76559.996 << "21:16:0.00";
    QTest::newRow("carry into the hour") << 79199.999 << "22:0:0.00";
    QTest::newRow("carry past midnight") << 86399.997 << "0:0:0.00";
    QTest::newRow("next day") << 86405.8 << "0:0:5.80";
}

void TestLightCurveWindow::timeFields() {
    QFETCH(double, seconds);
    QFETCH(QString, fields);
    const lightcurvetimes::TimeFields f = lightcurvetimes::FieldsOf(seconds);
    QCOMPARE(f.hours + u':' + f.minutes + u':' + f.seconds, fields);
}

// Open from the button, fit, "Use these times": the fit finds the generated
// edges within 3σ, the record takes them to 0.01 s with their σ and
// result=positive in one named step, the list shows it at once, and Undo gives
// the line back as it was.
void TestLightCurveWindow::fitAndUseTheseTimes() {
    RecordWindowFixture f;
    WriteCurve(f.path("anna.csv"), EventTruth());
    const QString typed = Record("  1", "21:15:7.00", "21:15:13.00", "lightcurve=anna.csv");
    f.open({typed}, Header());
    f.selectRow(0);
    QPushButton* open = f.button("cmdLightCurve");
    QVERIFY(open->isEnabled());
    open->click();
    LightCurveWindow* w = f.window->lightCurves()->lightCurveWindow();
    QVERIFY(w && w->isVisible());
    QVERIFY(Fitted(w));
    const lightcurve::EventFit fit = *w->outcome()->fit;
    QCOMPARE(fit.verdict, lightcurve::Verdict::Positive);
    QVERIFY2(std::abs(fit.D.time - EventTruth().D) < 3 * fit.D.sigma,
             qPrintable(QString::number(fit.D.time, 'f', 4)));
    QVERIFY(std::abs(fit.R.time - EventTruth().R) < 3 * fit.R.sigma);
    QVERIFY(fit.D.sigma > 0.0005 && fit.D.sigma < 0.02);
    QVERIFY(w->findChild<QLabel*>("lblLcRecord")->text().contains("Differs from the light curve"));

    const int steps = f.document.undoStack()->count();
    w->findChild<QPushButton*>("cmdUseTimes")->click();
    QCOMPARE(f.document.undoStack()->count(), steps + 1);
    QCOMPARE(f.document.undoStack()->undoText(), QStringLiteral("Use light-curve times for record 1"));
    const QString used = f.document.lines()[0];
    const obsfile::ObservationRecord r = obsfile::DecodeObservation(used);
    const lightcurvetimes::TimeFields d = lightcurvetimes::FieldsOf(fit.D.time);
    QCOMPARE(r.TdS.trimmed(), d.seconds);
    QCOMPARE(r.TrS.trimmed(), lightcurvetimes::FieldsOf(fit.R.time).seconds);
    const obsfile::RecordDetails details = obsfile::ParseRecordDetails(used);
    QCOMPARE(details.result, obsfile::Result::Positive);
    QCOMPARE(*details.sigmaD, lightcurvetimes::WrittenSigma(fit.D.sigma));
    QCOMPARE(*details.sigmaR, lightcurvetimes::WrittenSigma(fit.R.sigma));
    QVERIFY(used.contains("lightcurve=anna.csv"));
    QCOMPARE(f.list()->model()->index(0, 0).data(LineListModel::LineRole).toString(), used);
    QCOMPARE(f.box("txtTdS")->text().trimmed(), d.seconds);
    QVERIFY(w->findChild<QLabel*>("lblLcRecord")->text().contains("Times from the light curve's fit"));
    // The same times again change nothing.
    w->useTheseTimes();
    QCOMPARE(f.document.undoStack()->count(), steps + 1);

    QCOMPARE(w->findChild<QLabel*>("lblLcStatus")->text(),
             QStringLiteral("The record holds these times already."));
    f.window->listEditing()->undo();
    QCOMPARE(f.document.lines()[0], typed);
    QVERIFY(!w->findChild<QLabel*>("lblLcStatus")->text().contains("these times"));
    QCOMPARE(f.list()->model()->index(0, 0).data(LineListModel::LineRole).toString(), typed);
    // Another event in the document: the window goes.
    f.window->files()->newFile();
    QVERIFY(!w->isVisible());
    QCOMPARE(w->row(), -1);
}

// A curve without an event: no times, result=negative and the shortest
// detectable event.
void TestLightCurveWindow::negativeWritesDetectable() {
    RecordWindowFixture f;
    synthetic::Truth flat = EventTruth();
    flat.event = false;
    WriteCurve(f.path("flat.csv"), flat);
    f.open({Record("  1", "21:15:7.00", "21:15:13.00", "sigmaD=0.2 lightcurve=flat.csv")}, Header());
    f.selectRow(0);
    f.window->lightCurves()->showLightCurve();
    LightCurveWindow* w = f.window->lightCurves()->lightCurveWindow();
    QVERIFY(Fitted(w));
    const lightcurve::EventFit fit = *w->outcome()->fit;
    QCOMPARE(fit.verdict, lightcurve::Verdict::Negative);
    QVERIFY(fit.shortestDetectable);
    w->useTheseTimes();
    const QString used = f.document.lines()[0];
    const obsfile::ObservationRecord r = obsfile::DecodeObservation(used);
    QVERIFY(r.TdH.trimmed().isEmpty() && r.TrS.trimmed().isEmpty());
    const obsfile::RecordDetails details = obsfile::ParseRecordDetails(used);
    QCOMPARE(details.result, obsfile::Result::Negative);
    QVERIFY(!details.sigmaD);
    const QString detectable =
        obsfile::LastValue(obsfile::ReadTail(used, obsfile::RecordDetailColumn).items, u"detectable");
    QCOMPARE(detectable.toDouble(), lightcurvetimes::WrittenDetectable(*fit.shortestDetectable));
    QVERIFY(detectable.toDouble() >= *fit.shortestDetectable);
}

// Without lightcurve= the button and the item are off, and the command says
// why.
void TestLightCurveWindow::recordWithoutCurve() {
    RecordWindowFixture f;
    f.open({Record("  1", "21:15:7.00", "21:15:13.00", QString())}, Header());
    f.selectRow(0);
    QVERIFY(!f.button("cmdLightCurve")->isEnabled());
    QVERIFY(!f.window->findChild<QAction*>("mnuLightCurve")->isEnabled());
    f.dialogs.answer(Dialogs::Ok);
    f.window->lightCurves()->showLightCurve();
    QCOMPARE(f.dialogs.messages.size(), 1);
    QCOMPARE(f.dialogs.messages[0].text,
             QStringLiteral("Record 1 names no light curve (lightcurve= in its details)."));
    QVERIFY(!f.window->lightCurves()->lightCurveWindow()->isVisible());
}

// Another record asked for before the first fit came: only the second is shown.
void TestLightCurveWindow::staleFitDropped() {
    RecordWindowFixture f;
    WriteCurve(f.path("a.csv"), EventTruth());
    synthetic::Truth later = EventTruth();
    later.D += 2.0, later.R += 2.0;
    WriteCurve(f.path("b.csv"), later);
    f.open({Record("  1", "", "", "lightcurve=a.csv"), Record("  2", "", "", "lightcurve=b.csv")}, Header());
    LightCurveWindow w(f.document);
    QSignalSpy fitted(&w, &LightCurveWindow::fitted);
    QString why;
    QVERIFY(w.showRecord(0, &why));
    QVERIFY(w.showRecord(1, &why));
    QVERIFY(Fitted(&w));
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    QCOMPARE(fitted.size(), 1);
    QVERIFY(std::abs(w.outcome()->fit->D.time - later.D) < 0.05);
}

// The window goes while its fit runs: the worker ends on its own copy and
// nothing is reached.
void TestLightCurveWindow::closingMidFit() {
    RecordWindowFixture f;
    WriteCurve(f.path("a.csv"), EventTruth());
    f.open({Record("  1", "", "", "lightcurve=a.csv")}, Header());
    auto w = std::make_unique<LightCurveWindow>(f.document);
    QString why;
    QVERIFY(w->showRecord(0, &why));
    QVERIFY(w->fitting());
    w.reset();
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
}

// The wheel zooms the time axis about the pointer, a drag pans it, Reset view
// shows it all.
void TestLightCurveWindow::zoomAndPan() {
    RecordWindowFixture f;
    WriteCurve(f.path("a.csv"), EventTruth());
    f.open({Record("  1", "", "", "lightcurve=a.csv")}, Header());
    LightCurveWindow w(f.document);
    QString why;
    QVERIFY(w.showRecord(0, &why));
    w.show();
    QVERIFY(Fitted(&w));
    LightCurveView* view = w.view();
    const double t0 = view->firstTime(), t1 = view->lastTime();
    const QPointF middle(view->area()->width() / 2.0 + 27, 50);
    const double under = t0 + (middle.x() - 70) / (view->area()->width() - 110) * (t1 - t0);
    QWheelEvent e(middle, view->area()->mapToGlobal(middle), QPoint(), QPoint(0, 240), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view->area(), &e);
    QVERIFY(std::abs((view->lastTime() - view->firstTime()) * 1.5625 - (t1 - t0)) < 1e-9);
    const double after = view->firstTime() + (middle.x() - 70) / (view->area()->width() - 110) *
                                                 (view->lastTime() - view->firstTime());
    QVERIFY(std::abs(after - under) < 1e-9);
    const double span = view->lastTime() - view->firstTime(), before = view->firstTime();
    view->panBy(QPointF(-(view->area()->width() - 110) / 4.0, 0));
    QVERIFY(std::abs(view->firstTime() - before - span / 4) < 1e-9);
    w.findChild<QPushButton*>("cmdLcResetView")->click();
    QCOMPARE(view->firstTime(), t0);
    QCOMPARE(view->lastTime(), t1);
}

// Typed times against the fit: σ is the fit's with the file's rounding. The
// times the window writes count as the curve's; 1σ off agrees, 5σ off differs,
// and an event on one side only differs. The list tints a record that differs
// and both tool tips say so.
void TestLightCurveWindow::marks_data() {
    QTest::addColumn<double>("shiftSigmas"); // NaN: no typed times
    QTest::addColumn<bool>("event");
    QTest::addColumn<int>("kind");
    QTest::newRow("written by the window") << 0.0 << true << int(Comparison::Kind::FromCurve);
    QTest::newRow("1 sigma off") << 1.0 << true << int(Comparison::Kind::Agrees);
    QTest::newRow("5 sigma off") << 5.0 << true << int(Comparison::Kind::Differs);
    QTest::newRow("minus 5 sigma off") << -5.0 << true << int(Comparison::Kind::Differs);
    QTest::newRow("no times typed for an event") << qQNaN() << true << int(Comparison::Kind::Differs);
    QTest::newRow("times typed, curve flat") << 0.0 << false << int(Comparison::Kind::Differs);
    QTest::newRow("no times, curve flat") << qQNaN() << false << int(Comparison::Kind::Agrees);
}

void TestLightCurveWindow::marks() {
    QFETCH(double, shiftSigmas);
    QFETCH(bool, event);
    QFETCH(int, kind);
    RecordWindowFixture f;
    synthetic::Truth truth = EventTruth();
    truth.event = event;
    WriteCurve(f.path("a.csv"), truth);
    // The fit of the curve, as the checks will find it.
    lightcurvetimes::Source source;
    source.path = f.path("a.csv");
    const lightcurve::EventFit fit = *lightcurvetimes::FitSource(source).fit;
    QString line = Record("  2", "", "", "lightcurve=a.csv");
    QString error;
    if (!std::isnan(shiftSigmas)) {
        line = *lightcurvetimes::LineWithFit(line, fit, &error);
        if (!event) // a flat curve writes no times: type the generated ones
            line = Record("  2", "21:15:7.31", "21:15:12.87", "lightcurve=a.csv");
        else if (shiftSigmas != 0.0) {
            lightcurve::EventFit moved = fit;
            moved.D.time += shiftSigmas * std::hypot(fit.D.sigma, 0.01 / std::sqrt(12.0));
            const lightcurvetimes::TimeFields d = lightcurvetimes::FieldsOf(moved.D.time);
            obsfile::ObservationRecord r = obsfile::DecodeObservation(line);
            r.TdH = d.hours, r.TdM = d.minutes, r.TdS = d.seconds;
            line = obsfile::WithTail(line.left(3) + obsfile::EncodeObservation(r), line,
                                     obsfile::RecordDetailColumn);
        }
    }
    // Record 2 comes first: the selected first line would hide its tint.
    f.open({Record("  1", "21:15:7.00", "", QString()), line}, Header());
    f.window->show();
    LightCurveChecks* checks = f.window->lightCurves()->checks();
    QVERIFY(QTest::qWaitFor([checks] { return checks->idle() && checks->comparisonOf(1); }, 10000));
    const Comparison c = *checks->comparisonOf(1);
    QCOMPARE(int(c.kind), kind);
    QVERIFY(!checks->comparisonOf(0));
    QCOMPARE(checks->toolTipOf(0), QString());
    QCOMPARE(checks->toolTipOf(1), c.text);
    QCOMPARE(c.text.startsWith("Differs from the light curve"), kind == int(Comparison::Kind::Differs));
    // The list's tint, left of the line's text (which its columns make run to the right edge).
    QCoreApplication::processEvents();
    const QRect rect = f.list()->visualRect(f.list()->model()->index(1, 0));
    const QImage shot = f.list()->viewport()->grab().toImage();
    const QColor behind =
        shot.pixelColor(QPoint(rect.left() + 1, rect.center().y()) * shot.devicePixelRatio());
    QCOMPARE(behind == QColor(255, 200, 200), kind == int(Comparison::Kind::Differs));
    // The plot's tool tip over the record's disappearance ends with the same
    // line.
    if (!std::isnan(shiftSigmas) && event) {
        PlotWindow& plot = f.plotWindow();
        plot.setLightCurveChecks(checks);
        plot.open();
        f.activatePlot();
        const reduce::Reduction& red = plot.reduction();
        const QPointF at = plot.plotView().viewFrame().map(red.ChordX[1][0] - plot.centre().CentreX,
                                                           red.ChordY[1][0] - plot.centre().CentreY);
        QVERIFY2(plot.plotView().toolTipAt(at).endsWith(c.text), qPrintable(plot.plotView().toolTipAt(at)));
    }
}

QTEST_MAIN(TestLightCurveWindow)
#include "tst_lightcurvewindow.moc"
