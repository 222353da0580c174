#include "obsevent.h"

#include "app/fitpanel.h"
#include "document/documentcommands.h"
#include "document/observerlistmodel.h"
#include "fit/chords.h"
#include "fit/envelope.h"
#include "fit/geometry.h"
#include "obsfile/details.h"
#include "support/testsupport.h"

#include "../app/eventwindow.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include <cmath>

// The plot window's Fit menu on the synthetic event.
class TestFitPanel : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void fitFillsTheBoxesAsOneChange();
    void refitsOnceWhenTheObservationsChange();
    void clockCorrectionsApplied();
    void tickingAnObserverOffLeavesItOutOfTheFit();
    void tickRefusedOnALineWithOtherText();
    void limbAllowanceFromThePanel();
    void clockFreedFromThePanel();
    void marksDrawnWhileTheFitStands();
    void anotherFileOpensWithoutTheFit();
    void summaryUnitsFollowTheirNumbers();

private:
    QTemporaryDir temp_;
    QString path_;
};

void TestFitPanel::initTestCase() {
    path_ = temp_.path() + "/synthetic.OBS";
    QVERIFY(testsupport::WriteAll(path_, obsfile::SerializeObservationFile(obsevent::MakeEvent().file)));
}

void TestFitPanel::fitFillsTheBoxesAsOneChange() {
    EventWindow event(path_);
    EventDocument& document = event.document;
    PlotWindow& window = event.reduced();
    auto* panel = window.findChild<FitPanel*>("fitPanel");
    FitModel& model = window.fitModel();
    QVERIFY(panel);
    const document::EllipseTexts before = document.ellipseTexts();
    const int commands = document.undoStack()->count();
    QAction* fitEllipse = window.findChild<QAction*>("mnuFitEllipse");
    QCOMPARE(fitEllipse->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    fitEllipse->trigger();
    QTRY_VERIFY(!model.busy());
    QVERIFY2(model.result().ok, qPrintable(model.result().message));

    // The boxes hold the fit in the plot's terms, and the drawn ellipse is theirs.
    const fit::Boxes b =
        fit::BoxValues(model.result().ellipse, document.centre().CentreX, document.centre().CentreY);
    const document::EllipseTexts& now = document.ellipseTexts();
    QCOMPARE(document::EllipseText(now, document::EllipseBox::Major).toFloat(), float(b.Major));
    QCOMPARE(document::EllipseText(now, document::EllipseBox::PA).toFloat(), float(b.Orientation));
    QCOMPARE(window.ellipseTexts().Major, document::EllipseText(now, document::EllipseBox::Major));
    // A fitted number is wider than its box: the box shows its beginning.
    for (const char* name : {"txtX", "txtY", "txtMajor", "txtMinor", "txtPA"})
        QCOMPARE(window.findChild<QLineEdit*>(name)->cursorPosition(), 0);
    QCOMPARE(document.undoStack()->count(), commands + 1);
    QVERIFY(window.findChild<QAction*>("mnuRefit")->isChecked());

    // The ends used, then greyed the two of the record marked fit=no, against the same ellipse.
    auto* table = window.findChild<QTableWidget*>("tblResiduals");
    const int points = model.result().points;
    QCOMPARE(table->rowCount(), points + 2);
    QCOMPARE(panel->residualsText().count("\r\n"), points + 3);
    const int unused = document.lineCount() - 2;
    QVERIFY(!obsfile::ParseRecordDetails(document.lines()[unused]).useInFit);
    QCOMPARE(table->item(points, 0)->text(), document.reduction().ChordLabel[unused]);
    QVERIFY(table->item(points, 0)->foreground().style() != Qt::NoBrush);
    QVERIFY(table->item(points - 1, 0)->foreground().style() == Qt::NoBrush);
    fit::Selection left;
    left.unused = true;
    const fit::Input ends = fit::InputFrom(document.reduction(), left, {});
    QCOMPARE(ends.ends.size(), size_t(2));
    const fit::Residual r =
        fit::ResidualOf(model.result().ellipse, ends.ends[1], fit::ResidualMode::Track, 0);
    QCOMPARE(table->item(points + 1, 3)->text(), QString::number(r.km, 'f', 3));
    QVERIFY(std::fabs(r.km) > 10); // the times that would ruin the fit
    // The tooltip's residual is the panel's.
    QCOMPARE(model.residualOf(unused, false)->km, r.km);
    QCOMPARE(model.residualOf(0, true)->km, model.result().residuals[0].km);

    document.undoStack()->undo();
    QCOMPARE(document.ellipseTexts(), before);
}

void TestFitPanel::refitsOnceWhenTheObservationsChange() {
    EventWindow event(path_);
    EventDocument& document = event.document;
    PlotWindow& window = event.reduced();
    FitModel& model = window.fitModel();
    model.fit(false);
    QTRY_VERIFY(!model.busy());
    const int points = model.result().points;
    // Two reductions in one turn of the loop: one refit, after it.
    document.deleteLine(1);
    document.reduce();
    document.reduce();
    QCOMPARE(model.result().points, points);
    const int commands = document.undoStack()->count();
    QTRY_VERIFY(!model.busy());
    QCOMPARE(model.result().points, points - 2);
    QCOMPARE(document.undoStack()->count(), commands + 1);
}

// The last record's clock is 3 s late: applying the fitted correction writes offset=-3 (to the
// 1 ms it is rounded to) in place of clock=free, as one change.
void TestFitPanel::clockCorrectionsApplied() {
    EventWindow event(path_);
    EventDocument& document = event.document;
    PlotWindow& window = event.reduced();
    FitModel& model = window.fitModel();
    model.fit(false);
    QTRY_VERIFY(!model.busy());
    QCOMPARE(model.result().clocks.size(), size_t(1));
    const int last = document.lineCount() - 1;
    const QString before = document.lines()[last];
    const int commands = document.undoStack()->count();
    window.findChild<QAction*>("mnuApplyClocks")->trigger();
    const obsfile::RecordDetails d = obsfile::ParseRecordDetails(document.lines()[last]);
    QVERIFY(!d.clock);
    QVERIFY2(d.offset && std::fabs(*d.offset + 3) < 0.05, qPrintable(document.lines()[last]));
    QCOMPARE(document.lines()[last].left(60), before.left(60));
    QCOMPARE(document.undoStack()->count(), commands + 1);
    // Pressed again before the refit: the fit is made again first, and finds nothing to apply.
    const QString applied = document.lines()[last];
    window.findChild<QAction*>("mnuApplyClocks")->trigger();
    QCOMPARE(document.lines()[last], applied);
    QVERIFY(document.undoStack()->undoText() != "Apply clock corrections");
    while (document.lines()[last] != before && document.undoStack()->canUndo())
        document.undoStack()->undo();
    QCOMPARE(document.lines()[last], before);
    // A fit of observations changed since is made again before it is applied: a stale fit of
    // the clock as it stood would add its correction to the one already written.
    model.fit(false);
    QTRY_VERIFY(!model.busy());
    document.replaceLine(last, applied.left(applied.indexOf(u'|')) + "|offset=-3 clock=free");
    window.findChild<QAction*>("mnuApplyClocks")->trigger();
    const obsfile::RecordDetails again = obsfile::ParseRecordDetails(document.lines()[last]);
    QVERIFY2(again.offset && std::fabs(*again.offset + 3) < 0.05, qPrintable(document.lines()[last]));
}

// The observer list's tick of line `row`, and a click on it.
static Qt::CheckState Tick(const ObserverListModel& list, int row) {
    return list.indexOfLine(row).data(Qt::CheckStateRole).value<Qt::CheckState>();
}
static void SetTick(ObserverListModel& list, int row, Qt::CheckState state) {
    list.setData(list.indexOfLine(row), state, Qt::CheckStateRole);
}

// The list is sorted as text and its rows are not the lines': the model maps a line to its row. Ticking it
// off writes fit=no on that line only and refits without its two ends; ticking it on again gives back the
// line as it was and the fit with every end.
void TestFitPanel::tickingAnObserverOffLeavesItOutOfTheFit() {
    EventWindow event(path_);
    EventDocument& document = event.document;
    // The first record last: its list row is then not its line's.
    const QString first = document.lines()[0];
    document.deleteLine(0);
    document.addLine(first);
    PlotWindow& window = event.reduced();
    auto* view = window.findChild<QListView*>("lstObservers");
    ObserverListModel& list = window.observerList();
    FitModel& model = window.fitModel();
    model.fit(false);
    QTRY_VERIFY(!model.busy());
    const int points = model.result().points;
    const int row = document.lineCount() - 1;
    const QModelIndex item = list.indexOfLine(row);
    QVERIFY(item.isValid());
    QVERIFY(item.row() != row);
    QCOMPARE(item.data().toString(), document.reduction().Observers[row]);
    QCOMPARE(Tick(list, row), Qt::Checked);
    const QStringList before = document.lines();
    const int commands = document.undoStack()->count();

    SetTick(list, row, Qt::Unchecked);
    QCOMPARE(document.undoStack()->count(), commands + 1);
    QVERIFY(!obsfile::ParseRecordDetails(document.lines()[row]).useInFit);
    QVERIFY2(document.lines()[row].endsWith("fit=no"), qPrintable(document.lines()[row]));
    QCOMPARE(document.lines()[row].left(60), before[row].left(60));
    for (int k = 0; k < row; ++k)
        QCOMPARE(document.lines()[k], before[k]);
    QTRY_VERIFY(!model.busy());
    QCOMPARE(model.result().points, points - 2);
    QCOMPARE(Tick(list, row), Qt::Unchecked);          // the line reduced again
    QCOMPARE(list.lineRow(view->currentIndex()), row); // still the ticked record

    SetTick(list, row, Qt::Checked);
    QCOMPARE(document.lines(), before);
    QTRY_VERIFY(!model.busy());
    QCOMPARE(model.result().points, points);
    QCOMPARE(Tick(list, row), Qt::Checked);
}

// A line with other text after its fixed columns takes no fit=no: the tick goes back and the
// line stays as it is.
void TestFitPanel::tickRefusedOnALineWithOtherText() {
    EventWindow event(path_);
    EventDocument& document = event.document;
    const QString other = document.lines()[0].left(60).leftJustified(60) + "remark";
    document.replaceLine(0, other);
    PlotWindow& window = event.reduced();
    ObserverListModel& list = window.observerList();
    const int commands = document.undoStack()->count();
    SetTick(list, 0, Qt::Unchecked);
    QCOMPARE(Tick(list, 0), Qt::Checked);
    QCOMPARE(document.lines()[0], other);
    QCOMPARE(document.undoStack()->count(), commands);
}

// Types `text` over what the box holds and presses Enter.
static void Enter(QLineEdit* box, const QString& text) {
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

// The σ of the ends used (the rows before the greyed ones of records left out).
static QStringList SigmaColumn(const QTableWidget* table) {
    QStringList sigmas;
    for (int i = 0; i < table->rowCount() && table->item(i, 0)->foreground().style() == Qt::NoBrush; ++i)
        sigmas << table->item(i, 5)->text();
    sigmas.removeDuplicates();
    return sigmas;
}

// The synthetic event has no timing accuracies, so every end weighs 1 km; a limb allowance of
// 2 km typed in the panel makes it 2 km and refits. A value that does not read changes nothing;
// an empty box clears limb=, and undo gives back the header line as it was.
void TestFitPanel::limbAllowanceFromThePanel() {
    EventWindow event(path_);
    EventDocument& document = event.document;
    PlotWindow& window = event.reduced();
    FitModel& model = window.fitModel();
    // Radial residuals take the allowance as it stands (along the track it grows with the slant).
    window.findChild<QAction*>("mnuResidualsRadial")->trigger();
    model.fit(false);
    QTRY_VERIFY(!model.busy());
    auto* table = window.findChild<QTableWidget*>("tblResiduals");
    auto* limb = window.findChild<QLineEdit*>("txtLimb");
    auto* note = window.findChild<QLabel*>("lblFitNote");
    QCOMPARE(SigmaColumn(table), QStringList{"1.000"});
    QCOMPARE(limb->text(), "");
    const QString header = document.data().headerLine();
    const int commands = document.undoStack()->count();

    for (const char* bad : {"-1", "1e3", "wide"}) {
        Enter(limb, bad);
        QVERIFY2(note->text().contains("cannot be read"), qPrintable(note->text()));
        QCOMPARE(document.data().headerLine(), header);
        QCOMPARE(document.undoStack()->count(), commands);
    }

    Enter(limb, "2");
    QCOMPARE(document.data().headerLine(), header + "|limb=2");
    QCOMPARE(document.undoStack()->undoText(), "Set limb allowance");
    QCOMPARE(note->text(), "");
    QTRY_VERIFY(!model.busy());
    QCOMPARE(SigmaColumn(table), QStringList{"2.000"});

    Enter(limb, "");
    QCOMPARE(document.data().headerLine(), header);
    QCOMPARE(document.undoStack()->undoText(), "Clear limb allowance");
    QTRY_VERIFY(!model.busy());
    QCOMPARE(SigmaColumn(table), QStringList{"1.000"});

    // Equal weights give the same ellipse: the refits leave no step of their own to undo.
    document.undoStack()->undo();
    QCOMPARE(limb->text(), "2");
    document.undoStack()->undo();
    QCOMPARE(document.data().headerLine(), header);
    QCOMPARE(limb->text(), "");
}

// The record whose clock is 3 s late, its clock= taken away: the fit misses its chord. Freed
// from the panel (one change), the refit finds the 3 s; a prior of 2 s is written as clock=2, a
// prior of 0 is refused, and undo goes back step by step.
void TestFitPanel::clockFreedFromThePanel() {
    EventWindow event(path_);
    EventDocument& document = event.document;
    const int late = document.lineCount() - 1;
    const QString fixedLine = document.lines()[late].left(60);
    document.replaceLine(late, fixedLine);
    PlotWindow& window = event.reduced();
    FitModel& model = window.fitModel();
    model.fit(false);
    QTRY_VERIFY(!model.busy());
    QVERIFY(model.result().clocks.empty());
    auto* clock = window.findChild<QComboBox*>("cboClock");
    auto* note = window.findChild<QLabel*>("lblFitNote");
    QVERIFY(!clock->isEnabled()); // no record selected
    auto* view = window.findChild<QListView*>("lstObservers");
    view->setCurrentIndex(window.observerList().indexOfLine(late));
    QVERIFY(clock->isEnabled());
    QCOMPARE(clock->currentText(), "fixed");
    const int commands = document.undoStack()->count();

    Enter(clock->lineEdit(), "free");
    QCOMPARE(document.lines()[late], fixedLine + "|clock=free");
    QCOMPARE(document.undoStack()->count(), commands + 1);
    QCOMPARE(document.undoStack()->undoText(), "Free the clock of record " + RecordNumberOf(fixedLine));
    document.reduce();
    QTRY_VERIFY(!model.busy());
    // The list sorted again keeps the record selected, so the editor still shows its clock.
    QCOMPARE(window.observerList().lineRow(view->currentIndex()), late);
    QCOMPARE(clock->currentText(), "free");
    QCOMPARE(model.result().clocks.size(), size_t(1));
    QCOMPARE(model.result().clocks[0].row, late);
    QVERIFY2(std::fabs(model.result().clocks[0].offset + 3) < 0.05,
             qPrintable(QString::number(model.result().clocks[0].offset)));
    // The panel reports the solved offset with its 1σ.
    const QString summary = window.findChild<QLabel*>("lblFitResult")->text();
    const QRegularExpression solved(": clock correction -(2\\.9[5-9]|3\\.0[0-4])\\d ± 0\\.\\d+ s");
    QVERIFY2(summary.contains(solved), qPrintable(summary));

    Enter(clock->lineEdit(), "0");
    QVERIFY2(note->text().contains("cannot be read"), qPrintable(note->text()));
    QCOMPARE(document.lines()[late], fixedLine + "|clock=free");
    Enter(clock->lineEdit(), "2");
    QCOMPARE(document.lines()[late], fixedLine + "|clock=2");
    Enter(clock->lineEdit(), "fixed");
    QCOMPARE(document.lines()[late], fixedLine);
    QCOMPARE(document.undoStack()->undoText(), "Fix the clock of record " + RecordNumberOf(fixedLine));

    document.undoStack()->undo();
    QCOMPARE(clock->currentText(), "2");
    document.undoStack()->undo();
    QCOMPARE(document.lines()[late], fixedLine + "|clock=free");
}

// The miss's closest approach is marked in the ellipse's colour while the fit stands for the
// boxes' ellipse; the envelope, when turned on, changes only pixels near the limb; an edited box
// takes the marks away, and undoing the edit brings them back.
void TestFitPanel::marksDrawnWhileTheFitStands() {
    EventWindow event(path_);
    EventDocument& document = event.document;
    PlotWindow& window = event.window();
    window.show();
    window.resize(1200, 900);
    window.reduceAndDraw();
    window.findChild<QAction*>("mnuFitView")->trigger(); // the chords, not the record left out
    auto* panel = window.findChild<FitPanel*>("fitPanel");
    FitModel& model = window.fitModel();
    model.fit(false);
    QTRY_VERIFY(!model.busy());
    const fit::Result& r = model.result();
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(r.misses.size(), size_t(1));
    QVERIFY(!r.misses[0].constraintNotMet);
    const reduce::Centre& c = document.centre();
    const plot::Frame frame = window.plotView().viewFrame();
    const fit::Point track = r.misses[0].trackPoint;
    const QPoint mark = frame.map(track.x - c.CentreX, track.y - c.CentreY).toPoint();
    const QColor ellipse = plot::ColoursFor(window.viewState()).ellipse;
    QCOMPARE(window.plotImage().pixelColor(mark), ellipse);

    const QImage without = window.plotImage().copy();
    QAction* envelope = window.findChild<QAction*>("mnuShowEnvelope");
    QVERIFY(envelope && envelope->isCheckable() && !envelope->isChecked());
    QCOMPARE(envelope->text(), QStringLiteral("Show ±1σ envelope"));
    envelope->trigger();
    const QImage with = window.plotImage().copy();
    // Every changed pixel lies within the band's widest reach of the limb, and a pixel beyond.
    double widest = 0;
    for (int k = 0; k < 360; ++k)
        widest = std::max(widest, fit::LimbSigma(r.ellipse, *r.covariance, k / 57.2957795130825));
    const double reach = widest + 2.0 / frame.pixelsPerUnit();
    const fit::geometry::Shape limb(r.ellipse.x0, r.ellipse.y0, r.ellipse.a, r.ellipse.b,
                                    r.ellipse.P / 57.2957795130825);
    int changed = 0;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) == without.pixel(x, y))
                continue;
            ++changed;
            const QPointF p = frame.unmap(QPointF(x + 0.5, y + 0.5));
            const double d = fit::geometry::SignedDistance(limb, p.x() + c.CentreX, p.y() + c.CentreY);
            QVERIFY2(std::fabs(d) < reach,
                     qPrintable(QStringLiteral("(%1, %2): %3 km").arg(x).arg(y).arg(d)));
        }
    QVERIFY(changed > 100);
    envelope->trigger();
    QCOMPARE(window.plotImage(), without);

    // An edited box: the drawn ellipse is no longer the fit's, and nothing of the fit is marked.
    const QString major = document::EllipseText(document.ellipseTexts(), document::EllipseBox::Major);
    document.setEllipseText(document::EllipseBox::Major, QString::number(major.toDouble() + 20));
    QVERIFY(panel->marks().misses.empty());
    QVERIFY(window.plotImage().pixelColor(mark) != ellipse);
    document.undoStack()->undo();
    QCOMPARE(window.plotImage(), without);
}

