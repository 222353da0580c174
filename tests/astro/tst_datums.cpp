/*
 * Checks the astro library's datum table and the conversion of an observer's latitude, longitude
 * and height to geocentric coordinates. Each _data slot fills a table of rows, and the slot it is
 * named after runs once per row, fetching the columns by name. Positions are written in degrees
 * and turned into radians for the calls, while datum shifts come back in arcseconds. The tests
 * share no state, so they can run in any order or alone.
 */
#include "astro/astro.h"

#include <QTest>

#include <cmath>
#include <string>

namespace {
// Degrees divided by this give radians.
constexpr double DegreesPerRadian = 57.2957795130825;
}

class TestDatums : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs a test with its rows by name alone, so a slot and its _data partner have to be
    // renamed together.
    void geocentric_data();
    void geocentric();
    void shift_data();
    void shift();
    void parameters_data();
    void parameters();
    void nameOfValue_data();
    void nameOfValue();
};

// Expected: rho cos phi' and rho sin phi' on the WGS84 ellipsoid (a = 6378137 m,
// f = 1/298.257), worked from the closed formulas to ten digits.
void TestDatums::geocentric_data() {
    QTest::addColumn<double>("latitude");
    QTest::addColumn<float>("height");
    QTest::addColumn<double>("rhoCos");
    QTest::addColumn<double>("rhoSin");
    QTest::addColumn<double>("tolerance");
    QTest::newRow("equator") << 0.0 << 0.0f << 1.0 << 0.0 << 1e-12;
    // At the pole rho sin phi' is the polar radius in units of a: 1 - 1/298.257 =
    // 0.996647186822103.
    QTest::newRow("pole") << 90.0 << 0.0f << 0.0 << 0.996647186822103 << 1e-12;
    QTest::newRow("45 degrees") << 45.0 << 0.0f << 0.7082931716 << 0.7035515844 << 1e-10;
    // The southern latitude must carry its sign into rho sin phi'. The 100 m add about 100 /
    // 6378137 = 1.6e-5, far above the tolerance, so a dropped height fails.
    QTest::newRow("-33.5 degrees, 100 m") << -33.5 << 100.0f << 0.8347504874 << -0.5488106428 << 1e-10;
}

void TestDatums::geocentric() {
    QFETCH(double, latitude);
    QFETCH(float, height);
    QFETCH(double, rhoCos);
    QFETCH(double, rhoSin);
    QFETCH(double, tolerance);
    double lat = latitude / DegreesPerRadian;
    double lon = 0.0;
    // No row expects -1, so an output left unwritten fails. A start of 0 would hide that at the
    // pole (rhoCos) and on the equator (rhoSin).
    double rc = -1.0;
    double rs = -1.0;
    astro::ObserverGeocentric(lat, height, rc, rs, 0, lon);
    QVERIFY2(qAbs(rc - rhoCos) < tolerance, qPrintable(QString::number(rc, 'g', 15)));
    QVERIFY2(qAbs(rs - rhoSin) < tolerance, qPrintable(QString::number(rs, 'g', 15)));
    // Datum 0 is WGS84 itself: only the float rounding of 1/298.257 moves the position.
    QVERIFY(qAbs(lat - latitude / DegreesPerRadian) < 1e-10);
    // 1e-10 rad is about 0.6 mm on the ground.
    QVERIFY(qAbs(lon) < 1e-10);
}

// Expected: the abridged Molodensky shifts to WGS84 for the datums' published dX, dY, dZ and
// ellipsoids, to the digits shown.
void TestDatums::shift_data() {
    QTest::addColumn<int>("datum");
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<double>("latShift");
    QTest::addColumn<double>("lonShift");
    QTest::addColumn<double>("tolerance");
    QTest::newRow("AU1966, Sydney") << 1 << -33.5 << 151.0 << 5.690 << 4.125 << 0.0005;
    QTest::newRow("NAD1927, Kansas") << 3 << 40.0 << -100.0 << 0.030 << -1.503 << 0.0005;
    QTest::newRow("WGS84") << 0 << 40.0 << -100.0 << 0.0 << 0.0 << 0.00001;
    QTest::newRow("beyond the table") << 21 << 40.0 << -100.0 << 0.0 << 0.0 << 0.00001;
    // Uses Sydney's position so that a lost sign shows: datum 1 would give 5.690 and 4.125 here
    // instead of 0.
    QTest::newRow("negative number") << -1 << -33.5 << 151.0 << 0.0 << 0.0 << 0.00001;
}

