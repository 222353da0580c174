// Where north and east lie on the drawing, checked on a real reduction: two observers on one
// meridian, the second 1 degree north of the first, under a body moving west. The map view
// shows where the observers stood relative to the shadow (north up, east right); the sky view
// is its mirror (north up, east left).
#include "plot/overlays.h"
#include "plot/plot.h"
#include "plotfixture.h"

#include "obsfile/records.h"
#include "reduce/reduce.h"

#include <QTest>

using namespace plotfixture;

namespace {

// The star high in the south for both (18:20 UT at 10 degrees east), the body's right ascension
// falling by 2 s of time an hour: far faster than the Earth turns the observers east.
const obsfile::EventHeader Event{"(1) Test", "2024", "3", "15", "TEST", "6",   "30",
                                 "0.0",      "20",   "0", "0",  "-2.0", "0.0", "8.0"};

QString Line(int number, const char* name, const char* latitude) {
    obsfile::ObservationRecord rec{name,  "10", "0",  "0",    latitude, "0",  "0",
                                   "300", "18", "20", "0.00", "18",     "20", "8.00"};
    return obsfile::RecordNumberText(number) + obsfile::EncodeObservation(rec);
}

struct Pair {
    reduce::Reduction reduction;
    reduce::Centre centre;
};

Pair Reduced() {
    reduce::Reference ref;
    Pair p;
    p.reduction =
        reduce::Reduce(astro::DataSet(), Event, {Line(1, "South", "45"), Line(2, "North", "46")}, ref);
    p.centre = reduce::centreOf(p.reduction);
    return p;
}

plot::ViewState MarkersOnly(bool sky) {
    plot::ViewState v;
    v.PlotSuspended = false;
    v.ShowObserverNumbers = false;
    v.ShowStarPaths = false;
    v.ShowEllipse = false;
    v.ShowTracks = false;
    v.SkyView = sky;
    return v;
}

constexpr int Size = 400;

} // namespace

class TestSkyView : public QObject {
    Q_OBJECT

private slots:
    void northAndEastOnTheDrawing_data();
    void northAndEastOnTheDrawing();
    void ellipseKeepsItsChordEnds();
    void titleNamesTheSkyView();
};

void TestSkyView::northAndEastOnTheDrawing_data() {
    QTest::addColumn<bool>("sky");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<double>("panX");
    QTest::newRow("map view") << false << 1.0 << 0.0;
    QTest::newRow("sky view") << true << 1.0 << 0.0;
    QTest::newRow("map view, zoomed and panned") << false << 0.5 << 20.0;
    QTest::newRow("sky view, zoomed and panned") << true << 0.5 << 20.0;
}

void TestSkyView::northAndEastOnTheDrawing() {
    QFETCH(bool, sky);
    QFETCH(double, zoom);
    QFETCH(double, panX);
    const Pair p = Reduced();
    QCOMPARE(p.reduction.Problems.unusableParallax, false);
    plot::ViewState view = MarkersOnly(sky);
    view.Transform = {zoom, panX, -5.0};
    const plot::Frame frame(QRectF(0, 0, Size, Size), p.centre.HalfExtent, 1.0f, {}, view.Transform, sky);
    const auto end = [&](int k, int j) {
        return frame.map(p.reduction.ChordX[size_t(k)][size_t(j)] - p.centre.CentreX,
                         p.reduction.ChordY[size_t(k)][size_t(j)] - p.centre.CentreY);
    };
    const QImage image = draw(view, p.reduction, p.centre, {}, Qt::black, Size);
    for (int k = 0; k < 2; ++k) {
        // Drawn where the frame puts them: the disappearance red, the reappearance green.
        QVERIFY(shows(image, qRound(end(k, 0).x()), qRound(end(k, 0).y()), Qt::red, Qt::black, 2));
        QVERIFY(shows(image, qRound(end(k, 1).x()), qRound(end(k, 1).y()), Qt::green, Qt::black, 2));
        // The shadow moves west: at the disappearance the observer stands at its western edge,
        // drawn left of the reappearance in the map view and right of it in the sky view.
        QCOMPARE(end(k, 0).x() > end(k, 1).x(), sky);
    }
    // The northern observer's chord above the southern one's in both views.
    QVERIFY(end(1, 0).y() < end(0, 0).y() - 10.0 && end(1, 1).y() < end(0, 1).y() - 10.0);

    const plot::Compass c = plot::CompassFor(frame, QRectF(0, 0, Size, Size));
    QVERIFY(c.north.y() < c.origin.y() && std::abs(c.north.x() - c.origin.x()) < 1e-9);
    QVERIFY(std::abs(c.east.y() - c.origin.y()) < 1e-9);
    QCOMPARE(c.east.x() < c.origin.x(), sky);
    // The arrows drawn as the compass says, and not mirrored.
    view.ShowEventMarkers = false;
    view.ShowArrows = true;
    const QImage arrows = draw(view, p.reduction, p.centre, {}, Qt::black, Size);
    for (const QPointF tip : {c.north, c.east}) {
        const QPointF mid = (c.origin + tip) / 2, mirrored = 2 * c.origin - mid;
        QVERIFY(shows(arrows, qRound(mid.x()), qRound(mid.y()), Qt::white, Qt::black));
        QVERIFY(blank(arrows, qRound(mirrored.x()), qRound(mirrored.y()), Qt::black));
    }
}

// The boxes mean the same ellipse in both views: an ellipse through four chord ends passes
// through them as drawn in the sky view too, and not through the places the map view has them.
void TestSkyView::ellipseKeepsItsChordEnds() {
    const plot::EllipseTexts boxes{"3", "-2", "14", "8", "25"};
    const plot::EllipseValues e = plot::ReadEllipse(boxes);
    reduce::Reduction r = chords({});
    for (int t : {20, 100, 200, 290}) {
        const QPointF a = plot::EllipsePoint(e, t), b = plot::EllipsePoint(e, t + 40);
        r.ChordX.push_back(row(float(a.x()), float(b.x()), reduce::NoValue, reduce::NoValue));
        r.ChordY.push_back(row(float(a.y()), float(b.y()), reduce::NoValue, reduce::NoValue));
        r.ChordLabel.append(QString::number(t));
    }
    for (bool sky : {false, true}) {
        plot::ViewState view = MarkersOnly(sky);
        view.ShowEventMarkers = false;
        view.ShowEllipse = true;
        const QImage image = draw(view, r, centreAtOrigin(), boxes);
        const plot::Frame frame(QRectF(0, 0, Size, Size), 10.0f, 1.0f, e, {}, sky);
        const QColor yellow = plot::ColoursFor(view).ellipse;
        for (size_t k = 0; k < r.ChordX.size(); ++k)
            for (size_t j = 0; j < 2; ++j) {
                const QPointF at = frame.map(r.ChordX[k][j], r.ChordY[k][j]);
                QVERIFY(shows(image, qRound(at.x()), qRound(at.y()), yellow, Qt::black));
                // Mirrored about the vertical through the origin, the end lies off the ellipse.
                QVERIFY(blank(image, qRound(2 * frame.origin().x() - at.x()), qRound(at.y()), Qt::black, 2));
            }
    }
}

void TestSkyView::titleNamesTheSkyView() {
    const plot::EllipseValues e = plot::ReadEllipse({});
    QCOMPARE(plot::TitleText(QStringLiteral("T   "), e), QStringLiteral("T    150 x 120 km"));
    QCOMPARE(plot::TitleText(QStringLiteral("T   "), e, true),
             QStringLiteral("T    150 x 120 km   sky view"));
}

QTEST_MAIN(TestSkyView)
#include "tst_skyview.moc"
