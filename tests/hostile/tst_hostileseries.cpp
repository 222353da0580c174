#include "reducecli.h"

#include "astro/astro.h"
#include "astro/series.h"
#include "astro/seriesrecords.h"
#include "obsfile/obsfile.h"
#include "obsfile/records.h"
#include "reduce/reduce.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <bit>
#include <cmath>
#include <limits>

#include <sys/stat.h>
#include <unistd.h>

// Data roots whose series files are missing or damaged by hand, made here from the build's
// generated files, through the astronomical routines, the reduction and tessarc-reduce
// --data-root: a missing file is reported (a warning on standard error), and every result stays
// finite. The record-level rules (short files, skipped records, the 32767-record limit) are
// tested with the series themselves; here the whole road from the file to the end points is.
class TestHostileSeries : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void dataRoot_data();
    void dataRoot();
    void unusableDataFile_data();
    void unusableDataFile();

private:
    QByteArray nutation_, earth_;
    QTemporaryDir dir_;
};

namespace {

const char* const Event = "event4.OBS";

// The Earth file's records, each changed by `change(index, term)`.
template <typename Change> QByteArray ChangedEarth(const QByteArray& earth, Change change) {
    QByteArray out = earth;
    auto* bytes = reinterpret_cast<unsigned char*>(out.data());
    for (qsizetype at = 0, k = 0; at + 26 <= out.size(); at += 26, ++k) {
        astro::EarthSeriesTerm t = astro::DecodeEarthTerm(bytes + at);
        change(k, t);
        astro::EncodeEarthTerm(t, bytes + at);
    }
    return out;
}

} // namespace

void TestHostileSeries::initTestCase() {
    const QString bin = qEnvironmentVariable("TESSARC_BIN_DIR");
    nutation_ = testsupport::ReadAll(bin + "/moon/nutation.dat");
    earth_ = testsupport::ReadAll(bin + "/planets/earth.dat");
    if (nutation_.size() != 63 * 32 || earth_.size() < 26 * 100)
        QSKIP("the build's series files are not generated");
    QVERIFY(dir_.isValid());
}

void TestHostileSeries::dataRoot_data() {
    QTest::addColumn<QByteArray>("nutation"); // a null array: no moon/ folder
    QTest::addColumn<QByteArray>("earth");    // a null array: no planets/ folder
    const double nan = std::numeric_limits<double>::quiet_NaN();

    QTest::newRow("moon/ missing") << QByteArray() << earth_;
    QTest::newRow("planets/ missing") << nutation_ << QByteArray();
    QTest::newRow("nutation.dat of 10 records") << nutation_.left(10 * 32) << earth_;
    QTest::newRow("earth.dat of 25 bytes") << nutation_ << earth_.left(25);
    QTest::newRow("earth.dat of bad digits") << nutation_ << ChangedEarth(earth_, [](qsizetype k, auto& t) {
        if (k % 2)
            t.Coordinate = char('4' + k % 5), t.Power = char('a' + k % 7);
    });
    QTest::newRow("earth.dat of NaN amplitudes")
        << nutation_ << ChangedEarth(earth_, [&](qsizetype k, auto& t) {
               if (k % 3 == 0)
                   t.Amplitude = nan;
           });
    // Records above the amplitude cut over and over, so the reading stops only at 32767.
    QByteArrayList above;
    for (qsizetype at = 0; at + 26 <= earth_.size(); at += 26)
        if (astro::DecodeEarthTerm(reinterpret_cast<const unsigned char*>(earth_.constData() + at))
                .Amplitude >= 1e-4)
            above << earth_.mid(at, 26);
    QByteArray many;
    for (qsizetype k = 0; many.size() < 40000 * 26; k = (k + 1) % above.size())
        many += above[k];
    QTest::newRow("earth.dat of 40000 records") << nutation_ << many;
    // The first amplitude below the cut where the reader's runs of records meet, and a partial
    // record at the end of a file read to its end.
    for (const int cut : {127, 128, 256, 300}) {
        QByteArray late = many.left(cut * 26);
        late += earth_.mid(60 * 26) + earth_.left(60 * 26); // the cut comes within 40 records
        QTest::newRow(qPrintable(QString("earth.dat cut after record %1").arg(cut + 1))) << nutation_ << late;
    }
    QTest::newRow("earth.dat of a partial last record") << nutation_ << many.left(300 * 26 + 13);
}

