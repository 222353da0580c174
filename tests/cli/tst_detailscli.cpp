/*
 * Runs the built tessarc-reduce as a child process and checks what it does with the details that
 * follow a "|" on record lines and on the header line. The checks cover the JSON, the warnings on
 * standard error, the sorted output and the plot files. For the tracks the test also reads and
 * reduces the same file in process, so the program's JSON is held against the library's own
 * result. The tests share only a temporary folder, which has to be valid before any of them writes
 * there, and a data root path inside it.
 */
#include "astro/astro.h"
#include "obsfile/obsfile.h"
#include "obsfile/records.h"
#include "reduce/reduce.h"
#include "support/testsupport.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

// tessarc-reduce on a file with record and header details (tests/data/details/details.OBS).
class TestDetailsCli : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void jsonCarriesDetailsAndTracks();
    void plainFileHasNoDetailKeys();
    void problemsAreWarnings();
    void sortKeepsTails();
    void plotFilesDrawHeaderEllipseAndDetails();

private:
    testsupport::Run run(const QStringList& args) const {
        return testsupport::RunProgram(testsupport::ReduceProgram(), args);
    }
    // Nothing here creates this folder. The program runs and the in-process reduction are given
    // the same path, so both work without data from a root and their numbers can be compared.
    QString emptyRoot() const { return temp_.path() + "/no-data-root"; }
    QTemporaryDir temp_;
};

void TestDetailsCli::initTestCase() {
    QVERIFY(QFile::exists(testsupport::ReduceProgram()));
    QVERIFY(temp_.isValid());
}

namespace {
QJsonObject Json(const QByteArray& text) {
    // Text that does not parse gives an empty object and a warning with the reason; the caller's
    // comparisons then fail on the missing keys.
    QJsonParseError error;
    const QJsonObject o = QJsonDocument::fromJson(text, &error).object();
    if (error.error != QJsonParseError::NoError)
        qWarning("%s", qPrintable(error.errorString()));
    return o;
}
} // namespace

// Rows with details get exactly the keys that read, typed as the issue of the format says; rows
// with an interval get their track, point for point the reduction's.
void TestDetailsCli::jsonCarriesDetailsAndTracks() {
    const QString path = testsupport::TestData("details/details.OBS");
    const testsupport::Run r = run({"--json", "--data-root", emptyRoot(), path});
    QCOMPARE(r.status, 0);
    const QJsonObject o = Json(r.out);
    const QJsonArray rows = o["rows"].toArray();
    // The loop below indexes rows, expected and the tracks by the same k, so the count has to be
    // settled first.
    QCOMPARE(rows.size(), 7);
    // One entry per record line, in file order. Clock times and names stay strings, while datum,
    // offset, exposure and sigmaD must come out as JSON numbers: 3 is not equal to "3".
    const QJsonObject expected[] = {
        {},
        {{"datum", 3}, {"datumName", "NAD1927"}},
        {{"offset", -14}},
        {{"start", "21:14:00"}, {"end", "21:16:30.5"}, {"exposure", 0.04}},
        {{"sigmaD", 0.2},
         {"start", "21:15:00"},
         {"end", "21:15:25"},
         {"datum", 3},
         {"datumName", "NAD1927"},
         {"offset", -14}},
        {{"result", "negative"}}, // datum=99 and offset=abc do not read
        {{"start", "23:59:50"}, {"end", "0:00:15"}},
    };
    QString error;
    const auto file = obsfile::ReadObservationFile(path, &error);
    QVERIFY(file);
    reduce::Reference ref;
    // The reduction uses the same missing data root as the program run and a default reference, so
    // that the tracks can agree point for point.
    const reduce::Reduction red = reduce::Reduce(astro::DataSet(emptyRoot().toStdString()),
                                                 obsfile::DecodeHeader(file->headerLine), file->lines, ref);
    for (int k = 0; k < 7; ++k) {
        const QJsonObject row = rows[k].toObject();
        // Row 0 must lack the key altogether. The next check alone would not show that, because a
        // missing key also reads as an empty object.
        QCOMPARE(row.contains("details"), k != 0);
        QCOMPARE(row["details"].toObject(), expected[k]);
        const reduce::Track& track = reduce::TrackOf(red, k);
        // The key is present exactly when the reduction has points for the row. Without the key
        // the array reads as empty, so the size check holds for both cases.
        QCOMPARE(row.contains("track"), !track.X.empty());
        const QJsonArray points = row["track"].toArray();
        QCOMPARE(size_t(points.size()), track.X.size());
        for (qsizetype i = 0; i < points.size(); ++i) {
            // JSON numbers come back as double, so they are narrowed to float before they are
            // compared.
            QCOMPARE(float(points[i].toArray()[0].toDouble()), track.X[size_t(i)]);
            QCOMPARE(float(points[i].toArray()[1].toDouble()), track.Y[size_t(i)]);
        }
    }
    // The ellipse is a plain array of five numbers in the order in which --ellipse takes them. The
    // parentheses around the expected object keep its commas from splitting the macro's arguments.
    QCOMPARE(o["headerDetails"].toObject(),
             (QJsonObject{{"ellipse", QJsonArray{10, -5, 150, 120, 30}}, {"limb", 0.5}}));

    // Other keys as strings, numeric and free clocks, fit=no, the last of a duplicate.
    QByteArray bytes = testsupport::ReadAll(testsupport::TestData("reduce/event4.OBS"));
    // The line end is part of the pattern, so the tail lands at the end of the record. A pattern
    // that is not found changes nothing, and the comparisons on rows 0 and 1 then fail. Of
    // sigmaR=0.1 and sigmaR=0.3 the later wins, and the key x keeps its value as the string "1".
    bytes.replace("11512.87\r\n", "11512.87|clock=2.5 fit=no note=a,b sigmaR=0.1 sigmaR=0.3 x=1\r\n");
    bytes.replace("11513.40\r\n", "11513.40|clock=free result=unsure\r\n");
    const QString other = temp_.filePath("other.OBS");
    QVERIFY(testsupport::WriteAll(other, bytes));
    const QJsonArray rows2 = Json(run({"--json", "--data-root", emptyRoot(), other}).out)["rows"].toArray();
    // clock is typed by its value: 2.5 becomes a number here, while "free" on the next row stays a
    // string.
    QCOMPARE(rows2[0].toObject()["details"].toObject(),
             (QJsonObject{{"sigmaR", 0.3}, {"fit", "no"}, {"clock", 2.5}, {"note", "a,b"}, {"x", "1"}}));
    QCOMPARE(rows2[1].toObject()["details"].toObject(),
             (QJsonObject{{"result", "unsure"}, {"clock", "free"}}));
    // Details on records alone must not bring up the header's key.
    QVERIFY(!Json(run({"--json", "--data-root", emptyRoot(), other}).out).contains("headerDetails"));
}

