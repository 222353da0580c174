#include "synthetic.h"

#include "fit/envelope.h"
#include "fit/fit.h"
#include "fit/geometry.h"

#include <Eigen/Eigenvalues>
#include <QTest>

#include <cmath>
#include <random>

using synthetic::DegreesPerRadian;

namespace {

const std::vector<double> NineOffsets = {-52, -40, -27, -14, -2, 11, 24, 37, 49};

fit::Result NoisyFit(fit::Input in, unsigned seed) {
    std::mt19937 random(seed);
    synthetic::AddTimingNoise(in, random);
    in.options.profiles = false;
    return fit::Fit(in);
}

// The spread along the normal of the fitted limb point at eccentric anomaly t, over ellipses
// drawn from the fit's covariance: a fixed point's signed distance from each drawn limb.
std::vector<double> LimbSpread(const fit::Result& r, const std::vector<double>& anomalies, int draws) {
    Eigen::Matrix<double, 5, 5> c;
    for (int p = 0; p < 5; ++p)
        for (int q = 0; q < 5; ++q)
            c(p, q) = (*r.covariance)[p][q];
    const Eigen::SelfAdjointEigenSolver<Eigen::Matrix<double, 5, 5>> solver(c);
    const Eigen::Matrix<double, 5, 5> root =
        solver.eigenvectors() * solver.eigenvalues().cwiseMax(0.0).cwiseSqrt().asDiagonal();
    std::mt19937 random(99);
    std::normal_distribution<double> normal;
    std::vector<double> sum2(anomalies.size(), 0.0);
    for (int k = 0; k < draws; ++k) {
        Eigen::Matrix<double, 5, 1> z;
        for (int p = 0; p < 5; ++p)
            z[p] = normal(random);
        const Eigen::Matrix<double, 5, 1> d = root * z;
        const fit::Ellipse& e = r.ellipse;
        const fit::geometry::Shape drawn(e.x0 + d[0], e.y0 + d[1], e.a + d[2], e.b + d[3],
                                         (e.P + d[4]) / DegreesPerRadian);
        for (size_t i = 0; i < anomalies.size(); ++i) {
            const fit::Point p = fit::LimbPoint(e, anomalies[i]);
            const double s = fit::geometry::SignedDistance(drawn, p.x, p.y);
            sum2[i] += s * s;
        }
    }
    for (double& s : sum2)
        s = std::sqrt(s / draws);
    return sum2;
}

} // namespace

Q_DECLARE_METATYPE(fit::Input)

class TestEnvelope : public QObject {
    Q_OBJECT
private slots:
    void freeRadiusGivesAConstantBand();
    void matchesTheLimbSpread_data();
    void matchesTheLimbSpread();
};

// A circle about a held centre: only the radius is free, so the limb moves as a whole by σ_r.
// Without timing accuracies the σ are scaled by the scatter, and so is the band.
void TestEnvelope::freeRadiusGivesAConstantBand() {
    const fit::Ellipse circle{5, 9, 80, 80, 0};
    fit::Input in = synthetic::Chords(circle, {70, 4, {-60, -30, 0, 25, 50}, 0.3});
    in.options.circle = true;
    in.options.hold[fit::CentreXParam] = circle.x0;
    in.options.hold[fit::CentreYParam] = circle.y0;
    std::mt19937 random(5);
    synthetic::AddTimingNoise(in, random);
    for (fit::End& e : in.ends)
        e.sigmaT.reset();
    const fit::Result r = fit::Fit(in);
    QVERIFY2(r.ok, qPrintable(r.message));
    QVERIFY(r.unitSigmas && r.sigma[fit::SemiMajor] && r.covariance);
    const double sigma = *r.sigma[fit::SemiMajor];
    QVERIFY(sigma > 0.05);
    const std::optional<fit::Envelope> band = fit::EnvelopeOf(r);
    QVERIFY(band);
    QCOMPARE(band->outer.size(), size_t(361));
    QCOMPARE(band->inner.size(), size_t(361));
    QCOMPARE(band->outer.front().x, band->outer.back().x);
    for (size_t k = 0; k < band->outer.size(); ++k) {
        const double out = std::hypot(band->outer[k].x - circle.x0, band->outer[k].y - circle.y0);
        const double in = std::hypot(band->inner[k].x - circle.x0, band->inner[k].y - circle.y0);
        QVERIFY2(std::fabs(out - (r.ellipse.a + sigma)) < 1e-9, qPrintable(QString::number(out)));
        QVERIFY2(std::fabs(in - (r.ellipse.a - sigma)) < 1e-9, qPrintable(QString::number(in)));
    }
}

