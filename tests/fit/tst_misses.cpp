#include "synthetic.h"

#include "common/jsonwriter.h"
#include "fit/fit.h"
#include "fit/report.h"
#include "plot/overlays.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <cmath>
#include <random>

using synthetic::Tracks;

namespace {

const fit::Ellipse Truth{0, 0, 100, 60, 30};
const Tracks Chords{90, 5, {-45, -30, -15, 0, 15, 30}, 0.2};

// The offset of the northernmost track across the truth: beyond it tracks miss.
double NorthEdge() {
    double extent = 0;
    for (double o = 0; o < 100; o += 0.001) {
        double s1, s2;
        if (!synthetic::Crossings(Truth, synthetic::TrackPoint(Truth, 90, -o), {1, 0}, s1, s2))
            break;
        extent = o;
    }
    return extent;
}

// The chords with noise of seed `seed`, and a miss `inside` km inside the northern limb (negative:
// outside) with the exposure given.
fit::Input WithMiss(double inside, std::optional<double> exposure, unsigned seed) {
    fit::Input in = synthetic::Chords(Truth, Chords);
    std::mt19937 random(seed);
    synthetic::AddTimingNoise(in, random);
    in.misses.push_back(synthetic::Miss(Truth, Chords, -(NorthEdge() - inside), 9));
    in.misses.back().exposure = exposure;
    return in;
}

double InsideLength(const fit::Ellipse& e, const fit::Miss& m) {
    double s1 = 0, s2 = 0;
    const fit::Point d{m.track[1].x - m.track[0].x, m.track[1].y - m.track[0].y};
    const double l = std::hypot(d.x, d.y);
    return synthetic::Crossings(e, m.track.front(), {d.x / l, d.y / l}, s1, s2) ? s2 - s1 : 0.0;
}

QJsonObject Json(const fit::Result& r) {
    common::JsonWriter w(4096);
    fit::WriteJson(w, fit::ReportOf(r, {}, {}, {}));
    return QJsonDocument::fromJson(w.take()).object();
}

} // namespace

class TestMisses : public QObject {
    Q_OBJECT
private slots:
    void missInsideTheLimbConflicts_data();
    void missInsideTheLimbConflicts();
    void exposureBoundsTheCoveredLength();
    void consistentMissChangesNothing();
};

void TestMisses::missInsideTheLimbConflicts_data() {
    QTest::addColumn<std::optional<double>>("exposure");
    QTest::newRow("no exposure") << std::optional<double>();
    QTest::newRow("1 s exposure") << std::optional<double>(1.0);
}

// A miss 20 km inside the true limb contradicts the chords: reported in conflict, with the fit
// without it beside the fit with it, and its violation in km.
void TestMisses::missInsideTheLimbConflicts() {
    QFETCH(std::optional<double>, exposure);
    const fit::Input in = WithMiss(20, exposure, 1);
    const fit::Result r = fit::Fit(in);
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(r.misses.size(), size_t(1));
    const fit::MissResult& m = r.misses[0];
    QVERIFY(m.conflict);
    QVERIFY(m.chi2Without && *m.chi2Without < r.chi2 - 4);
    QVERIFY(m.without);
    // Without the miss: the fit of the chords alone, which cuts the miss's track at length.
    fit::Input chords = in;
    chords.misses.clear();
    const fit::Result alone = fit::Fit(chords);
    QVERIFY2(std::fabs(m.without->a - alone.ellipse.a) < 0.01, qPrintable(QString::number(m.without->a)));
    QVERIFY(std::fabs(*m.chi2Without - alone.chi2) < 0.01);
    QVERIFY(InsideLength(*m.without, in.misses[0]) > 50);
    QVERIFY(m.violation >= 0); // pinned at the threshold without an exposure, but in conflict
    QVERIFY(std::fabs(m.violation - std::max(0.0, InsideLength(r.ellipse, in.misses[0]) - m.threshold)) <
            1e-6);
    QVERIFY(r.warnings.join(' ').contains("in conflict with the chords"));
    QVERIFY(plot::FitMarksOf(r, false).misses[0].conflict); // drawn in its own colour
    const QJsonObject json = Json(r);
    const QJsonObject negative = json["negatives"].toArray()[0].toObject();
    QVERIFY(negative["conflict"].toBool());
    QCOMPARE(negative["chi2Without"].toDouble(), *m.chi2Without);
    QCOMPARE(negative["violation"].toDouble(), m.violation);
    QCOMPARE(negative["without"]["major"].toDouble(), 2 * m.without->a);
    const QString table = fit::Table(fit::ReportOf(r, {}, {}, {}));
    QVERIFY2(table.contains("in conflict with the chords; without it: chi2 "), qPrintable(table));
}

// A miss that clears the true limb by 2 km with 2 s exposures (10 km of track): whatever the
// noise, the fitted profile covers no more of its track than that, within its σ.
void TestMisses::exposureBoundsTheCoveredLength() {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        const fit::Input in = WithMiss(-2, 2.0, seed);
        const fit::Result r = fit::Fit(in);
        QVERIFY(r.ok);
        const fit::MissResult& m = r.misses[0];
        QCOMPARE(m.threshold, 10.0);
        QCOMPARE(m.sigma, 5.0);
        const double covered = InsideLength(r.ellipse, in.misses[0]);
        QVERIFY2(covered <= m.threshold + m.sigma,
                 qPrintable(QStringLiteral("seed %1: %2 km").arg(seed).arg(covered)));
        QVERIFY(!m.conflict);
    }
}

// A miss well outside the limb: no conflict, no violation, and the fit is the fit without it.
void TestMisses::consistentMissChangesNothing() {
    fit::Input in = WithMiss(-5, 1.0, 3);
    const fit::Result r = fit::Fit(in);
    in.misses.clear();
    const fit::Result plain = fit::Fit(in);
    QVERIFY(r.ok && plain.ok);
    QCOMPARE(r.misses[0].violation, 0.0);
    QVERIFY(!r.misses[0].conflict && !r.misses[0].chi2Without);
    QVERIFY(std::fabs(r.chi2 - plain.chi2) < 1e-9);
    QCOMPARE(r.dof, plain.dof);
    QVERIFY(std::fabs(r.ellipse.a - plain.ellipse.a) < 1e-4);
}

QTEST_GUILESS_MAIN(TestMisses)
#include "tst_misses.moc"
