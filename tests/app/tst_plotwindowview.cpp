// The plot window's view: wheel zoom about the cursor, drag to pan, Reset view, Fit view, the View
// menu, the tool tip of a chord, a click that selects its record in both windows, the count of
// record numbers left out, and the ranges of the ellipse boxes.
#include "plotwindowfixture.h"
#include "recordwindowfixture.h"

#include "app/plotwidgets.h"
#include "plot/hittest.h"

#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QWheelEvent>

class TestPlotWindowView : public QObject {
    Q_OBJECT

private slots:
    void viewMenu();
    void wheelZoomsAboutTheCursor();
    void dragPans();
    void resetGivesTheDesignedPixels();
    void fitViewLeavesOutFitNo();
    void toolTip();
    void clickSelectsTheRecordInBothWindows();
    void statusCountsNumbersLeftOut();
    void boxRangesGrowWithTheEvent();
};

namespace {

void wheel(QWidget* w, QPointF at, int delta) {
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &e);
}

void mouse(QWidget* w, QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
    QMouseEvent e(type, at, w->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// Where the window draws end `end` of row k.
QPointF endOnScreen(PlotWindow& w, int k, int end) {
    const reduce::Reduction& r = w.reduction();
    return w.plotView().viewFrame().map(r.ChordX[size_t(k)][size_t(end)] - w.centre().CentreX,
                                        r.ChordY[size_t(k)][size_t(end)] - w.centre().CentreY);
}

bool near(QPointF a, QPointF b, double tolerance = 1e-6) {
    return std::abs(a.x() - b.x()) <= tolerance && std::abs(a.y() - b.y()) <= tolerance;
}

// The red of a disappearance marker within 4 px of `at`.
bool redNear(const QImage& image, QPointF at) {
    const double ratio = image.devicePixelRatio();
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx) {
            const QPoint p = ((at + QPointF(dx, dy)) * ratio).toPoint();
            if (image.rect().contains(p)) {
                const QColor c = image.pixelColor(p);
                if (c.red() > 120 && c.green() < c.red() / 2 && c.blue() < c.red() / 2)
                    return true;
            }
        }
    return false;
}

} // namespace

// The aids are on in the window, the sky view is off, and each item toggles the drawing; the
// status line names the view shown.
void TestPlotWindowView::viewMenu() {
    PlotWindowFixture f;
    f.openAndActivate();
    for (const char* aid : {"mnuScaleBar", "mnuArrows", "mnuVisibleMarkers", "mnuPlaceNumbers"})
        QVERIFY2(f.action(aid)->isChecked(), aid);
    QVERIFY(!f.action("mnuSkyView")->isChecked());
    QCOMPARE(f.action("mnuResetView")->text(), QStringLiteral("Reset view"));
    QCOMPARE(f.action("mnuResetView")->shortcut(), QKeySequence(Qt::Key_Home));
    QCOMPARE(f.action("mnuFitView")->text(), QStringLiteral("Fit view to the used chords"));
    QCOMPARE(f.action("mnuSkyView")->text(), QStringLiteral("As seen on the sky (east left)"));
    QLabel* name = f.get<QLabel>("lblViewName");
    QCOMPARE(name->text(), QStringLiteral("map view: north up, east right"));
    const plot::ViewState& v = f.w().viewState();
    QVERIFY(v.ShowScaleBar && v.ShowArrows && v.VisibleMarkers && v.PlaceNumbers && !v.SkyView);
    const QPointF mapEnd = endOnScreen(f.w(), 0, 0);
    for (const char* item :
         {"mnuScaleBar", "mnuArrows", "mnuVisibleMarkers", "mnuPlaceNumbers", "mnuSkyView"}) {
        const QImage before = f.image();
        f.action(item)->trigger();
        QVERIFY2(f.image() != before, item);
    }
    QVERIFY(!v.ShowScaleBar && !v.ShowArrows && !v.VisibleMarkers && !v.PlaceNumbers && v.SkyView);
    QCOMPARE(name->text(), QStringLiteral("sky view: north up, east left"));
    // The sky view mirrors left to right about the plot's middle and keeps the height.
    const QPointF skyEnd = endOnScreen(f.w(), 0, 0);
    QVERIFY(std::abs(skyEnd.x() + mapEnd.x() - 2 * f.w().plotView().viewFrame().origin().x()) < 1e-6);
    QCOMPARE(skyEnd.y(), mapEnd.y());
}

// The plot point under the cursor stays under it, zooming in and out, and so does the marker
// drawn there.
void TestPlotWindowView::wheelZoomsAboutTheCursor() {
    PlotWindowFixture f;
    f.openAndActivate();
    auto* area = f.get<PlotArea>("picPlot");
    const QPointF cursor = endOnScreen(f.w(), 1, 0) + QPointF(0.3, -0.2);
    const QPointF under = f.w().plotView().viewFrame().unmap(cursor);
    QVERIFY(redNear(f.image(), cursor));
    wheel(area, cursor, 120);
    QVERIFY(std::abs(f.w().viewState().Transform.Zoom - 1.25) < 1e-12);
    QVERIFY(near(f.w().plotView().viewFrame().map(under.x(), under.y()), cursor));
    QVERIFY(redNear(f.image(), cursor));
    wheel(area, cursor, -360);
    QVERIFY(std::abs(f.w().viewState().Transform.Zoom - 1.25 / (1.25 * 1.25 * 1.25)) < 1e-12);
    QVERIFY(near(f.w().plotView().viewFrame().map(under.x(), under.y()), cursor));
    QVERIFY(redNear(f.image(), cursor));
}

