// The two windows on a 1920 x 1080 screen, at the scale the test runs with (ctest runs it at 100 %
// and, as tst_windowsizes_200, at 200 %, where the screen has 960 x 540 device-independent px):
// the recording window's controls fit without scrolling; the plot window opens beside it where
// there is room (at 100 % there is), and its plot is never narrower than the plot's title; the
// first fit docks its panel inside the window without growing it off the screen.
#include "recordwindowfixture.h"

#include "document/fitmodel.h"
#include "obsfile/records.h"
#include "plot/plot.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QHeaderView>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

class TestWindowSizes : public QObject {
    Q_OBJECT

private slots:
    void recordingWindowNeedsNoScrolling();
    void plotWindowOpensBesideIt();
    void residualsReadableUnscrolled();
    void firstFitKeepsTheWindowOnScreen_data();
    void firstFitKeepsTheWindowOnScreen();
};

namespace {

// Room a window manager's frame takes, at most (title bar and borders), in device-independent px.
constexpr int FrameWidth = 8;
constexpr int FrameHeight = 40;

double Ratio() {
    return qApp->devicePixelRatio();
}

// A 1920 x 1080 screen in device-independent pixels.
QRect Screen() {
    return QRect(0, 0, qRound(1920 / Ratio()), qRound(1080 / Ratio()));
}

// The size the recording window needs to show all its controls unscrolled.
QSize Needed(const RecordWindow& window) {
    const auto* scroll = window.findChild<QScrollArea*>(QStringLiteral("recordScrollArea"));
    return scroll->widget()->minimumSizeHint() + QSize(0, window.menuBar()->sizeHint().height());
}

} // namespace

void TestWindowSizes::recordingWindowNeedsNoScrolling() {
    RecordWindowFixture f;
    const QSize needed = Needed(*f.window);
    const QSize room = Screen().size() - QSize(FrameWidth, FrameHeight);
    QVERIFY2(needed.width() <= room.width() && needed.height() <= room.height(),
             qPrintable(QStringLiteral("%1 x %2 for %3 x %4")
                            .arg(needed.width())
                            .arg(needed.height())
                            .arg(room.width())
                            .arg(room.height())));
    // At 100 % the size it opens with leaves the plot window a useful width beside it.
    if (Ratio() == 1.0)
        QVERIFY2(f.window->sizeHint().width() + FrameWidth <= 1920 - 900,
                 qPrintable(QString::number(f.window->sizeHint().width())));
}

void TestWindowSizes::plotWindowOpensBesideIt() {
    RecordWindowFixture f;
    QString error;
    QVERIFY2(f.document.open(testsupport::TestData("reduce/event4.OBS"), &error), qPrintable(error));
    const QSize recordSize = Ratio() == 1.0 ? f.window->sizeHint() : Needed(*f.window);
    const QRect record(Screen().topLeft(), recordSize + QSize(FrameWidth, FrameHeight));
    PlotWindow& plot = f.plotWindow();
    const QRect outer = plot.firstPlace(Screen(), record);
    QVERIFY(Screen().contains(outer));
    if (Ratio() == 1.0)
        QVERIFY(!outer.intersects(record));
    // Where it has to lie over the recording window, that window's commands for a record and its
    // sorts stay in view beside it.
    f.window->resize(recordSize - QSize(0, f.window->menuBar()->sizeHint().height()));
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    const QPoint inside = record.topLeft() + QPoint(FrameWidth / 2, FrameHeight - FrameWidth / 2);
    for (const char* name :
         {"cmdAdd", "cmdEdit", "cmdDelete", "cmdSortNumber", "cmdSortName", "cmdSortDistance"}) {
        const QPushButton* button = f.button(name);
        const QRect shown(inside + button->mapTo(f.window.get(), QPoint(0, 0)), button->size());
        QVERIFY2(!outer.intersects(shown), name);
    }
    plot.resize(outer.size() - QSize(FrameWidth, FrameHeight));
    plot.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plot));
    f.activatePlot();
    auto* area = plot.findChild<QWidget*>(QStringLiteral("picPlot"));
    QTRY_VERIFY(area->width() > 1);
    // The title, in the plot's title font, fits across the plot.
    QFont font = area->font();
    font.setPointSizeF(10.0);
    font.setBold(true);
    const QString title =
        plot::TitleText(plot.reduction().EventTitle, plot::ReadEllipse(plot.ellipseTexts()));
    const int needed = QFontMetrics(font, area).horizontalAdvance(title) + 20;
    QVERIFY2(area->width() >= needed, qPrintable(QStringLiteral("%1 < %2").arg(area->width()).arg(needed)));
    if (Ratio() == 1.0)
        QVERIFY2(area->width() >= 600, qPrintable(QString::number(area->width())));
}

