// The plot's view without a window: the plot area's place in its room, the mouse held off while
// the plot is suspended, what is drawn and counted, and the tool tip's rows.
#include "support/testsupport.h"

#include "app/plotview.h"
#include "app/plotwidgets.h"
#include "document/eventdocument.h"

#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

namespace {

// A plot view over a reduced event, shown so that it gets its resize events.
struct Viewed {
    EventDocument document;
    PlotView view{document};
    PlotArea* area = nullptr;

    explicit Viewed(const QString& file = QStringLiteral("reduce/event4.OBS"), QSize size = QSize(600, 400)) {
        QString error;
        if (!document.open(testsupport::TestData(file), &error))
            qFatal("cannot read the event: %s", qPrintable(error));
        document.reduce();
        area = view.findChild<PlotArea*>(QStringLiteral("picPlot"));
        view.resize(size);
        view.show();
    }
    /// Where the view draws end `end` of row k.
    QPointF end(int k, int end) const {
        const reduce::Reduction& r = document.reduction();
        return view.viewFrame().map(r.ChordX[size_t(k)][size_t(end)] - document.centre().CentreX,
                                    r.ChordY[size_t(k)][size_t(end)] - document.centre().CentreY);
    }
    int selectedRow() const { return document.lineSelection()->currentIndex().row(); }
};

void Click(QWidget* w, QPointF at) {
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }
}

void Wheel(QWidget* w, QPointF at, int delta) {
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &e);
}

} // namespace

class TestPlotViewWidget : public QObject {
    Q_OBJECT

private slots:
    void plotAreaIsTheLargestCentredSquare_data();
    void plotAreaIsTheLargestCentredSquare();
    void mouseWaitsForTheFirstReduction_data();
    void mouseWaitsForTheFirstReduction();
    void drawsWithTheFitsMarksAndCountsWhatIsLeftOut();
    void recordToolTipOnlyForRowsOfTheReduction_data();
    void recordToolTipOnlyForRowsOfTheReduction();
};

// From a room of 600 x 400 px (the square at 100, 0) to `room`; a plot is asked for when the
// square moved or changed its size.
void TestPlotViewWidget::plotAreaIsTheLargestCentredSquare_data() {
    QTest::addColumn<QSize>("room");
    QTest::addColumn<QRect>("square");
    QTest::addColumn<bool>("asks");
    QTest::newRow("wider") << QSize(800, 400) << QRect(200, 0, 400, 400) << true;
    QTest::newRow("tall") << QSize(300, 501) << QRect(0, 100, 300, 300) << true;
    QTest::newRow("square") << QSize(450, 450) << QRect(0, 0, 450, 450) << true;
    QTest::newRow("a pixel wider: the same square") << QSize(601, 400) << QRect(100, 0, 400, 400) << false;
}

void TestPlotViewWidget::plotAreaIsTheLargestCentredSquare() {
    QFETCH(QSize, room);
    QFETCH(QRect, square);
    QFETCH(bool, asks);
    Viewed v;
    QCOMPARE(v.area->geometry(), QRect(100, 0, 400, 400));
    QSignalSpy changed(&v.view, &PlotView::changed);
    v.view.resize(room);
    QCOMPARE(v.area->geometry(), square);
    QCOMPARE(v.view.side(), square.width());
    QCOMPARE(int(changed.count()), asks ? 1 : 0);
}

void TestPlotViewWidget::mouseWaitsForTheFirstReduction_data() {
    QTest::addColumn<bool>("suspended");
    QTest::newRow("suspended") << true;
    QTest::newRow("reduced") << false;
}

void TestPlotViewWidget::mouseWaitsForTheFirstReduction() {
    QFETCH(bool, suspended);
    Viewed v;
    QVERIFY(v.view.state().PlotSuspended); // a new view, as a new window has it
    v.view.state().PlotSuspended = suspended;
    QSignalSpy changed(&v.view, &PlotView::changed);
    const QPointF at = v.end(1, 0);
    QCOMPARE(v.view.toolTipAt(at).startsWith(QStringLiteral("Record 2: ")), !suspended);
    Click(v.area, at);
    QCOMPARE(v.selectedRow(), suspended ? -1 : 1);
    Wheel(v.area, at, 120);
    QCOMPARE(v.view.state().Transform.isIdentity(), suspended);
    QCOMPARE(int(changed.count()), suspended ? 0 : 1);
    Click(v.area, QPointF(2, 2)); // over nothing: the selection stays
    QCOMPARE(v.selectedRow(), suspended ? -1 : 1);
}

void TestPlotViewWidget::drawsWithTheFitsMarksAndCountsWhatIsLeftOut() {
    Viewed v(QStringLiteral("plot/crowded.OBS"), QSize(200, 200));
    v.view.state().PlotSuspended = false;
    v.view.state().PlaceNumbers = true; // a number without room is left out
    QVERIFY(v.view.drawnView().Fit.misses.empty());
    plot::FitMarks marks;
    marks.misses.push_back({QPointF(1, 2), QPointF(3, 4)});
    v.view.setFitMarks([&marks] { return marks; });
    QCOMPARE(v.view.drawnView().Fit.misses.size(), size_t(1));
    QVERIFY(!v.view.state().Fit.misses.size()); // the view state itself is the user's

    QSignalSpy leftOut(&v.view, &PlotView::numbersLeftOutChanged);
    v.view.plot();
    QVERIFY(v.view.numbersLeftOut() > 0);
    QCOMPARE(v.view.screenPlots(), 1);
    QCOMPARE(int(leftOut.count()), 1);
    v.view.plot();
    QCOMPARE(int(leftOut.count()), 1); // the same count is not told again
    QImage page(200, 200, QImage::Format_RGB32);
    QPainter painter(&page);
    QCOMPARE(v.view.draw(painter, QRectF(0, 0, 200, 200)), v.view.numbersLeftOut());
    QCOMPARE(v.view.screenPlots(), 2); // drawing elsewhere is no screen plot
}

void TestPlotViewWidget::recordToolTipOnlyForRowsOfTheReduction_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("begins");
    QTest::newRow("first") << 0 << "Record 1: Anna Berg\nD 21:15:07.32   R 21:15:12.87\nD: ";
    QTest::newRow("no disappearance") << 2 << "Record 3: Eva Falk\nD -   R ";
    QTest::newRow("before the first") << -1 << "";
    QTest::newRow("added since the reduction") << 4 << "";
    QTest::newRow("past the list") << 5 << "";
}

void TestPlotViewWidget::recordToolTipOnlyForRowsOfTheReduction() {
    QFETCH(int, row);
    QFETCH(QString, begins);
    Viewed v;
    v.document.addLine(v.document.lines().first()); // row 4, not reduced yet
    const QString tip = v.view.recordToolTip(row);
    QVERIFY2(begins.isEmpty() ? tip.isEmpty() : tip.startsWith(begins), qPrintable(tip));
    if (row == 2)
        QVERIFY(!tip.contains(QStringLiteral("\nD: "))); // no line for the missing end
}

QTEST_MAIN(TestPlotViewWidget)
#include "tst_plotviewwidget.moc"
