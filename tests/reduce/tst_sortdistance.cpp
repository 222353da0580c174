#include "chords.h"

#include <QTest>

#include <cmath>
#include <vector>

using chords::Chord;
using reduce::NoValue;

Q_DECLARE_METATYPE(reduce::Reduction)
Q_DECLARE_METATYPE(std::vector<float>)

namespace {

reduce::Reduction WithTracks(reduce::Reduction r, std::vector<reduce::Track> tracks) {
    r.Tracks = std::move(tracks);
    return r;
}

} // namespace

class TestSortDistance : public QObject {
    Q_OBJECT
private slots:
    void distances_data();
    void distances();
    void singleChordLiesOnItsCentre();
};

// The distance across the first complete chord's direction, from a given centre. The values are
// exact in float and worked out by hand.
void TestSortDistance::distances_data() {
    QTest::addColumn<reduce::Reduction>("reduction");
    QTest::addColumn<float>("centreX");
    QTest::addColumn<float>("centreY");
    QTest::addColumn<std::vector<float>>("expected");
    // A decides the direction (along x); C crosses x = 10 at y = -5.
    QTest::newRow("three chords") << chords::Make({{-30, 5, 40, 5}, {-20, -15, 50, -15}, {0, -10, 20, 0}})
                                  << 10.0f << -5.0f << std::vector<float>{10, -10, 0};
    QTest::newRow("disappearance only")
        << chords::Make({{3, 7, NoValue, NoValue}}) << 0.0f << 0.0f << std::vector<float>{7};
    QTest::newRow("reappearance only")
        << chords::Make({{NoValue, NoValue, 3, 7}}) << 0.0f << 1.0f << std::vector<float>{6};
    QTest::newRow("no time, along x") << chords::Make({{0, 0, 10, 1}, {NoValue, NoValue, NoValue, NoValue}})
                                      << 2.0f << 3.0f << std::vector<float>{-2.8f, 10000 - 3.0f};
    QTest::newRow("no time, along y") << chords::Make({{0, 0, 1, 10}, {NoValue, NoValue, NoValue, NoValue}})
                                      << 2.0f << 3.0f << std::vector<float>{-1.7f, 10000 - 2.0f};
    // |dy| = |dx| counts as along x: the second row is measured in y.
    QTest::newRow("diagonal first chord")
        << chords::Make({{0, 0, 5, 5}, {2, 9, NoValue, NoValue}}) << 0.0f << 0.0f << std::vector<float>{0, 9};
    // Only the first complete chord decides, whatever the others' slopes.
    QTest::newRow("first chord decides")
        << chords::Make({{0, 0, 1, 10}, {-4, 2, 6, 2}}) << 0.0f << 0.0f << std::vector<float>{0, -4};
    QTest::newRow("equal x rows skipped")
        << chords::Make({{4, 1, 4, 9}, {6, -3, 6, 5}, {NoValue, NoValue, 1, 2}}) << 0.0f << 0.0f
        << std::vector<float>{1, -3, 2};
    QTest::newRow("along y, equal y ends")
        << chords::Make({{0, 0, 1, 10}, {3, 4, 8, 4}}) << 0.0f << 0.0f << std::vector<float>{0, 3};
    QTest::newRow("empty list") << reduce::Reduction() << 0.0f << 0.0f << std::vector<float>{};
    // A miss is measured on its track over the observing interval, not on the placeholder of a
    // record without times (10000); a row without either keeps the placeholder.
    QTest::newRow("miss on its track") << WithTracks(chords::Make({{0, 0, 10, 0},
                                                                   {NoValue, NoValue, NoValue, NoValue},
                                                                   {NoValue, NoValue, NoValue, NoValue}}),
                                                     {{}, {{-5, 5}, {4, 4}, {20, 20.1f}}, {}})
                                       << 0.0f << 1.0f << std::vector<float>{-1, 3, 10000 - 1.0f};
    // Without a chord the first track sets the direction: this one runs along y.
    QTest::newRow("track sets the direction")
        << WithTracks(chords::Make({{NoValue, NoValue, NoValue, NoValue}}), {{{3, 4}, {-5, 5}, {20, 20.1f}}})
        << 1.0f << 0.0f << std::vector<float>{2.5f};
    // The second chord's slope overflows a float: it is measured at its disappearance instead.
    QTest::newRow("crossing beyond a float") << chords::Make({{0, 0, 10, 0}, {0, 0, 1e-30f, 1e30f}}) << 5.0f
                                             << 5e29f << std::vector<float>{-5e29f, -5e29f};
}

void TestSortDistance::distances() {
    QFETCH(reduce::Reduction, reduction);
    QFETCH(float, centreX);
    QFETCH(float, centreY);
    QFETCH(std::vector<float>, expected);
    reduce::Centre c;
    c.CentreX = centreX;
    c.CentreY = centreY;
    const std::vector<float> d = reduce::SortDistances(reduction, c);
    QCOMPARE(d.size(), expected.size());
    for (size_t k = 0; k < d.size(); ++k)
        QCOMPARE(d[k], expected[k]);
}

void TestSortDistance::singleChordLiesOnItsCentre() {
    const reduce::Reduction r = chords::Make({{-30.3f, 5.7f, 40.1f, 5.9f}});
    const std::vector<float> d = reduce::SortDistances(r, reduce::centreOf(r));
    QVERIFY(std::fabs(d[0]) < 1e-5f);
}

QTEST_GUILESS_MAIN(TestSortDistance)
#include "tst_sortdistance.moc"
