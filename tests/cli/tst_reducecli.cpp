#include "astro/astro.h"
#include "listsort/sortkeys.h"
#include "obsfile/obsfile.h"
#include "obsfile/records.h"
#include "reduce/reduce.h"
#include "support/datasets.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <bit>

// Runs the built tessarc-reduce on the fixture events of tests/data/reduce.
class TestReduceCli : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void jsonParsesAndReadsBack();
    void tableAndWarnings();
    void examplesOfTheDataRoot();
    void errors_data();
    void errors();
    void helpNamesEveryOption();
    void sortWritesLikeSave_data();
    void sortWritesLikeSave();
    void sortReplacesOutputAtomically();
    void distanceSortRefusesParallax_data();
    void distanceSortRefusesParallax();
    void plotFilesOfEachFormat();
    void blackAndWhiteHasNoColour();
    void plotPartsAndEllipseTexts();
    void plotIntoMissingFolder();
    void plotFilesAsThePreviousBuildDrewThem_data();
    void plotFilesAsThePreviousBuildDrewThem();
    void readingAidsOnlyWhenAskedFor();
    void skyViewInEveryPlotFile();
    void fitViewLeavesOutExcludedRecords();

private:
    using Run = testsupport::Run;
    Run run(const QStringList& args) const { return testsupport::RunProgram(program_, args); }
    QString fixture(const QString& name) const { return data_ + name; }
    QString emptyRoot() const { return temp_.path() + "/no-data-root"; }

    QString program_, data_;
    QTemporaryDir temp_;
};

void TestReduceCli::initTestCase() {
    program_ = testsupport::ReduceProgram();
    data_ = qEnvironmentVariable("TESSARC_TEST_DATA") + "/reduce/";
    QVERIFY2(QFile::exists(program_), qPrintable(program_));
    QVERIFY(temp_.isValid());
}

// Every key is there, and each number reads back to the float the reduction computed.
void TestReduceCli::jsonParsesAndReadsBack() {
    const Run r = run({"--json", "--data-root", emptyRoot(), fixture("event4.OBS")});
    QCOMPARE(r.status, 0);
    QJsonParseError error;
    const QJsonObject o = QJsonDocument::fromJson(r.out, &error).object();
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    for (const char* key :
         {"EventTitle", "EventJD", "StarRA", "StarDec", "MotionX", "MotionY", "RefX", "RefY", "CentreX",
          "CentreY", "HalfRangeX", "HalfRangeY", "HalfExtent", "observers", "rows"})
        QVERIFY2(o.contains(key), key);
    QCOMPARE(o["EventTitle"].toString(), QString("(704) Interamnia   2002 Jul 14   "));
    QCOMPARE(o["observers"].toArray().first().toString(), QString("  1 Anna Berg       "));

    // The same file, reduced here with the same (empty) data root.
    QString readError;
    const auto file = obsfile::ReadObservationFile(fixture("event4.OBS"), &readError);
    QVERIFY(file);
    reduce::Reference ref;
    const reduce::Reduction red = reduce::Reduce(astro::DataSet(emptyRoot().toStdString()),
                                                 obsfile::DecodeHeader(file->headerLine), file->lines, ref);
    const std::vector<float> d = reduce::SortDistances(red, reduce::centreOf(red));
    QCOMPARE(std::bit_cast<uint64_t>(o["StarRA"].toDouble()), std::bit_cast<uint64_t>(red.StarRA));
    QCOMPARE(float(o["MotionX"].toDouble()), red.MotionX);
    const QJsonArray rows = o["rows"].toArray();
    QCOMPARE(rows.size(), 4);
    for (qsizetype k = 0; k < rows.size(); ++k) {
        const QJsonObject row = rows[k].toObject();
        QCOMPARE(row["label"].toString(), red.ChordLabel[k]);
        for (int j = 0; j < 4; ++j) {
            QCOMPARE(std::bit_cast<uint32_t>(float(row["ChordX"].toArray()[j].toDouble())),
                     std::bit_cast<uint32_t>(red.ChordX[k][j]));
            QCOMPARE(std::bit_cast<uint32_t>(float(row["ChordY"].toArray()[j].toDouble())),
                     std::bit_cast<uint32_t>(red.ChordY[k][j]));
        }
        QCOMPARE(float(row["SortDistance"].toDouble()), d[k]);
    }
    QCOMPARE(rows[2].toObject()["ChordX"].toArray()[0].toDouble(), 10000.0); // NoValue stays 10000
    QVERIFY(r.out.contains("\"ChordX\": [10000, "));
}

