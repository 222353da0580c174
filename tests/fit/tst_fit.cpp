#include "synthetic.h"

#include "fit/fit.h"
#include "plot/plot.h"

#include <QTest>

#include <cmath>
#include <random>

Q_DECLARE_METATYPE(fit::Ellipse)
Q_DECLARE_METATYPE(fit::Input)

using synthetic::Tracks;

namespace {

// Nine tracks from east to west across an ellipse of 100 × 60 km semi-axes.
const std::vector<double> NineOffsets = {-52, -40, -27, -14, -2, 11, 24, 37, 49};

double AngleGap(double p, double q) {
    const double d = std::fmod(std::fabs(p - q), 180.0);
    return std::min(d, 180.0 - d);
}

void CompareEllipse(const fit::Ellipse& got, const fit::Ellipse& want, double km) {
    QVERIFY2(std::fabs(got.x0 - want.x0) < km, qPrintable(QString::number(got.x0 - want.x0)));
    QVERIFY2(std::fabs(got.y0 - want.y0) < km, qPrintable(QString::number(got.y0 - want.y0)));
    QVERIFY2(std::fabs(got.a - want.a) < km, qPrintable(QString::number(got.a - want.a)));
    QVERIFY2(std::fabs(got.b - want.b) < km, qPrintable(QString::number(got.b - want.b)));
    // P to the same length at the end of the major axis.
    QVERIFY2(AngleGap(got.P, want.P) / synthetic::DegreesPerRadian * want.a < km,
             qPrintable(QString::number(got.P - want.P)));
}

} // namespace

class TestFit : public QObject {
    Q_OBJECT
private slots:
    void exactEnds_data();
    void exactEnds();
    void circleAndHeldOrientation();
    void pulls();
    void profileMatchesCovariance();
    void missOutsideConstrainedFit();
    void missDistance();
    void clockOffsetFound();
    void randomStartsAgree();
    void refusals_data();
    void refusals();
    void unknownSigmas();
    void boxesDrawOnTheChords_data();
    void boxesDrawOnTheChords();
};

// Ends made in double precision from known ellipses come back to 1 m, in both residual modes.
void TestFit::exactEnds_data() {
    QTest::addColumn<fit::Ellipse>("truth");
    QTest::addColumn<double>("heading");
    QTest::addColumn<bool>("track");
    QTest::newRow("tilted, radial") << fit::Ellipse{12, -7, 100, 60, 30} << 90.0 << false;
    QTest::newRow("tilted, along the track") << fit::Ellipse{12, -7, 100, 60, 30} << 90.0 << true;
    QTest::newRow("major axis near 180") << fit::Ellipse{-300, 250, 80, 70, 179} << 60.0 << false;
    QTest::newRow("major axis across the tracks") << fit::Ellipse{0, 0, 100, 50, 0} << 90.0 << true;
    QTest::newRow("elongated, oblique tracks") << fit::Ellipse{40, 40, 120, 30, 125} << 200.0 << false;
}

void TestFit::exactEnds() {
    QFETCH(fit::Ellipse, truth);
    QFETCH(double, heading);
    QFETCH(bool, track);
    Tracks t{heading, 5.0, {}, std::nullopt};
    for (int k = -8; k <= 8; ++k)
        t.offsets.push_back(k * std::min(truth.a, 2 * truth.b) / 9.0);
    fit::Input in = synthetic::Chords(truth, t);
    in.options.residuals = track ? fit::ResidualMode::Track : fit::ResidualMode::Radial;
    const fit::Result r = fit::Fit(in);
    QVERIFY2(r.ok, qPrintable(r.message));
    QVERIFY(r.converged);
    CompareEllipse(r.ellipse, truth, 0.001);
    QVERIFY(r.ellipse.P >= 0 && r.ellipse.P < 180);
    QCOMPARE(r.points, int(in.ends.size()));
    QCOMPARE(r.dof, r.points - 5);
    QVERIFY(r.chi2 < 1e-10);
    for (const fit::Residual& res : r.residuals)
        QVERIFY(std::fabs(res.km) < 0.001);
}

