#include "astro/astro.h"
#include "astro/series.h"
#include "astro/seriesrecords.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using astro::EarthSeriesTerm;
using astro::NutationTerm;

namespace {

constexpr double DegreesPerRadian = 57.2957795130825;

// The build's data root, where the generated series files lie.
QString BuildDataRoot() {
    return qEnvironmentVariable("TESSARC_BIN_DIR");
}

astro::DataSet BuildData() {
    return astro::DataSet(BuildDataRoot().toStdString());
}

QByteArray EarthBytes(const std::vector<EarthSeriesTerm>& terms) {
    QByteArray bytes(static_cast<qsizetype>(terms.size() * astro::EarthRecordSize), '\0');
    for (std::size_t i = 0; i < terms.size(); ++i)
        astro::EncodeEarthTerm(terms[i],
                               reinterpret_cast<unsigned char*>(bytes.data()) + i * astro::EarthRecordSize);
    return bytes;
}

QByteArray NutationBytes(const std::vector<NutationTerm>& terms) {
    QByteArray bytes(static_cast<qsizetype>(terms.size() * astro::NutationRecordSize), '\0');
    for (std::size_t i = 0; i < terms.size(); ++i)
        astro::EncodeNutationTerm(terms[i], reinterpret_cast<unsigned char*>(bytes.data()) +
                                                i * astro::NutationRecordSize);
    return bytes;
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

EarthSeriesTerm Term(char coordinate, char power, double a, double b = 0.0, double nu = 0.0) {
    return EarthSeriesTerm{coordinate, power, a, b, nu};
}

double ArcsecondsOf(double radians) {
    return radians * DegreesPerRadian * 3600;
}

} // namespace

class TestSeries : public QObject {
    Q_OBJECT
private slots:
    void init();
    void recordLayout();
    void nutationWorkedExample();
    void nutationRecordCount_data();
    void nutationRecordCount();
    void earthCheckValues_data();
    void earthCheckValues();
    void aberrationAgainstCheckVelocity();
    void earthFixtures_data();
    void earthFixtures();
    void earthRecordLimit();
    void missingFilesReadEmpty();

private:
    std::unique_ptr<QTemporaryDir> tmp; // a fresh folder for each test function and row
    astro::DataSet tmpData() const { return astro::DataSet(tmp->path().toStdString()); }
};

void TestSeries::init() {
    tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(tmp->isValid());
}

// One record of each file laid out by hand from the field tables (little-endian, packed):
// nutation D=-2 M=0 M'=1 F=2 Omega=-1 S=-171996 S'=-174.2f K=92025 K'=9, and Earth y, power 1,
// the second VSOP87A Y1 term's A, B, nu.
void TestSeries::recordLayout() {
    const unsigned char nutation[32] = {0xfe, 0xff, 0x00, 0x00, 0x01, 0x00, 0x02, 0x00, 0xff, 0xff, 0x00,
                                        0x00, 0x00, 0x00, 0xe0, 0xfe, 0x04, 0xc1, 0x33, 0x33, 0x2e, 0xc3,
                                        0x00, 0x00, 0x00, 0x00, 0x90, 0x77, 0xf6, 0x40, 0x09, 0x00};
    const NutationTerm n = astro::DecodeNutationTerm(nutation);
    QCOMPARE(n.D, int16_t(-2));
    QCOMPARE(n.M, int16_t(0));
    QCOMPARE(n.MPrime, int16_t(1));
    QCOMPARE(n.F, int16_t(2));
    QCOMPARE(n.Omega, int16_t(-1));
    QCOMPARE(n.S, -171996.0);
    QCOMPARE(n.SRate, -174.2f);
    QCOMPARE(n.K, 92025.0);
    QCOMPARE(n.KRate, int16_t(9));
    unsigned char again[32] = {};
    astro::EncodeNutationTerm(n, again);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(again), 32),
             QByteArray(reinterpret_cast<const char*>(nutation), 32));

    const unsigned char earth[26] = {0x32, 0x31, 0x6f, 0xc8, 0xfa, 0x5e, 0x27, 0x1b, 0x81,
                                     0x3f, 0x14, 0xde, 0xe3, 0x21, 0x93, 0x5d, 0xfb, 0x3f,
                                     0x77, 0xb0, 0xe7, 0x6a, 0x13, 0x8b, 0xc8, 0x40};
    const EarthSeriesTerm e = astro::DecodeEarthTerm(earth);
    QCOMPARE(e.Coordinate, '2');
    QCOMPARE(e.Power, '1');
    QCOMPARE(e.Amplitude, 0.00835257300);
    QCOMPARE(e.Phase, 1.71034539450);
    QCOMPARE(e.Frequency, 12566.15169998280);
}

