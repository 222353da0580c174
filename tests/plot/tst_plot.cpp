#include "plot/plot.h"
#include "plotfixture.h"

#include <QFont>
#include <QFontMetricsF>
#include <QTest>

#include <cmath>
#include <limits>

using namespace plotfixture;
using plot::EllipseTexts;
using plot::ViewState;

class TestPlot : public QObject {
    Q_OBJECT

private slots:
    void frame_data();
    void frame();
    void fallbackExtent_data();
    void fallbackExtent();
    void ellipsePoints_data();
    void ellipsePoints();
    void axisNumber_data();
    void axisNumber();
    void titleText();
    void colours_data();
    void colours();
    void titleIsOpaque();
    void fittedTitle();
    void suspendedDrawsNothing();
    void paperIsNotCleared();
    void paths_data();
    void paths();
    void pathsOnImagesAsThePainterDrawsThem_data();
    void pathsOnImagesAsThePainterDrawsThem();
    void markersKeepTheirSizeWhenZoomed();
    void labelsAtTheirEnds();
    void absurdValuesNeverHang_data();
    void absurdValuesNeverHang();
};

namespace {
ViewState screen() {
    ViewState v;
    v.PlotSuspended = false;
    return v;
}
ViewState onlyPaths(bool inverse) {
    ViewState v = screen();
    v.ShowEventMarkers = false;
    v.ShowObserverNumbers = false;
    v.ShowEllipse = false;
    v.DrawInverse = inverse;
    return v;
}
} // namespace

// The edges of the area in plot units: left x = 2H/S, right -2H/S, top y = -2H/S, bottom
// -2H/S + 4rH/S; expected device positions worked out by hand.
void TestPlot::frame_data() {
    QTest::addColumn<QRectF>("target");
    QTest::addColumn<float>("h");
    QTest::addColumn<float>("s");
    QTest::addColumn<QPointF>("plotPoint");
    QTest::addColumn<QPointF>("device");

    const QRectF square(0, 0, 400, 400);
    QTest::newRow("origin in the middle") << square << 40.0f << 1.0f << QPointF(0, 0) << QPointF(200, 200);
    QTest::newRow("left edge at 2H") << square << 40.0f << 1.0f << QPointF(80, 0) << QPointF(0, 200);
    QTest::newRow("x grows to the left") << square << 40.0f << 1.0f << QPointF(-40, 0) << QPointF(300, 200);
    QTest::newRow("top edge at -2H") << square << 40.0f << 1.0f << QPointF(0, -80) << QPointF(200, 0);
    QTest::newRow("y grows downward") << square << 40.0f << 1.0f << QPointF(0, 40) << QPointF(200, 300);
    QTest::newRow("scale 2 halves the range")
        << square << 40.0f << 2.0f << QPointF(40, 40) << QPointF(0, 400);
    QTest::newRow("scale 0.5 doubles it") << square << 40.0f << 0.5f << QPointF(160, 0) << QPointF(0, 200);
    // Portrait page, r = 2: origin at 1/(2r) of the height, bottom edge at -2H + 4rH = 240.
    QTest::newRow("portrait bottom edge")
        << QRectF(0, 0, 400, 800) << 40.0f << 1.0f << QPointF(-80, 240) << QPointF(400, 800);
    QTest::newRow("offset target") << QRectF(50, 20, 400, 400) << 40.0f << 1.0f << QPointF(0, 0)
                                   << QPointF(250, 220);
}

void TestPlot::frame() {
    QFETCH(QRectF, target);
    QFETCH(float, h);
    QFETCH(float, s);
    QFETCH(QPointF, plotPoint);
    QFETCH(QPointF, device);
    const plot::Frame f(target, h, s, plot::EllipseValues{});
    const QPointF got = f.map(plotPoint.x(), plotPoint.y());
    QCOMPARE(got.x(), device.x());
    QCOMPARE(got.y(), device.y());
}