// The program's own data root (the build's bin/) has the series files: no warning. A data root
// without them warns on standard error, and the table is still printed.
void TestReduceCli::tableAndWarnings() {
    const Run own = run({fixture("event4.OBS")});
    QCOMPARE(own.status, 0);
    QCOMPARE(own.err, QByteArray());
    QVERIFY(own.out.startsWith("(704) Interamnia   2002 Jul 14\n"));
    QVERIFY(own.out.contains("   3  Eva Falk                 -          -"));
    QVERIFY(own.out.contains("Centre (km): x "));

    const Run missing = run({"--data-root", emptyRoot(), fixture("event4.OBS")});
    QCOMPARE(missing.status, 0);
    QVERIFY(
        missing.err.contains("warning: data file " + emptyRoot().toUtf8() + "/moon/nutation.dat not found"));
    QVERIFY(missing.err.contains("planets/earth.dat not found"));
    QVERIFY(missing.out.contains("Anna Berg"));
}

// The example files shipped in the build's data root reduce with its own series files.
void TestReduceCli::examplesOfTheDataRoot() {
    const QDir examples(qEnvironmentVariable("TESSARC_BIN_DIR") + "/asteroid");
    const QStringList files = examples.entryList({"*.OBS"}, QDir::Files);
    if (files.isEmpty())
        QSKIP("no example observation files in the data root");
    for (const QString& name : files) {
        const Run r = run({"--json", examples.filePath(name)});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.err, QByteArray());
        QJsonParseError error;
        const QJsonObject o = QJsonDocument::fromJson(r.out, &error).object();
        QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(name));
        QVERIFY(!o["rows"].toArray().isEmpty());
    }
}

void TestReduceCli::errors_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    const QString f = qEnvironmentVariable("TESSARC_TEST_DATA") + "/reduce/event4.OBS";
    QTest::newRow("no file") << QStringList{"--json"} << 2 << "no observation file given";
    QTest::newRow("two files") << QStringList{f, f} << 2 << "only one observation file";
    QTest::newRow("unknown option") << QStringList{"--jpeg", f} << 2 << "unknown option --jpeg";
    QTest::newRow("missing value") << QStringList{f, "--data-root"} << 2 << "--data-root needs a value";
    QTest::newRow("flag with value") << QStringList{"--json=1", f} << 2 << "--json takes no value";
    QTest::newRow("bad sort key") << QStringList{"--sort", "date", f} << 2
                                  << "--sort takes number, name or distance";
    QTest::newRow("output without sort")
        << QStringList{"--output", "x.OBS", f} << 2 << "--output is only used with --sort";
    QTest::newRow("json with sort") << QStringList{"--json", "--sort=name", f} << 2 << "cannot be combined";
    QTest::newRow("missing file") << QStringList{"/nonexistent/none.OBS"} << 1
                                  << "cannot read /nonexistent/none.OBS";
    QTest::newRow("folder as file") << QStringList{QDir::tempPath()} << 1 << "cannot read";
    // Plot options: refused before anything is read or drawn.
    const QString png = QDir::tempPath() + "/never-written.png";
    QTest::newRow("plot file without name") << QStringList{f, "--png"} << 2 << "--png needs a value";
    QTest::newRow("size too small") << QStringList{f, "--png", png, "--size", "15"} << 2 << "--size takes";
    QTest::newRow("size too large") << QStringList{f, "--png", png, "--size=20001"} << 2 << "not \"20001\"";
    QTest::newRow("size not a number")
        << QStringList{f, "--png", png, "--size", "800px"} << 2 << "--size takes";
    QTest::newRow("scale below slider")
        << QStringList{f, "--png", png, "--scale", "0.49"} << 2 << "--scale takes";
    QTest::newRow("scale above slider")
        << QStringList{f, "--png", png, "--scale", "2.01"} << 2 << "--scale takes";
    QTest::newRow("scale not finite")
        << QStringList{f, "--png", png, "--scale", "inf"} << 2 << "--scale takes";
    QTest::newRow("scale not a number")
        << QStringList{f, "--png", png, "--scale", "abc"} << 2 << "--scale takes";
    QTest::newRow("ellipse of four values")
        << QStringList{f, "--png", png, "--ellipse", "0,0,150,120"} << 2 << "--ellipse takes five values";
    // Version 0.2.0's --north-up drew south up: a script asking for it is stopped.
    QTest::newRow("north up") << QStringList{f, "--north-up"} << 2
                              << "north is up in both views; --sky-view mirrors the plot";
    QTest::newRow("north up with a plot file")
        << QStringList{f, "--png", png, "--north-up"} << 2 << "--north-up is no longer an option";
    QTest::newRow("plot with sort") << QStringList{f, "--png", png, "--sort", "name"} << 2
                                    << "cannot be combined";
}