// A file without details: no row has details or a track, and there is no headerDetails.
void TestDetailsCli::plainFileHasNoDetailKeys() {
    const testsupport::Run r =
        run({"--json", "--data-root", emptyRoot(), testsupport::TestData("reduce/event4.OBS")});
    QCOMPARE(r.status, 0);
    QVERIFY(!r.out.contains("\"details\""));
    QVERIFY(!r.out.contains("\"track\""));
    QVERIFY(!r.out.contains("\"headerDetails\""));
}

// Values that do not read and duplicated keys are named on standard error, and the run succeeds.
void TestDetailsCli::problemsAreWarnings() {
    const testsupport::Run r =
        run({"--data-root", emptyRoot(), testsupport::TestData("details/details.OBS")});
    QCOMPARE(r.status, 0);
    QVERIFY2(
        r.err.contains("tessarc-reduce: warning: Line 7: the value of datum (99) does not read; it is kept "
                       "as written and not used.\n"),
        r.err.constData());
    QVERIFY(r.err.contains("tessarc-reduce: warning: Line 7: the value of offset (abc) does not read"));
}

// The sorts move whole lines, their details with them, and keep the header's tail.
void TestDetailsCli::sortKeepsTails() {
    const QString path = testsupport::TestData("details/details.OBS");
    const testsupport::Run r = run({"--sort", "number", "--data-root", emptyRoot(), path});
    QCOMPARE(r.status, 0);
    // The fixture is already in number order, so this sort has to give back the same bytes, tails
    // and line ends included.
    QCOMPARE(r.out, testsupport::ReadAll(path));
    const testsupport::Run byName = run({"--sort", "name", "--data-root", emptyRoot(), path});
    QCOMPARE(byName.status, 0);
    // The first piece of the split is the whole header line with its tail, without the newline.
    QVERIFY(byName.out.startsWith(testsupport::ReadAll(path).split('\n').first()));
    // The record keeps its number 4 and its padding up to the "|"; sorting by name moves the line
    // and does not renumber it.
    QVERIFY(byName.out.contains("  4Gus Hahn          -030 0.0 5128  38  45                  |start=21:14:00 "
                                "end=21:16:30.5 exposure=0.04\r\n"));
}

// Without --ellipse a plot file draws the header's ellipse=; --no-tracks and --no-error-bars
// leave out what the details add.
void TestDetailsCli::plotFilesDrawHeaderEllipseAndDetails() {
    const QString path = testsupport::TestData("details/details.OBS");
    // The options are taken by value because the common ones are appended to them. Each call draws
    // to a file of its own name, and the fixed pixel format makes two images comparable with ==. A
    // failed run prints its error and gives a null image, which is why the first image is checked
    // before others are compared with it.
    auto draw = [&](const QString& name, QStringList options) {
        const QString file = temp_.filePath(name + ".png");
        options << "--data-root" << emptyRoot() << "--png" << file << path;
        const testsupport::Run r = run(options);
        if (r.status != 0)
            qWarning("%s", r.err.constData());
        return QImage(file).convertToFormat(QImage::Format_RGB32);
    };
    const QImage header = draw("header", {});
    QVERIFY(!header.isNull());
    // These are the header's own values, 10, -5, 150, 120 and 30, so naming them on the command
    // line must not change a pixel.
    QCOMPARE(draw("given", {"--ellipse", "10,-5,150.0,120,30"}), header);
    QVERIFY(draw("defaults", {"--ellipse", "0,0,150,120,0"}) != header);
    const QImage noTracks = draw("notracks", {"--no-tracks"});
    const QImage noBars = draw("nobars", {"--no-error-bars"});
    // All three images differ pairwise, so the two options each take away something, and not the
    // same thing.
    QVERIFY(noTracks != header && noBars != header && noTracks != noBars);
}

QTEST_MAIN(TestDetailsCli)
#include "tst_detailscli.moc"