void TestFit::circleAndHeldOrientation() {
    // A circle of radius 80 fitted as a circle: three parameters, no position angle.
    const fit::Ellipse circle{5, 9, 80, 80, 0};
    fit::Input in = synthetic::Chords(circle, {70, 4, {-60, -30, 0, 25, 50}, 0.1});
    in.options.circle = true;
    fit::Result r = fit::Fit(in);
    QVERIFY2(r.ok, qPrintable(r.message));
    CompareEllipse(r.ellipse, circle, 0.001);
    QCOMPARE(r.dof, 10 - 3);
    QVERIFY(!r.sigma[fit::PositionAngle] && !r.profile[fit::PositionAngle]);
    QVERIFY(r.sigma[fit::SemiMinor] && *r.sigma[fit::SemiMinor] == *r.sigma[fit::SemiMajor]);

    // An ellipse with its orientation held at the true value: P is that value exactly.
    const fit::Ellipse truth{0, 0, 90, 50, 40};
    in = synthetic::Chords(truth, {90, 5, {-40, -20, 0, 20, 40}, 0.1});
    in.options.hold[fit::PositionAngle] = 220.0; // the same orientation a half turn on
    r = fit::Fit(in);
    QVERIFY2(r.ok, qPrintable(r.message));
    CompareEllipse(r.ellipse, truth, 0.001);
    QCOMPARE(r.ellipse.P, 40.0);
    QCOMPARE(r.dof, 10 - 4);
    QVERIFY(!r.sigma[fit::PositionAngle] && !r.profile[fit::PositionAngle]);
    QVERIFY(r.sigma[fit::SemiMajor] && r.profile[fit::SemiMajor]);

    // A held axis ratio keeps b / a.
    in.options.hold[fit::PositionAngle].reset();
    in.options.ratio = 0.5;
    r = fit::Fit(in);
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(r.ellipse.b, 0.5 * r.ellipse.a);
}

// Timing noise of known σ: the fitted parameters scatter about the truth by their reported σ.
void TestFit::pulls() {
    const fit::Ellipse truth{3, -4, 100, 60, 30};
    const fit::Input clean = synthetic::Chords(truth, {90, 5, NineOffsets, 0.2});
    std::mt19937 random(20240315);
    const int draws = 400;
    std::array<double, 5> sum{}, sum2{};
    for (int k = 0; k < draws; ++k) {
        fit::Input in = clean;
        in.options.residuals = fit::ResidualMode::Track;
        in.options.profiles = false;
        synthetic::AddTimingNoise(in, random);
        const fit::Result r = fit::Fit(in);
        QVERIFY(r.ok && r.converged);
        const std::array<double, 5> got = {r.ellipse.x0, r.ellipse.y0, r.ellipse.a, r.ellipse.b, r.ellipse.P};
        const std::array<double, 5> want = {truth.x0, truth.y0, truth.a, truth.b, truth.P};
        for (int p = 0; p < 5; ++p) {
            QVERIFY(r.sigma[p]);
            const double pull = (got[p] - want[p]) / *r.sigma[p];
            sum[p] += pull;
            sum2[p] += pull * pull;
        }
    }
    for (int p = 0; p < 5; ++p) {
        const double mean = sum[p] / draws, spread = std::sqrt(sum2[p] / draws - mean * mean);
        QVERIFY2(std::fabs(mean) < 0.15, qPrintable(QStringLiteral("parameter %1 mean %2").arg(p).arg(mean)));
        QVERIFY2(spread > 0.88 && spread < 1.12,
                 qPrintable(QStringLiteral("parameter %1 spread %2").arg(p).arg(spread)));
    }
}

// For well-measured chords the χ² is nearly quadratic: the Δχ² = 1 interval is the ±1σ one.
void TestFit::profileMatchesCovariance() {
    const fit::Ellipse truth{3, -4, 100, 60, 178};
    fit::Input in = synthetic::Chords(truth, {90, 5, NineOffsets, 0.2});
    std::mt19937 random(7);
    synthetic::AddTimingNoise(in, random);
    const fit::Result r = fit::Fit(in);
    QVERIFY2(r.ok, qPrintable(r.message));
    const std::array<double, 5> value = {r.ellipse.x0, r.ellipse.y0, r.ellipse.a, r.ellipse.b, r.ellipse.P};
    for (int p = 0; p < 5; ++p) {
        QVERIFY(r.profile[p] && r.profile[p]->low && r.profile[p]->high);
        double low = *r.profile[p]->low, high = *r.profile[p]->high, v = value[p];
        if (p == fit::PositionAngle && v < low)
            v += 180; // the interval runs across 180
        QVERIFY2(low < v && v < high,
                 qPrintable(QStringLiteral("%1: %2 %3 %4").arg(p).arg(low).arg(v).arg(high)));
        QVERIFY(std::fabs((high - low) / 2 / *r.sigma[p] - 1) < 0.1);
    }
}

