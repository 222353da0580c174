#include "knownevent.h"

#include "astro/astro.h"
#include "astrometry/path.h"
#include "fit/chords.h"
#include "support/datasets.h"

#include <QTest>

#include <cmath>

// The shadow's path on the Earth: every vertex, entered as an observer at its time and reduced by
// the program's own reduction, lands where the line puts it on the fundamental plane.
class TestPath : public QObject {
    Q_OBJECT
private slots:
    void verticesReduceOntoTheirLines_data();
    void verticesReduceOntoTheirLines();
    void insideALimitCrossesTheProfile();
    void sigmaLimitsLieTheirSigmaAway_data();
    void sigmaLimitsLieTheirSigmaAway();
    void limitSigmaIsTheCovariancePropagated();
    void pastMidnightTheDateRollsOver();
};

namespace {

using astrometry::PathLine;

// Degrees as the D, M and S texts of a record, seconds to 0.1" (3 m).
void Dms(double degrees, QString& d, QString& m, QString& s) {
    const double tenths = std::round(std::fabs(degrees) * 36000);
    const long long whole = (long long)tenths;
    d = (degrees < 0 ? "-" : "") + QString::number(whole / 36000);
    m = QString::number(whole / 600 % 60);
    s = QString::number((whole % 600) / 10.0, 'f', 1);
}

// Where the program's reduction puts an observer at sea level at `seconds` of the day, Earth radii.
std::array<double, 2> Reduced(const obsfile::EventHeader& header, const astrometry::GroundPoint& g,
                              int seconds) {
    obsfile::ObservationRecord rec;
    rec.Name = "Vertex";
    Dms(g.longitude, rec.LongD, rec.LongM, rec.LongS);
    Dms(g.latitude, rec.LatD, rec.LatM, rec.LatS);
    rec.Alt = "0";
    knownevent::TimeTexts(seconds, rec.TdH, rec.TdM, rec.TdS);
    reduce::Reference ref;
    const reduce::Reduction r =
        reduce::Reduce(testsupport::BuildData(), header, {knownevent::Line(1, rec)}, ref);
    return {r.RefX, r.RefY};
}

const obsfile::EventHeader Header{"(1) Synthetic", "2024", "6", "21", "TEST", "6",    "30",
                                  "0.0",           "20",   "0", "0",  "2.0",  "10.0", "8.0"};

astrometry::Plane PlaneOf(const obsfile::EventHeader& header) {
    reduce::Reference ref;
    const reduce::Reduction r = reduce::Reduce(testsupport::BuildData(), header, {}, ref);
    return {r.StarRA, r.StarDec, astro::SiderealTime(r.EventJD) / knownevent::DegreesPerRadian};
}

// The deepest level ((u/a)² + (w/b)²) the reduced track of a ground point reaches in the profile
// centred on the shadow's centre, over 150 s either side of `seconds`: below 1, it has a chord.
double DeepestLevel(const knownevent::Event& ev, const astrometry::Centre& c, const fit::Ellipse& shape,
                    const astrometry::GroundPoint& g, int seconds) {
    obsfile::ObservationRecord rec;
    Dms(g.longitude, rec.LongD, rec.LongM, rec.LongS);
    Dms(g.latitude, rec.LatD, rec.LatM, rec.LatS);
    rec.Alt = "0";
    const int span = 150;
    const auto places = knownevent::Places(ev.header, rec, seconds - span, seconds + span);
    double deepest = 1e9;
    for (size_t k = 0; k + 1 < places.size(); ++k)
        for (int tenth = 0; tenth < 10; ++tenth) {
            const double f = tenth / 10.0, hours = (seconds - span + double(k) + f) / 3600;
            double ax = 0.0, ay = 0.0;
            astrometry::ShadowCentre(ev.truth, c, hours, ax, ay);
            const double ox = places[k][0] + f * (places[k + 1][0] - places[k][0]);
            const double oy = places[k][1] + f * (places[k + 1][1] - places[k][1]);
            deepest = std::min(deepest, knownevent::Level(shape, (ox - ax) * knownevent::KmPerEarthRadius,
                                                          (oy - ay) * knownevent::KmPerEarthRadius));
        }
    return deepest;
}

} // namespace

// A northern and a southern star, each with the shadow crossing the observers near the meridian.
void TestPath::verticesReduceOntoTheirLines_data() {
    QTest::addColumn<QString>("dec");
    QTest::addColumn<double>("baseLatitude");
    QTest::newRow("star at +20") << "20" << 45.0;
    QTest::newRow("star at -35, observers south") << "-35" << -30.0;
}

