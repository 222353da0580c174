#include "plotfixture.h"

#include "plot/tracks.h"

#include <QTest>

using plotfixture::row;

Q_DECLARE_METATYPE(reduce::ChordRow)

namespace {

const QColor black(0, 0, 0), white(255, 255, 255), red(255, 0, 0);

// Everything of the designed drawing off, so that only what the details add is drawn.
plot::ViewState detailsOnly() {
    plot::ViewState v;
    v.PlotSuspended = false;
    v.ShowEventMarkers = false;
    v.ShowObserverNumbers = false;
    v.ShowStarPaths = false;
    v.ShowEllipse = false;
    return v;
}

obsfile::RecordDetails detailsOf(const char* tail) {
    return obsfile::ParseRecordDetails(QString(60, u' ') + QLatin1StringView(tail));
}

// One row whose chord runs from x = -3 km (disappearance) to 3 km (reappearance) along y = 0.05
// at 0.1 km/s (6 km a minute), with a track from x = -8 to 8 km along y = 0.05 + `trackY`.
reduce::Reduction withDetails(const char* tail, bool timed = true, float trackY = 0.0f) {
    const reduce::ChordRow none{reduce::NoValue, reduce::NoValue, reduce::NoValue, reduce::NoValue};
    reduce::Reduction r = plotfixture::chords({timed ? row(-3, 3, -9, 9) : none});
    r.Details = {detailsOf(tail)};
    if (r.Details[0].hasInterval())
        r.Tracks = {{{-8, -4, 0, 4, 8},
                     {0.05f + trackY, 0.05f + trackY, 0.05f + trackY, 0.05f + trackY, 0.05f + trackY},
                     {21.0f, 21.01f, 21.02f, 21.03f, 21.04f}}};
    return r;
}

QImage draw(const plot::ViewState& v, const reduce::Reduction& r) {
    return plotfixture::draw(v, r, plotfixture::centreAtOrigin(), {});
}

// The columns of pixel row y, from x0 to x1, that show `colour` over black.
QList<int> shownColumns(const QImage& image, int y, int x0, int x1, QColor colour) {
    QList<int> xs;
    for (int x = x0; x <= x1; ++x)
        if (plotfixture::blendOf(image.pixelColor(x, y), colour, black) >= 0.3)
            xs << x;
    return xs;
}

int runs(const QList<int>& xs) {
    int n = xs.isEmpty() ? 0 : 1;
    for (qsizetype i = 1; i < xs.size(); ++i)
        n += xs[i] != xs[i - 1] + 1;
    return n;
}

} // namespace

class TestPlotDetails : public QObject {
    Q_OBJECT
private slots:
    void errorBarIsSigmaTimesSpeed();
    void negativeTrackDashedWithNumber();
    void positiveTrackOnlyOutsideChord();
    void outsideChord_data();
    void outsideChord();
    void notInFitIsDimmed();
    void togglesLeaveThemOut();
};

// sigmaD = 20 s at 0.1 km/s: a bar of 2 km to either side of the disappearance at x = -3 km,
// so from x = -5 to -1 km, pixel columns 250 to 210 at 10 px per km.
void TestPlotDetails::errorBarIsSigmaTimesSpeed() {
    const reduce::Reduction r = withDetails("|sigmaD=20");
    const std::optional<QLineF> bar = plot::ErrorBar(r, plotfixture::centreAtOrigin(), 0, 0);
    QVERIFY(bar);
    QCOMPARE(bar->length(), 4.0);
    QCOMPARE(bar->center(), QPointF(-3.0, double(0.05f)));
    QVERIFY(!plot::ErrorBar(r, plotfixture::centreAtOrigin(), 0, 1)); // no sigmaR

    const QImage image = draw(detailsOnly(), r);
    const QList<int> xs = shownColumns(image, 200, 0, 399, red);
    QVERIFY(!xs.isEmpty());
    QVERIFY2(std::abs(xs.front() - 210) <= 1 && std::abs(xs.back() - 250) <= 1,
             qPrintable(QString("bar from %1 to %2").arg(xs.front()).arg(xs.back())));
    QCOMPARE(runs(xs), 1);
}