// A miss that the chords alone would cut lies outside the fit that honours it.
void TestFit::missOutsideConstrainedFit() {
    const fit::Ellipse truth{0, 0, 100, 60, 30};
    const Tracks t{90, 5, {-45, -30, -15, 0, 15}, 0.5};
    fit::Input in = synthetic::Chords(truth, t);
    // North of the northernmost chord, 3 km inside the true limb.
    double extent = 0;
    for (double o = 0; o < 100; o += 0.001) {
        double s1, s2;
        if (!synthetic::Crossings(truth, synthetic::TrackPoint(truth, 90, -o), {1, 0}, s1, s2))
            break;
        extent = o;
    }
    in.misses.push_back(synthetic::Miss(truth, t, -(extent - 3), 7));
    fit::Input free = in;
    free.misses.clear();
    const fit::Result unconstrained = fit::Fit(free);
    QVERIFY(unconstrained.ok);
    CompareEllipse(unconstrained.ellipse, truth, 0.001);

    const fit::Result r = fit::Fit(in);
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(r.misses.size(), size_t(1));
    QCOMPARE(r.misses[0].row, 7);
    QVERIFY2(r.misses[0].distance > -0.01, qPrintable(QString::number(r.misses[0].distance)));
    QVERIFY(!r.misses[0].constraintNotMet);
    // The same track against the free fit is cut by about the 3 km it was placed inside.
    fit::Input check = in;
    check.options.hold = {unconstrained.ellipse.x0, unconstrained.ellipse.y0, unconstrained.ellipse.a,
                          unconstrained.ellipse.b, unconstrained.ellipse.P};
    check.options.profiles = false;
    const fit::Result cut = fit::Fit(check); // every parameter held: nothing moves
    QVERIFY(cut.ok);
    QVERIFY2(std::fabs(cut.misses[0].distance + 3) < 0.2,
             qPrintable(QString::number(cut.misses[0].distance)));
    QVERIFY(cut.misses[0].constraintNotMet);
    // Cut: the track's point deepest inside, as far from its limb point as the track is cut.
    const fit::MissResult& m = cut.misses[0];
    QVERIFY(synthetic::LimbDistance(unconstrained.ellipse, m.trackPoint) < -2.8);
    QVERIFY(std::fabs(synthetic::LimbDistance(unconstrained.ellipse, m.limbPoint)) < 1e-6);
    QVERIFY(std::fabs(std::hypot(m.trackPoint.x - m.limbPoint.x, m.trackPoint.y - m.limbPoint.y) +
                      m.distance) < 1e-9);
}

// The reported distance of a miss is its closest distance to the fitted limb.
void TestFit::missDistance() {
    const fit::Ellipse truth{10, 20, 100, 60, 30};
    const Tracks t{90, 5, NineOffsets, std::nullopt};
    fit::Input in = synthetic::Chords(truth, t);
    in.options.hold = {truth.x0, truth.y0, truth.a, truth.b, truth.P};
    // A bent track: it turns about a point 4 km off the limb.
    const fit::Point corner{truth.x0 + 4 * std::sin(0.5) + 100 * std::sin(30 / synthetic::DegreesPerRadian),
                            truth.y0 + 100 * std::cos(30 / synthetic::DegreesPerRadian)};
    fit::Miss bent{
        3, {{corner.x - 50, corner.y + 80}, corner, {corner.x + 60, corner.y + 70}}, std::nullopt, 5};
    fit::Miss straight = synthetic::Miss(truth, t, 100, 4);
    in.misses = {bent, straight};
    const fit::Result r = fit::Fit(in);
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(r.misses.size(), size_t(2));
    QVERIFY(std::fabs(r.misses[0].distance - synthetic::LimbDistance(truth, corner)) < 1e-3);
    // Straight south the ellipse reaches √((a cos P)² + (b sin P)²) from its centre.
    const double reach = std::hypot(truth.a * std::cos(30 / synthetic::DegreesPerRadian),
                                    truth.b * std::sin(30 / synthetic::DegreesPerRadian));
    QVERIFY(std::fabs(r.misses[1].distance - (100 - reach)) < 1e-6);
    // The closest points: the bent track at its corner, the straight one straight south of the
    // ellipse's southernmost point; each that distance from its limb point, which is on the limb.
    const fit::MissResult &b = r.misses[0], &s = r.misses[1];
    QVERIFY(std::hypot(b.trackPoint.x - corner.x, b.trackPoint.y - corner.y) < 1e-9);
    QVERIFY(std::fabs(s.trackPoint.x - s.limbPoint.x) < 1e-6);
    QVERIFY(std::fabs(s.limbPoint.y - (truth.y0 - reach)) < 1e-6);
    for (const fit::MissResult& m : r.misses) {
        QVERIFY(std::fabs(synthetic::LimbDistance(truth, m.limbPoint)) < 1e-6);
        const double apart = std::hypot(m.trackPoint.x - m.limbPoint.x, m.trackPoint.y - m.limbPoint.y);
        QVERIFY(std::fabs(apart - m.distance) < 1e-9);
    }
}

