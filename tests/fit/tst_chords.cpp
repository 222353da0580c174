#include "obsevent.h"

#include "astro/astro.h"
#include "fit/chords.h"
#include "support/testsupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

class TestChords : public QObject {
    Q_OBJECT
private slots:
    void throughAnObsFile();
    void accuraciesReachTheirEnds_data();
    void accuraciesReachTheirEnds();
    void detectableInPlaceOfTheExposure();
};

// The fit of the file's chords finds the ellipse the times were made for, to the 0.01 s of the
// times and the 32-bit hours of the reduction.
void TestChords::throughAnObsFile() {
    const obsevent::Synthetic event = obsevent::MakeEvent();
    const int crossing = event.crossing;
    const fit::Ellipse& truth = event.truth;
    QVERIFY2(crossing >= 6, qPrintable(QString::number(crossing)));
    // Through a file and back.
    QTemporaryDir dir;
    const QString path = dir.filePath("synthetic.OBS");
    QVERIFY(testsupport::WriteAll(path, obsfile::SerializeObservationFile(event.file)));
    QString error;
    const auto read = obsfile::ReadObservationFile(path, &error);
    QVERIFY2(read, qPrintable(error));
    reduce::Reference ref;
    const reduce::Reduction r =
        reduce::Reduce(astro::DataSet(), obsfile::DecodeHeader(read->headerLine), read->lines, ref);

    const fit::Input in = fit::InputFrom(r, {}, {});
    QCOMPARE(int(in.ends.size()), 2 * (crossing + 1));
    QCOMPARE(in.clocks.size(), size_t(1));
    const fit::Result f = fit::Fit(in);
    QVERIFY2(f.ok, qPrintable(f.message));
    QVERIFY(f.converged);
    for (auto [got, want] : {std::pair{f.ellipse.x0, truth.x0},
                             {f.ellipse.y0, truth.y0},
                             {f.ellipse.a, truth.a},
                             {f.ellipse.b, truth.b}})
        QVERIFY2(std::fabs(got - want) < 0.3, qPrintable(QStringLiteral("%1 %2").arg(got).arg(want)));
    QVERIFY(std::fabs(f.ellipse.P - truth.P) * truth.a / synthetic::DegreesPerRadian < 0.3);
    QVERIFY2(std::fabs(f.clocks[0].offset + 3) < 0.05, qPrintable(QString::number(f.clocks[0].offset)));
    QCOMPARE(f.misses.size(), size_t(1));
    QVERIFY(f.misses[0].distance > 0 && !f.misses[0].constraintNotMet);

    // Left out by the caller instead of the file: the row of the late clock goes.
    fit::Selection s;
    s.excluded.assign(size_t(event.file.lines.size()), false);
    s.excluded.back() = true;
    QCOMPARE(int(fit::InputFrom(r, s, {}).ends.size()), 2 * crossing);
}

void TestChords::accuraciesReachTheirEnds_data() {
    QTest::addColumn<bool>("track");
    QTest::addColumn<double>("limb");
    QTest::addColumn<QString>("exposure");
    QTest::newRow("radial") << false << 0.0 << "exposure=2";
    QTest::newRow("radial, limb allowance") << false << 0.5 << "exposure=2";
    QTest::newRow("along the track, limb allowance") << true << 0.5 << "exposure=2";
    QTest::newRow("miss without an exposure") << true << 0.0 << "";
    QTest::newRow("short exposure, limb allowance") << true << 0.3 << "exposure=0.01";
}

