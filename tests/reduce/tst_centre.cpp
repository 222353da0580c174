/*
 * Checks the bounding box that centreOf draws around chord end points, using a data table. Each
 * row pairs a small reduction with five expected floats, and the test function runs once for each
 * row. No event files or series data are read.
 */
#include "chords.h"

#include <QTest>

using chords::Chord;
using reduce::NoValue;

// Makes the type known to Qt's meta-type system, which addColumn and QFETCH rely on.
Q_DECLARE_METATYPE(reduce::Reduction)

class TestCentre : public QObject {
    Q_OBJECT
private slots:
    void center_data();
    void center();
};

// The box of columns 0 and 1, starting at ±10000 km; cases worked out by hand.
void TestCentre::center_data() {
    QTest::addColumn<reduce::Reduction>("reduction");
    QTest::addColumn<float>("centreX");
    QTest::addColumn<float>("centreY");
    QTest::addColumn<float>("halfX");
    QTest::addColumn<float>("halfY");
    QTest::addColumn<float>("halfExtent");
    // With no point the box keeps its inverted start, low 10000 and high -10000: the centre is 0
    // and each half-range (-10000 - 10000) / 2 = -10000.
    QTest::newRow("empty list") << reduce::Reduction() << 0.0f << 0.0f << -10000.0f << -10000.0f << -10000.0f;
    QTest::newRow("no end with a value") << chords::Make({{NoValue, NoValue, NoValue, NoValue}}) << 0.0f
                                         << 0.0f << -10000.0f << -10000.0f << -10000.0f;
    QTest::newRow("single end point")
        << chords::Make({{3, 7, NoValue, NoValue}}) << 3.0f << 7.0f << 0.0f << 0.0f << 0.0f;
    // x runs from -30 to 50, giving centre 10 and half-range 40; y from -15 to 5, giving -5 and
    // 10. The half extent is the larger half-range.
    QTest::newRow("two chords") << chords::Make({{-30, 5, 40, 5}, {-20, -15, 50, -15}}) << 10.0f << -5.0f
                                << 40.0f << 10.0f << 40.0f;
    QTest::newRow("equal half-ranges")
        << chords::Make({{0, 0, 10, 10}}) << 5.0f << 5.0f << 5.0f << 5.0f << 5.0f;
    QTest::newRow("larger y range") << chords::Make({{0, -20, 2, 20}}) << 1.0f << 0.0f << 1.0f << 20.0f
                                    << 20.0f;
    // An x of exactly 10000 marks a missing end, whatever its y.
    QTest::newRow("x of 10000 left out") << chords::Make({{10000, -500, 1, 1}, {3, 3, NoValue, NoValue}})
                                         << 2.0f << 2.0f << 1.0f << 1.0f << 1.0f;
    // The start values take part: points all beyond 10000 still pull the box to 10000.
    QTest::newRow("start values in the box")
        << chords::Make({{20000, 1, 20010, 3}}) << 15005.0f << 2.0f << 5005.0f << 1.0f << 5005.0f;
}

void TestCentre::center() {
    QFETCH(reduce::Reduction, reduction);
    const reduce::Centre c = reduce::centreOf(reduction);
    // QTEST returns at the first mismatch, so the later fields of that row then go unchecked.
    QTEST(c.CentreX, "centreX");
    QTEST(c.CentreY, "centreY");
    QTEST(c.HalfRangeX, "halfX");
    QTEST(c.HalfRangeY, "halfY");
    QTEST(c.HalfExtent, "halfExtent");
}

QTEST_GUILESS_MAIN(TestCentre)
#include "tst_centre.moc"