// A drag moves the drawing with the mouse; a press and release on the spot does not.
void TestPlotWindowView::dragPans() {
    PlotWindowFixture f;
    f.openAndActivate();
    auto* area = f.get<PlotArea>("picPlot");
    const QPointF from(120, 140), to(170, 95);
    const QPointF under = f.w().plotView().viewFrame().unmap(from);
    mouse(area, QEvent::MouseButtonPress, from, Qt::LeftButton);
    mouse(area, QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
    mouse(area, QEvent::MouseMove, to, Qt::LeftButton);
    mouse(area, QEvent::MouseButtonRelease, to, Qt::NoButton);
    QVERIFY(near(f.w().plotView().viewFrame().map(under.x(), under.y()), to));
    const plot::ViewTransform panned = f.w().viewState().Transform;
    mouse(area, QEvent::MouseButtonPress, to, Qt::LeftButton);
    mouse(area, QEvent::MouseButtonRelease, to, Qt::NoButton);
    QCOMPARE(f.w().viewState().Transform.PanX, panned.PanX);
    QCOMPARE(f.w().viewState().Transform.PanY, panned.PanY);
}

// Zoomed, panned, then Home: the pixels of the designed view again, with the aids and without.
void TestPlotWindowView::resetGivesTheDesignedPixels() {
    PlotWindowFixture f;
    f.openAndActivate();
    auto* area = f.get<PlotArea>("picPlot");
    for (bool aids : {true, false}) {
        if (!aids)
            for (const char* aid : {"mnuScaleBar", "mnuArrows", "mnuVisibleMarkers", "mnuPlaceNumbers"})
                f.action(aid)->trigger();
        const QImage designed = f.image();
        wheel(area, QPointF(60, 200), 240);
        mouse(area, QEvent::MouseButtonPress, QPointF(100, 100), Qt::LeftButton);
        mouse(area, QEvent::MouseMove, QPointF(140, 130), Qt::LeftButton);
        mouse(area, QEvent::MouseButtonRelease, QPointF(140, 130), Qt::NoButton);
        QVERIFY(f.image() != designed);
        f.action("mnuResetView")->trigger();
        QVERIFY(f.w().viewState().Transform.isIdentity());
        QCOMPARE(f.image(), designed);
    }
}

// Gus Hahn, 700 km from the others, marked fit=no: Fit view shows the other three over the
// middle half of the area and puts his ends outside it.
void TestPlotWindowView::fitViewLeavesOutFitNo() {
    PlotWindowFixture f;
    QStringList lines = exampleLines();
    lines[3] += QStringLiteral("|fit=no");
    f.setLines(lines);
    f.openAndActivate();
    f.action("mnuFitView")->trigger();
    double left = 1e9, right = -1e9;
    for (int k = 0; k < 3; ++k)
        for (int end = 0; end < 2; ++end)
            if (f.w().reduction().ChordX[size_t(k)][size_t(end)] != reduce::NoValue) {
                left = std::min(left, endOnScreen(f.w(), k, end).x());
                right = std::max(right, endOnScreen(f.w(), k, end).x());
            }
    const QSizeF area = f.get<PlotArea>("picPlot")->size();
    // The used ends span more across than down: their width is the middle half.
    QVERIFY(std::abs((left + right) / 2 - area.width() / 2) < 1.0);
    QVERIFY(std::abs((right - left) - area.width() / 2) < 1.0);
    QVERIFY(!QRectF(QPointF(0, 0), area).contains(endOnScreen(f.w(), 3, 0)));
    // Every record used: the designed view.
    f.setLines(exampleLines());
    f.activate();
    f.action("mnuFitView")->trigger();
    QVERIFY(f.w().viewState().Transform.isIdentity());
}

// Over Anna Berg's disappearance: her number and name, her two times, each end's residual
// against the boxes' ellipse (negative inside a huge one, positive outside a small one) and its
// sigma; over nothing, no tip.
void TestPlotWindowView::toolTip() {
    PlotWindowFixture f;
    QStringList lines = exampleLines();
    lines[0] += QStringLiteral("|sigmaD=0.2");
    f.setLines(lines);
    f.openAndActivate();
    const QPointF at = endOnScreen(f.w(), 0, 0);
    f.box("txtMajor")->setText(QStringLiteral("5000"));
    f.box("txtMinor")->setText(QStringLiteral("5000"));
    const QString inside = f.w().plotView().toolTipAt(at);
    const QStringList parts = inside.split(QLatin1Char('\n'));
    QCOMPARE(parts.size(), 4);
    QCOMPARE(parts[0], QStringLiteral("Record 1: Anna Berg"));
    QCOMPARE(parts[1], QStringLiteral("D 21:15:07.32   R 21:15:12.87"));
    QVERIFY2(parts[2].startsWith("D: -") && parts[2].contains(" km, -") && parts[2].endsWith("\u03c3 0.2 s"),
             qPrintable(parts[2]));
    QVERIFY2(parts[3].startsWith("R: -") && parts[3].endsWith("no \u03c3"), qPrintable(parts[3]));
    f.box("txtMajor")->setText(QStringLiteral("1"));
    f.box("txtMinor")->setText(QStringLiteral("1"));
    QVERIFY(f.w().plotView().toolTipAt(at).split(QLatin1Char('\n'))[2].startsWith("D: +"));
    // Eva Falk has a reappearance only.
    QCOMPARE(f.w().plotView().toolTipAt(endOnScreen(f.w(), 2, 1)).split(QLatin1Char('\n')).size(), 3);
    QCOMPARE(f.w().plotView().toolTipAt(QPointF(3, 3)), QString());
}

// A click on Eva Falk's reappearance selects her line: the recording window loads it as a click
// in its list does, and the plot's observer list shows her.
void TestPlotWindowView::clickSelectsTheRecordInBothWindows() {
    RecordWindowFixture f;
    QString error;
    QVERIFY(f.document.open(ExampleFile(), &error));
    f.plotWindow().open();
    f.activatePlot();
    auto* area = f.plotWindow().findChild<PlotArea*>(QStringLiteral("picPlot"));
    const QPointF at = endOnScreen(f.plotWindow(), 2, 1);
    mouse(area, QEvent::MouseButtonPress, at, Qt::LeftButton);
    mouse(area, QEvent::MouseButtonRelease, at, Qt::NoButton);
    QCOMPARE(f.currentRow(), 2);
    QVERIFY(f.isSelected(2));
    QCOMPARE(f.box("txtName")->text().trimmed(), QStringLiteral("Eva Falk"));
    QCOMPARE(f.button("cmdEdit")->text(), QStringLiteral("Replace Record #3"));
    auto* observers = f.plotWindow().findChild<QListView*>(QStringLiteral("lstObservers"));
    QCOMPARE(observers->currentIndex().data().toString(), f.plotWindow().reduction().Observers[2]);
    // A line selected in the recording window shows in the plot's list too.
    f.selectRow(0);
    QCOMPARE(observers->currentIndex().data().toString(), f.plotWindow().reduction().Observers[0]);
}

// Forty chords 2 km apart: at the designed view many numbers find no room, and the status line
// says how many; zoomed in on them, fewer are left out.
void TestPlotWindowView::statusCountsNumbersLeftOut() {
    PlotWindowFixture f;
    QString error;
    QVERIFY(f.document.open(testsupport::TestData("plot/crowded.OBS"), &error));
    f.openAndActivate();
    const int crowded = f.w().numbersLeftOut();
    QVERIFY(crowded > 10);
    QVERIFY2(f.w().statusBar()->currentMessage().contains(
                 QStringLiteral("%1 record numbers are left out for lack of room").arg(crowded)),
             qPrintable(f.w().statusBar()->currentMessage()));
    wheel(f.get<PlotArea>("picPlot"), endOnScreen(f.w(), 20, 0), 8 * 120);
    QVERIFY(f.w().numbersLeftOut() < crowded);
    f.action("mnuPlaceNumbers")->trigger();
    QCOMPARE(f.w().numbersLeftOut(), 0);
    QVERIFY(!f.w().statusBar()->currentMessage().contains(QStringLiteral("left out for lack of room")));
}

// The example's half-extent is 406.2 km: centre boxes to +-1625, axes to 1625; orientation 0..180.
void TestPlotWindowView::boxRangesGrowWithTheEvent() {
    PlotWindowFixture f;
    f.openAndActivate();
    const auto range = [&](const char* name) {
        auto* s = f.get<SpinControl>(name);
        return std::pair(s->minimum(), s->maximum());
    };
    QCOMPARE(range("UpDown1"), std::pair(-1625, 1625));
    QCOMPARE(range("UpDown2"), std::pair(-1625, 1625));
    QCOMPARE(range("UpDown3"), std::pair(0, 1625));
    QCOMPARE(range("UpDown4"), std::pair(0, 1625));
    QCOMPARE(range("UpDown5"), std::pair(0, 180));
    QVERIFY(f.get<SpinControl>("UpDown5")->wrapping());
    // A small event keeps the designed ranges.
    f.setLines(exampleLines().mid(0, 2));
    f.activate();
    QCOMPARE(range("UpDown1"), std::pair(-900, 900));
    QCOMPARE(range("UpDown3"), std::pair(0, 999));
}

QTEST_MAIN(TestPlotWindowView)
#include "tst_plotwindowview.moc"
