#include "knownevent.h"

#include "astrometry/astrometry.h"
#include "astrometry/frames.h"
#include "astrometry/prediction.h"
#include "fit/chords.h"
#include "support/testsupport.h"

#include <QFile>
#include <QTest>

#include <cmath>

class TestAstrometry : public QObject {
    Q_OBJECT
private slots:
    void northTurn();
    void tangentPlane_data();
    void tangentPlane();
    void isoTime_data();
    void isoTime();
    void knownTruth_data();
    void knownTruth();
    void prediction_data();
    void prediction();
};

namespace {

constexpr double MasPerRadian = 3600e3 * knownevent::DegreesPerRadian;

// The star near the meridian of the observers (10° E) at 12:00 UT, so that a step in latitude is
// one across the shadow's track, and at an RA where the frames' turn is large.
const obsfile::EventHeader Header{"Synthetic", "2024", "6", "21", "TEST", "6",    "30",
                                  "0.0",       "20",   "0", "0",  "2.0",  "10.0", "8.0"};

astrometry::Centre CentreOf(const fit::Result& f) {
    const fit::Covariance& c = *f.covariance;
    return {f.ellipse.x0, f.ellipse.y0, c[0][0], c[0][1], c[1][1]};
}

} // namespace

// The turn against ERFA's IAU 1976/1980 precession-nutation matrix and position angle
// (tests/data/astrometry/make_northturn.py): stars at every declination, two dates. The
// nutation series differ (63 terms here, 106 there) by about a milliarcsecond.
void TestAstrometry::northTurn() {
    QFile file(testsupport::TestData("astrometry/northturn.csv"));
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    file.readLine();
    int rows = 0;
    while (!file.atEnd()) {
        const QList<QByteArray> f = file.readLine().trimmed().split(',');
        QCOMPARE(f.size(), 4);
        const double ra = f[0].toDouble() / knownevent::DegreesPerRadian,
                     dec = f[1].toDouble() / knownevent::DegreesPerRadian;
        const double turn = astrometry::NorthTurn(testsupport::BuildData(), ra, dec, f[2].toDouble()) *
                            knownevent::DegreesPerRadian;
        // 1e-5 degrees is 1 mas on a 5" offset.
        QVERIFY2(std::fabs(turn - f[3].toDouble()) < 1e-5, qPrintable(QStringLiteral("%1: %2 against %3")
                                                                          .arg(QString(f.join(' ')))
                                                                          .arg(turn)
                                                                          .arg(f[3].toDouble())));
        ++rows;
    }
    QVERIFY(rows > 0);
}

// Offsets of the tangent plane against the direction worked back from them by the forward
// gnomonic projection, and RA kept in [0, 360) across 0h.
void TestAstrometry::tangentPlane_data() {
    QTest::addColumn<double>("ra0");
    QTest::addColumn<double>("dec0");
    QTest::addColumn<double>("xi");
    QTest::addColumn<double>("eta");
    QTest::newRow("equator") << 100.0 << 0.0 << 5.0 << -3.0;
    QTest::newRow("far north") << 200.0 << 80.0 << -7.0 << 4.0;
    QTest::newRow("far south, east across 0h") << 359.9999 << -70.0 << 20.0 << 1.0;
    QTest::newRow("west across 0h") << 0.0001 << 30.0 << -20.0 << 1.0;
}

void TestAstrometry::tangentPlane() {
    QFETCH(double, ra0);
    QFETCH(double, dec0);
    QFETCH(double, xi);
    QFETCH(double, eta);
    const double a0 = ra0 / knownevent::DegreesPerRadian, d0 = dec0 / knownevent::DegreesPerRadian;
    const double x = xi / 3600 / knownevent::DegreesPerRadian, y = eta / 3600 / knownevent::DegreesPerRadian;
    double ra = 0, dec = 0;
    astrometry::FromTangentPlane(x, y, a0, d0, ra, dec);
    QVERIFY(ra >= 0 && ra < 2 * M_PI);
    // Forward: xi = cos d sin(a - a0) / cos θ, eta = (sin d cos d0 - cos d sin d0 cos(a - a0)) / cos θ.
    const double cosTheta = std::sin(dec) * std::sin(d0) + std::cos(dec) * std::cos(d0) * std::cos(ra - a0);
    const double xiBack = std::cos(dec) * std::sin(ra - a0) / cosTheta;
    const double etaBack =
        (std::sin(dec) * std::cos(d0) - std::cos(dec) * std::sin(d0) * std::cos(ra - a0)) / cosTheta;
    QVERIFY(std::fabs(xiBack - x) * MasPerRadian < 1e-6);
    QVERIFY(std::fabs(etaBack - y) * MasPerRadian < 1e-6);
    // Δα cos δ is not Δα: far from the equator the RA difference is the larger.
    const double dra = std::remainder(ra - a0, 2 * M_PI);
    QVERIFY(std::fabs(dra * std::cos(d0) - x) < 1e-3 * std::fabs(x) + 1e-12);
}

