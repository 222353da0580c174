#include "synthetic.h"

#include "lightcurve/eventfit.h"

#include <QTest>

#include <algorithm>
#include <cmath>

// The fit against curves of a known truth from the generator: the edges and their σ, the
// levels, the model's special cases, and how often noise alone is called an event.
class TestLightCurveFit : public QObject {
    Q_OBJECT
private slots:
    void knownCurves_data();
    void knownCurves();
    void edgesWithinTheirSigma();
    void noiseRarelyAnEvent();
    void shortestDetectableIsDetected();
};

using lightcurve::EventFit;
using lightcurve::Verdict;

namespace {

EventFit Fit(const synthetic::Curve& c) {
    return lightcurve::FitEvent(c.times, c.signal, c.exposure);
}

} // namespace

Q_DECLARE_METATYPE(synthetic::Truth)

// Curves whose answer is clear from the way they are made: nearly noise-free edges inside a
// frame come back to a small fraction of it.
void TestLightCurveFit::knownCurves_data() {
    QTest::addColumn<synthetic::Truth>("truth");
    QTest::addColumn<bool>("held");
    QTest::addColumn<double>("tolerance"); // of D and R, frames
    const auto truth = [](double fps, double dFrame, double frames, double A, double sigmaB, double sigmaA) {
        synthetic::Truth s;
        s.fps = fps;
        s.D = s.start + dFrame / fps;
        s.R = s.D + frames / fps;
        s.A = A, s.sigmaB = sigmaB, s.sigmaA = sigmaA;
        return s;
    };
    QTest::newRow("long, edges a third into a frame")
        << truth(25, 150.33, 40.5, 0, 0.2, 0.2) << false << 0.01;
    QTest::newRow("partial depth, own noise inside") << truth(10, 120.7, 30.2, 40, 0.5, 3.0) << false << 0.05;
    QTest::newRow("two frames, held at zero") << truth(30, 200.5, 2.0, 0, 0.5, 0.5) << true << 0.03;
    QTest::newRow("one and a half frames") << truth(4, 90.25, 1.5, 0, 0.5, 0.5) << true << 0.02;
}

void TestLightCurveFit::knownCurves() {
    QFETCH(synthetic::Truth, truth);
    QFETCH(bool, held);
    QFETCH(double, tolerance);
    std::mt19937_64 rng(7);
    const EventFit fit = Fit(synthetic::Make(truth, rng));
    const double e = 1 / truth.fps;
    QCOMPARE(fit.verdict, Verdict::Positive);
    QCOMPARE(fit.eventHeld, held);
    QVERIFY2(std::abs(fit.D.time - truth.D) < tolerance * e,
             qPrintable(QString::number((fit.D.time - truth.D) / e)));
    QVERIFY2(std::abs(fit.R.time - truth.R) < tolerance * e,
             qPrintable(QString::number((fit.R.time - truth.R) / e)));
    QVERIFY(std::abs(fit.baseline - truth.B) < 5 * truth.sigmaB);
    QVERIFY(held ? fit.event == 0 : std::abs(fit.event - truth.A) < 5 * truth.sigmaA);
    QVERIFY(std::abs(fit.sigmaBaseline / truth.sigmaB - 1) < 0.2);
    QVERIFY(std::abs(fit.sigmaEvent / truth.sigmaA - 1) < 0.5);
    QCOMPARE(fit.snr, (fit.baseline - fit.event) / fit.sigmaBaseline);
    QVERIFY(fit.D.sigma > 0 && fit.D.sigma < 0.5 * e);
    QVERIFY(!fit.shortestDetectable);
}