// HalfExtent 0 (one end point) or -10000 (none): the ellipse's larger semi-axis, else 50 km.
void TestPlot::fallbackExtent_data() {
    QTest::addColumn<float>("h");
    QTest::addColumn<float>("a");
    QTest::addColumn<float>("b");
    QTest::addColumn<double>("used");
    QTest::newRow("points give the extent") << 40.0f << 75.0f << 60.0f << 40.0;
    QTest::newRow("single point, ellipse") << 0.0f << 75.0f << 60.0f << 75.0;
    QTest::newRow("minor larger") << 0.0f << 10.0f << 60.0f << 60.0;
    QTest::newRow("no point") << -10000.0f << 75.0f << 60.0f << 75.0;
    QTest::newRow("no point, no ellipse") << -10000.0f << 0.0f << 0.0f << 50.0;
    QTest::newRow("negative axes") << 0.0f << -5.0f << -6.0f << 50.0;
    QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN() << 75.0f << 60.0f << 75.0;
    QTest::newRow("infinite axes") << 0.0f << std::numeric_limits<float>::infinity() << 1.0f << 50.0;
}

void TestPlot::fallbackExtent() {
    QFETCH(float, h);
    QFETCH(float, a);
    QFETCH(float, b);
    QFETCH(double, used);
    plot::EllipseValues e;
    e.a = a;
    e.b = b;
    const plot::Frame f(QRectF(0, 0, 400, 400), h, 1.0f, e);
    QCOMPARE(f.halfExtent(), used);
    QVERIFY(f.pixelsPerUnit() > 0); // never mirrored, never zero-width
}

// Ellipse points in plot units with 1 px per unit (H = 100 on 400 px), shown as device offsets
// from the origin (right and down positive). Worked by hand from u = b sin t, v = a cos t,
// x = u c - v s - X0, y = u s + v c - Y0.
void TestPlot::ellipsePoints_data() {
    QTest::addColumn<QString>("x0");
    QTest::addColumn<QString>("y0");
    QTest::addColumn<QString>("major");
    QTest::addColumn<QString>("minor");
    QTest::addColumn<QString>("pa");
    QTest::addColumn<int>("t");
    QTest::addColumn<QPointF>("offset");

    QTest::newRow("pa 0: major axis vertical, t 0 below") << "0"
                                                          << "0"
                                                          << "150"
                                                          << "120"
                                                          << "0" << 0 << QPointF(0, 75);
    QTest::newRow("pa 0: t 180 above") << "0"
                                       << "0"
                                       << "150"
                                       << "120"
                                       << "0" << 180 << QPointF(0, -75);
    QTest::newRow("pa 0: minor axis horizontal") << "0"
                                                 << "0"
                                                 << "150"
                                                 << "120"
                                                 << "0" << 90 << QPointF(-60, 0);
    QTest::newRow("pa 90: major axis horizontal") << "0"
                                                  << "0"
                                                  << "150"
                                                  << "120"
                                                  << "90" << 180 << QPointF(-75, 0);
    // Counter-clockwise: the upper end moves from straight up towards the left.
    QTest::newRow("pa 30: upper end to the left")
        << "0"
        << "0"
        << "100"
        << "40"
        << "30" << 180 << QPointF(-50 * 0.5, -50 * std::sqrt(3.0) / 2);
    QTest::newRow("X0 positive moves right") << "20"
                                             << "0"
                                             << "150"
                                             << "120"
                                             << "0" << 0 << QPointF(20, 75);
    QTest::newRow("Y0 positive moves up") << "0"
                                          << "20"
                                          << "150"
                                          << "120"
                                          << "0" << 0 << QPointF(0, 55);
    QTest::newRow("boxes read by the leading-number rule") << " 20km"
                                                           << "abc"
                                                           << "150.0 "
                                                           << "120"
                                                           << "0" << 0 << QPointF(20, 75);
    QTest::newRow("major 0: a segment on the minor axis") << "0"
                                                          << "0"
                                                          << "0"
                                                          << "120"
                                                          << "0" << 90 << QPointF(-60, 0);
    QTest::newRow("t 360 closes the curve")
        << "3"
        << "4"
        << "150"
        << "120"
        << "17" << 360
        << QPointF(3 + 75 * std::sin(17 / 57.2957795130825), 75 * std::cos(17 / 57.2957795130825) - 4);
}