// At 100 %, the plot window at the size it opens with beside the recording window: after a fit,
// the residuals table shows all its columns across its width and a dozen rows without scrolling,
// and the plot keeps most of the window's width.
void TestWindowSizes::residualsReadableUnscrolled() {
    if (Ratio() != 1.0)
        QSKIP("the default size of a 100 % screen");
    RecordWindowFixture f;
    QString error;
    QVERIFY2(f.document.open(testsupport::TestData("reduce/event4.OBS"), &error), qPrintable(error));
    const QRect record(Screen().topLeft(), f.window->sizeHint() + QSize(FrameWidth, FrameHeight));
    PlotWindow& plot = f.plotWindow();
    plot.resize(plot.firstPlace(Screen(), record).size() - QSize(FrameWidth, FrameHeight));
    plot.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plot));
    f.activatePlot();
    plot.findChild<QAction*>(QStringLiteral("mnuFitEllipse"))->trigger();
    QTRY_VERIFY(!plot.fitModel().busy());
    QVERIFY(plot.fitModel().result().ok);
    auto* table = plot.findChild<QTableWidget*>(QStringLiteral("tblResiduals"));
    QTRY_VERIFY(table->isVisible());
    QTRY_VERIFY(table->horizontalHeader()->length() <= table->viewport()->width());
    QVERIFY(!table->horizontalScrollBar()->isVisible());
    // The last column takes the rest of the width, leaving no empty strip beside the table.
    QCOMPARE(table->horizontalHeader()->length(), table->viewport()->width());
    QVERIFY2(table->viewport()->height() >= 12 * table->verticalHeader()->defaultSectionSize(),
             qPrintable(QString::number(table->viewport()->height())));
    auto* area = plot.findChild<QWidget*>(QStringLiteral("picPlot"));
    QVERIFY2(area->width() >= 500, qPrintable(QString::number(area->width())));
}

void TestWindowSizes::firstFitKeepsTheWindowOnScreen_data() {
    QTest::addColumn<int>("misses");
    QTest::newRow("the example") << 0;
    // Each miss adds a line to the fit's figures: a long text must not make a tall panel.
    QTest::newRow("forty misses") << 40;
}

// The plot window placed as it first opens beside the recording window, then a fit: the panel
// takes its room from the plot, and the window, frame and all, stays inside the screen.
void TestWindowSizes::firstFitKeepsTheWindowOnScreen() {
    QFETCH(int, misses);
    RecordWindowFixture f;
    QString error;
    QVERIFY2(f.document.open(testsupport::TestData("reduce/event4.OBS"), &error), qPrintable(error));
    // Observers far north of the event, watching through it and seeing nothing.
    for (int i = 0; i < misses; ++i) {
        obsfile::ObservationRecord miss;
        miss.Name = QStringLiteral("Miss %1").arg(i);
        miss.LongD = "11", miss.LongM = "0", miss.LongS = "0";
        miss.LatD = QString::number(55 + i / 10), miss.LatM = QString::number(i % 10 * 5), miss.LatS = "0";
        miss.Alt = "100";
        f.document.addLine(obsfile::RecordNumberText(5 + i) + obsfile::EncodeObservation(miss) +
                           QStringLiteral("|start=21:14:00 end=21:17:00"));
    }
    const QSize recordSize = Ratio() == 1.0 ? f.window->sizeHint() : Needed(*f.window);
    const QRect record(Screen().topLeft(), recordSize + QSize(FrameWidth, FrameHeight));
    PlotWindow& plot = f.plotWindow();
    const QRect outer = plot.firstPlace(Screen(), record);
    plot.resize(outer.size() - QSize(FrameWidth, FrameHeight));
    plot.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plot));
    f.activatePlot();
    plot.findChild<QAction*>(QStringLiteral("mnuFitEllipse"))->trigger();
    QTRY_VERIFY(!plot.fitModel().busy());
    QVERIFY2(plot.fitModel().result().ok, qPrintable(plot.fitModel().result().message));
    QCOMPARE(int(plot.fitModel().result().misses.size()), misses);
    QTRY_VERIFY(plot.findChild<QWidget*>(QStringLiteral("tblResiduals"))->isVisible());
    QTest::qWait(50); // the layouts' own turn of the loop
    const QRect framed(outer.topLeft(), plot.size() + QSize(FrameWidth, FrameHeight));
    QVERIFY2(Screen().contains(framed), qPrintable(QStringLiteral("%1 x %2 on %3 x %4")
                                                       .arg(framed.width())
                                                       .arg(framed.height())
                                                       .arg(Screen().width())
                                                       .arg(Screen().height())));
}

QTEST_MAIN(TestWindowSizes)
#include "tst_windowsizes.moc"
