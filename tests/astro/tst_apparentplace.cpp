#include "astro/astro.h"
#include "astro/precession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <filesystem>
#include <limits>

namespace {

constexpr double DegreesPerRadian = 57.2957795130825;
constexpr double HalfPi = astro::Pi / 2;

QString BuildDataRoot() {
    return qEnvironmentVariable("TESSARC_BIN_DIR");
}

double Hms(double h, double m, double s) {
    return (h + m / 60 + s / 3600) * 15 / DegreesPerRadian;
}
double Dms(double d, double m, double s) {
    return (d + m / 60 + s / 3600) / DegreesPerRadian;
}
double Arcseconds(double radians) {
    return radians * DegreesPerRadian * 3600;
}

struct Place {
    double RA, Dec;
};

Place Apparent(astro::DataSet& data, double ra, double dec, double jd) {
    float pmRA = 0.0f, pmDec = 0.0f;
    astro::ApparentPlace(data, ra, dec, pmRA, pmDec, 2000.0f, jd);
    return {ra, dec};
}

} // namespace

class TestApparentPlace : public QObject {
    Q_OBJECT
private slots:
    void init();
    void sirius();
    void precessionIdentityAtJ2000_data();
    void precessionIdentityAtJ2000();
    void epochRounding_data();
    void epochRounding();
    void b1950ProperMotionFromZero();
    void b1950AgainstFk425_data();
    void b1950AgainstFk425();
    void sameDayReadsNoFile();
    void changingDayRecomputes();
    void changingRootRecomputes();
    void freshCacheServesNothing();
    void equatorGivesTheLimit();
    void rotatedRightAscension_data();
    void rotatedRightAscension();

private:
    astro::DataSet data_; // the build's series files, fresh for each test function and row
};

void TestApparentPlace::init() {
    data_ = astro::DataSet(BuildDataRoot().toStdString());
}

// Sirius, J2000 6h 45m 08.917s -16d 42' 58.02", no proper motion, on 2003 January 1, 0h UT:
// a rigorous apparent place on the true equator and equinox of date is 6h 45m 17.5757s
// -16d 43' 06.831". The routine's abridged series must agree to 0.02".
void TestApparentPlace::sirius() {
    const Place p = Apparent(data_, Hms(6, 45, 8.917), -Dms(16, 42, 58.02), 2452640.5);
    QVERIFY(!data_.Status.NutationFileMissing && !data_.Status.EarthFileMissing);
    const double dRA = Arcseconds(p.RA - Hms(6, 45, 17.5757));
    const double dDec = Arcseconds(p.Dec - (-Dms(16, 43, 6.831)));
    QVERIFY2(qAbs(dRA) < 0.02, qPrintable(QString("RA off by %1\"").arg(dRA)));
    QVERIFY2(qAbs(dDec) < 0.02, qPrintable(QString("Dec off by %1\"").arg(dDec)));
}

// At T = 0 the precession angles are 0: the place is kept, only brought into 0..2 pi.
void TestApparentPlace::precessionIdentityAtJ2000_data() {
    QTest::addColumn<double>("ra");
    QTest::addColumn<double>("dec");
    QTest::addColumn<double>("expectedRA");
    QTest::newRow("first quadrant") << 1.0 << 0.5 << 1.0;
    QTest::newRow("B < 0") << 3.0 << -0.3 << 3.0;
    QTest::newRow("fourth quadrant") << 5.5 << 1.2 << 5.5;
    QTest::newRow("slightly below 0") << -1e-9 << 0.2 << astro::TwoPi - 1e-9;
    QTest::newRow("on the equator") << 2.0 << 0.0 << 2.0;
}

void TestApparentPlace::precessionIdentityAtJ2000() {
    QFETCH(double, ra);
    QFETCH(double, dec);
    QFETCH(double, expectedRA);
    const double decIn = dec;
    float pmRA = 0.0f, pmDec = 0.0f;
    astro::PrecessToDate(data_, 2000, 2451545.0, ra, dec, pmRA, pmDec);
    QCOMPARE(data_.Cache.PrecessionZeta, 0.0f);
    QCOMPARE(data_.Cache.PrecessionZ, 0.0f);
    QCOMPARE(data_.Cache.PrecessionTheta, 0.0f);
    QVERIFY(ra >= 0.0 && ra < astro::TwoPi);
    QVERIFY2(qAbs(ra - expectedRA) < 1e-14, qPrintable(QString::number(ra - expectedRA, 'g', 3)));
    QVERIFY(qAbs(dec - decIn) < 1e-15);
}