void TestHostileSeries::dataRoot() {
    QFETCH(QByteArray, nutation);
    QFETCH(QByteArray, earth);
    const QString root =
        dir_.filePath(QString(QTest::currentDataTag()).replace(u'/', u'_').replace(u' ', u'_'));
    if (!nutation.isNull())
        QVERIFY(testsupport::WriteAll(root + "/moon/nutation.dat", nutation));
    if (!earth.isNull())
        QVERIFY(testsupport::WriteAll(root + "/planets/earth.dat", earth));
    QVERIFY(QDir().mkpath(root));

    // The routines, at the event's date.
    const astro::DataSet data(root.toStdString());
    const double jd = 2452469.5; // 2002 July 14.0
    float dPsi = 0.0f, dEps = 0.0f, C = 0.0f, D = 0.0f;
    double eps = 0.0;
    QCOMPARE(astro::Nutation(data, jd, dPsi, dEps, eps) != astro::DataFileState::Found, nutation.isNull());
    QCOMPARE(astro::AberrationDayNumbers(data, jd, C, D) != astro::DataFileState::Found, earth.isNull());
    QVERIFY(std::isfinite(dPsi) && std::isfinite(dEps) && std::isfinite(eps));
    QVERIFY(std::isfinite(C) && std::isfinite(D));

    // The file summed in runs up to the cut gives the bits of the whole file read and summed.
    const std::string earthPath = root.toStdString() + "/planets/earth.dat";
    for (const double day : {2451545.0, jd, 2415020.5, 2488069.5, 2460676.25}) {
        bool found = false;
        double v1 = 0.0, v2 = 0.0, wholeV1 = 0.0, wholeV2 = 0.0;
        astro::SumEarthVelocity(astro::ReadEarthTerms(earthPath, found), (day - 2451545.0) / 365250, true,
                                wholeV1, wholeV2);
        QCOMPARE(astro::SumEarthFile(earthPath, (day - 2451545.0) / 365250, v1, v2) ==
                     astro::DataFileState::Found,
                 found);
        QCOMPARE(std::bit_cast<quint64>(v1), std::bit_cast<quint64>(wholeV1));
        QCOMPARE(std::bit_cast<quint64>(v2), std::bit_cast<quint64>(wholeV2));
    }

    // The reduction of an event: finite end points, and only the missing files reported.
    QString error;
    const QString event = qEnvironmentVariable("TESSARC_TEST_DATA") + "/reduce/" + Event;
    const auto file = obsfile::ReadObservationFile(event, &error);
    QVERIFY2(file, qPrintable(error));
    reduce::Reference ref;
    const reduce::Reduction r =
        reduce::Reduce(data, obsfile::DecodeHeader(file->headerLine), file->lines, ref);
    for (size_t k = 0; k < r.ChordX.size(); ++k)
        for (int j = 0; j < 4; ++j)
            QVERIFY(std::isfinite(r.ChordX[k][j]) && std::isfinite(r.ChordY[k][j]));
    QCOMPARE(r.Problems.missingNutationFile, nutation.isNull());
    QCOMPARE(r.Problems.missingEarthFile, earth.isNull());
    QVERIFY(!r.Problems.unusableStarPlace && !r.Problems.unusableEndPoints);

    if (!QFile::exists(reducecli::Program()))
        QSKIP("tessarc-reduce is not built");
    const reducecli::Run run = reducecli::Reduce({"--json", "--data-root", root, event});
    QCOMPARE(run.status, 0);
    QByteArray warnings;
    if (nutation.isNull())
        warnings += "tessarc-reduce: warning: data file " + root.toUtf8() +
                    "/moon/nutation.dat not found: no nutation applied\n";
    if (earth.isNull())
        warnings += "tessarc-reduce: warning: data file " + root.toUtf8() +
                    "/planets/earth.dat not found: no aberration applied\n";
    QCOMPARE(run.err, warnings);
    qsizetype rows = -1;
    QVERIFY(reducecli::AllNumbersFinite(run.out, &rows));
    QCOMPARE(rows, file->lines.size());
}