void TestDatums::shift() {
    QFETCH(int, datum);
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(double, latShift);
    QFETCH(double, lonShift);
    QFETCH(double, tolerance);
    // Far from any expected shift, so the rows that expect 0 also prove that the outputs are
    // written.
    float dLon = 99.0f;
    float dLat = 99.0f;
    // Longitude comes before latitude here, in the inputs and the outputs; ObserverGeocentric
    // takes latitude first.
    astro::MolodenskyShift(static_cast<int16_t>(datum), longitude / DegreesPerRadian,
                           latitude / DegreesPerRadian, dLon, dLat);
    QVERIFY2(qAbs(dLat - latShift) < tolerance, qPrintable(QString::number(dLat, 'f', 6)));
    QVERIFY2(qAbs(dLon - lonShift) < tolerance, qPrintable(QString::number(dLon, 'f', 6)));

    // ObserverGeocentric moves the caller's latitude and longitude by the same shifts.
    double lat = latitude / DegreesPerRadian;
    double lon = longitude / DegreesPerRadian;
    // Needed only for the call; geocentric() checks these two values.
    double rc = 0.0;
    double rs = 0.0;
    astro::ObserverGeocentric(lat, 0.0f, rc, rs, static_cast<int16_t>(datum), lon);
    // Arcseconds to degrees to radians: Sydney's 5.690 becomes about 2.76e-5 rad, added to the
    // latitude passed in.
    QCOMPARE(lat, dLat / 3600.0 / DegreesPerRadian + latitude / DegreesPerRadian);
    QCOMPARE(lon, dLon / 3600.0 / DegreesPerRadian + longitude / DegreesPerRadian);
}

void TestDatums::parameters_data() {
    QTest::addColumn<int>("datum");
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("inverseFlattening");
    QTest::addColumn<float>("a");
    QTest::addColumn<float>("dX");
    QTest::addColumn<float>("dY");
    QTest::addColumn<float>("dZ");
    QTest::newRow("0") << 0 << "WGS84" << 298.257 << 6378137.0f << 0.0f << 0.0f << 0.0f;
    QTest::newRow("3") << 3 << "NAD1927" << 294.9786982 << 6378206.5f << -8.0f << 160.0f << 176.0f;
    QTest::newRow("14 like 4") << 14 << "GB1936" << 299.3249646 << 6377563.5f << 371.0f << -112.0f << 434.0f;
    QTest::newRow("18, odd a") << 18 << "Netherlands 1885" << 294.979 << 6378206.0f << 0.0f << 0.0f << 0.0f;
    // The final l is part of the expected name, which is compared exactly.
    QTest::newRow("20, name as listed")
        << 20 << "FIJI (Viti Levu 1916)l" << 293.465 << 6378249.0f << 51.0f << 391.0f << -36.0f;
    QTest::newRow("21") << 21 << "No datum" << 298.257 << 6378137.0f << 0.0f << 0.0f << 0.0f;
    // The lowest 16-bit number must get the same fallback as one just past the table's end.
    QTest::newRow("-32768") << -32768 << "No datum" << 298.257 << 6378137.0f << 0.0f << 0.0f << 0.0f;
}

void TestDatums::parameters() {
    QFETCH(int, datum);
    QFETCH(QString, name);
    QFETCH(double, inverseFlattening);
    QFETCH(float, a);
    QFETCH(float, dX);
    QFETCH(float, dY);
    QFETCH(float, dZ);
    // Left unset on purpose of the call: DatumParameters has to fill each of them, for numbers
    // outside the table too.
    float gotX, gotY, gotZ, gotF, gotA;
    std::string gotName;
    astro::DatumParameters(static_cast<int16_t>(datum), gotX, gotY, gotZ, gotF, gotA, gotName);
    QCOMPARE(QString::fromStdString(gotName), name);
    QCOMPARE(gotF, static_cast<float>(1.0 / inverseFlattening));
    QCOMPARE(gotA, a);
    QCOMPARE(gotX, dX);
    QCOMPARE(gotY, dY);
    QCOMPARE(gotZ, dZ);
}

// A datum= value is named only when it is a number of the table as the file writes it; every
// other value (the reader's problem to report) is shown as written.
void TestDatums::nameOfValue_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("name");
    // Expected names come from DatumName itself, so these rows test how the value is read, not how
    // the names are spelled.
    QTest::newRow("first") << "0" << QString::fromStdString(astro::DatumName(0));
    QTest::newRow("a number") << "3" << QString::fromStdString(astro::DatumName(3));
    QTest::newRow("the last") << "20" << QString::fromStdString(astro::DatumName(20));
    QTest::newRow("past the last") << "21"
                                   << "";
    // This row and the next three are texts a lenient number parser would read as 3 or 0;
    // converting and checking the range is therefore not enough.
    QTest::newRow("leading zero") << "03"
                                  << "";
    QTest::newRow("sign") << "+3"
                          << "";
    QTest::newRow("negative zero") << "-0"
                                   << "";
    QTest::newRow("blank") << " 3"
                           << "";
    // Begins with 10, a number inside the table, so reading only the first two digits would
    // wrongly find a name.
    QTest::newRow("three digits") << "100"
                                  << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("a name") << "NAD1927"
                            << "";
}

void TestDatums::nameOfValue() {
    QFETCH(QString, value);
    QFETCH(QString, name);
    QCOMPARE(QString::fromStdString(astro::DatumNameOfValue(value.toStdString())), name);
}

// No application object is created, since nothing here needs an event loop.
QTEST_APPLESS_MAIN(TestDatums)
#include "tst_datums.moc"