// Only an epoch that rounds (halves to even) to 1950 takes the B1950.0 conversion, which
// changes the caller's proper motions; any other epoch is J2000.0.
void TestApparentPlace::epochRounding_data() {
    QTest::addColumn<float>("epoch");
    QTest::addColumn<int>("rounded");
    QTest::newRow("1950.4") << 1950.4f << 1950;
    QTest::newRow("1949.5 up to even") << 1949.5f << 1950;
    QTest::newRow("1950.5 down to even") << 1950.5f << 1950;
    QTest::newRow("1950.6") << 1950.6f << 1951;
    QTest::newRow("2000.0") << 2000.0f << 2000;
    QTest::newRow("lowest 16-bit") << -32768.4f << -32768;
    QTest::newRow("too large") << 40000.0f << 2000;
    QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN() << 2000;
    QTest::newRow("infinity") << -std::numeric_limits<float>::infinity() << 2000;
}

void TestApparentPlace::epochRounding() {
    QFETCH(float, epoch);
    QFETCH(int, rounded);
    QCOMPARE(int(astro::RoundEpoch(epoch)), rounded);
    double ra = 1.0, dec = 0.5;
    float pmRA = 0.0f, pmDec = 0.0f;
    astro::ApparentPlace(data_, ra, dec, pmRA, pmDec, epoch, 2452640.5);
    QCOMPARE(pmRA != 0.0f, rounded == 1950);
    QVERIFY(std::isfinite(ra) && std::isfinite(dec));
}

// With zero proper motion the conversion leaves only the fictitious motion of the FK4
// equinox: mu_a = 6.7e-9 - 2.114e-8 sin a tan d, mu_d = -0.0048581 mu_a sin a - 2.114e-8 cos a,
// at the rotated place (which the E-terms move by under 1e-5 rad afterwards).
void TestApparentPlace::b1950ProperMotionFromZero() {
    double ra = 2.0, dec = 0.7;
    float pmRA = 0.0f, pmDec = 0.0f;
    astro::ConvertB1950ToJ2000(ra, dec, pmRA, pmDec);
    const double muA = 6.7e-9 - 2.114e-8 * std::sin(ra) * std::tan(dec);
    const double muD = -0.0048581 * muA * std::sin(ra) - 2.114e-8 * std::cos(ra);
    QVERIFY(qAbs(pmRA - muA) < 1e-12);
    QVERIFY(qAbs(pmDec - muD) < 1e-12);
    // Fifty years of precession: about (46.1" + 20.0" sin a tan d) a year, 0.0149 rad in RA here.
    QVERIFY2(qAbs(ra - 2.0 - 0.0149) < 0.0002, qPrintable(QString::number(ra, 'f', 6)));
}

// Reference places from ERFA's fk425 with zero FK4 proper motion (tests/data/astro/fk425.csv,
// written by make_fk425.py there). fk425 and this conversion are both the FK4 to FK5 rotation
// with the E-terms, so they agree to about 0.01"; a rotation off by 0.2" fails here.
void TestApparentPlace::b1950AgainstFk425_data() {
    QTest::addColumn<double>("ra1950");
    QTest::addColumn<double>("dec1950");
    QTest::addColumn<double>("ra2000");
    QTest::addColumn<double>("dec2000");
    QFile file(qEnvironmentVariable("TESSARC_TEST_DATA") + "/astro/fk425.csv");
    QVERIFY2(file.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(file.fileName()));
    file.readLine(); // column names
    while (!file.atEnd()) {
        const QList<QByteArray> f = file.readLine().trimmed().split(',');
        if (f.size() != 4)
            continue;
        QTest::addRow("%s %s", f[0].constData(), f[1].constData())
            << f[0].toDouble() << f[1].toDouble() << f[2].toDouble() << f[3].toDouble();
    }
}

void TestApparentPlace::b1950AgainstFk425() {
    QFETCH(double, ra1950);
    QFETCH(double, dec1950);
    QFETCH(double, ra2000);
    QFETCH(double, dec2000);
    double ra = ra1950 / DegreesPerRadian, dec = dec1950 / DegreesPerRadian;
    float pmRA = 0.0f, pmDec = 0.0f;
    astro::ConvertB1950ToJ2000(ra, dec, pmRA, pmDec);
    // Angular separation on the sphere (the right ascension difference shrinks with cos dec).
    const double dRA = std::remainder(ra - ra2000, 2 * astro::Pi) * std::cos(dec2000);
    const double separation = Arcseconds(std::hypot(dRA, dec - dec2000));
    QVERIFY2(separation < 0.015, qPrintable(QString("off by %1\"").arg(separation, 0, 'f', 4)));
}

