// The user's view of the plot (zoom, pan, the sky view, Fit view) and what the drawing adds for
// reading it (scale bar, arrows, visible markers, placed numbers, high-DPI images).
#include "plot/hidpi.h"
#include "plot/hittest.h"
#include "plot/overlays.h"
#include "plot/plot.h"
#include "plot/view.h"
#include "plotfixture.h"

#include <QTest>

#include <cmath>

using namespace plotfixture;
using plot::ViewState;

class TestPlotView : public QObject {
    Q_OBJECT

private slots:
    void zoomKeepsThePointUnderTheAnchor_data();
    void zoomKeepsThePointUnderTheAnchor();
    void panMovesTheDrawing();
    void resetGivesTheDesignedPixels();
    void fitViewLeavesOutExcludedRows();
    void scaleBarMatchesItsLabel_data();
    void scaleBarMatchesItsLabel();
    void visibleMarkers_data();
    void visibleMarkers();
    void numbersNeverOverlap();
    void twiceThePixelsAtRatio2();
    void radialResidual_data();
    void radialResidual();
    void hitsEndsBeforeChords();
};

namespace {

ViewState only(bool markers, bool numbers) {
    ViewState v;
    v.PlotSuspended = false;
    v.ShowEventMarkers = markers;
    v.ShowObserverNumbers = numbers;
    v.ShowStarPaths = false;
    v.ShowEllipse = false;
    return v;
}

// Centre and size of the pixels of `colour` (over black), or an empty rectangle.
QRectF inkOf(const QImage& image, QColor colour, const QRect& within = QRect(0, 0, 100000, 100000)) {
    int minX = INT_MAX, minY = INT_MAX, maxX = -1, maxY = -1;
    const QRect r = within.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (blendOf(image.pixelColor(x, y), colour, Qt::black) >= 0.3) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    return maxX < 0 ? QRectF() : QRectF(QPointF(minX, minY), QPointF(maxX + 1, maxY + 1));
}

} // namespace

// The plot point under the anchor is the same before and after the zoom, in both mirrors and
// from a view already zoomed and panned; the drawn marker there stays under the anchor.
void TestPlotView::zoomKeepsThePointUnderTheAnchor_data() {
    QTest::addColumn<QPointF>("anchor");
    QTest::addColumn<double>("factor");
    QTest::addColumn<bool>("sky");
    QTest::addColumn<double>("startZoom");
    QTest::newRow("in, off centre") << QPointF(300, 120) << 2.0 << false << 1.0;
    QTest::newRow("out, at a corner") << QPointF(10, 390) << 0.5 << false << 1.0;
    QTest::newRow("in, sky view") << QPointF(250, 320) << 1.25 << true << 1.0;
    QTest::newRow("from a zoomed view") << QPointF(50, 60) << 3.0 << false << 7.0;
}

void TestPlotView::zoomKeepsThePointUnderTheAnchor() {
    QFETCH(QPointF, anchor);
    QFETCH(double, factor);
    QFETCH(bool, sky);
    QFETCH(double, startZoom);
    const plot::ViewTransform start{startZoom, 1.5, -2.0};
    const plot::Frame before(QRectF(0, 0, 400, 400), 10.0f, 1.0f, {}, start, sky);
    const QPointF under = before.unmap(anchor);
    const plot::ViewTransform zoomed = plot::ZoomedAbout(before, anchor, factor);
    QCOMPARE(zoomed.Zoom, startZoom * factor);
    const plot::Frame after(QRectF(0, 0, 400, 400), 10.0f, 1.0f, {}, zoomed, sky);
    const QPointF again = after.map(under.x(), under.y());
    QVERIFY2(std::abs(again.x() - anchor.x()) < 1e-9 && std::abs(again.y() - anchor.y()) < 1e-9,
             qPrintable(QString("(%1, %2)").arg(again.x()).arg(again.y())));

    // A disappearance marker at the plot point under the anchor is drawn there, at both zooms.
    ViewState v = only(true, false);
    v.SkyView = sky;
    auto r = chords({row(float(under.x()), reduce::NoValue, 0, reduce::NoValue)});
    r.ChordY[0][0] = float(under.y());
    for (const plot::ViewTransform& t : {start, zoomed}) {
        v.Transform = t;
        const QRectF ink = inkOf(draw(v, r, centreAtOrigin(), {}), Qt::red);
        QVERIFY(std::abs(ink.center().x() - anchor.x()) <= 1.0 &&
                std::abs(ink.center().y() - anchor.y()) <= 1.0);
    }
}