// Record 1's ±D and ±R weigh its disappearance and its reappearance, each times the speed of its
// own end, with the limb allowance beside them (along the track over the slant, at least the
// allowance itself); the miss's exposure becomes its length on the plane, in km (at least
// 0.1 km), and its σ half of that (at least 0.1 km) with the allowance as a length beside it.
void TestChords::accuraciesReachTheirEnds() {
    QFETCH(bool, track);
    QFETCH(double, limb);
    QFETCH(QString, exposure);
    obsevent::Synthetic event = obsevent::MakeEvent();
    QStringList& lines = event.file.lines;
    lines[1] += "|sigmaD=0.1 sigmaR=0.3";
    lines[event.crossing] = lines[event.crossing].replace("exposure=1", exposure);
    const reduce::Reduction r = obsevent::ReduceLines(lines);
    fit::Selection selection;
    selection.sigmaLimb = limb;
    fit::Options options;
    options.residuals = track ? fit::ResidualMode::Track : fit::ResidualMode::Radial;
    const fit::Input in = fit::InputFrom(r, selection, options);
    const fit::Result f = fit::Fit(in);
    QVERIFY2(f.ok, qPrintable(f.message));
    QCOMPARE(in.sigmaLimb, limb);
    int seen = 0;
    for (const fit::Residual& e : f.residuals) {
        if (e.row != 1)
            continue;
        const auto v = reduce::EndVelocity(r, 1, e.disappearance ? 0 : 1);
        const double timing = (e.disappearance ? 0.1 : 0.3) * std::hypot((*v)[0], (*v)[1]);
        if (!track || limb == 0)
            QVERIFY2(std::fabs(e.sigma - std::hypot(timing, limb)) < 1e-9,
                     qPrintable(QString::number(e.sigma)));
        else
            QVERIFY(e.sigma >= std::hypot(timing, limb) - 1e-9 && e.sigma <= std::hypot(timing, 10 * limb));
        ++seen;
    }
    QCOMPARE(seen, 2);
    // The negative record's track runs at the star paths' speed (some 6 km/s).
    const auto v = reduce::EndVelocity(r, 1, 0);
    const double seconds = exposure.isEmpty() ? 0 : exposure.mid(9).toDouble();
    const double threshold = std::max(0.1, seconds * std::hypot((*v)[0], (*v)[1]));
    QCOMPARE(f.misses.size(), size_t(1));
    const fit::MissResult& m = f.misses[0];
    QVERIFY2(std::fabs(m.threshold / threshold - 1) < 0.02, qPrintable(QString::number(m.threshold)));
    QVERIFY2(std::fabs(m.sigma - std::hypot(std::max(0.1, m.threshold / 2), limb)) < 1e-12,
             qPrintable(QString::number(m.sigma)));
}

// The northernmost chord made a miss: with detectable= its track binds the fit exactly as the
// same miss with that exposure does, whatever exposure= the record also gives; an exposure long
// enough to cover the whole chord lets the ellipse be.
void TestChords::detectableInPlaceOfTheExposure() {
    const obsevent::Synthetic event = obsevent::MakeEvent();
    const int k = event.crossing - 1;
    obsfile::ObservationRecord miss = obsfile::DecodeObservation(event.file.lines[k]);
    miss.TdH = miss.TdM = miss.TdS = miss.TrH = miss.TrM = miss.TrS = QString();
    const QString fixed = event.file.lines[k].left(3) + obsfile::EncodeObservation(miss);
    auto fitWith = [&](const QString& tail) {
        QStringList lines = event.file.lines;
        lines[k] = fixed + "|start=11:58:00 end=12:03:00 " + tail;
        return fit::Fit(fit::InputFrom(obsevent::ReduceLines(lines), {}, {}));
    };
    const fit::Result byExposure = fitWith("exposure=0.05");
    const fit::Result byDetectable = fitWith("exposure=20 detectable=0.05");
    const fit::Result unbound = fitWith("exposure=20");
    QVERIFY2(byExposure.ok && byDetectable.ok && unbound.ok, qPrintable(byExposure.message));
    const auto missOf = [k](const fit::Result& f) {
        return *std::find_if(f.misses.begin(), f.misses.end(),
                             [k](const fit::MissResult& m) { return m.row == k; });
    };
    const fit::Ellipse &a = byExposure.ellipse, &b = byDetectable.ellipse, &u = unbound.ellipse;
    QVERIFY(a.x0 == b.x0 && a.y0 == b.y0 && a.a == b.a && a.b == b.b && a.P == b.P);
    QVERIFY(missOf(byExposure).threshold == missOf(byDetectable).threshold);
    QVERIFY(missOf(byExposure).violation == missOf(byDetectable).violation);
    QVERIFY(missOf(byExposure).threshold < 1.0 && missOf(unbound).threshold > 100.0);
    // The miss binds: the ellipse it allows is not the one a 20 s exposure lets stand.
    QVERIFY2(
        std::fabs(a.y0 - u.y0) + std::fabs(a.b - u.b) + std::fabs(a.a - u.a) > 0.05,
        qPrintable(QString("%1 %2 %3 / %4 %5 %6").arg(a.y0).arg(a.a).arg(a.b).arg(u.y0).arg(u.a).arg(u.b)));
}

QTEST_GUILESS_MAIN(TestChords)
#include "tst_chords.moc"
