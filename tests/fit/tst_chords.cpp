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
    void initTestCase();
    void throughAnObsFile();
    void accuraciesReachTheirEnds_data();
    void accuraciesReachTheirEnds();
};

void TestChords::initTestCase() {
    astro::DataRoot = (QDir::tempPath() + "/tessarc-no-data-root-here").toStdString();
    astro::ApparentPlaceCache = {};
}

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
    const reduce::Reduction r = reduce::Reduce(obsfile::DecodeHeader(read->headerLine), read->lines, ref);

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

QTEST_GUILESS_MAIN(TestChords)
#include "tst_chords.moc"