void TestPath::verticesReduceOntoTheirLines() {
    QFETCH(QString, dec);
    QFETCH(double, baseLatitude);
    const obsfile::EventHeader header{"(1) Synthetic", "2024", "6", "21", "TEST", "6",    "30",
                                      "0.0",           dec,    "0", "0",  "2.0",  "10.0", "8.0"};
    const knownevent::Event ev = knownevent::Make(header, baseLatitude, {4.0, -6.0}, {0, 0, 30, 20, 35}, {});
    reduce::Reference ref;
    const reduce::Reduction r = reduce::Reduce(testsupport::BuildData(), header, {}, ref);
    const astrometry::Plane plane{r.StarRA, r.StarDec,
                                  astro::SiderealTime(r.EventJD) / knownevent::DegreesPerRadian};
    const astrometry::Profile profile{30, 20, 35, std::nullopt};
    const auto lines = astrometry::PathLines(ev.truth, {}, profile, plane, 11.75, 12.25);
    QCOMPARE(lines.size(), size_t(3));
    for (const astrometry::PathLine& line : lines) {
        QVERIFY(line.points.size() > 100);
        for (size_t i = 0; i < line.points.size(); i += 7) {
            const int seconds = int(std::lround(line.hours[i] * 3600));
            const auto o = Reduced(header, line.points[i], seconds);
            double ax = 0.0, ay = 0.0;
            astrometry::ShadowCentre(ev.truth, {}, seconds / 3600.0, ax, ay);
            // The offset from the centre: nil on the centre line, the half width on a limit.
            const double dx = (o[0] - ax) * knownevent::KmPerEarthRadius,
                         dy = (o[1] - ay) * knownevent::KmPerEarthRadius;
            if (line.kind == astrometry::PathLine::Kind::Centre) {
                QVERIFY2(std::hypot(dx, dy) < 0.05, qPrintable(QString::number(std::hypot(dx, dy))));
            } else {
                const double d = std::hypot(dx, dy);
                QVERIFY2(d >= 20 - 0.05 && d <= 30 + 0.05, qPrintable(QString::number(d)));
            }
        }
    }
    // The limits lie either side of the centre line.
    QVERIFY(lines[1].points[50].latitude > lines[0].points[50].latitude);
    QVERIFY(lines[2].points[50].latitude < lines[0].points[50].latitude);
}

// A ground point a quarter of a kilometre inside a limit, towards the centre line, has a chord
// through the profile; one as far outside has none. The profile's centre is off the shadow's
// reference point, so a sign slip in the centre would show.
void TestPath::insideALimitCrossesTheProfile() {
    const fit::Ellipse shape{0, 0, 30, 20, 35};
    const astrometry::Centre centre{3.0, -2.0, 0, 0, 0};
    const knownevent::Event ev = knownevent::Make(Header, 45.0, {4.0, -6.0}, shape, {});
    const auto lines =
        astrometry::PathLines(ev.truth, centre, {30, 20, 35, std::nullopt}, PlaneOf(Header), 11.9, 12.1);
    QCOMPARE(lines.size(), size_t(3));
    for (const PathLine* limit : {&lines[1], &lines[2]})
        for (size_t i = 5; i < limit->points.size(); i += 20) {
            const astrometry::GroundPoint l = limit->points[i], c = lines[0].points[i];
            QCOMPARE(limit->hours[i], lines[0].hours[i]);
            // The limit lies 20 to 30 km from the centre line: 1 % of the way is 0.2 to 0.3 km.
            const double f = 0.01;
            const astrometry::GroundPoint inside{l.longitude + f * (c.longitude - l.longitude),
                                                 l.latitude + f * (c.latitude - l.latitude)};
            const astrometry::GroundPoint outside{l.longitude - f * (c.longitude - l.longitude),
                                                  l.latitude - f * (c.latitude - l.latitude)};
            const int seconds = int(std::lround(limit->hours[i] * 3600));
            const double in = DeepestLevel(ev, centre, shape, inside, seconds);
            const double out = DeepestLevel(ev, centre, shape, outside, seconds);
            QVERIFY2(in < 1 && in > 0.95, qPrintable(QString::number(in)));
            QVERIFY2(out > 1 && out < 1.05, qPrintable(QString::number(out)));
        }
}

// A circle of 25 km and a covariance whose 1σ of the cross-track extent is known whatever the
// direction of motion: the radius's (a and b tied, as a circle fit gives them), the centre's
// (the same in x and y, uncorrelated), and both.
void TestPath::sigmaLimitsLieTheirSigmaAway_data() {
    QTest::addColumn<double>("radiusVariance");
    QTest::addColumn<double>("centreVariance");
    QTest::addColumn<double>("sigma");
    QTest::newRow("radius 2 km") << 4.0 << 0.0 << 2.0;
    QTest::newRow("centre 3 km") << 0.0 << 9.0 << 3.0;
    QTest::newRow("both") << 4.0 << 9.0 << std::sqrt(13.0);
}