void TestAstrometry::isoTime_data() {
    QTest::addColumn<double>("eventJD");
    QTest::addColumn<double>("hours");
    QTest::addColumn<QString>("text");
    // 2024 March 15 is JD 2460384.5 at 0h; 2023 December 31 is 2460309.5; 2024 Feb 28 2460368.5.
    QTest::newRow("a whole second") << 2460384.5 << 12.0 + 10.0 / 3600 << "2024-03-15T12:00:10.000Z";
    QTest::newRow("past midnight") << 2460384.5 << 24.5 << "2024-03-16T00:30:00.000Z";
    QTest::newRow("past midnight at the year's end")
        << 2460309.5 << 24.0 + 1.0 / 3600 << "2024-01-01T00:00:01.000Z";
    QTest::newRow("into a leap day") << 2460368.5 << 25.0 << "2024-02-29T01:00:00.000Z";
    QTest::newRow("milliseconds") << 2460384.5 << 1.0 + 0.25 / 3600 << "2024-03-15T01:00:00.250Z";
}

void TestAstrometry::isoTime() {
    QFETCH(double, eventJD);
    QFETCH(double, hours);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(astrometry::IsoTime(eventJD, hours)), text);
}

// The offset of a body known from the start, through the program's reduction, the fit and the
// astrometry: within its σ, whatever the first record is, north and south of the star. The σ
// (about 1 mas) is far below the 10-20 mas of the turn to ICRF axes, so the turn is checked too.
void TestAstrometry::knownTruth_data() {
    using O = knownevent::Observer;
    QTest::addColumn<double>("baseLatitude");
    QTest::addColumn<QList<int>>("kinds");
    QTest::addColumn<int>("decSign");
    const QList<int> plain{O::Both, O::Both, O::Both, O::Both, O::Both, O::Both, O::Both};
    QTest::newRow("north of the star") << 45.0 << plain << 1;
    QTest::newRow("first a miss") << 45.0
                                  << QList<int>{O::Miss, O::Both, O::Both, O::Both, O::Both, O::Both, O::Both}
                                  << 1;
    QTest::newRow("first a reappearance only")
        << 45.0 << QList<int>{O::Both, O::ReappearanceOnly, O::Both, O::Both, O::Both, O::Both, O::Both} << 1;
    QTest::newRow("south of the star") << -40.0 << plain << -1;
}