void TestPlotView::panMovesTheDrawing() {
    auto r = chords({row(2, reduce::NoValue, 0, reduce::NoValue)});
    r.ChordY[0][0] = 3.0f;
    for (bool sky : {false, true}) {
        ViewState v = only(true, false);
        v.SkyView = sky;
        const QRectF before = inkOf(draw(v, r, centreAtOrigin(), {}), Qt::red);
        const plot::Frame frame(QRectF(0, 0, 400, 400), 10.0f, 1.0f, {}, {}, sky);
        v.Transform = plot::PannedBy(frame, QPointF(37, -21));
        const QRectF after = inkOf(draw(v, r, centreAtOrigin(), {}), Qt::red);
        QCOMPARE(after.center(), before.center() + QPointF(37, -21));
    }
}

// After zooming and panning, the identity view draws exactly what the designed drawing does.
void TestPlotView::resetGivesTheDesignedPixels() {
    ViewState v = only(true, true);
    v.ShowStarPaths = true;
    v.ShowEllipse = true;
    const auto r = chords({row(-5, 5, -9, 9), row(-3, 2, -7, 6)});
    const QImage designed = draw(v, r, centreAtOrigin(), {"2", "1", "15", "12", "30"});
    const plot::Frame frame(QRectF(0, 0, 400, 400), 10.0f, 1.0f, {});
    v.Transform = plot::PannedBy(
        plot::Frame(QRectF(0, 0, 400, 400), 10.0f, 1.0f, {}, plot::ZoomedAbout(frame, QPointF(120, 80), 3.0)),
        QPointF(15, 40));
    QVERIFY(draw(v, r, centreAtOrigin(), {"2", "1", "15", "12", "30"}) != designed);
    v.Transform = {};
    QCOMPARE(draw(v, r, centreAtOrigin(), {"2", "1", "15", "12", "30"}), designed);
}

// Three chords near (100, 50) km and one far outlier marked not to be fitted: the view puts the
// three in the middle half of the area, as the designed drawing puts all end points.
void TestPlotView::fitViewLeavesOutExcludedRows() {
    reduce::Reduction r =
        chords({row(95, 105, 0, 0), row(90, 110, 0, 0), row(96, 104, 0, 0), row(-900, -880, 0, 0)});
    const float ys[] = {46, 50, 54, 700};
    for (size_t k = 0; k < 4; ++k)
        r.ChordY[k] = row(ys[k], ys[k], 0, 0);
    const reduce::Centre centre = reduce::centreOf(r);
    const plot::Frame frame(QRectF(0, 0, 400, 400), centre.HalfExtent, 1.0f, {});
    const std::vector<bool> excluded{false, false, false, true};
    const auto fitted = plot::FitView(frame, {}, r, centre, 4, excluded);
    QVERIFY(fitted);
    const plot::Frame view(QRectF(0, 0, 400, 400), centre.HalfExtent, 1.0f, {}, *fitted);
    // The used box runs from (90, 46) to (110, 54) km: its centre at the area's middle, its wider
    // side (20 km) over the middle half (200 px).
    const QPointF a = view.map(110 - centre.CentreX, 46 - centre.CentreY);
    const QPointF b = view.map(90 - centre.CentreX, 54 - centre.CentreY);
    QCOMPARE(qRound((a.x() + b.x()) / 2), 200);
    QCOMPARE(qRound((a.y() + b.y()) / 2), 200);
    QCOMPARE(qRound(b.x() - a.x()), 200);
    const QPointF outlier = view.map(-900 - centre.CentreX, 700 - centre.CentreY);
    QVERIFY(!QRectF(0, 0, 400, 400).contains(outlier));
    // Nothing left to fit: no view.
    QVERIFY(!plot::FitView(frame, {}, r, centre, 4, {true, true, true, true}));
    // Without exclusions the fitted view is the designed one, exactly.
    const auto all = plot::FitView(frame, {}, r, centre, 4, {});
    QVERIFY(all && all->isIdentity());
}