void TestPath::sigmaLimitsLieTheirSigmaAway() {
    QFETCH(double, radiusVariance);
    QFETCH(double, centreVariance);
    QFETCH(double, sigma);
    const knownevent::Event ev = knownevent::Make(Header, 45.0, {4.0, -6.0}, {0, 0, 25, 25, 0}, {});
    astrometry::ProfileCovariance cov{};
    cov[0][0] = cov[1][1] = centreVariance;
    cov[2][2] = cov[2][3] = cov[3][2] = cov[3][3] = radiusVariance;
    const auto lines = astrometry::PathLines(ev.truth, {}, {25, 25, 0, cov}, PlaneOf(Header), 11.9, 12.1);
    QCOMPARE(lines.size(), size_t(7));
    for (size_t k = 3; k < 7; ++k) {
        const PathLine& line = lines[k];
        QCOMPARE(line.kind, PathLine::Kind::Sigma);
        QCOMPARE(line.side, k < 5 ? 1 : -1);
        QCOMPARE(line.shift, k % 2 == 1 ? 1 : -1);
        QVERIFY(line.points.size() > 50);
        for (size_t i = 0; i < line.points.size(); i += 13) {
            const int seconds = int(std::lround(line.hours[i] * 3600));
            const auto o = Reduced(Header, line.points[i], seconds);
            double ax = 0.0, ay = 0.0;
            astrometry::ShadowCentre(ev.truth, {}, seconds / 3600.0, ax, ay);
            const double d = std::hypot(o[0] - ax, o[1] - ay) * knownevent::KmPerEarthRadius;
            QVERIFY2(std::fabs(d - (25 + line.shift * sigma)) < 0.05, qPrintable(QString::number(d)));
        }
    }
}

// The 1σ of an ellipse's limit under a full covariance, against the same propagation with the
// gradient of the cross-track extent -m·(x0, y0) + H(m) taken by central differences.
void TestPath::limitSigmaIsTheCovariancePropagated() {
    const double sd[5] = {1.5, 2.0, 3.0, 1.0, 4.0};
    const double corr[5][5] = {{1, 0.3, -0.2, 0.1, 0.4},
                               {0.3, 1, 0.1, -0.3, -0.5},
                               {-0.2, 0.1, 1, 0.6, 0.2},
                               {0.1, -0.3, 0.6, 1, -0.1},
                               {0.4, -0.5, 0.2, -0.1, 1}};
    astrometry::ProfileCovariance cov{};
    for (size_t i = 0; i < 5; ++i)
        for (size_t j = 0; j < 5; ++j)
            cov[i][j] = corr[i][j] * sd[i] * sd[j];
    for (const double angle : {0.0, 0.7, 2.0, 4.4}) {
        const double mx = std::cos(angle), my = std::sin(angle);
        auto extent = [&](const std::array<double, 5>& v) {
            const double p = v[4] / knownevent::DegreesPerRadian;
            const double along = mx * std::sin(p) + my * std::cos(p),
                         across = mx * std::cos(p) - my * std::sin(p);
            return -mx * v[0] - my * v[1] + std::hypot(v[2] * along, v[3] * across);
        };
        const std::array<double, 5> at{2.0, -1.0, 30.0, 18.0, 35.0};
        double g[5];
        for (size_t i = 0; i < 5; ++i) {
            std::array<double, 5> up = at, down = at;
            up[i] += 1e-4, down[i] -= 1e-4;
            g[i] = (extent(up) - extent(down)) / 2e-4;
        }
        double variance = 0;
        for (size_t i = 0; i < 5; ++i)
            for (size_t j = 0; j < 5; ++j)
                variance += g[i] * cov[i][j] * g[j];
        const double got = astrometry::LimitSigma({30.0, 18.0, 35.0, cov}, mx, my);
        QVERIFY2(std::fabs(got - std::sqrt(variance)) < 1e-6, qPrintable(QString::number(got)));
    }
    QCOMPARE(astrometry::LimitSigma({30.0, 18.0, 35.0, std::nullopt}, 1, 0), 0.0);
}

// The same shadow twelve hours later, at midnight of the event date: the path runs on without a
// gap through 24 h, and its times after midnight fall on the next day.
void TestPath::pastMidnightTheDateRollsOver() {
    knownevent::Event ev = knownevent::Make(Header, 45.0, {4.0, -6.0}, {0, 0, 30, 20, 35}, {});
    ev.truth.refTime = 24.0;
    const auto lines =
        astrometry::PathLines(ev.truth, {}, {30, 20, 35, std::nullopt}, PlaneOf(Header), 23.95, 24.05);
    for (const PathLine& line : lines) {
        QCOMPARE(line.points.size(), size_t(37));
        for (size_t i = 1; i < line.points.size(); ++i) {
            const double east =
                std::remainder(line.points[i].longitude - line.points[i - 1].longitude, 360.0);
            const double north = line.points[i].latitude - line.points[i - 1].latitude;
            QVERIFY(std::hypot(east, north) < 1.0); // 10 s of a shadow at 10 to 20 km/s
        }
    }
    const PathLine& centre = lines[0];
    QCOMPARE(astrometry::IsoTime(ev.truth.eventJD, centre.hours.front()),
             std::string("2024-06-21T23:57:00.000Z"));
    QCOMPARE(astrometry::IsoTime(ev.truth.eventJD, centre.hours[18]),
             std::string("2024-06-22T00:00:00.000Z"));
    QCOMPARE(astrometry::IsoTime(ev.truth.eventJD, centre.hours.back()),
             std::string("2024-06-22T00:03:00.000Z"));
}

QTEST_APPLESS_MAIN(TestPath)
#include "tst_path.moc"