void TestAstrometry::knownTruth() {
    QFETCH(double, baseLatitude);
    QFETCH(QList<int>, kinds);
    QFETCH(int, decSign);
    std::vector<knownevent::Observer> observers;
    // Across the profile (60 × 40 km) from south to north, one far north for a miss.
    const int latitudes[] = {900, -700, -450, -200, 50, 300, 550};
    for (int k = 0; k < kinds.size(); ++k)
        observers.push_back({kinds[k] == knownevent::Observer::Miss ? 5000 : latitudes[k],
                             knownevent::Observer::Kind(kinds[k])});
    const fit::Ellipse shape{0, 0, 30, 20, 35};
    const knownevent::Event ev = knownevent::Make(Header, baseLatitude, {4.0, -6.0}, shape, observers);
    QVERIFY2(ev.midTimes.size() >= 5, qPrintable(QString::number(ev.midTimes.size())));
    if (kinds[0] == knownevent::Observer::Miss)
        QVERIFY(!ev.lines[0].contains("sigmaD"));
    else
        QVERIFY(ev.lines[0].contains("sigmaD"));

    reduce::Reference ref;
    const reduce::Reduction r = reduce::Reduce(testsupport::BuildData(), Header, ev.lines, ref);
    const fit::Result f = fit::Fit(fit::InputFrom(r, {}, {}));
    QVERIFY2(f.ok && f.converged && f.covariance, qPrintable(f.message));
    const astrometry::Shadow shadow{r.RefX, r.RefY,          r.RefTime,        r.MotionX, r.MotionY,
                                    8.0,    ev.truth.starRA, ev.truth.starDec, r.EventJD};
    const double T = *astrometry::MeanInstant(ev.midTimes);
    const astrometry::Position p = astrometry::Locate(testsupport::BuildData(), shadow, CentreOf(f), {}, T);
    const auto truth = knownevent::TrueOffset(ev.truth, T);
    const QString figures = QStringLiteral("%1 %2 against %3 %4, σ %5 %6 mas")
                                .arg(p.deltaRA, 0, 'f', 5)
                                .arg(p.deltaDec, 0, 'f', 5)
                                .arg(truth[0], 0, 'f', 5)
                                .arg(truth[1], 0, 'f', 5)
                                .arg(p.rmsRA * 1e3)
                                .arg(p.rmsDec * 1e3);
    QVERIFY2(p.rmsRA > 0 && p.rmsRA < 0.005 && p.rmsDec > 0 && p.rmsDec < 0.005, qPrintable(figures));
    QVERIFY2(std::fabs(p.deltaRA - truth[0]) < 2 * p.rmsRA, qPrintable(figures));
    QVERIFY2(std::fabs(p.deltaDec - truth[1]) < 2 * p.rmsDec, qPrintable(figures));
    QCOMPARE(p.deltaDec > 0 ? 1 : -1, decSign);
    // The turn is not negligible here: leaving it out would miss by many σ.
    QVERIFY2(std::hypot(p.dateDeltaRA - truth[0], p.dateDeltaDec - truth[1]) >
                 5 * std::max(p.rmsRA, p.rmsDec),
             qPrintable(figures + QString(" turn %1").arg(p.turn)));
    // The body's direction is the star's moved by the offset.
    QVERIFY(std::fabs((p.dec - p.decStar) * 3600 - p.deltaDec) < 1e-3);
    QVERIFY(std::fabs(std::remainder(p.ra - p.raStar, 360.0) * 3600 *
                          std::cos(p.decStar / knownevent::DegreesPerRadian) -
                      p.deltaRA) < 1e-3);
}

// Observed minus predicted for a shadow moving due east (motion +x): a body predicted south of
// where it was seen passed north; one predicted ahead along the motion passed late.
void TestAstrometry::prediction_data() {
    QTest::addColumn<double>("predictedRA");
    QTest::addColumn<double>("predictedDec");
    QTest::addColumn<QString>("sentence");
    // Parallax 8″: 1 mas is 0.797 km; the shadow moves 1 Earth radius per hour, 1.772 km/s, so
    // 1 mas along the motion is 0.45 s.
    QTest::newRow("predicted south and behind")
        << -0.001 << -0.01 << "the shadow passed 8.0 km north of the prediction and 0.45 s early";
    QTest::newRow("predicted north and ahead")
        << 0.001 << 0.01 << "the shadow passed 8.0 km south of the prediction and 0.45 s late";
    QTest::newRow("predicted far ahead")
        << 0.01 << 0.0005 << "the shadow passed 0.4 km south of the prediction and 4.50 s late";
}

void TestAstrometry::prediction() {
    QFETCH(double, predictedRA);
    QFETCH(double, predictedDec);
    QFETCH(QString, sentence);
    // The star on the equator at RA 0 a day before J2000.0: the frames' turn is only the nutation's.
    const astrometry::Shadow s{0.0, 0.0, 12.0, 1.0, 0.0, 8.0, 0.0, 0.0, 2451544.5};
    const astrometry::Predicted predicted{12.0, predictedRA, predictedDec};
    const astrometry::PredictionOffset o =
        astrometry::OffsetFromPrediction(testsupport::BuildData(), s, {}, predicted);
    QVERIFY(std::fabs(o.deltaRA + predictedRA * 1000) < 0.01);
    QVERIFY(std::fabs(o.deltaDec + predictedDec * 1000) < 0.01);
    QCOMPARE(QString::fromStdString(astrometry::PredictionSentence(o)), sentence);
}

QTEST_APPLESS_MAIN(TestAstrometry)
#include "tst_astrometry.moc"
