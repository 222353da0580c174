/*
 * Checks how a path is cut into pieces and exported as a GeoJSON FeatureCollection. Line() builds
 * a path whose latitude starts at 10 and rises by one degree per point, so the latitude at a cut
 * shows where between two points it was made. One test feeds such lines to SplitLine; the other
 * passes two lines and an encoded observation to PathGeoJson and reads the JSON back.
 */
#include "results/geojson.h"

#include "obsfile/records.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// The path as GeoJSON: lines cut at the antimeridian and where they leave the Earth, the UTC of
// every vertex with the date rolling over, and the observers.
class TestGeoJson : public QObject {
    Q_OBJECT
private slots:
    void split_data();
    void split();
    void featureCollection();
};

namespace {

using astrometry::PathLine;

// Both lists must have the same length, as seconds is read at each index of longitudes.
PathLine Line(const QList<double>& longitudes, const QList<double>& seconds) {
    PathLine line;
    for (qsizetype i = 0; i < longitudes.size(); ++i) {
        line.points.push_back({longitudes[i], 10.0 + i});
        line.hours.push_back(seconds[i] / 3600);
    }
    return line;
}

} // namespace

void TestGeoJson::split_data() {
    QTest::addColumn<QList<double>>("longitudes");
    QTest::addColumn<QList<double>>("seconds");
    QTest::addColumn<QList<double>>("pieceEnds"); ///< the last longitude of every piece
    QTest::addColumn<double>("edgeLatitude");     ///< where the first piece meets the antimeridian
    // From 179 to -179 is a step of 2 degrees across the antimeridian, which is met halfway
    // between latitudes 11 and 12, hence 11.5.
    QTest::newRow("eastwards across") << QList<double>{178, 179, -179, -178} << QList<double>{0, 10, 20, 30}
                                      << QList<double>{180, -178} << 11.5;
    QTest::newRow("westwards across")
        << QList<double>{-179.5, 179.5, 178} << QList<double>{0, 10, 20} << QList<double>{-180, 178} << 10.5;
    // The longitudes run on evenly; only the time shows the gap, 30 s where the other steps take
    // 10 s. An edge latitude of 0 means no antimeridian check.
    QTest::newRow("off the Earth between")
        << QList<double>{10, 11, 12, 13} << QList<double>{0, 10, 40, 50} << QList<double>{11, 13} << 0.0;
    QTest::newRow("nothing to cut") << QList<double>{10, 11, 12} << QList<double>{0, 10, 20}
                                    << QList<double>{12} << 0.0;
}

void TestGeoJson::split() {
    QFETCH(QList<double>, longitudes);
    QFETCH(QList<double>, seconds);
    QFETCH(QList<double>, pieceEnds);
    QFETCH(double, edgeLatitude);
    const std::vector<PathLine> pieces = results::SplitLine(Line(longitudes, seconds));
    QList<double> ends;
    for (const PathLine& p : pieces)
        ends << p.points.back().longitude;
    QCOMPARE(ends, pieceEnds);
    // A step of more than 180 degrees would be drawn the long way round the globe, so none may be
    // left inside a piece.
    for (const PathLine& p : pieces)
        for (size_t i = 1; i < p.points.size(); ++i)
            QVERIFY(std::fabs(p.points[i].longitude - p.points[i - 1].longitude) <= 180);
    // The cut point belongs to both pieces, with the same latitude and time but opposite
    // longitudes, 180 and -180, so the pieces join without a gap.
    if (edgeLatitude != 0.0) {
        QCOMPARE(pieces[0].points.back().latitude, edgeLatitude);
        QCOMPARE(pieces[1].points.front().latitude, edgeLatitude);
        QCOMPARE(pieces[1].points.front().longitude, -pieces[0].points.back().longitude);
        QCOMPARE(pieces[1].hours.front(), pieces[0].hours.back());
    }
}

// A path past midnight carries the next day's date; every vertex has its time; observers are
// Points with their label, name and result.
void TestGeoJson::featureCollection() {
    // 86390 s is 23:59:50 and 86410 s is 24:00:10: the hours run on past 24 instead of starting
    // again, and that moves the date on.
    PathLine centre = Line({10, 11, 12}, {86390, 86400, 86410});
    PathLine limit = centre;
    limit.kind = PathLine::Kind::Limit;
    obsfile::ObservationRecord rec;
    rec.Name = "B. Sæther";
    rec.LongD = "-5", rec.LongM = "30", rec.LongS = "0";
    // The minus stands on a zero degree: -0 30 0 must give -0.5, and a plain conversion to an
    // integer would lose the sign.
    rec.LatD = "-0", rec.LatM = "30", rec.LatS = "0";
    rec.TdH = "23", rec.TdM = "59", rec.TdS = "55";
    const QString line = "  7" + obsfile::EncodeObservation(rec);
    // 2024 March 15 is JD 2460384.5 at 0h.
    const QJsonObject json =
        QJsonDocument::fromJson(results::PathGeoJson({centre, limit}, 2460384.5, {line})).object();
    QCOMPARE(json["type"].toString(), QStringLiteral("FeatureCollection"));
    const QJsonArray features = json["features"].toArray();
    QCOMPARE(features.size(), 3);
    const QJsonObject first = features[0].toObject();
    QCOMPARE(first["properties"].toObject()["kind"].toString(), QStringLiteral("centre"));
    QCOMPARE(features[1].toObject()["properties"].toObject()["kind"].toString(), QStringLiteral("limit"));
    const QJsonArray times = first["properties"].toObject()["times"].toArray();
    QCOMPARE(times.size(), first["geometry"].toObject()["coordinates"].toArray().size());
    QCOMPARE(times[0].toString(), QStringLiteral("2024-03-15T23:59:50.000Z"));
    QCOMPARE(times[2].toString(), QStringLiteral("2024-03-16T00:00:10.000Z"));
    const QJsonObject observer = features[2].toObject();
    QCOMPARE(observer["geometry"].toObject()["type"].toString(), QStringLiteral("Point"));
    // GeoJSON puts longitude before latitude.
    QCOMPARE(observer["geometry"].toObject()["coordinates"].toArray(), (QJsonArray{-5.5, -0.5}));
    const QJsonObject p = observer["properties"].toObject();
    QCOMPARE(p["label"].toString(), QStringLiteral("7"));
    QCOMPARE(p["name"].toString(), QStringLiteral("B. Sæther"));
    QCOMPARE(p["result"].toString(), QStringLiteral("positive"));
}

QTEST_APPLESS_MAIN(TestGeoJson)
#include "tst_geojson.moc"