// A chord whose times are 10 s late, with its clock free, gets -10 s back.
void TestFit::clockOffsetFound() {
    const fit::Ellipse truth{0, 0, 100, 60, 30};
    fit::Input in = synthetic::Chords(truth, {90, 5, NineOffsets, 0.1});
    for (fit::End& e : in.ends)
        if (e.row == 3) {
            e.x += 10 * e.speed * e.dirX;
            e.y += 10 * e.speed * e.dirY;
        }
    in.clocks.push_back({3, std::nullopt});
    in.clocks.push_back({5, 2.0}); // a prior on a record with a good clock
    const fit::Result r = fit::Fit(in);
    QVERIFY2(r.ok, qPrintable(r.message));
    CompareEllipse(r.ellipse, truth, 0.001);
    QCOMPARE(r.clocks.size(), size_t(2));
    QCOMPARE(r.clocks[0].row, 3);
    QVERIFY2(std::fabs(r.clocks[0].offset + 10) < 1e-3, qPrintable(QString::number(r.clocks[0].offset)));
    QVERIFY(r.clocks[0].sigma && *r.clocks[0].sigma > 0);
    QVERIFY(std::fabs(r.clocks[1].offset) < 1e-3);
    // 18 ends, 5 + 2 parameters: the chords fix record 5's clock, its prior adds no degree of
    // freedom.
    QCOMPARE(r.dof, 18 - 7);
}

// Starts spread widely about the chords all end in the same minimum.
void TestFit::randomStartsAgree() {
    const fit::Ellipse truth{3, -4, 100, 60, 30};
    fit::Input in = synthetic::Chords(truth, {90, 5, NineOffsets, 0.3});
    std::mt19937 random(99);
    synthetic::AddTimingNoise(in, random);
    in.options.profiles = false;
    const fit::Result reference = fit::Fit(in);
    QVERIFY(reference.ok);
    in.options.automaticStarts = false;
    std::uniform_real_distribution<double> centre(-60, 60), axis(40, 200), angle(0, 180);
    for (int k = 0; k < 20; ++k) {
        in.options.starts = {{centre(random), centre(random), axis(random), axis(random), angle(random)}};
        const fit::Result r = fit::Fit(in);
        QVERIFY(r.ok);
        CompareEllipse(r.ellipse, reference.ellipse, 0.05);
        QVERIFY(std::fabs(r.chi2 - reference.chi2) < 1e-6);
    }
}

void TestFit::refusals_data() {
    QTest::addColumn<fit::Input>("input");
    QTest::addColumn<QString>("message");
    const fit::Ellipse e{0, 0, 100, 60, 30};
    QTest::newRow("two chords for five parameters")
        << synthetic::Chords(e, {90, 5, {-10, 10}, 0.1})
        << QStringLiteral("Too few ends for a fit: 4 ends for 5 free parameters.");
    fit::Input oneLine;
    for (int k = 0; k < 6; ++k)
        oneLine.ends.push_back({k, k % 2 == 0, 10.0 * k, 5.0 * k, 1, 0, 5, std::nullopt});
    QTest::newRow("ends on one line")
        << oneLine << QStringLiteral("The ends lie on one line: they do not determine an ellipse.");
    fit::Input clocks = synthetic::Chords(e, {90, 5, {-30, -10, 10, 30}, 0.1});
    clocks.options.circle = true;
    for (int row = 0; row < 4; ++row)
        clocks.clocks.push_back({row, std::nullopt});
    QTest::newRow("every clock free")
        << clocks
        << QStringLiteral(
               "Every record in the fit has a free clock: the ellipse could slide along the tracks.");
    fit::Input ratio = synthetic::Chords(e, {90, 5, NineOffsets, 0.1});
    ratio.options.ratio = 1.5;
    QTest::newRow("ratio above 1") << ratio
                                   << QStringLiteral("The axis ratio must lie above 0 and at most 1.");
}