// Meeus, Astronomical Algorithms, example 22.a (1987 April 10, 0h TD): the 63-term series gives
// delta psi = -3.788", delta epsilon = +9.443", true obliquity 23 deg 26' 36.850".
void TestSeries::nutationWorkedExample() {
    QVERIFY(QFile::exists(BuildDataRoot() + "/moon/nutation.dat"));
    float dPsi = 0.0f;
    float dEps = 0.0f;
    double eps = 0.0;
    QCOMPARE(astro::Nutation(BuildData(), 2446895.5, dPsi, dEps, eps), astro::DataFileState::Found);
    QVERIFY2(qAbs(dPsi - (-3.788)) <= 0.001, qPrintable(QString::number(dPsi, 'f', 5)));
    QVERIFY2(qAbs(dEps - 9.443) <= 0.001, qPrintable(QString::number(dEps, 'f', 5)));
    const double expected = (23 * 3600 + 26 * 60 + 36.850);
    QVERIFY2(qAbs(ArcsecondsOf(eps) - expected) <= 0.001,
             qPrintable(QString::number(ArcsecondsOf(eps), 'f', 5)));
}

// The generated file's records, cut short or lengthened: only whole records count and only
// the first 63 of them.
void TestSeries::nutationRecordCount_data() {
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("extraBytes");
    QTest::addColumn<bool>("sameAsFull");
    QTest::newRow("63 and a partial record") << 63 << 20 << true;
    QTest::newRow("64: the last is ignored") << 64 << 0 << true;
    QTest::newRow("1 record") << 1 << 0 << false;
    QTest::newRow("1 and a partial record") << 1 << 31 << false;
    QTest::newRow("only a partial record") << 0 << 31 << false;
}

void TestSeries::nutationRecordCount() {
    QFETCH(int, records);
    QFETCH(int, extraBytes);
    QFETCH(bool, sameAsFull);
    const double jd = 2446895.5;
    float fullPsi, fullEps;
    double fullObliquity;
    astro::Nutation(BuildData(), jd, fullPsi, fullEps, fullObliquity);

    const QByteArray full = ReadFile(BuildDataRoot() + "/moon/nutation.dat");
    QCOMPARE(full.size(), 63 * 32);
    // A 64th record that would swamp the sum if it were read.
    const QByteArray extra = NutationBytes({NutationTerm{0, 0, 0, 0, 1, 1e9, 0.0f, 1e9, 0}});
    QByteArray bytes = (full + extra).left(records * 32);
    bytes += QByteArray(extraBytes, '\x7f');
    WriteFile(tmp->path() + "/moon/nutation.dat", bytes);

    float dPsi, dEps;
    double eps;
    QCOMPARE(astro::Nutation(tmpData(), jd, dPsi, dEps, eps), astro::DataFileState::Found);
    if (sameAsFull) {
        QCOMPARE(dPsi, fullPsi);
        QCOMPARE(dEps, fullEps);
        QCOMPARE(eps, fullObliquity);
        return;
    }
    // Fewer records: the sum of those present (here the first term of the table alone, the
    // 18.6-year term of -17.2" amplitude in longitude), with the node from Meeus Equ. 22.1,
    // whose polynomial differs from the mean longitude minus F by about 5e-5".
    const double T = (jd - 2451545.0) / 36525;
    const double omega = (125.04452 - 1934.136261 * T) / DegreesPerRadian;
    const double onePsi = records == 1 ? (-174.2 * T - 171996) * std::sin(omega) / 10000 : 0.0;
    const double oneEps = records == 1 ? (8.9 * T + 92025) * std::cos(omega) / 10000 : 0.0;
    QVERIFY2(qAbs(dPsi - onePsi) < 1e-4, qPrintable(QString::number(dPsi, 'f', 6)));
    QVERIFY2(qAbs(dEps - oneEps) < 1e-4, qPrintable(QString::number(dEps, 'f', 6)));
}

