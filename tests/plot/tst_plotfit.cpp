#include "plotfixture.h"

#include <QTest>

Q_DECLARE_METATYPE(plot::ViewState)

namespace {

// Two misses' closest approaches, on a plot of 10 px per km about (200, 200): one met, whose
// track point (5, 8) km is drawn at (150, 280), one not met, at (-6, -8) km, drawn at (260, 120).
plot::FitMarks TwoMisses() {
    plot::FitMarks marks;
    marks.misses.push_back({{5, 8}, {5, 5}, false});
    marks.misses.push_back({{-6, -8}, {-6, -5}, true});
    return marks;
}

plot::ViewState Plain(bool colour) {
    plot::ViewState v;
    v.PlotSuspended = false;
    v.PlotInColour = colour;
    v.ShowEventMarkers = false;
    v.ShowObserverNumbers = false;
    v.ShowStarPaths = false;
    return v;
}

} // namespace

// The marks of a fit on the plot, drawn with the ellipse in its colour, a constraint not met in
// the warning colour.
class TestPlotFit : public QObject {
    Q_OBJECT
private slots:
    void missesInTheirColours_data();
    void missesInTheirColours();
};

void TestPlotFit::missesInTheirColours_data() {
    QTest::addColumn<plot::ViewState>("view");
    QTest::newRow("colour") << Plain(true);
    QTest::newRow("black and white") << Plain(false);
}

void TestPlotFit::missesInTheirColours() {
    QFETCH(plot::ViewState, view);
    const reduce::Reduction r = plotfixture::chords({});
    const plot::EllipseTexts small{"0", "0", "2", "2", "0"}; // far from the marks
    const plot::Palette colours = plot::ColoursFor(view);
    view.Fit = TwoMisses();
    const QImage image = plotfixture::draw(view, r, plotfixture::centreAtOrigin(), small);
    QCOMPARE(image.pixelColor(150, 280), colours.ellipse);
    QCOMPARE(image.pixelColor(260, 120), colours.warning);
    // Joined to their limb points, 3 km (30 px) nearer the middle, marked there too.
    QVERIFY(plotfixture::shows(image, 150, 265, colours.ellipse, colours.background));
    QVERIFY(plotfixture::shows(image, 260, 135, colours.warning, colours.background));
    QVERIFY(plotfixture::shows(image, 150, 250 + 3, colours.ellipse, colours.background));
    QVERIFY(plotfixture::blank(image, 150, 240, colours.background, 3));

    // The not met line is twice as wide.
    auto coverage = [&](const QImage& im, int x, int y, QColor c) {
        double sum = 0;
        for (int dx = -4; dx <= 4; ++dx)
            sum += std::max(0.0, plotfixture::blendOf(im.pixelColor(x + dx, y), c, colours.background));
        return sum;
    };
    QVERIFY(coverage(image, 260, 135, colours.warning) > 1.6 * coverage(image, 150, 265, colours.ellipse));

    // Without the ellipse nothing of its fit is drawn.
    view.ShowEllipse = false;
    const QImage none = plotfixture::draw(view, r, plotfixture::centreAtOrigin(), small);
    QVERIFY(plotfixture::blank(none, 150, 270, colours.background, 12));
    QVERIFY(plotfixture::blank(none, 260, 130, colours.background, 12));
}

QTEST_MAIN(TestPlotFit)
#include "tst_plotfit.moc"