// One clear line on standard error, nothing on standard output, a non-zero status.
void TestReduceCli::errors() {
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, message);
    const Run r = run(args);
    QCOMPARE(r.status, status);
    QCOMPARE(r.out, QByteArray());
    QVERIFY2(r.err.startsWith("tessarc-reduce: ") && r.err.count('\n') == 1 && r.err.endsWith('\n'), r.err);
    QVERIFY2(r.err.contains(message.toUtf8()), r.err);
}

void TestReduceCli::helpNamesEveryOption() {
    for (const char* flag : {"--help", "-h"}) {
        const Run r = run({flag});
        QCOMPARE(r.status, 0);
        for (const char* option : {"--data-root DIR", "--json",
                                   "--sort KEY",      "--output OUT.OBS",
                                   "--png FILE",      "--bmp FILE",
                                   "--svg FILE",      "--pdf FILE",
                                   "--size PIXELS",   "--ellipse X,Y,MAJOR,MINOR,PA",
                                   "--scale S",       "--bw",
                                   "--no-markers",    "--no-numbers",
                                   "--no-paths",      "--inverse",
                                   "--no-ellipse",    "--scale-bar",
                                   "--arrows",        "--readable",
                                   "--sky-view",      "--fit-view",
                                   "--help"})
            QVERIFY2(r.out.contains(option), option);
    }
}

// The file written is the header as Save encodes it and the lines in the order of the library's
// sorts; standard output receives the same bytes.
void TestReduceCli::sortWritesLikeSave_data() {
    QTest::addColumn<QString>("key");
    QTest::newRow("number") << "number";
    QTest::newRow("name") << "name";
    QTest::newRow("distance") << "distance";
}

void TestReduceCli::sortWritesLikeSave() {
    QFETCH(QString, key);
    const QString out = temp_.filePath("sorted-" + key + ".OBS");
    const Run r = run({"--sort", key, fixture("firstnotime.OBS"), "--output", out});
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out, QByteArray());

    QString error;
    auto file = obsfile::ReadObservationFile(fixture("firstnotime.OBS"), &error);
    QVERIFY(file);
    const obsfile::EventHeader header = obsfile::DecodeHeader(file->headerLine);
    if (key == u"number") {
        listsort::SortByNumber(file->lines);
    } else if (key == u"name") {
        listsort::SortByName(file->lines);
    } else {
        reduce::Reference ref;
        const reduce::Reduction red = reduce::Reduce(testsupport::BuildData(), header, file->lines, ref);
        std::vector<float> d = reduce::SortDistances(red, reduce::centreOf(red));
        listsort::SortByDistance(file->lines, d);
    }
    file->headerLine = obsfile::EncodeHeader(header);
    QFile written(out);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    QCOMPARE(bytes, obsfile::SerializeObservationFile(*file));

    const Run toStdout = run({"--sort", key, fixture("firstnotime.OBS")});
    QCOMPARE(toStdout.status, 0);
    QCOMPARE(toStdout.out, bytes);
}

// An existing output is replaced whole; when writing fails, the old file stays as it was.
void TestReduceCli::sortReplacesOutputAtomically() {
    const QString out = temp_.filePath("replace.OBS");
    {
        QFile old(out);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(5000, 'x'));
    }
    QCOMPARE(run({"--sort", "number", fixture("event4.OBS"), "--output", out}).status, 0);
    QFile replaced(out);
    QVERIFY(replaced.open(QIODevice::ReadOnly));
    QVERIFY(replaced.readAll().startsWith("(704) Interamnia"));

    const QString blocked = temp_.filePath("blocked");
    QVERIFY(QDir().mkpath(blocked + "/target.OBS")); // a folder where the file should go
    const Run r = run({"--sort", "number", fixture("event4.OBS"), "--output", blocked + "/target.OBS"});
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains("cannot write"), r.err);
    QVERIFY(QFileInfo(blocked + "/target.OBS").isDir());
    QCOMPARE(QDir(blocked).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"target.OBS"});
}

