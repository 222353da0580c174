#include "synthetic.h"

#include "common/jsonwriter.h"
#include "fit/fit.h"
#include "fit/report.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

#include <cmath>
#include <random>

using synthetic::Tracks;

namespace {

// Eight tracks from east to west across an ellipse of 100 × 60 km semi-axes.
const fit::Ellipse Truth{3, -4, 100, 60, 30};
const std::vector<double> EightOffsets = {-50, -36, -22, -8, 6, 20, 34, 48};

std::array<double, 5> Parameters(const fit::Ellipse& e) {
    return {e.x0, e.y0, e.a, e.b, e.P};
}

// How often |fitted - true| <= σ, over draws of timing noise of σ_t `actual` with `stated` given.
struct Coverage {
    std::array<int, 5> stated{}, headline{};
    int warned = 0, draws = 0;
};

Coverage Draw(double stated, double actual, int draws, unsigned seed) {
    fit::Input clean = synthetic::Chords(Truth, {90, 5, EightOffsets, actual});
    std::mt19937 random(seed);
    Coverage c;
    for (int k = 0; k < draws; ++k) {
        fit::Input in = clean;
        in.options.profiles = false;
        synthetic::AddTimingNoise(in, random);
        for (fit::End& e : in.ends)
            e.sigmaT = stated;
        const fit::Result r = fit::Fit(in);
        if (!r.ok || !r.converged)
            continue;
        ++c.draws;
        c.warned += r.warnings.join(' ').contains("disagree more than their accuracies allow") ? 1 : 0;
        const auto got = Parameters(r.ellipse), want = Parameters(Truth);
        for (int p = 0; p < 5; ++p) {
            const double miss = std::fabs(got[p] - want[p]);
            c.stated[p] += r.sigmaStated[p] && miss <= *r.sigmaStated[p] ? 1 : 0;
            c.headline[p] += r.sigma[p] && miss <= *r.sigma[p] ? 1 : 0;
        }
    }
    return c;
}

} // namespace

class TestUncertainty : public QObject {
    Q_OBJECT
private slots:
    void coverage();
    void narrowBand();
    void twoSolutions_data();
    void twoSolutions();
    void neverTighterThanTheScatter_data();
    void neverTighterThanTheScatter();
    void zeroLengthChords();
};

// The stated 1σ cover the truth as 1σ should; with σ stated 4 times too small the warning says
// so and the headline σ, scaled by the scatter, cover it again.
void TestUncertainty::coverage() {
    const int draws = 300;
    const Coverage honest = Draw(0.2, 0.2, draws, 20240601);
    QVERIFY(honest.draws >= draws - 3);
    for (int p = 0; p < 5; ++p) {
        const double stated = double(honest.stated[p]) / honest.draws;
        const double headline = double(honest.headline[p]) / honest.draws;
        QVERIFY2(stated >= 0.60 && stated <= 0.76, qPrintable(QStringLiteral("%1: %2").arg(p).arg(stated)));
        QVERIFY2(headline >= 0.60 && headline <= 0.80,
                 qPrintable(QStringLiteral("%1: %2").arg(p).arg(headline)));
    }
    const Coverage under = Draw(0.05, 0.2, draws, 20240602);
    QVERIFY2(under.warned >= 0.95 * under.draws, qPrintable(QString::number(under.warned)));
    for (int p = 0; p < 5; ++p) {
        const double headline = double(under.headline[p]) / under.draws;
        QVERIFY2(headline >= 0.60 && headline <= 0.80,
                 qPrintable(QStringLiteral("%1: %2").arg(p).arg(headline)));
    }
}

