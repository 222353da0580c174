#include "astrometry/knownevent.h"

#include "cli/fitcommand.h"
#include "cli/reducedevent.h"
#include "results/astrometryreport.h"
#include "results/geojson.h"
#include "results/resultsreport.h"
#include "support/testsupport.h"

#include <QTemporaryDir>
#include <QTest>

#include <cmath>

// The limits of a fitted event, as tessarc-reduce --fit --geojson draws them, against where the
// observers stood: every positive observer between the two limits, every miss outside them
// unless the fit finds it in conflict with the chords. On the examples shipped with the program
// (positives only: their other records have no observing interval) and on events of known truth
// with misses either side of the path and one inside it.
class TestPathLimits : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void observersAgainstTheLimits_data();
    void observersAgainstTheLimits();

private:
    QString synthetic(const QString& name, const QString& dec, double baseLatitude);
    QTemporaryDir temp_;
};

namespace {

using astrometry::GroundPoint;
using astrometry::PathLine;

// Which side of `line` the point `at` lies on, seen along the line's time order: the sign of the
// cross product with the nearest segment, on a local map of the point (longitude shrunk by the
// cosine of its latitude). Positive on the left.
double SideOf(const PathLine& line, const GroundPoint& at) {
    const double k = std::cos(at.latitude / knownevent::DegreesPerRadian);
    auto local = [&](const GroundPoint& g) {
        return std::array<double, 2>{std::remainder(g.longitude - at.longitude, 360.0) * k,
                                     g.latitude - at.latitude};
    };
    double nearest = 1e300, side = 0;
    for (size_t i = 1; i < line.points.size(); ++i) {
        const auto a = local(line.points[i - 1]), b = local(line.points[i]);
        const double dx = b[0] - a[0], dy = b[1] - a[1], dd = dx * dx + dy * dy;
        const double t = dd > 0 ? std::clamp(-(a[0] * dx + a[1] * dy) / dd, 0.0, 1.0) : 0.0;
        const double d = std::hypot(a[0] + t * dx, a[1] + t * dy);
        if (d < nearest)
            nearest = d, side = dy * a[0] - dx * a[1];
    }
    return side;
}

} // namespace

void TestPathLimits::initTestCase() {
    QVERIFY(temp_.isValid());
}

// Six positive chords across a 30 × 20 km profile, two misses north of it, two south, and one
// just south of the southernmost chord, still inside the true profile, that the fit must find in
// conflict. (A miss closer to a chord than that drags the fit so far that a positive chord no
// longer crosses the fitted profile, and so lies outside its limits: the fit then says so in its
// χ² and its warnings.)
QString TestPathLimits::synthetic(const QString& name, const QString& dec, double baseLatitude) {
    const obsfile::EventHeader header{
        "(3847) Veldmoor", "2024", "6", "21", "TEST", "6", "30", "0.0", dec, "0", "0", "2.0", "10.0", "8.0"};
    using O = knownevent::Observer;
    std::vector<O> observers;
    for (int latitude : {-700, -450, -200, 50, 300, 550})
        observers.push_back({latitude, O::Both});
    for (int latitude : {-2000, -1400, -800, 1300, 1900})
        observers.push_back({latitude, O::Miss});
    const knownevent::Event ev =
        knownevent::Make(header, baseLatitude, {4.0, -6.0}, {0, 0, 30, 20, 35}, observers);
    obsfile::ObservationFile file;
    file.headerLine = obsfile::EncodeHeader(header);
    file.lines = ev.lines;
    const QString path = temp_.filePath(name);
    testsupport::WriteAll(path, obsfile::SerializeObservationFile(file));
    return path;
}

void TestPathLimits::observersAgainstTheLimits_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("positives");
    QTest::addColumn<int>("misses");
    QTest::addColumn<int>("conflicts");
    const QString examples = testsupport::BinDir() + "/asteroid/";
    QTest::newRow("example Halvorsen") << examples + "Halvorsen-2024-02-21.OBS" << 5 << 0 << 0;
    QTest::newRow("example Veldmoor") << examples + "Veldmoor-2023-11-14.OBS" << 7 << 0 << 0;
    QTest::newRow("synthetic, star north") << synthetic("north.OBS", "20", 45.0) << 6 << 5 << 1;
    QTest::newRow("synthetic, star south") << synthetic("south.OBS", "-35", -30.0) << 6 << 5 << 1;
}

void TestPathLimits::observersAgainstTheLimits() {
    QFETCH(QString, file);
    QFETCH(int, positives);
    QFETCH(int, misses);
    QFETCH(int, conflicts);
    QString error;
    const std::optional<cli::ReducedEvent> event = cli::LoadAndReduce(testsupport::BuildData(), file, &error);
    QVERIFY2(event, qPrintable(error));
    cli::FitSettings settings;
    settings.fit = true;
    fit::Report report;
    QVERIFY(!cli::RunFit(*event, settings, report));
    QVERIFY2(report.result.ok, qPrintable(report.result.message));
    const results::AstrometryReport astrometry =
        results::AstrometryOf(event->data.dataSet(), event->file.headerLine, event->event, event->file.lines,
                              event->reduction, report.result);
    QVERIFY2(astrometry.position, qPrintable(astrometry.reason));
    const std::vector<PathLine> lines = results::PathOf(astrometry, event->reduction, report.result);
    QVERIFY(lines.size() >= 3);
    int positive = 0, miss = 0, conflict = 0;
    for (qsizetype row = 0; row < event->file.lines.size(); ++row) {
        const QString& line = event->file.lines[row];
        const GroundPoint at = results::ObserverPlace(line);
        const bool inside = SideOf(lines[1], at) * SideOf(lines[2], at) < 0;
        const QString result = results::RecordResult(line);
        const QString what = QString("row %1 (%2): %3").arg(row).arg(result, inside ? "inside" : "outside");
        if (result == u"positive") {
            ++positive;
            QVERIFY2(inside, qPrintable(what));
        } else if (result == u"negative") {
            ++miss;
            const bool inConflict =
                std::any_of(report.result.misses.begin(), report.result.misses.end(),
                            [&](const fit::MissResult& m) { return m.row == row && m.conflict; });
            conflict += inConflict ? 1 : 0;
            QVERIFY2(!inside || inConflict, qPrintable(what));
        }
    }
    QCOMPARE(positive, positives);
    QCOMPARE(miss, misses);
    QCOMPARE(conflict, conflicts);
}

QTEST_APPLESS_MAIN(TestPathLimits)
#include "tst_pathlimits.moc"