// Columns from tests/data/astro/vsop87a-earth-velocity.csv (the series authors' check values).
void TestSeries::earthCheckValues_data() {
    QTest::addColumn<double>("jd");
    QTest::addColumn<double>("xdot");
    QTest::addColumn<double>("ydot");
    QFile file(qEnvironmentVariable("TESSARC_TEST_DATA") + "/astro/vsop87a-earth-velocity.csv");
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> f = line.split(',');
        QCOMPARE(f.size(), 3);
        QTest::newRow(("JD " + f[0]).constData()) << f[0].toDouble() << f[1].toDouble() << f[2].toDouble();
    }
}

// The generated earth.dat summed over every record reproduces the full series (1e-9 AU/day);
// with the reader's stop at the first amplitude below 0.00001 AU it stays within 1e-6 AU/day.
void TestSeries::earthCheckValues() {
    QFETCH(double, jd);
    QFETCH(double, xdot);
    QFETCH(double, ydot);
    bool found = false;
    const std::vector<EarthSeriesTerm> terms =
        astro::ReadEarthTerms(astro::EarthFilePath(BuildData()), found);
    QVERIFY(found);
    QCOMPARE(terms.size(), std::size_t(3538)); // every VSOP87A Earth term
    const double tau = (jd - 2451545.0) / 365250;
    double v1 = 0.0, v2 = 0.0;
    astro::SumEarthVelocity(terms, tau, false, v1, v2);
    QVERIFY2(qAbs(-v1 - xdot) < 1e-9, qPrintable(QString::number(-v1 - xdot, 'g', 3)));
    QVERIFY2(qAbs(-v2 - ydot) < 1e-9, qPrintable(QString::number(-v2 - ydot, 'g', 3)));
    astro::SumEarthVelocity(terms, tau, true, v1, v2);
    QVERIFY2(qAbs(-v1 - xdot) < 1e-6, qPrintable(QString::number(-v1 - xdot, 'g', 3)));
    QVERIFY2(qAbs(-v2 - ydot) < 1e-6, qPrintable(QString::number(-v2 - ydot, 'g', 3)));
}

// At J2000.0 the precession angle is 0, so C and D are the check velocity over the speed of
// light (AU/day, 1191.28"/206264.8" per AU/day): D = -x'/c, C = y' cos(eps0)/c.
void TestSeries::aberrationAgainstCheckVelocity() {
    float C = 0.0f;
    float D = 0.0f;
    QCOMPARE(astro::AberrationDayNumbers(BuildData(), 2451545.0, C, D), astro::DataFileState::Found);
    const double perAuPerDay = 1191.28 / DegreesPerRadian / 3600;
    const double cosEps = std::cos(23.4392911 / DegreesPerRadian);
    QVERIFY(qAbs(D - (0.0172076240 * perAuPerDay)) < 1e-8);
    QVERIFY(qAbs(C - (-0.0031587881 * cosEps * perAuPerDay)) < 1e-8);
}

// Small Earth files, summed at tau = 0 (powers of tau: 1, 0, 0, ...), so a power-0 term adds
// A nu sin B / 365250 and a power-1 term subtracts A cos B / 365250.
void TestSeries::earthFixtures_data() {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double halfPi = 3.14159265358979 / 2;
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<double>("v1");
    QTest::addColumn<double>("v2");
    QTest::newRow("25 bytes: no record") << EarthBytes({Term('1', '1', 1.0)}).left(25) << 0.0 << 0.0;
    QTest::newRow("all above the cut, read to the end")
        << EarthBytes({Term('1', '0', 1.0, halfPi, 2.0), Term('1', '1', 0.5), Term('2', '1', 0.25)})
        << (2.0 - 0.5) / 365250 << -0.25 / 365250;
    QTest::newRow("term below the cut is summed, then ends")
        << EarthBytes({Term('2', '1', 1.0), Term('1', '1', 5e-6), Term('1', '1', 1.0)}) << -5e-6 / 365250
        << -1.0 / 365250;
    QTest::newRow("coordinate 3 adds nothing but ends")
        << EarthBytes({Term('3', '1', 1.0), Term('3', '1', 1e-6), Term('1', '1', 1.0)}) << 0.0 << 0.0;
    QTest::newRow("powers 2 to 5 vanish at tau 0")
        << EarthBytes({Term('1', '2', 1.0), Term('1', '5', 1.0, 0.0, 3.0)}) << 0.0 << 0.0;
    QTest::newRow("coordinate digits out of range skipped")
        << EarthBytes(
               {Term('0', '1', 1.0), Term('4', '1', 1e-9), Term('\xff', '1', 1.0), Term('1', '1', 1.0)})
        << -1.0 / 365250 << 0.0;
    QTest::newRow("power digits out of range skipped")
        << EarthBytes({Term('1', '6', 1.0), Term('2', '/', 1e-9), Term('2', 'A', 1.0), Term('2', '1', 1.0)})
        << 0.0 << -1.0 / 365250;
    QTest::newRow("non-finite numbers skipped")
        << EarthBytes({Term('1', '1', nan), Term('1', '0', 1.0, inf, 1.0), Term('2', '0', 1.0, 0.0, nan),
                       Term('2', '1', -inf), Term('1', '1', 1.0)})
        << -1.0 / 365250 << 0.0;
    QTest::newRow("trailing partial record ignored")
        << EarthBytes({Term('1', '1', 1.0), Term('2', '1', 1.0)}).left(26 + 25) << -1.0 / 365250 << 0.0;
}