// Five chords in a 17 km band across a 300 km body fix neither its size nor its orientation: no
// draw gives a major axis a σ that leaves the truth more than 3σ away, unless it gives two
// solutions.
void TestUncertainty::narrowBand() {
    const fit::Ellipse truth{0, 0, 150, 90, 20};
    for (unsigned seed = 1; seed <= 30; ++seed) {
        fit::Input in = synthetic::Chords(truth, {90, 5, {-8.5, -4, 0, 4.5, 8.5}, 0.2});
        std::mt19937 random(seed);
        synthetic::AddTimingNoise(in, random);
        const fit::Result r = fit::Fit(in);
        QVERIFY(r.ok);
        const fit::Report report = fit::ReportOf(r, {}, {}, {});
        const QString table = fit::Table(report);
        if (r.solutions.size() == 2) {
            QVERIFY(r.warnings.contains("two solutions fit equally well"));
        } else if (!r.determined[fit::SemiMajor]) {
            QVERIFY(!r.sigma[fit::SemiMajor] && !r.sigmaStated[fit::SemiMajor]);
            QVERIFY2(table.contains(QRegularExpression("Major axis +[0-9.]+ km not determined")),
                     qPrintable(table));
            QVERIFY(r.warnings.join(' ').contains("not determined by the chords: "));
        } else {
            QVERIFY2(std::fabs(r.ellipse.a - truth.a) < 3 * *r.sigma[fit::SemiMajor], qPrintable(table));
        }
    }
}

void TestUncertainty::twoSolutions_data() {
    QTest::addColumn<double>("pa");
    QTest::addColumn<QList<double>>("offsets");
    QTest::newRow("PA 20, tracks -25 and 35") << 20.0 << QList<double>{-25, 35};
    QTest::newRow("PA 40, tracks -40 and 10") << 40.0 << QList<double>{-40, 10};
    QTest::newRow("PA 150, tracks -25 and 35") << 150.0 << QList<double>{-25, 35};
}

// Two chords and a held axis ratio: the midpoints of parallel chords lie on the diameter
// conjugate to them, and with the ratio held two orientations give that diameter the slope the
// two midpoints have, each with its own size and centre. Both pass through all four ends, and
// every ellipse on the way from one to the other misses some of them: two solutions, both given.
void TestUncertainty::twoSolutions() {
    QFETCH(double, pa);
    QFETCH(QList<double>, offsets);
    const fit::Ellipse truth{0, 0, 100, 60, pa};
    const std::vector<double> tracks(offsets.begin(), offsets.end());
    fit::Input in = synthetic::Chords(truth, {90, 5, tracks, 0.05});
    in.options.ratio = 0.6;
    const fit::Result r = fit::Fit(in);
    QVERIFY(r.ok);
    QCOMPARE(r.solutions.size(), size_t(2));
    QVERIFY(r.warnings.contains("two solutions fit equally well"));
    int truthFound = 0;
    for (const fit::Solution& s : r.solutions) {
        QVERIFY2(s.chi2 < 1e-3, qPrintable(QString::number(s.chi2)));
        QVERIFY(std::fabs(s.ellipse.b / s.ellipse.a - 0.6) < 1e-6);
        // Each is a true solution, checked by this file's own geometry: the same tracks (offsets
        // are taken from an ellipse's centre, and these run east-west) cross it where the chords end.
        std::vector<double> same = tracks;
        for (double& offset : same)
            offset += s.ellipse.y0 - truth.y0;
        const fit::Input again = synthetic::Chords(s.ellipse, {90, 5, same, 0.05});
        QCOMPARE(again.ends.size(), in.ends.size());
        for (size_t k = 0; k < in.ends.size(); ++k)
            QVERIFY(std::hypot(again.ends[k].x - in.ends[k].x, again.ends[k].y - in.ends[k].y) < 0.01);
        truthFound += std::fabs(s.ellipse.a - truth.a) < 0.01 && std::fabs(s.ellipse.P - pa) < 0.01;
    }
    QCOMPARE(truthFound, 1);
    // Both reach the report and the JSON, the best first.
    const fit::Report report = fit::ReportOf(r, {}, {}, {});
    QCOMPARE(fit::Table(report).count("  Solution: chi2 "), 2);
    common::JsonWriter w;
    fit::WriteJson(w, report);
    const QJsonArray listed = QJsonDocument::fromJson(w.take()).object().value("solutions").toArray();
    QCOMPARE(listed.size(), 2);
    for (int k = 0; k < 2; ++k) {
        const QJsonObject o = listed[k].toObject();
        for (const char* key : {"x0", "y0", "major", "minor", "pa", "chi2"})
            QVERIFY2(o.value(key).isDouble(), key);
    }
    QVERIFY(listed[0].toObject().value("chi2").toDouble() <= listed[1].toObject().value("chi2").toDouble());
}