// The sort by distance refuses what the Plot command refuses, and writes nothing.
void TestReduceCli::distanceSortRefusesParallax_data() {
    QTest::addColumn<QByteArray>("parallax"); // the header's last six columns
    QTest::addColumn<QByteArray>("refusal");
    QTest::addColumn<QByteArray>("warning"); // of the table report
    QTest::newRow("0") << QByteArray("  0.00") << QByteArray("The asteroid must have a parallax >0.0\"")
                       << QByteArray(
                              "the asteroid's parallax must be greater than 0: the motions were taken as 0");
    // Above 0, but the motions it gives do not fit a float.
    QTest::newRow("1e-40")
        << QByteArray(" 1e-40")
        << QByteArray("The parallax is too small: the asteroid's motion cannot be computed.")
        << QByteArray("The parallax is too small: the asteroid's motion cannot be computed.");
}

void TestReduceCli::distanceSortRefusesParallax() {
    QFETCH(QByteArray, parallax);
    QFETCH(QByteArray, refusal);
    QFETCH(QByteArray, warning);
    QByteArray bytes = testsupport::ReadAll(fixture("event4.OBS"));
    bytes.replace("  4.41\r\n", parallax + "\r\n");
    const QString file = temp_.filePath("parallax.OBS");
    QVERIFY(testsupport::WriteAll(file, bytes));
    const QString out = temp_.filePath("never.OBS");
    const Run r = run({"--sort", "distance", file, "--output", out});
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains("A sort by distance is not possible: " + refusal), r.err);
    QVERIFY(!QFile::exists(out));
    const Run table = run({file});
    QCOMPARE(table.status, 0);
    QVERIFY2(table.err.contains("warning: " + warning + "\n"), table.err);
    // The other sorts do not need the parallax.
    QCOMPARE(run({"--sort", "name", file, "--output", out}).status, 0);
    QVERIFY(QFile::remove(out));
}

// One run writes all four formats; each reads back as its format, the images at the size asked
// for (800 when none is given). The table is printed as without plot files.
void TestReduceCli::plotFilesOfEachFormat() {
    const QString base = temp_.filePath("formats");
    const Run r = run({fixture("event4.OBS"), "--png", base + ".png", "--bmp", base + ".bmp", "--svg",
                       base + ".svg", "--pdf", base + ".pdf", "--size", "321"});
    QCOMPARE(r.status, 0);
    QVERIFY(r.out.contains("Anna Berg"));
    for (const char* format : {"PNG", "BMP"}) {
        QImage image;
        QVERIFY2(image.load(base + "." + QString(format).toLower(), format), format);
        QCOMPARE(image.size(), QSize(321, 321));
    }
    QFile svg(base + ".svg");
    QVERIFY(svg.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&svg);
    QVERIFY(xml.readNextStartElement());
    QCOMPARE(xml.name(), QString("svg"));
    while (!xml.atEnd())
        xml.readNext();
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QFile pdf(base + ".pdf");
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.read(5) == "%PDF-");

    QCOMPARE(run({fixture("event4.OBS"), "--png", base + "-default.png"}).status, 0);
    QCOMPARE(QImage(base + "-default.png").size(), QSize(800, 800));
}

namespace {

// Pixels whose red, green and blue differ, and those of them that are mostly red or mostly green.
struct Colours {
    int tinted = 0, red = 0, green = 0;
};
Colours coloursOf(const QImage& image) {
    Colours c;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            c.tinted += qRed(p) != qGreen(p) || qGreen(p) != qBlue(p);
            c.red += qRed(p) > 100 && qGreen(p) < qRed(p) / 2 && qBlue(p) < qRed(p) / 2;
            c.green += qGreen(p) > 100 && qRed(p) < qGreen(p) / 2 && qBlue(p) < qGreen(p) / 2;
        }
    return c;
}

} // namespace

// --bw clears both colour choices: neither the image nor the PDF page (rendered at the
// printer's line width) holds a coloured pixel, where the colour plot has red and green markers.
void TestReduceCli::blackAndWhiteHasNoColour() {
    const QString colour = temp_.filePath("colour.png"), bw = temp_.filePath("bw.png");
    QCOMPARE(run({fixture("event4.OBS"), "--png", colour, "--scale", "2"}).status, 0);
    QCOMPARE(run({fixture("event4.OBS"), "--png", bw, "--bw", "--scale", "2"}).status, 0);
    const Colours c = coloursOf(QImage(colour));
    QVERIFY(c.red > 0 && c.green > 0);
    const QImage plain(bw);
    QCOMPARE(coloursOf(plain).tinted, 0);
    QCOMPARE(plain.pixel(799, 799), qRgb(255, 255, 255)); // black on white
}