// At 10 px per km (H = 10 km on 400 px, S = 1) the bar may be 100 px long. The bar is found in
// the image as the longest run of white pixels at the bottom left; its length must be the
// labelled length times the pixels per km.
void TestPlotView::scaleBarMatchesItsLabel_data() {
    QTest::addColumn<float>("halfExtent");
    QTest::addColumn<float>("scale");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QString>("label");
    QTest::addColumn<double>("km");
    QTest::newRow("10 px per km: 10 km") << 10.0f << 1.0f << 1.0 << "10 km" << 10.0;
    QTest::newRow("15 px per km: 5 km") << 10.0f << 1.5f << 1.0 << "5 km" << 5.0;
    QTest::newRow("view zoom 3, 30 px per km: 2 km") << 10.0f << 1.0f << 3.0 << "2 km" << 2.0;
    QTest::newRow("0.2 px per km: 500 km") << 250.0f << 0.5f << 1.0 << "500 km" << 500.0;
    QTest::newRow("1000 px per km: 0.1 km") << 0.1f << 1.0f << 1.0 << "0.1 km" << 0.1;
}

void TestPlotView::scaleBarMatchesItsLabel() {
    QFETCH(float, halfExtent);
    QFETCH(float, scale);
    QFETCH(double, zoom);
    QFETCH(QString, label);
    QFETCH(double, km);
    ViewState v = only(false, false);
    v.ShowScaleBar = true;
    v.PlotScale = scale;
    v.Transform.Zoom = zoom;
    const plot::Frame frame(QRectF(0, 0, 400, 400), halfExtent, scale, {}, v.Transform);
    const auto bar = plot::ScaleBarFor(frame.pixelsPerUnit(), 100.0);
    QVERIFY(bar);
    QCOMPARE(bar->label, label);
    const QImage image = draw(v, chords({}), centreAtOrigin(halfExtent), {});
    int longest = 0;
    for (int y = 300; y < 400; ++y) {
        int run = 0;
        for (int x = 0; x < 200; ++x) {
            run = blendOf(image.pixelColor(x, y), Qt::white, Qt::black) >= 0.5 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    QVERIFY2(std::abs(longest - km * frame.pixelsPerUnit()) <= 1.0, qPrintable(QString::number(longest)));
}

// Radius of the disappearance marker as drawn, in device pixels: 1/S units when that is larger,
// at least 3 device-independent pixels when visible markers are on.
void TestPlotView::visibleMarkers_data() {
    QTest::addColumn<float>("halfExtent");
    QTest::addColumn<float>("scale");
    QTest::addColumn<int>("ratio");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<double>("radius");
    // 1/S units are W / 4H pixels: 0.1 px for H = 1000 on 400 px.
    QTest::newRow("designed, tiny") << 1000.0f << 2.0f << 1 << false << 0.1;
    QTest::newRow("visible at S = 2") << 1000.0f << 2.0f << 1 << true << 3.0;
    QTest::newRow("visible at S = 2, ratio 2") << 1000.0f << 2.0f << 2 << true << 6.0;
    QTest::newRow("1/S larger stays") << 10.0f << 2.0f << 1 << true << 10.0;
}

void TestPlotView::visibleMarkers() {
    QFETCH(float, halfExtent);
    QFETCH(float, scale);
    QFETCH(int, ratio);
    QFETCH(bool, visible);
    QFETCH(double, radius);
    ViewState v = only(true, false);
    v.PlotScale = scale;
    v.VisibleMarkers = visible;
    const auto r = chords({row(0, reduce::NoValue, 0, reduce::NoValue)});
    const QImage image =
        plot::RenderImageAt(QSize(400, 400), 96, ratio, v, r, centreAtOrigin(halfExtent), {}, 1);
    const QRectF ink = inkOf(image, Qt::red);
    if (radius < 1.0) {
        QVERIFY(ink.isNull() || ink.width() <= 2.0);
        return;
    }
    // The outline's outer edge: a pixel beyond the radius on each side.
    QVERIFY2(std::abs(ink.width() / 2.0 - radius) <= 1.0, qPrintable(QString::number(ink.width())));
    QVERIFY2(std::abs(ink.height() / 2.0 - radius) <= 1.0, qPrintable(QString::number(ink.height())));
}

// Thirty chords 0.25 km apart at 10 px per km put their numbers on top of each other. Placed,
// no two cells overlap, all lie on the area, and every end on the area is either placed or
// counted as left out; zoomed in four times about the middle (all ends still on the area), every
// number is back.
void TestPlotView::numbersNeverOverlap() {
    std::vector<reduce::ChordRow> xs;
    for (int k = 0; k < 30; ++k)
        xs.push_back(row(-1.0f - 0.02f * k, 1.0f + 0.02f * k, 0, 0));
    auto r = chords(xs);
    for (int k = 0; k < 30; ++k)
        r.ChordY[size_t(k)] = row(-3.0f + 0.25f * k, -3.0f + 0.25f * k + 0.1f, 0, 0);
    ViewState v = only(true, true);
    v.PlaceNumbers = true;
    v.VisibleMarkers = true;
    v.ShowScaleBar = true;
    v.ShowArrows = true;
    const auto check = [&](const plot::PlotResult& result) {
        const QRectF area(0, 0, 400, 400);
        for (size_t i = 0; i < result.numberCells.size(); ++i) {
            QVERIFY(area.contains(result.numberCells[i]));
            for (size_t j = i + 1; j < result.numberCells.size(); ++j)
                QVERIFY2(!result.numberCells[i].intersects(result.numberCells[j]),
                         qPrintable(QString("cells %1 and %2").arg(i).arg(j)));
        }
        QCOMPARE(int(result.numberCells.size()) + result.numbersLeftOut, 60);
    };
    plot::PlotResult crowded;
    plot::RenderImageAt(QSize(400, 400), 96, 1, v, r, centreAtOrigin(), {}, 30, &crowded);
    check(crowded);
    QVERIFY(crowded.numbersLeftOut > 0);
    QVERIFY(crowded.numberCells.size() > 20); // moved aside rather than dropped where there is room

    v.Transform.Zoom = 4.0;
    plot::PlotResult zoomed;
    plot::RenderImageAt(QSize(400, 400), 96, 1, v, r, centreAtOrigin(), {}, 30, &zoomed);
    check(zoomed);
    QCOMPARE(zoomed.numbersLeftOut, 0);
}

// At ratio 2 the image has twice the pixels each way and everything lands at twice the device
// position and size: the plot is drawn at that resolution, not drawn small and doubled, and its
// lines are two sharp pixel rows, as thick to the eye as the one row at ratio 1.
void TestPlotView::twiceThePixelsAtRatio2() {
    ViewState v = only(true, false);
    v.ShowStarPaths = true;
    const auto r = chords({row(-5, 5, 0, 0)});
    const QImage one = plot::RenderImageAt(QSize(200, 200), 96, 1, v, r, centreAtOrigin(5.0f), {}, 1);
    const QImage two = plot::RenderImageAt(QSize(200, 200), 96, 2, v, r, centreAtOrigin(5.0f), {}, 1);
    QCOMPARE(one.size(), QSize(200, 200));
    QCOMPARE(two.size(), QSize(400, 400));
    QCOMPARE(two.devicePixelRatio(), 2.0);
    for (QColor c : {QColor(Qt::red), QColor(Qt::green)}) {
        const QRectF a = inkOf(one, c), b = inkOf(two, c);
        QVERIFY(std::abs(b.center().x() - 2 * a.center().x()) <= 1.5);
        QVERIFY(std::abs(b.center().y() - 2 * a.center().y()) <= 1.5);
        QVERIFY(std::abs(b.width() - 2 * a.width()) <= 2.0);
    }
    // The title: twice as tall in pixels.
    const QRectF titleOne = inkOf(one, Qt::white, QRect(0, 0, 200, 20));
    const QRectF titleTwo = inkOf(two, Qt::white, QRect(0, 0, 400, 40));
    QVERIFY(std::abs(titleTwo.height() - 2 * titleOne.height()) <= 2.0);
    // The path between the markers is as thick to the eye as at ratio 1: two pixel rows where
    // one has one (its cover summed across it), and sharp: each row full, not a blurred spread.
    const auto across = [](const QImage& image, int x, int from, int to, double* peak) {
        double cover = 0.0;
        for (int y = from; y < to; ++y) {
            const double c = std::max(0.0, blendOf(image.pixelColor(x, y), Qt::white, Qt::black));
            cover += c;
            *peak = std::max(*peak, c);
        }
        return cover;
    };
    double peakOne = 0.0, peakTwo = 0.0;
    const double coverOne = across(one, 100, 75, 125, &peakOne);
    const double coverTwo = across(two, 200, 150, 250, &peakTwo);
    QVERIFY2(coverOne > 0.8 && coverOne < 1.3, qPrintable(QString::number(coverOne)));
    QVERIFY2(coverTwo > 1.7 && coverTwo < 2.4, qPrintable(QString::number(coverTwo)));
    QVERIFY2(peakTwo > 0.9, qPrintable(QString::number(peakTwo)));
}

// Distances worked by hand: the ellipse's centre is (-X0, -Y0) in plot units, its major axis
// (a) vertical at orientation 0 and turned to the horizontal at 90.
void TestPlotView::radialResidual_data() {
    QTest::addColumn<QString>("x0");
    QTest::addColumn<QString>("pa");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<double>("residual");
    QTest::newRow("outside along the major axis") << "0"
                                                  << "0" << QPointF(0, 12) << 2.0;
    QTest::newRow("inside along the minor axis") << "0"
                                                 << "0" << QPointF(4, 0) << -1.0;
    QTest::newRow("turned 90: major axis across") << "0"
                                                  << "90" << QPointF(-12, 0) << 2.0;
    QTest::newRow("turned 180: as 0") << "0"
                                      << "180" << QPointF(0, -13) << 3.0;
    QTest::newRow("centre moved by X0") << "4"
                                        << "0" << QPointF(-4 + 7, 0) << 2.0;
    // Along the diagonal of a 20 by 10 ellipse: radius 1 / sqrt(0.5/25 + 0.5/100) = 6.3246 km.
    QTest::newRow("on the diagonal") << "0"
                                     << "0" << QPointF(7, 7) << std::hypot(7.0, 7.0) - 6.324555320;
}

void TestPlotView::radialResidual() {
    QFETCH(QString, x0);
    QFETCH(QString, pa);
    QFETCH(QPointF, point);
    QFETCH(double, residual);
    const plot::EllipseValues e = plot::ReadEllipse({x0, "0", "20", "10", pa});
    const auto got = plot::RadialResidual(e, point.x(), point.y());
    QVERIFY(got);
    QVERIFY2(std::abs(*got - residual) < 1e-6, qPrintable(QString::number(*got)));
}

// At 10 px per km: a point near an end hits the end (the nearer of two), a point on the chord
// between hits the chord, one far off hits nothing; a chord with one end only has no segment.
void TestPlotView::hitsEndsBeforeChords() {
    const float nv = reduce::NoValue;
    const auto r = chords({row(-5, 5, -9, 9), row(-3, 3, -9, 9), row(8, nv, 9, nv)});
    const plot::Frame f(QRectF(0, 0, 400, 400), 10.0f, 1.0f, {});
    const auto hit = [&](QPointF p) { return plot::HitAt(f, r, centreAtOrigin(), 3, p, 4.0); };
    QCOMPARE(hit(QPointF(252, 201)), std::optional<plot::Hit>(plot::Hit{0, 0})); // row 0's D at (250, 200.5)
    QCOMPARE(hit(QPointF(169, 200)), std::optional<plot::Hit>(plot::Hit{1, 1})); // row 1's R at (170, 200.5)
    QCOMPARE(hit(QPointF(200, 202)),
             std::optional<plot::Hit>(plot::Hit{1, -1})); // both chords: the later row
    QCOMPARE(hit(QPointF(240, 150)), std::optional<plot::Hit>());
    QCOMPARE(hit(QPointF(150, 200)), std::optional<plot::Hit>(plot::Hit{0, 1}));
    QCOMPARE(hit(QPointF(130, 200)), std::optional<plot::Hit>()); // beside row 2's lone end (120)
    QCOMPARE(hit(QPointF(121, 200)), std::optional<plot::Hit>(plot::Hit{2, 0}));
}

QTEST_MAIN(TestPlotView)
#include "tst_plotview.moc"