void TestSeries::earthFixtures() {
    QFETCH(QByteArray, file);
    QFETCH(double, v1);
    QFETCH(double, v2);
    const QString path = tmp->path() + "/planets/earth.dat";
    WriteFile(path, file);
    bool found = false;
    const std::vector<EarthSeriesTerm> terms = astro::ReadEarthTerms(path.toStdString(), found);
    QVERIFY(found);
    double gotV1 = 99.0, gotV2 = 99.0;
    astro::SumEarthVelocity(terms, 0.0, true, gotV1, gotV2);
    QVERIFY2(qAbs(gotV1 - v1) < 1e-18, qPrintable(QString::number(gotV1, 'g', 17)));
    QVERIFY2(qAbs(gotV2 - v2) < 1e-18, qPrintable(QString::number(gotV2, 'g', 17)));

    // The routine itself: at J2000.0, C = Y and D = X.
    float C = 99.0f, D = 99.0f;
    QCOMPARE(astro::AberrationDayNumbers(tmpData(), 2451545.0, C, D), astro::DataFileState::Found);
    const float cosEps = static_cast<float>(std::cos(23.4392911 / DegreesPerRadian));
    QCOMPARE(D, static_cast<float>(v1 * 1191.28 / DegreesPerRadian / 3600));
    QCOMPARE(C, static_cast<float>(v2 * (-1191.28) * cosEps / DegreesPerRadian / 3600));
}

// The record count is a 16-bit number: records after the 32767th are never read.
void TestSeries::earthRecordLimit() {
    std::vector<EarthSeriesTerm> terms(32767, Term('1', '1', 1.0));
    terms.push_back(Term('1', '1', 1e6));
    terms.push_back(Term('2', '1', 1e6));
    const QString path = tmp->path() + "/planets/earth.dat";
    WriteFile(path, EarthBytes(terms));
    bool found = false;
    const std::vector<EarthSeriesTerm> read = astro::ReadEarthTerms(path.toStdString(), found);
    QCOMPARE(read.size(), std::size_t(32767));
    double v1 = 0.0, v2 = 0.0;
    astro::SumEarthVelocity(read, 0.0, true, v1, v2);
    QVERIFY(qAbs(v1 - (-32767.0 / 365250)) < 1e-12);
    QCOMPARE(v2, 0.0);
}

// A missing file reads as empty, is never created, and is told for the program to report; a
// folder in its place is not a regular file.
void TestSeries::missingFilesReadEmpty() {
    QVERIFY(QDir(tmp->path()).mkpath("planets/earth.dat"));
    float dPsi = 1.0f, dEps = 1.0f, C = 1.0f, D = 1.0f;
    double eps = 0.0;
    QCOMPARE(astro::Nutation(tmpData(), 2451545.0, dPsi, dEps, eps), astro::DataFileState::Missing);
    QCOMPARE(astro::AberrationDayNumbers(tmpData(), 2451545.0, C, D), astro::DataFileState::NotRegular);
    QCOMPARE(dPsi, 0.0f);
    QCOMPARE(dEps, 0.0f);
    QCOMPARE(eps, 23.4392911 / DegreesPerRadian);
    QCOMPARE(C, 0.0f);
    QCOMPARE(D, 0.0f);
    QVERIFY(!QFileInfo::exists(tmp->path() + "/moon"));
}

QTEST_APPLESS_MAIN(TestSeries)
#include "tst_series.moc"