// With every part switched off only the title is drawn; the ellipse values are texts read by the
// leading-number rule, so " 40abc" draws what 40 draws.
void TestReduceCli::plotPartsAndEllipseTexts() {
    const QString bare = temp_.filePath("bare.png");
    QCOMPARE(run({fixture("event4.OBS"), "--png", bare, "--size", "200", "--no-markers", "--no-numbers",
                  "--no-paths", "--no-ellipse"})
                 .status,
             0);
    const QImage image(bare);
    int drawnBelowTitle = 0;
    for (int y = 40; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            drawnBelowTitle += image.pixel(x, y) != qRgb(0, 0, 0);
    QCOMPARE(drawnBelowTitle, 0);

    const QString typed = temp_.filePath("typed.png"), plain = temp_.filePath("plain.png");
    const QString start = temp_.filePath("start.png");
    QCOMPARE(run({fixture("event4.OBS"), "--png", typed, "--size", "200", "--ellipse", " 40abc,0,150,120,0"})
                 .status,
             0);
    QCOMPARE(run({fixture("event4.OBS"), "--png", plain, "--size", "200", "--ellipse=40,0,150,120,0"}).status,
             0);
    QCOMPARE(run({fixture("event4.OBS"), "--png", start, "--size", "200"}).status, 0);
    QCOMPARE(QImage(typed), QImage(plain));
    QVERIFY(QImage(typed) != QImage(start));
}

// A plot file that cannot be written: status 1, the file named in the message, no report.
void TestReduceCli::plotIntoMissingFolder() {
    const QString target = temp_.filePath("no-such-folder/plot.png");
    const Run r = run({fixture("event4.OBS"), "--png", target});
    QCOMPARE(r.status, 1);
    QCOMPARE(r.out, QByteArray());
    // The last line (Qt may warn before it about the session's runtime folder).
    const QByteArray last = r.err.chopped(1).mid(r.err.chopped(1).lastIndexOf('\n') + 1);
    QVERIFY2(r.err.endsWith('\n') &&
                 last.startsWith("tessarc-reduce: Cannot write " + target.toUtf8() + ": "),
             r.err);
    QVERIFY(!QFileInfo::exists(target));
}

// The reading aids of the plot window (scale bar, arrows, visible markers, placed numbers, North
// up, the fitted view) are off unless asked for: the plot files are, pixel for pixel, those the
// build before them wrote (the references were drawn by that build with these arguments).
void TestReduceCli::plotFilesAsThePreviousBuildDrewThem_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("reference");
    const QString examples = qEnvironmentVariable("TESSARC_BIN_DIR") + "/asteroid/";
    QTest::newRow("defaults") << fixture("event4.OBS") << QStringList{} << "previous-event4.png";
    QTest::newRow("black and white, inverse, zoomed out")
        << examples + "Veldmoor-2023-11-14.OBS"
        << QStringList{"--bw", "--inverse", "--scale", "0.5", "--size", "300"} << "previous-veldmoor-bw.png";
    QTest::newRow("zoomed in, an ellipse of its own, no markers")
        << examples + "Halvorsen-2024-02-21.OBS"
        << QStringList{"--scale", "2", "--ellipse", "5,-3,90,60,25", "--size", "400", "--no-markers"}
        << "previous-halvorsen.png";
}

void TestReduceCli::plotFilesAsThePreviousBuildDrewThem() {
    QFETCH(QString, file);
    QFETCH(QStringList, options);
    QFETCH(QString, reference);
    const QString png = temp_.filePath("now-" + reference), bmp = temp_.filePath("now.bmp");
    QCOMPARE(run(QStringList{file, "--png", png, "--bmp", bmp} + options).status, 0);
    const QImage before(qEnvironmentVariable("TESSARC_TEST_DATA") + "/plot/" + reference);
    QVERIFY(!before.isNull());
    QCOMPARE(QImage(png).convertToFormat(QImage::Format_RGB32), before.convertToFormat(QImage::Format_RGB32));
    QCOMPARE(QImage(bmp, "BMP").convertToFormat(QImage::Format_RGB32),
             before.convertToFormat(QImage::Format_RGB32));
}