void TestFit::refusals() {
    QFETCH(fit::Input, input);
    const fit::Result r = fit::Fit(input);
    QVERIFY(!r.ok);
    QTEST(r.message, "message");
}

// Without any σ every end weighs 1 km and the scatter sets the uncertainties; with only some
// σ the others take their median.
void TestFit::unknownSigmas() {
    const fit::Ellipse truth{3, -4, 100, 60, 30};
    fit::Input in = synthetic::Chords(truth, {90, 5, NineOffsets, 0.2});
    std::mt19937 random(5);
    synthetic::AddTimingNoise(in, random);
    fit::Input known = in;
    for (fit::End& e : in.ends)
        e.sigmaT.reset();
    const fit::Result r = fit::Fit(in);
    QVERIFY(r.ok && r.unitSigmas);
    QCOMPARE(r.residuals.front().sigma, 1.0);
    // σ_t × v is 1 km here too, so the known σ give the same χ², unscaled.
    const fit::Result k = fit::Fit(known);
    QVERIFY(!k.unitSigmas && k.medianSigmaEnds == 0);
    QVERIFY(std::fabs(r.chi2 - k.chi2) < 1e-9 * k.chi2);
    for (int p = 0; p < 5; ++p)
        QVERIFY(std::fabs(*r.sigma[p] / (*k.sigmaStated[p] * std::sqrt(*k.chi2PerDof)) - 1) < 1e-6);

    known.ends[0].sigmaT = 0.4;
    known.ends[1].sigmaT.reset();
    known.ends[2].sigmaT.reset();
    const fit::Result m = fit::Fit(known);
    QCOMPARE(m.medianSigmaEnds, 2);
    QCOMPARE(m.medianSigmaT, 0.2);
    QCOMPARE(m.residuals[1].sigma, 1.0);
}

// The boxes put the drawn ellipse on the chords: every point the plot draws lies on the fitted
// limb once the centre of the end points is added back.
void TestFit::boxesDrawOnTheChords_data() {
    QTest::addColumn<fit::Ellipse>("ellipse");
    QTest::addColumn<double>("orientation");
    QTest::newRow("north-south") << fit::Ellipse{10, -5, 100, 60, 0} << 0.0;
    QTest::newRow("towards the north-east") << fit::Ellipse{10, -5, 100, 60, 30} << 150.0;
    QTest::newRow("towards the north-west") << fit::Ellipse{-20, 5, 100, 60, 150} << 30.0;
    QTest::newRow("east-west") << fit::Ellipse{0, 0, 100, 60, 90} << 90.0;
}

void TestFit::boxesDrawOnTheChords() {
    QFETCH(fit::Ellipse, ellipse);
    const double centreX = 7.5, centreY = -3.25;
    const fit::Boxes b = fit::BoxValues(ellipse, centreX, centreY);
    QTEST(b.Orientation, "orientation");
    QCOMPARE(b.X, centreX - ellipse.x0);
    QCOMPARE(b.Major, 2 * ellipse.a);
    const plot::EllipseValues drawn{float(b.X), float(b.Y), float(b.Major / 2), float(b.Minor / 2),
                                    float(b.Orientation)};
    for (int t = 0; t < 360; t += 15) {
        const QPointF p = plot::EllipsePoint(drawn, t);
        const double d = synthetic::LimbDistance(ellipse, {p.x() + centreX, p.y() + centreY});
        QVERIFY2(std::fabs(d) < 1e-3,
                 qPrintable(QStringLiteral("%1 %2 %3 %4").arg(t).arg(p.x()).arg(p.y()).arg(d)));
    }
}

QTEST_GUILESS_MAIN(TestFit)
#include "tst_fit.moc"