// A fit stays with its event: the file opened next (or a new event) keeps its own header and
// boxes, is not changed by opening it, and no refit of the old event reaches it.
void TestFitPanel::anotherFileOpensWithoutTheFit() {
    EventWindow event(path_);
    EventDocument& document = event.document;
    PlotWindow& window = event.reduced();
    FitModel& model = window.fitModel();
    QVERIFY(event.fitFromMenu());
    QVERIFY(model.result().ok);

    QString error;
    const QString other = temp_.path() + "/other.OBS";
    QVERIFY(QFile::copy(path_, other));
    for (const bool viaNew : {false, true}) {
        EventDocument fresh; // what the file opens with where no fit was made
        if (viaNew) {
            document.newEvent();
            fresh.newEvent();
        } else {
            QVERIFY2(document.open(other, &error), qPrintable(error));
            QVERIFY2(fresh.open(other, &error), qPrintable(error));
        }
        document.reduce();
        QCoreApplication::processEvents(); // a queued refit would start here
        QTRY_VERIFY(!model.busy());
        QVERIFY(!document.isModified());
        QCOMPARE(document.data().headerLine(), fresh.data().headerLine());
        QCOMPARE(document.ellipseTexts(), fresh.ellipseTexts());
        QVERIFY(!model.result().ok);
    }
}

// The summary puts each unit right after its number, and a circle's PA has none.
void TestFitPanel::summaryUnitsFollowTheirNumbers() {
    EventWindow event(path_);
    PlotWindow& window = event.reduced();
    FitModel& model = window.fitModel();
    auto* summary = window.findChild<QLabel*>("lblFitResult");
    model.fit(false);
    QTRY_VERIFY(!model.busy());
    const QRegularExpression ellipse("Major axis [0-9.]+ ± [0-9.]+ km.*, minor axis [0-9.]+ ± [0-9.]+ km");
    QVERIFY2(summary->text().contains(ellipse), qPrintable(summary->text()));
    QVERIFY2(summary->text().contains(QRegularExpression("PA [0-9.]+ ± [0-9.]+°")),
             qPrintable(summary->text()));
    model.fit(true);
    QTRY_VERIFY(!model.busy());
    QVERIFY2(summary->text().contains(
                 QRegularExpression("PA not applicable$", QRegularExpression::MultilineOption)),
             qPrintable(summary->text()));
}

QTEST_MAIN(TestFitPanel)
#include "tst_fitpanel.moc"