// Over a few hundred seeded curves of 4 to 30 frames per second and signal-to-noise 4 to 14,
// two in three written in one of the two layouts and read back, the edges' errors in units of
// their σ: a normal variable lies within 1σ 68 % of the time.
void TestLightCurveFit::edgesWithinTheirSigma() {
    std::mt19937_64 rng(20270102);
    int edges = 0, within1 = 0, within3 = 0, within5 = 0;
    double worst = 0;
    for (int n = 0; n < 300; ++n) {
        const synthetic::Truth truth = synthetic::RandomEvent(rng);
        const synthetic::Curve curve = synthetic::Make(truth, rng);
        EventFit fit;
        if (n % 3 == 0) {
            fit = Fit(curve);
        } else {
            const QByteArray file =
                n % 3 == 1 ? synthetic::FirstLayout(curve) : synthetic::SecondLayout(curve);
            const lightcurve::ReadResult read = lightcurve::ReadLightCurve(file, {});
            QVERIFY(read.ok() && read.warnings.empty());
            fit = lightcurve::FitLightCurve(read.curve);
        }
        QVERIFY2(fit.verdict != Verdict::Negative && fit.warnings.isEmpty(),
                 qPrintable(QString("curve %1").arg(n)));
        for (const auto& [found, edge] : {std::pair(fit.D, truth.D), std::pair(fit.R, truth.R)}) {
            const double k = std::abs(found.time - edge) / found.sigma;
            ++edges;
            within1 += k <= 1;
            within3 += k <= 3;
            within5 += k <= 5;
            worst = std::max(worst, k);
        }
    }
    const QString figures = QString("1σ %1, 3σ %2, 5σ %3 of %4; worst %5σ")
                                .arg(within1)
                                .arg(within3)
                                .arg(within5)
                                .arg(edges)
                                .arg(worst);
    QVERIFY2(within1 >= 0.60 * edges && within1 <= 0.76 * edges, qPrintable(figures));
    QVERIFY2(within3 >= 0.99 * edges, qPrintable(figures));
    QVERIFY2(within5 == edges, qPrintable(figures));
}

// 2,000 curves of noise alone, white and correlated (autoregressions and a moving mean): the false-positive
// probability must be a bound, so at most 0.1 % may come out positive (6 of 2,000 by the binomial), and at
// most a fraction α of them below α.
void TestLightCurveFit::noiseRarelyAnEvent() {
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> u;
    int positive = 0, below5 = 0, below20 = 0;
    const int curves = 2000;
    for (int n = 0; n < curves; ++n) {
        synthetic::Truth truth;
        truth.event = false;
        truth.frames = 200 + int(200 * u(rng));
        truth.fps = 4 + 26 * u(rng);
        truth.phi = std::array{0.0, 0.0, 0.3, 0.6, 0.85}[n % 5];
        truth.smooth = n % 5 == 1 ? 5 : 1; // a moving mean, which the autoregression only bounds
        const EventFit fit = Fit(synthetic::Make(truth, rng));
        positive += fit.verdict == Verdict::Positive;
        below5 += fit.falsePositive <= 0.05;
        below20 += fit.falsePositive <= 0.2;
    }
    const QString figures =
        QString("%1 positive, %2 below 0.05, %3 below 0.2").arg(positive).arg(below5).arg(below20);
    QVERIFY2(positive <= 6, qPrintable(figures));
    QVERIFY2(below5 <= 0.05 * curves, qPrintable(figures));
    QVERIFY2(below20 <= 0.2 * curves, qPrintable(figures));
}

// A negative curve tells the shortest full-depth event it would have shown as positive nine
// times in ten; events of that length put into curves of the same noise are found so.
void TestLightCurveFit::shortestDetectableIsDetected() {
    std::mt19937_64 rng(5);
    synthetic::Truth truth;
    truth.event = false;
    truth.frames = 500;
    truth.sigmaB = 40;
    const EventFit noise = Fit(synthetic::Make(truth, rng));
    QCOMPARE(noise.verdict, Verdict::Negative);
    QVERIFY(noise.shortestDetectable);
    const double shortest = *noise.shortestDetectable;
    QVERIFY2(shortest > 2 / truth.fps && shortest < 20 / truth.fps, qPrintable(QString::number(shortest)));
    std::uniform_real_distribution<double> u;
    int found = 0, foundHalf = 0;
    const int trials = 100;
    for (int n = 0; n < trials; ++n) {
        truth.event = true;
        truth.D = truth.start + (100 + 200 * u(rng)) / truth.fps;
        truth.R = truth.D + shortest;
        found += Fit(synthetic::Make(truth, rng)).verdict == Verdict::Positive;
        truth.R = truth.D + shortest / 2;
        foundHalf += Fit(synthetic::Make(truth, rng)).verdict == Verdict::Positive;
    }
    const QString figures = QString("%1 and %2 of %3").arg(found).arg(foundHalf).arg(trials);
    QVERIFY2(found >= 0.85 * trials, qPrintable(figures));
    QVERIFY2(foundHalf < 0.5 * trials, qPrintable(figures));
}

QTEST_GUILESS_MAIN(TestLightCurveFit)
#include "tst_lightcurvefit.moc"