void TestUncertainty::neverTighterThanTheScatter_data() {
    QTest::addColumn<double>("limb");
    QTest::addColumn<double>("prior");
    QTest::addColumn<QList<double>>("offsets");
    const QList<double> eight(EightOffsets.begin(), EightOffsets.end());
    QTest::newRow("limb allowance below the scatter") << 3.0 << 0.0 << eight;
    QTest::newRow("limb allowance above the scatter") << 10.0 << 0.0 << eight;
    QTest::newRow("clock prior") << 0.0 << 0.5 << eight;
    QTest::newRow("clock prior, three chords") << 0.0 << 0.5 << QList<double>{-30, 0, 30};
    QTest::newRow("tight clock prior, three chords") << 0.0 << 0.01 << QList<double>{-30, 0, 30};
}

// Chords without timing σ (their scatter some 4.7 km an end): a limb allowance or a clock prior
// never makes the σ smaller than the scatter alone gives them. Where the prior leaves the scatter
// no degree of freedom, or a wide allowance leaves a parameter loose, it is not determined.
void TestUncertainty::neverTighterThanTheScatter() {
    QFETCH(double, limb);
    QFETCH(double, prior);
    QFETCH(QList<double>, offsets);
    fit::Input in = synthetic::Chords(Truth, {90, 5, {offsets.begin(), offsets.end()}, 0.94});
    std::mt19937 random(3);
    synthetic::AddTimingNoise(in, random);
    for (fit::End& e : in.ends)
        e.sigmaT.reset();
    const fit::Result plain = fit::Fit(in);
    QVERIFY(plain.ok && plain.unitSigmas);
    in.sigmaLimb = limb;
    if (prior > 0)
        in.clocks.push_back({1, prior});
    const fit::Result r = fit::Fit(in);
    QVERIFY(r.ok);
    for (int p = 0; p < 5; ++p) {
        QVERIFY(plain.sigma[p]);
        if (!r.determined[p]) {
            QVERIFY(!r.sigma[p]);
            QVERIFY(r.warnings.join(' ').contains("not determined"));
            continue;
        }
        QVERIFY2(
            *r.sigma[p] >= 0.98 * *plain.sigma[p],
            qPrintable(QStringLiteral("%1: %2 against %3").arg(p).arg(*r.sigma[p]).arg(*plain.sigma[p])));
    }
}

// Three chords of no length: nothing is determined, nothing is held, and P lies in [0, 180).
void TestUncertainty::zeroLengthChords() {
    fit::Input in;
    int row = 0;
    for (const fit::Point q : {fit::Point{0, 50}, fit::Point{40, -20}, fit::Point{-30, -10}}) {
        in.ends.push_back({row, true, q.x, q.y, 1, 0, 5, 0.1});
        in.ends.push_back({row++, false, q.x, q.y, 1, 0, 5, 0.1});
    }
    for (const fit::ResidualMode mode : {fit::ResidualMode::Track, fit::ResidualMode::Radial}) {
        in.options.residuals = mode;
        const fit::Result r = fit::Fit(in);
        QVERIFY(r.ok);
        QVERIFY(r.ellipse.P >= 0 && r.ellipse.P < 180);
        for (int p = 0; p < 5; ++p)
            QVERIFY(!r.determined[p] && !r.sigma[p] && !r.held[p]);
        const QString table = fit::Table(fit::ReportOf(r, {}, {}, {}));
        QVERIFY2(!table.contains("(held)") && !table.contains(" ± "), qPrintable(table));
        QVERIFY(table.contains("Position angle P") && table.contains("deg not determined"));
    }
    // A circle's P does not apply, a held one is held.
    fit::Input circle = synthetic::Chords(Truth, {90, 5, EightOffsets, 0.2});
    circle.options.circle = true;
    QVERIFY(fit::Table(fit::ReportOf(fit::Fit(circle), {}, {}, {}))
                .contains("Position angle P       not applicable\n"));
    circle.options.circle = false;
    circle.options.hold[fit::PositionAngle] = 30;
    QVERIFY(fit::Table(fit::ReportOf(fit::Fit(circle), {}, {}, {})).contains("30.000 deg (held)\n"));
}

QTEST_GUILESS_MAIN(TestUncertainty)
#include "tst_uncertainty.moc"
