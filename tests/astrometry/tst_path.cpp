#include "knownevent.h"

#include "astro/astro.h"
#include "astrometry/path.h"
#include "fit/chords.h"
#include "support/testsupport.h"

#include <QTest>

#include <cmath>

// The shadow's path on the Earth: every vertex, entered as an observer at its time and reduced by
// the program's own reduction, lands where the line puts it on the fundamental plane.
class TestPath : public QObject {
    Q_OBJECT
private slots:
    void init();
    void verticesReduceOntoTheirLines_data();
    void verticesReduceOntoTheirLines();
};

namespace {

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
    const reduce::Reduction r = reduce::Reduce(header, {knownevent::Line(1, rec)}, ref);
    return {r.RefX, r.RefY};
}

} // namespace

void TestPath::init() {
    astro::DataRoot = testsupport::BinDir().toStdString();
    astro::ApparentPlaceCache = {};
}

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
    const reduce::Reduction r = reduce::Reduce(header, {}, ref);
    const astrometry::Plane plane{r.StarRA, r.StarDec,
                                  astro::SiderealTime(r.EventJD) / knownevent::DegreesPerRadian};
    const astrometry::Profile profile{30, 20, 35};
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

QTEST_APPLESS_MAIN(TestPath)
#include "tst_path.moc"