// A general fit: the band's half-width at each limb point is the spread of that point's distance
// from limbs drawn from the covariance, and the covariance holds the reported σ (0 for held
// values, the clock's share included).
void TestEnvelope::matchesTheLimbSpread_data() {
    QTest::addColumn<fit::Input>("input");
    const fit::Ellipse truth{3, -4, 100, 60, 30};
    const fit::Input five = synthetic::Chords(truth, {90, 5, NineOffsets, 0.2});
    fit::Input held = five;
    held.options.hold[fit::PositionAngle] = 30.0;
    fit::Input clock = synthetic::Chords(truth, {125, 5, NineOffsets, 0.2});
    clock.clocks.push_back({3, std::nullopt});
    QTest::newRow("five free") << five;
    QTest::newRow("orientation held") << held;
    QTest::newRow("a free clock, oblique tracks") << clock;
}

void TestEnvelope::matchesTheLimbSpread() {
    QFETCH(fit::Input, input);
    const fit::Result r = NoisyFit(input, 11);
    QVERIFY2(r.ok, qPrintable(r.message));
    QVERIFY(r.covariance);
    for (int p = 0; p < fit::ParameterCount; ++p) {
        const double variance = (*r.covariance)[p][p];
        if (!r.sigma[p]) {
            for (int q = 0; q < fit::ParameterCount; ++q)
                QCOMPARE((*r.covariance)[p][q], 0.0);
            continue;
        }
        QVERIFY2(std::fabs(std::sqrt(variance) / *r.sigma[p] - 1) < 1e-9, qPrintable(QString::number(p)));
    }
    std::vector<double> anomalies;
    for (int k = 0; k < 12; ++k)
        anomalies.push_back(k * 2 * 3.141592653589793 / 12 + 0.1);
    const std::vector<double> spread = LimbSpread(r, anomalies, 20000);
    const fit::Envelope band = fit::EnvelopeOf(r.ellipse, *r.covariance, 12);
    for (size_t i = 0; i < anomalies.size(); ++i) {
        const double sigma = fit::LimbSigma(r.ellipse, *r.covariance, anomalies[i]);
        QVERIFY2(
            std::fabs(sigma / spread[i] - 1) < 0.03,
            qPrintable(QStringLiteral("t %1: %2 against %3").arg(anomalies[i]).arg(sigma).arg(spread[i])));
        // The band's curves lie that far out and in from the limb (its points start at t = 0).
        const double t = i * 2 * 3.141592653589793 / 12;
        const fit::Point limb = fit::LimbPoint(r.ellipse, t);
        const double width = fit::LimbSigma(r.ellipse, *r.covariance, t);
        QVERIFY(std::fabs(std::hypot(band.outer[i].x - limb.x, band.outer[i].y - limb.y) - width) < 1e-9);
        QVERIFY(std::fabs(std::hypot(band.inner[i].x - limb.x, band.inner[i].y - limb.y) - width) < 1e-9);
        const fit::geometry::Shape shape(r.ellipse.x0, r.ellipse.y0, r.ellipse.a, r.ellipse.b,
                                         r.ellipse.P / DegreesPerRadian);
        QVERIFY(fit::geometry::SignedDistance(shape, band.outer[i].x, band.outer[i].y) > 0);
        QVERIFY(fit::geometry::SignedDistance(shape, band.inner[i].x, band.inner[i].y) < 0);
    }
}

QTEST_GUILESS_MAIN(TestEnvelope)
#include "tst_envelope.moc"