void TestPlot::ellipsePoints() {
    QFETCH(QString, x0);
    QFETCH(QString, y0);
    QFETCH(QString, major);
    QFETCH(QString, minor);
    QFETCH(QString, pa);
    QFETCH(int, t);
    QFETCH(QPointF, offset);
    const plot::EllipseValues e = plot::ReadEllipse({x0, y0, major, minor, pa});
    const plot::Frame f(QRectF(0, 0, 400, 400), 100.0f, 1.0f, e);
    const QPointF p = EllipsePoint(e, t);
    const QPointF d = f.map(p.x(), p.y()) - QPointF(200, 200);
    QVERIFY2(std::abs(d.x() - offset.x()) < 1e-4 && std::abs(d.y() - offset.y()) < 1e-4,
             qPrintable(QStringLiteral("got (%1, %2)").arg(d.x()).arg(d.y())));
}

void TestPlot::axisNumber_data() {
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 150.0f << " 150";
    QTest::newRow("zero") << 0.0f << " 0";
    QTest::newRow("negative zero") << -0.0f << " 0";
    QTest::newRow("negative") << -2.5f << "-2.5";
    QTest::newRow("fraction keeps its zero") << 0.5f << " 0.5";
    QTest::newRow("seven digits") << 1.0f / 3.0f << " 0.3333333";
    QTest::newRow("large, rounded to seven digits") << 123456789.0f << " 123456800";
    QTest::newRow("small, no exponent") << 1.234567e-5f << " 0.00001234567";
    QTest::newRow("float rounding shown as seven digits") << 150.1f << " 150.1";
}

void TestPlot::axisNumber() {
    QFETCH(float, value);
    QFETCH(QString, text);
    QCOMPARE(plot::AxisNumber(value), text);
}

void TestPlot::titleText() {
    const plot::EllipseValues e = plot::ReadEllipse({});
    QCOMPARE(plot::TitleText(QStringLiteral("(9) Metis   2024 Mar 5   "), e),
             QStringLiteral("(9) Metis   2024 Mar 5    150 x 120 km"));
    QCOMPARE(plot::TitleText(QString(), plot::ReadEllipse({"0", "0", "-3", "abc", "0"})),
             QStringLiteral("-3 x 0 km"));
    // The axes to a tenth of a km, as the fit's boxes hold them.
    QCOMPARE(plot::TitleText(QString(), plot::ReadEllipse({"0", "0", "971.2223", "881.6968", "0"})),
             QStringLiteral(" 971.2 x 881.7 km"));
    QCOMPARE(plot::TitleText(QString(), plot::ReadEllipse({"0", "0", "1139.96", "0.04", "0"})),
             QStringLiteral(" 1140 x 0 km"));
}

// The colours table, read back from pixels: a chord from (-5, 0) to (5, 0) km at 10 px per km,
// a small ellipse (20 by 10 km) and the title. Printer cases draw on a white page.
void TestPlot::colours_data() {
    QTest::addColumn<bool>("toPrinter");
    QTest::addColumn<bool>("colour");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("foreground");
    QTest::addColumn<QColor>("disappearance");
    QTest::addColumn<QColor>("reappearance");
    QTest::addColumn<QColor>("ellipse");
    const QColor black(0, 0, 0), white(255, 255, 255), red(255, 0, 0), green(0, 255, 0);
    QTest::newRow("screen colour") << false << true << black << white << red << green << QColor(200, 200, 0);
    QTest::newRow("screen b&w") << false << false << white << black << black << black << black;
    QTest::newRow("printer colour") << true << true << white << black << red << green << black;
    QTest::newRow("printer b&w") << true << false << white << black << black << black << black;
}