// The cache: a second call for the same day, root and files reads neither file. The nutation
// file is overwritten here with zeros of its size and its write time set back, which the cache
// cannot tell from the file it read: the corrections stay those of the first call. Written
// anew, or gone, it is read again.
void TestApparentPlace::sameDayReadsNoFile() {
    QTemporaryDir root;
    for (const QString& name : {QStringLiteral("/moon/nutation.dat"), QStringLiteral("/planets/earth.dat")}) {
        QVERIFY(QDir().mkpath(QFileInfo(root.path() + name).path()));
        QVERIFY(QFile::copy(BuildDataRoot() + name, root.path() + name));
    }
    const std::filesystem::path nutation = (root.path() + "/moon/nutation.dat").toStdString();
    const auto written = std::filesystem::last_write_time(nutation);
    astro::DataSet data(root.path().toStdString());
    const double jd = 2452640.5;
    const Place first = Apparent(data, 1.0, 0.5, jd);
    QCOMPARE(data.Cache.NutationDate, jd);
    QCOMPARE(data.Cache.PrecessionDate, jd);
    const auto overwrite = [&](qsizetype bytes) {
        QFile file(QString::fromStdString(nutation.string()));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(QByteArray(bytes, '\0')), bytes);
    };
    overwrite(63 * 32);
    std::filesystem::last_write_time(nutation, written);
    const Place second = Apparent(data, 1.0, 0.5, jd);
    QCOMPARE(second.RA, first.RA);
    QCOMPARE(second.Dec, first.Dec);

    overwrite(32); // one record of zeros: no nutation
    const Place rewritten = Apparent(data, 1.0, 0.5, jd);
    QCOMPARE(data.Cache.DeltaPsi, 0.0f);
    QVERIFY(!data.Status.NutationFileMissing);
    QVERIFY(rewritten.Dec != first.Dec);

    QVERIFY(QDir(root.path()).removeRecursively());
    Apparent(data, 1.0, 0.5, jd);
    QVERIFY(data.Status.NutationFileMissing && data.Status.EarthFileMissing);
    QCOMPARE(data.Cache.AberrationC, 0.0f);
}

// Days A, B, A: each change recomputes the precession angles and both series.
void TestApparentPlace::changingDayRecomputes() {
    const double dayA = 2452640.5;
    const double dayB = 2455197.5;
    const Place a = Apparent(data_, 1.0, 0.5, dayA);
    const float tA = data_.Cache.PrecessionT;
    const float psiA = data_.Cache.DeltaPsi;
    const Place b = Apparent(data_, 1.0, 0.5, dayB);
    QVERIFY(data_.Cache.PrecessionT != tA);
    QVERIFY(data_.Cache.DeltaPsi != psiA);
    QVERIFY(b.RA != a.RA);

    // Back to A with the files gone: the series are read again (and found missing).
    QTemporaryDir empty;
    data_.Root = empty.path().toStdString();
    const Place again = Apparent(data_, 1.0, 0.5, dayA);
    QCOMPARE(data_.Cache.PrecessionT, tA);
    QVERIFY(data_.Status.NutationFileMissing);
    QVERIFY(data_.Status.EarthFileMissing);
    QCOMPARE(data_.Cache.DeltaPsi, 0.0f);
    QCOMPARE(data_.Cache.AberrationC, 0.0f);
    // Without nutation and aberration the place differs from the first by arcseconds.
    QVERIFY(qAbs(Arcseconds(again.Dec - a.Dec)) > 1.0);

    // With the files back, A gives the first result bit for bit.
    data_.Root = BuildDataRoot().toStdString();
    const Place restored = Apparent(data_, 1.0, 0.5, dayB);
    Q_UNUSED(restored);
    const Place a2 = Apparent(data_, 1.0, 0.5, dayA);
    QCOMPARE(a2.RA, a.RA);
    QCOMPARE(a2.Dec, a.Dec);
}

// The same day under another data root is computed from that root's files: the cache never
// serves the nutation and aberration of the files it read before.
void TestApparentPlace::changingRootRecomputes() {
    const double jd = 2452640.5;
    const Place withFiles = Apparent(data_, 1.0, 0.5, jd);
    QTemporaryDir empty;
    data_.Root = empty.path().toStdString();
    const Place without = Apparent(data_, 1.0, 0.5, jd);
    QVERIFY(data_.Status.NutationFileMissing);
    QVERIFY(data_.Status.EarthFileMissing);
    QCOMPARE(data_.Cache.DeltaPsi, 0.0f);
    QCOMPARE(data_.Cache.AberrationD, 0.0f);
    QVERIFY(qAbs(Arcseconds(without.Dec - withFiles.Dec)) > 1.0);
    // A data set of that root from the start gives the same place.
    astro::DataSet fresh(data_.Root);
    const Place direct = Apparent(fresh, 1.0, 0.5, jd);
    QCOMPARE(without.RA, direct.RA);
    QCOMPARE(without.Dec, direct.Dec);
}

