#include "fit/geometry.h"

#include <QList>
#include <QPointF>
#include <QTest>

#include <cmath>

using namespace fit::geometry;

namespace {

// Centre (1, 2), a = 4 along y (P = 0), b = 2 along x: every value below is exact in binary.
const Shape Ellipse(1, 2, 4, 2, 0);

std::vector<fit::Point> Track(const QList<QPointF>& points) {
    std::vector<fit::Point> track;
    for (const QPointF& p : points)
        track.push_back({p.x(), p.y()});
    return track;
}

} // namespace

class TestGeometry : public QObject {
    Q_OBJECT
private slots:
    void insideLength_data();
    void insideLength();
};

// The first segment's crossing (its roots and their clip to the segment, by the parameter from
// the first point) and the length of the whole polyline inside, worked out by hand on the
// ellipse above. A line that misses or only touches the limb, or a segment of no length, has no
// crossing.
void TestGeometry::insideLength_data() {
    QTest::addColumn<QList<QPointF>>("track");
    QTest::addColumn<bool>("crosses");
    QTest::addColumn<double>("enter");
    QTest::addColumn<double>("leave");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<double>("length");
    QTest::newRow("across the minor axis")
        << QList<QPointF>{{-3, 2}, {5, 2}} << true << 0.25 << 0.75 << 0.25 << 0.75 << 4.0;
    QTest::newRow("along the major axis")
        << QList<QPointF>{{1, -6}, {1, 10}} << true << 0.25 << 0.75 << 0.25 << 0.75 << 8.0;
    QTest::newRow("from the centre out")
        << QList<QPointF>{{1, 2}, {5, 2}} << true << -0.5 << 0.5 << 0.0 << 0.5 << 2.0;
    QTest::newRow("wholly inside") << QList<QPointF>{{0.5, 2}, {1.5, 2}} << true << -1.5 << 2.5 << 0.0 << 1.0
                                   << 1.0;
    QTest::newRow("short of the limb")
        << QList<QPointF>{{-5, 2}, {-3, 2}} << true << 2.0 << 4.0 << 2.0 << 1.0 << 0.0;
    QTest::newRow("in, then turning along the major axis")
        << QList<QPointF>{{-3, 2}, {1, 2}, {1, 10}} << true << 0.5 << 1.5 << 0.5 << 1.0 << 6.0;
    QTest::newRow("touching the limb")
        << QList<QPointF>{{3, -2}, {3, 6}} << false << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("beside it") << QList<QPointF>{{4, -2}, {4, 6}} << false << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("no length") << QList<QPointF>{{1, 2}, {1, 2}} << false << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
}

void TestGeometry::insideLength() {
    QFETCH(QList<QPointF>, track);
    QFETCH(bool, crosses);
    const std::vector<fit::Point> points = Track(track);
    const std::optional<Crossing> c = SegmentCrossing(Ellipse, points[0], points[1]);
    QCOMPARE(c.has_value(), crosses);
    if (c) {
        QTEST(c->enter, "enter");
        QTEST(c->leave, "leave");
        QTEST(c->from, "from");
        QTEST(c->to, "to");
        // The point at a root lies on the limb.
        double xi = 0.0, eta = 0.0;
        c->LocalAt(c->enter, xi, eta);
        QCOMPARE((xi / Ellipse.a) * (xi / Ellipse.a) + (eta / Ellipse.b) * (eta / Ellipse.b), 1.0);
    }
    QTEST(InsideLength(Ellipse, points), "length");
}

QTEST_APPLESS_MAIN(TestGeometry)
#include "tst_geometry.moc"