void TestPlot::colours() {
    QFETCH(bool, toPrinter);
    QFETCH(bool, colour);
    QFETCH(QColor, background);
    QFETCH(QColor, foreground);
    QFETCH(QColor, disappearance);
    QFETCH(QColor, reappearance);
    QFETCH(QColor, ellipse);

    ViewState v = screen();
    v.ToPrinter = toPrinter;
    v.PlotInColour = toPrinter ? !colour : colour; // the other medium's flag must not matter
    v.PrintInColour = toPrinter ? colour : !colour;
    v.ShowObserverNumbers = false;
    const auto r = chords({row(-5, 5, -9, 9)});
    const QImage image =
        draw(v, r, centreAtOrigin(), {"0", "0", "20", "10", "0"}, toPrinter ? Qt::white : Qt::red);
    // Markers of radius 10 px around (250, 200.5) and (150, 200.5): their tops.
    QVERIFY(shows(image, 250, 190, disappearance, background));
    QVERIFY(shows(image, 150, 190, reappearance, background));
    QVERIFY(shows(image, 200, 200, foreground, background, 0)); // the path
    QVERIFY(shows(image, 200, 100, ellipse, background));       // top of the ellipse
    QCOMPARE(image.pixelColor(390, 390), background);
    QCOMPARE(image.pixelColor(5, 300), background);
    // The title 5/S units (here 50 px) in from the top-left corner, in the foreground colour.
    QCOMPARE(image.pixelColor(45, 45), background);
    bool titleSeen = false;
    for (int x = 50; x < 170 && !titleSeen; ++x)
        for (int y = 50; y < 70 && !titleSeen; ++y)
            titleSeen = blendOf(image.pixelColor(x, y), foreground, background) > 0.6;
    QVERIFY(titleSeen);
}

// The title's cell is filled with the background: the ellipse passing under it is covered.
void TestPlot::titleIsOpaque() {
    ViewState v = screen();
    const reduce::Reduction r = chords({});
    // An ellipse large enough to pass through the top-left corner region.
    const EllipseTexts e{"-10", "-10", "52", "52", "0"};
    const QImage image = draw(v, r, centreAtOrigin(), e);
    const plot::Frame f(QRectF(0, 0, 400, 400), 10.0f, 1.0f, plot::ReadEllipse(e));
    const QPointF corner = f.map(f.leftEdge() - 5.0, f.topEdge() + 5.0);
    QFont font;
    font.setPointSizeF(10.0);
    font.setBold(true);
    const QFontMetricsF metrics(font, &image);
    const QRect cell =
        QRectF(corner, QSizeF(metrics.horizontalAdvance(r.EventTitle + " 52 x 52 km"), metrics.height()))
            .toAlignedRect()
            .adjusted(1, 1, -1, -1);
    int ellipseOutside = 0, ellipseInside = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x)
            if (blendOf(image.pixelColor(x, y), QColor(200, 200, 0), Qt::black) > 0.3)
                ++(cell.contains(x, y) ? ellipseInside : ellipseOutside);
    QVERIFY(ellipseOutside > 50);
    QCOMPARE(ellipseInside, 0);
    // The same ellipse does pass through the cell when drawn alone.
    int crossing = 0;
    for (int t = 0; t <= 360; ++t) {
        const QPointF p = plot::EllipsePoint(plot::ReadEllipse(e), t);
        crossing += cell.contains(f.map(p.x(), p.y()).toPoint()) ? 1 : 0;
    }
    QVERIFY(crossing > 0);
}