// A miss: its whole track dashed in the path colour, its number at the start (x = -8 km, on the
// right: x grows to the left).
void TestPlotDetails::negativeTrackDashedWithNumber() {
    const reduce::Reduction r = withDetails("|start=21:00:00 end=21:02:24", false, 5.0f);
    QCOMPARE(int(reduce::OutcomeOf(r, 0)), int(reduce::Outcome::Negative));
    plot::ViewState v = detailsOnly();
    v.ShowObserverNumbers = true;
    const QImage image = draw(v, r);
    const QList<int> xs = shownColumns(image, 250, 100, 300, white);
    QVERIFY(!xs.isEmpty());
    QVERIFY(xs.front() <= 122 && xs.back() >= 278);
    QVERIFY2(runs(xs) >= 8, "the line is dashed");
    bool number = false;
    for (int y = 252; y < 266 && !number; ++y)
        number = !shownColumns(image, y, 281, 295, white).isEmpty();
    QVERIFY2(number, "the record number stands at the start");
}

// A positive record's track is drawn outside its chord only, thin and dotted.
void TestPlotDetails::positiveTrackOnlyOutsideChord() {
    const QImage image = draw(detailsOnly(), withDetails("|start=21:00:00 end=21:02:24"));
    int outside = 0, inside = 0;
    for (int x = 150; x <= 250; ++x) {
        const bool shown = plotfixture::blendOf(image.pixelColor(x, 200), white, black) > 0.05;
        (x < 228 && x > 172 ? inside : outside) += shown;
    }
    QCOMPARE(inside, 0);
    QVERIFY(outside > 4);
}

// The parts outside the chord, each from where to where (x, km); the track runs from -8 to 8.
void TestPlotDetails::outsideChord_data() {
    QTest::addColumn<reduce::ChordRow>("chordX");
    QTest::addColumn<QList<double>>("ends");
    const float n = reduce::NoValue;
    QTest::newRow("both ends") << row(-3, 3, -9, 9) << QList<double>{-8, -3, 3, 8};
    QTest::newRow("disappearance only") << row(-3, n, -9, n) << QList<double>{-8, -3};
    QTest::newRow("reappearance only") << row(n, 3, n, 9) << QList<double>{3, 8};
    QTest::newRow("no end: all of it") << row(n, n, n, n) << QList<double>{-8, 8};
    QTest::newRow("ends beyond the interval") << row(-20, 20, -26, 26) << QList<double>{};
}

void TestPlotDetails::outsideChord() {
    QFETCH(reduce::ChordRow, chordX);
    QFETCH(QList<double>, ends);
    reduce::Reduction r = withDetails("|result=positive start=21:00:00 end=21:02:24");
    r.ChordX[0] = chordX;
    QList<double> got;
    for (const QPolygonF& part : plot::TrackOutsideChord(r, plotfixture::centreAtOrigin(), 0))
        got << part.front().x() << part.back().x();
    QCOMPARE(got, ends);
}

// fit=no: the record's marker in red brought 60 % of the way to the background.
void TestPlotDetails::notInFitIsDimmed() {
    plot::ViewState v = detailsOnly();
    v.ShowEventMarkers = true;
    const QColor dimRed = plot::Dimmed(red, black);
    QCOMPARE(dimRed, QColor(102, 0, 0));
    for (const char* tail : {"|fit=no", "|x=1"}) {
        const QImage image = draw(v, withDetails(tail));
        int brightest = 0;
        for (int y = 190; y < 210; ++y)
            for (int x = 220; x < 240; ++x)
                brightest = std::max(brightest, image.pixelColor(x, y).red());
        QVERIFY2(tail[1] == 'f' ? brightest <= 102 && brightest > 50 : brightest > 200, tail);
    }
    // Its numbers too, also where they are placed clear of each other.
    for (bool placed : {false, true}) {
        plot::ViewState numbers = detailsOnly();
        numbers.ShowObserverNumbers = true;
        numbers.PlaceNumbers = placed;
        const QImage image = draw(numbers, withDetails("|fit=no"));
        int brightest = 0;
        for (int y = 170; y < 230; ++y)
            for (int x = 140; x < 260; ++x)
                brightest = std::max(brightest, image.pixelColor(x, y).green());
        QVERIFY2(brightest <= 102 && brightest > 50, placed ? "placed" : "at the ends");
    }
}

void TestPlotDetails::togglesLeaveThemOut() {
    plot::ViewState v = detailsOnly();
    v.ShowTracks = false;
    QVERIFY(
        shownColumns(draw(v, withDetails("|start=21:00:00 end=21:02:24", false, 5.0f)), 250, 0, 399, white)
            .isEmpty());
    v.ShowErrorBars = false;
    QVERIFY(shownColumns(draw(v, withDetails("|sigmaD=20")), 200, 0, 399, red).isEmpty());
}

QTEST_MAIN(TestPlotDetails)
#include "tst_plotdetails.moc"