// A fresh cache holds no day, not even day 0 (whose fields it would hold as zeros): the first
// call for day 0 reads the files and precesses over the 67 centuries back to J2000.0.
void TestApparentPlace::freshCacheServesNothing() {
    const Place p = Apparent(data_, 1.0, 0.5, 0.0);
    QCOMPARE(data_.Cache.NutationDate, 0.0);
    QVERIFY(data_.Cache.PrecessionT < -67.0f);
    QVERIFY(data_.Cache.DeltaPsi != 0.0f);
    QVERIFY(qAbs(p.Dec - 0.5) > 0.01);

    QTemporaryDir empty;
    astro::DataSet none(empty.path().toStdString());
    Apparent(none, 1.0, 0.5, 0.0);
    QVERIFY(none.Status.NutationFileMissing && none.Status.EarthFileMissing);
}

// On the equator the aberration in declination has the form C tan(eps) cos d + ... instead of
// dividing by tan d = 0; the result must be the limit of nearby declinations. The cache is set
// so that only aberration acts (no precession, no nutation).
void TestApparentPlace::equatorGivesTheLimit() {
    const double jd = 2452640.5;
    const auto onlyAberration = [jd](double dec) {
        astro::DataSet data; // no files, so the cache set here matches their (empty) stamps
        data.Cache.NutationDate = jd;
        data.Cache.PrecessionDate = jd;
        data.Cache.TrueObliquity = 0.409;
        data.Cache.AberrationC = 4e-5f;
        data.Cache.AberrationD = -9e-5f;
        return Apparent(data, 1.0, dec, jd);
    };
    const Place equator = onlyAberration(0.0);
    QVERIFY(std::isfinite(equator.Dec));
    QVERIFY(qAbs(equator.Dec - 4e-5f * std::tan(0.409)) < 1e-12);
    const Place north = onlyAberration(1e-10);
    const Place south = onlyAberration(-1e-10);
    QVERIFY(qAbs(north.Dec - 1e-10 - equator.Dec) < 1e-13);
    QVERIFY(qAbs(south.Dec + 1e-10 - equator.Dec) < 1e-13);
    QVERIFY(qAbs(north.RA - equator.RA) < 1e-13);
}

// The quadrant rule atan(A/B) (+ pi when B < 0) and its limits at B = 0, either sign of zero.
void TestApparentPlace::rotatedRightAscension_data() {
    QTest::addColumn<double>("A");
    QTest::addColumn<double>("B");
    QTest::addColumn<double>("expected");
    const double offset = 0.25;
    QTest::newRow("A > 0, B > 0") << 1.0 << 1.0 << astro::Pi / 4 + offset;
    QTest::newRow("A > 0, B < 0") << 1.0 << -1.0 << 3 * astro::Pi / 4 + offset;
    QTest::newRow("A < 0, B < 0") << -1.0 << -1.0 << 5 * astro::Pi / 4 + offset;
    QTest::newRow("A > 0, B = +0") << 0.5 << 0.0 << HalfPi + offset;
    QTest::newRow("A > 0, B = -0") << 0.5 << -0.0 << HalfPi + offset;
    QTest::newRow("A < 0, B = +0") << -0.5 << 0.0 << -HalfPi + offset;
    QTest::newRow("A < 0, B = -0") << -0.5 << -0.0 << -HalfPi + offset;
    QTest::newRow("A = B = 0: pole keeps RA") << 0.0 << 0.0 << 1.75;
    QTest::newRow("A = -0, B = -0: pole keeps RA") << -0.0 << -0.0 << 1.75;
    QTest::newRow("B tiny: continuous with B = 0") << 0.5 << 1e-300 << HalfPi + offset;
}

void TestApparentPlace::rotatedRightAscension() {
    QFETCH(double, A);
    QFETCH(double, B);
    QFETCH(double, expected);
    const double ra = astro::RotatedRightAscension(A, B, 0.25, 1.75);
    QVERIFY2(qAbs(ra - expected) < 1e-14, qPrintable(QString::number(ra, 'g', 17)));
}

QTEST_APPLESS_MAIN(TestApparentPlace)
#include "tst_apparentplace.moc"