// The window's plot shrinks a title that would run past the right edge; one that fits, and every
// plot file (no FitTitle), is drawn as before.
void TestPlot::fittedTitle() {
    const reduce::Reduction r = chords({row(-5, 5, -9, 9)});
    const EllipseTexts e{"0", "0", "12", "12", "0"};
    ViewState plain = screen(), fitted = screen();
    fitted.FitTitle = true;
    QCOMPARE(draw(fitted, r, centreAtOrigin(), e), draw(plain, r, centreAtOrigin(), e));
    // In the last columns of a small plot, the title's rows hold some of the title's ink before and
    // none after.
    const auto inkAtRightEdge = [&](const ViewState& v) {
        const QImage image = draw(v, r, centreAtOrigin(), e, Qt::black, 220);
        int ink = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 210; x < 220; ++x)
                ink += image.pixelColor(x, y) != QColor(Qt::black) ? 1 : 0;
        return ink;
    };
    QVERIFY(inkAtRightEdge(plain) > 0);
    QCOMPARE(inkAtRightEdge(fitted), 0);
}

void TestPlot::suspendedDrawsNothing() {
    ViewState v = screen();
    v.PlotSuspended = true;
    const QImage image = draw(v, chords({row(-5, 5, -9, 9)}), centreAtOrigin(), {}, Qt::blue);
    QImage blue(image.size(), image.format());
    blue.fill(Qt::blue);
    QCOMPARE(image, blue);
}

void TestPlot::paperIsNotCleared() {
    ViewState v = screen();
    v.ToPrinter = true;
    const QImage image = draw(v, chords({}), centreAtOrigin(), {}, Qt::blue);
    QCOMPARE(image.pixelColor(390, 390), QColor(Qt::blue));
}

// A chord from P0 (250) to P1 (150) with its minutes outside at P2 (290) and P3 (110), on row
// 200; probes between the points say which stretches are drawn.
void TestPlot::paths_data() {
    QTest::addColumn<bool>("showPaths");
    QTest::addColumn<bool>("inverse");
    QTest::addColumn<bool>("hasReappearance");
    QTest::addColumn<bool>("inside"); // x = 200, between P0 and P1
    QTest::addColumn<bool>("before"); // x = 270, between P0 and P2
    QTest::addColumn<bool>("after");  // x = 130, between P1 and P3
    QTest::newRow("normal: along the chord") << true << false << true << true << false << false;
    QTest::newRow("inverse: the minutes outside") << true << true << true << false << true << true;
    QTest::newRow("normal, no reappearance: nothing") << true << false << false << false << false << false;
    QTest::newRow("inverse, no reappearance: before only") << true << true << false << false << true << false;
    QTest::newRow("paths off, inverse on: nothing") << false << true << true << false << false << false;
}

void TestPlot::paths() {
    QFETCH(bool, showPaths);
    QFETCH(bool, inverse);
    QFETCH(bool, hasReappearance);
    QFETCH(bool, inside);
    QFETCH(bool, before);
    QFETCH(bool, after);
    ViewState v = onlyPaths(inverse);
    v.ShowStarPaths = showPaths;
    const float nv = reduce::NoValue;
    const auto r = chords({hasReappearance ? row(-5, 5, -9, 9) : row(-5, nv, -9, nv)});
    const QImage image = draw(v, r, centreAtOrigin(), {});
    const QColor white(255, 255, 255), black(0, 0, 0);
    QCOMPARE(shows(image, 200, 200, white, black, 0), inside);
    QCOMPARE(shows(image, 270, 200, white, black, 0), before);
    QCOMPARE(shows(image, 130, 200, white, black, 0), after);
}