// Each aid, asked for, changes the drawing; --readable makes the tiny markers of a large event
// visible (more red ink).
void TestReduceCli::readingAidsOnlyWhenAskedFor() {
    const QString plain = temp_.filePath("aids-plain.png");
    QCOMPARE(run({fixture("event4.OBS"), "--png", plain, "--size", "300"}).status, 0);
    const QImage base(plain);
    for (const char* aid : {"--scale-bar", "--arrows", "--readable", "--sky-view", "--fit-view"}) {
        const QString png = temp_.filePath(QString("aids%1.png").arg(aid));
        QCOMPARE(run({fixture("event4.OBS"), "--png", png, "--size", "300", aid}).status, 0);
        // Four chords and no exclusion: the fitted view is the designed one.
        QCOMPARE(QImage(png) != base, QByteArray(aid) != "--fit-view");
    }
    const QString readable = temp_.filePath("aids-readable.png");
    QCOMPARE(run({fixture("event4.OBS"), "--png", readable, "--size", "300", "--readable"}).status, 0);
    QVERIFY(coloursOf(QImage(readable)).red > coloursOf(base).red);
}

// --sky-view mirrors every plot file left to right: the red disappearance markers of the image
// files lie mirrored about the middle, and the title names the view.
void TestReduceCli::skyViewInEveryPlotFile() {
    const auto redMiddle = [](const QImage& image) {
        double sum = 0;
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                if (qRed(p) > 100 && qGreen(p) < qRed(p) / 2 && qBlue(p) < qRed(p) / 2)
                    sum += x + 0.5, ++count;
            }
        return count > 0 ? sum / count : -1.0;
    };
    const QStringList plain{"--size",     "400",          "--readable", "--no-numbers",
                            "--no-paths", "--no-ellipse", "--no-tracks"};
    const QString map = temp_.filePath("map.png"), sky = temp_.filePath("sky");
    QCOMPARE(run(QStringList{fixture("event4.OBS"), "--png", map} + plain).status, 0);
    QCOMPARE(run(QStringList{fixture("event4.OBS"), "--sky-view", "--png", sky + ".png", "--bmp",
                             sky + ".bmp", "--svg", sky + ".svg", "--pdf", sky + ".pdf"} +
                 plain)
                 .status,
             0);
    const double mapMiddle = redMiddle(QImage(map));
    QVERIFY(mapMiddle > 0 && std::abs(mapMiddle - 200) > 20);
    for (const char* format : {"PNG", "BMP"}) {
        const QImage image(sky + "." + QString(format).toLower(), format);
        QVERIFY2(std::abs(redMiddle(image) + mapMiddle - 400) < 0.5, format);
    }
    QFile svg(sky + ".svg");
    QVERIFY(svg.open(QIODevice::ReadOnly));
    QVERIFY(svg.readAll().contains("km   sky view"));
    QFile pdf(sky + ".pdf");
    QVERIFY(pdf.open(QIODevice::ReadOnly) && pdf.read(5) == "%PDF-");
}

// event4 with Gus Hahn, 700 km from the others, marked fit=no: --fit-view draws the other three
// as the designed drawing draws all end points, over the middle half of the width, centred.
void TestReduceCli::fitViewLeavesOutExcludedRecords() {
    const QString file = qEnvironmentVariable("TESSARC_TEST_DATA") + "/plot/event4-fitno.OBS";
    const QStringList markersOnly{"--size", "400", "--no-numbers", "--no-paths", "--no-ellipse"};
    const auto markerBox = [&](const QStringList& extra) {
        const QString png = temp_.filePath(QString("fit%1.png").arg(extra.size()));
        const Run r = run(QStringList{file, "--png", png} + markersOnly + extra);
        if (r.status != 0)
            return QRect();
        const QImage image(png);
        QRect box;
        for (int y = 40; y < image.height(); ++y) // below the title
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != qRgb(0, 0, 0))
                    box |= QRect(x, y, 1, 1);
        return box;
    };
    const QRect designed = markerBox({}), fitted = markerBox({"--fit-view"});
    QVERIFY(designed.width() > 150); // Gus Hahn's ends at one side, the others at the other
    // The three used records span 149 km across and 51 km down; their markers (radius 1/S units
    // of the designed drawing, a quarter of a pixel here) add little.
    QVERIFY2(std::abs(fitted.width() - 200) <= 4, qPrintable(QString::number(fitted.width())));
    QVERIFY2(std::abs(fitted.center().x() - 200) <= 2 && std::abs(fitted.center().y() - 200) <= 2,
             qPrintable(QString("%1, %2").arg(fitted.center().x()).arg(fitted.center().y())));
}

QTEST_GUILESS_MAIN(TestReduceCli)
#include "tst_reducecli.moc"