void TestHostileSeries::unusableDataFile_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<astro::DataFileState>("state");
    QTest::addColumn<QByteArray>("words");
    using S = astro::DataFileState;
    for (const char* file : {"moon/nutation.dat", "planets/earth.dat"}) {
        QTest::addRow("%s a FIFO", file)
            << file << "FIFO" << S::NotRegular << QByteArray("is not a regular file");
        QTest::addRow("%s a folder", file)
            << file << "folder" << S::NotRegular << QByteArray("is not a regular file");
        QTest::addRow("%s of random bytes", file)
            << file << "random" << S::BadData << QByteArray("is not a valid series file (bad data)");
        QTest::addRow("%s unreadable", file)
            << file << "unreadable" << S::Unreadable << QByteArray("cannot be read");
    }
}

// A data file that is there but cannot serve is not called missing: a FIFO (which once blocked
// the reading for ever) or a folder is no regular file, random bytes are a bad data file (not a
// star position without an apparent place), and a file without read permission cannot be read.
void TestHostileSeries::unusableDataFile() {
    QFETCH(QString, file);
    QFETCH(QString, kind);
    QFETCH(astro::DataFileState, state);
    QFETCH(QByteArray, words);
    const QString root =
        dir_.filePath(QString(QTest::currentDataTag()).replace(u'/', u'_').replace(u' ', u'_'));
    const bool nutation = file.startsWith("moon");
    QVERIFY(testsupport::WriteAll(root + "/moon/nutation.dat", nutation_) &&
            testsupport::WriteAll(root + "/planets/earth.dat", earth_));
    const QString path = root + '/' + file;
    QVERIFY(QFile::remove(path));
    if (kind == "FIFO") {
        QVERIFY(mkfifo(QFile::encodeName(path).constData(), 0644) == 0);
    } else if (kind == "folder") {
        QVERIFY(QDir().mkdir(path));
    } else if (kind == "random") {
        QRandomGenerator random(11);
        QByteArray bytes((nutation ? nutation_ : earth_).size(), '\0');
        for (char& b : bytes)
            b = char(random.generate());
        QVERIFY(testsupport::WriteAll(path, bytes));
    } else {
        if (geteuid() == 0)
            QSKIP("Running as root, which reads any file: the unreadable case needs an unprivileged user.");
        QVERIFY(testsupport::WriteAll(path, nutation_) && chmod(QFile::encodeName(path).constData(), 0) == 0);
    }

    const astro::DataSet data(root.toStdString());
    float dPsi = 1.0f, dEps = 1.0f, C = 1.0f, D = 1.0f;
    double eps = 0.0;
    const astro::DataFileState nutationState = astro::Nutation(data, 2452469.5, dPsi, dEps, eps);
    const astro::DataFileState earthState = astro::AberrationDayNumbers(data, 2452469.5, C, D);
    QCOMPARE(nutation ? nutationState : earthState, state);
    QCOMPARE(nutation ? earthState : nutationState, astro::DataFileState::Found);
    QCOMPARE(nutation ? dPsi : C, 0.0f); // the series reads as empty
    QVERIFY(std::isfinite(eps) && std::isfinite(dEps) && std::isfinite(D));

    const QString event = qEnvironmentVariable("TESSARC_TEST_DATA") + "/reduce/" + Event;
    const reducecli::Run run = reducecli::Reduce({"--json", "--data-root", root, event});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.err, "tessarc-reduce: warning: data file " + path.toUtf8() + ' ' + words + ": no " +
                          (nutation ? "nutation" : "aberration") + " applied\n");
    qsizetype rows = -1;
    QVERIFY(reducecli::AllNumbersFinite(run.out, &rows));
}

QTEST_GUILESS_MAIN(TestHostileSeries)
#include "tst_hostileseries.moc"