// On a plain image the star paths are written into the pixels directly; a clip makes Plot draw
// them through the painter instead. Both must give the same lines, in both image formats, in
// every direction and where a path leaves the image, also on an image of device pixel ratio 2
// (lines one pixel wide there, as Qt draws them): grey levels only, every pixel within a
// quarter of full coverage (the end pixels are weighted a little differently) and the ink in
// all within 1 %.
void TestPlot::pathsOnImagesAsThePainterDrawsThem_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<int>("ratio");
    const std::pair<const char*, QImage::Format> formats[] = {
        {"RGB32", QImage::Format_RGB32}, {"ARGB32 premultiplied", QImage::Format_ARGB32_Premultiplied}};
    for (const auto& [name, format] : formats) {
        QTest::newRow(QByteArray(name).append(", colour").constData())
            << int(format) << QColor(Qt::black) << 1;
        QTest::newRow(QByteArray(name).append(", black and white").constData())
            << int(format) << QColor(Qt::white) << 1;
    }
    QTest::newRow("RGB32, colour, ratio 2") << int(QImage::Format_RGB32) << QColor(Qt::black) << 2;
}

void TestPlot::pathsOnImagesAsThePainterDrawsThem() {
    QFETCH(int, format);
    QFETCH(QColor, background);
    QFETCH(int, ratio);
    ViewState v = onlyPaths(false);
    v.PlotInColour = background == QColor(Qt::black);
    // Shallow, steep, vertical, horizontal, both ways, and one running off the left edge.
    reduce::Reduction r = chords(
        {row(-8, 8, 0, 0), row(-3, 3, 0, 0), row(0.3f, 0.3f, 0, 0), row(4, -4, 0, 0), row(-30, 5, 0, 0)});
    const float ys[][2] = {{-6, -3.3f}, {-9, 9}, {-9, 9}, {7.55f, 7.55f}, {2, 4.5f}};
    for (size_t k = 0; k < r.ChordY.size(); ++k)
        r.ChordY[k] = row(ys[k][0], ys[k][1], 0, 0);
    const auto render = [&](bool clipped) {
        QImage image(400 * ratio, 400 * ratio, QImage::Format(format));
        image.setDevicePixelRatio(ratio);
        QPainter painter(&image);
        if (clipped)
            painter.setClipRect(QRect(0, 0, 400, 400));
        plot::Plot(painter, QRectF(0, 0, 400, 400), v, r, centreAtOrigin(), {}, int(r.ChordX.size()));
        return image;
    };
    const QImage direct = render(false), painted = render(true);
    long inkDirect = 0, inkPainted = 0;
    for (int y = 30 * ratio; y < 400 * ratio; ++y) // below the title
        for (int x = 0; x < 400 * ratio; ++x) {
            const QRgb a = direct.pixel(x, y), b = painted.pixel(x, y);
            QVERIFY2(
                std::abs(qRed(a) - qRed(b)) <= 64 && qGreen(a) - qGreen(b) == qRed(a) - qRed(b) &&
                    qBlue(a) - qBlue(b) == qRed(a) - qRed(b) && qAlpha(a) == 255,
                qPrintable(QString("pixel %1, %2: %3 against %4").arg(x).arg(y).arg(a, 0, 16).arg(b, 0, 16)));
            inkDirect += std::abs(qRed(a) - background.red());
            inkPainted += std::abs(qRed(b) - background.red());
        }
    QVERIFY(inkPainted > 10000);
    QVERIFY2(std::abs(inkDirect - inkPainted) <= inkPainted / 100, qPrintable(QString::number(inkDirect)));
}

// The marker circles have radius 1/S plot units, so on the drawing they keep their size while
// the chord doubles in length.
void TestPlot::markersKeepTheirSizeWhenZoomed() {
    ViewState v = screen();
    v.ShowObserverNumbers = false;
    v.ShowStarPaths = false;
    v.ShowEllipse = false;
    const auto r = chords({row(0, 4, 0, 4)});
    auto extent = [&](float scale, QColor colour, int* left, int* right) {
        v.PlotScale = scale;
        const QImage image = draw(v, r, centreAtOrigin(), {});
        *left = 400;
        *right = -1;
        for (int x = 0; x < 400; ++x)
            if (blendOf(image.pixelColor(x, 200), colour, Qt::black) > 0.3) {
                *left = std::min(*left, x);
                *right = std::max(*right, x);
            }
    };
    int l1, r1, l2, r2, rl1, rr1, rl2, rr2;
    extent(1.0f, Qt::red, &l1, &r1);
    extent(2.0f, Qt::red, &l2, &r2);
    QCOMPARE(r2 - l2, r1 - l1);
    QVERIFY(std::abs((r1 - l1) - 20) <= 1); // 10 px radius
    extent(1.0f, Qt::green, &rl1, &rr1);
    extent(2.0f, Qt::green, &rl2, &rr2);
    QCOMPARE(rr2 - rl2, rr1 - rl1);
    // The reappearance at 4 km: 40 px left of the origin at S = 1, 80 px at S = 2.
    QVERIFY(std::abs((rl1 + rr1) / 2.0 - 160) <= 1);
    QVERIFY(std::abs((rl2 + rr2) / 2.0 - 120) <= 1);
}

// Labels start at the end point (top-left corner of the text there); two rows with the same
// record number show the same text.
void TestPlot::labelsAtTheirEnds() {
    ViewState v = screen();
    v.ShowEventMarkers = false;
    v.ShowStarPaths = false;
    v.ShowEllipse = false;
    auto r = chords({row(-5, reduce::NoValue, 0, reduce::NoValue)});
    r.ChordLabel[0] = QStringLiteral("88");
    const QImage image = draw(v, r, centreAtOrigin(), {});
    int minX = 400, minY = 400, count = 0;
    for (int y = 150; y < 260; ++y)
        for (int x = 150; x < 350; ++x)
            if (blendOf(image.pixelColor(x, y), Qt::white, Qt::black) > 0.3) {
                minX = std::min(minX, x);
                minY = std::min(minY, y);
                ++count;
            }
    QVERIFY(count > 5);
    QVERIFY(minX >= 249 && minX <= 254);
    QVERIFY(minY >= 200 && minY <= 206);
}

void TestPlot::absurdValuesNeverHang_data() {
    QTest::addColumn<float>("halfExtent");
    QTest::addColumn<float>("scale");
    QTest::addColumn<float>("x");
    QTest::addColumn<QString>("major");
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    QTest::newRow("half-extent 0") << 0.0f << 1.0f << 0.0f << "150";
    QTest::newRow("no end point") << -10000.0f << 1.0f << 0.0f << "150";
    QTest::newRow("tiny half-extent") << 1e-30f << 1.0f << 1e-31f << "150";
    QTest::newRow("huge half-extent") << 3e38f << 1.0f << 1e38f << "150";
    QTest::newRow("infinite point") << 40.0f << 1.0f << inf << "150";
    QTest::newRow("nan point") << 40.0f << 1.0f << nan << "150";
    QTest::newRow("far point") << 40.0f << 1.0f << 1e30f << "150";
    QTest::newRow("scale 0") << 40.0f << 0.0f << 5.0f << "150";
    QTest::newRow("scale nan") << 40.0f << nan << 5.0f << "150";
    QTest::newRow("ellipse overflows a float") << 40.0f << 1.0f << 5.0f << "1e300";
    QTest::newRow("ellipse huge") << 40.0f << 1.0f << 5.0f << "1e30";
}

void TestPlot::absurdValuesNeverHang() {
    QFETCH(float, halfExtent);
    QFETCH(float, scale);
    QFETCH(float, x);
    QFETCH(QString, major);
    ViewState v = screen();
    v.PlotScale = scale;
    v.DrawInverse = true;
    const auto r = chords({row(x, -x, x, -x), row(0, 1, 0, 1)});
    const QImage image = draw(v, r, centreAtOrigin(halfExtent), {"0", "0", major, "120", "10"}, Qt::blue);
    QCOMPARE(image.pixelColor(399, 399), QColor(Qt::black)); // cleared, drawn to the end
}

QTEST_MAIN(TestPlot)
#include "tst_plot.moc"
