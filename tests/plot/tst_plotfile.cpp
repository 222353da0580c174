/*
 * Checks writing a plot to PNG, BMP, SVG and PDF files, from choosing the format by file name to
 * the bytes that land on disk. Most tests fill a PlotFileRequest, pass it to plot::WritePlotFile
 * with a small set of chords, and take an empty result as success and a returned text as the
 * error. They then read the file back, comparing its leading bytes, pixels or embedded producer
 * name. All files go to one temporary folder that the tests share, so a name written by one test
 * is visible to the next.
 */
#include "plot/plotfile.h"
#include "plotfixture.h"

#include "common/version.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace plotfixture;

class TestPlotFile : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds the rows for a test by the same name with _data added, so both slots of a pair
    // must be renamed together.
    void formatFromName_data();
    void formatFromName();
    void writesEachFormat_data();
    void writesEachFormat();
    void failuresNameTheFile_data();
    void failuresNameTheFile();
    void pdfDrawsAsThePrinter();
    void filesNameTheirProducer_data();
    void filesNameTheirProducer();

private:
    // Deleted with its contents when the test object goes. Names expected to be absent after a
    // failure must not be written by another test.
    QTemporaryDir dir_;
};

void TestPlotFile::formatFromName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("format"); // -1: none
    QTest::newRow("png") << "a/b.png" << int(plot::FileFormat::Png);
    QTest::newRow("upper case") << "PLOT.BMP" << int(plot::FileFormat::Bmp);
    QTest::newRow("svg") << "x.svg" << int(plot::FileFormat::Svg);
    QTest::newRow("pdf") << "x.Pdf" << int(plot::FileFormat::Pdf);
    QTest::newRow("other") << "x.jpg" << -1;
    QTest::newRow("none") << "plot" << -1;
}

void TestPlotFile::formatFromName() {
    QFETCH(QString, name);
    QFETCH(int, format);
    const auto f = plot::FormatFromFileName(name);
    // An empty optional becomes -1, so one int column covers both outcomes.
    QCOMPARE(f ? int(*f) : -1, format);
}

void TestPlotFile::writesEachFormat_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("magic");
    QTest::newRow("png") << int(plot::FileFormat::Png) << "plot.png" << QByteArray("\x89PNG");
    // The name has no extension, so the BMP signature can only come from the request's format
    // field.
    QTest::newRow("bmp, name without extension") << int(plot::FileFormat::Bmp) << "plot" << QByteArray("BM");
    QTest::newRow("svg") << int(plot::FileFormat::Svg) << "plot.svg" << QByteArray("<?xml");
    QTest::newRow("pdf") << int(plot::FileFormat::Pdf) << "plot.pdf" << QByteArray("%PDF");
}

void TestPlotFile::writesEachFormat() {
    QFETCH(int, format);
    QFETCH(QString, name);
    QFETCH(QByteArray, magic);
    plot::PlotFileRequest request;
    request.fileName = dir_.filePath(name);
    request.format = plot::FileFormat(format);
    request.size = 300;
    const auto r = chords({row(-5, 5, -9, 9), row(-4, 6, -8, 10)});
    const auto error = plot::WritePlotFile(request, r, centreAtOrigin(), 2);
    // value_or keeps the message valid when there is no error to dereference.
    QVERIFY2(!error, qPrintable(error.value_or(QString())));
    QFile file(request.fileName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.read(magic.size()) == magic);
    if (request.format == plot::FileFormat::Png || request.format == plot::FileFormat::Bmp) {
        // The decoder is named explicitly because the BMP file has no extension to go by.
        const QImage image(request.fileName, request.format == plot::FileFormat::Png ? "PNG" : "BMP");
        QCOMPARE(image.size(), QSize(300, 300));
        QCOMPARE(image.pixelColor(299, 299), QColor(Qt::black));  // the colour screen plot
        QVERIFY(shows(image, 150, 150, Qt::white, Qt::black, 0)); // the paths, 7.5 px per km
    }
}

void TestPlotFile::failuresNameTheFile_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("size");
    QTest::newRow("png, no such folder") << int(plot::FileFormat::Png) << "missing/plot.png" << 100;
    QTest::newRow("svg, no such folder") << int(plot::FileFormat::Svg) << "missing/plot.svg" << 100;
    QTest::newRow("pdf, no such folder") << int(plot::FileFormat::Pdf) << "missing/plot.pdf" << 100;
    // The folder exists for this row and the next, so only the size can make them fail; the rows
    // above have a usable size and lack only the folder.
    QTest::newRow("size 0") << int(plot::FileFormat::Png) << "zero.png" << 0;
    QTest::newRow("size too large") << int(plot::FileFormat::Bmp) << "huge.bmp" << 1000000;
}

void TestPlotFile::failuresNameTheFile() {
    QFETCH(int, format);
    QFETCH(QString, name);
    QFETCH(int, size);
    plot::PlotFileRequest request;
    request.fileName = dir_.filePath(name);
    request.format = plot::FileFormat(format);
    request.size = size;
    const auto error = plot::WritePlotFile(request, chords({}), centreAtOrigin(), 0);
    QVERIFY(error);
    QVERIFY2(error->contains(request.fileName), qPrintable(*error));
    // A refused request must not leave an empty or partial file behind.
    QVERIFY(!QFile::exists(request.fileName));
}

// The PDF page is drawn as the printer path draws: paper colours from PrintInColour and a
// white page, whatever the screen flag says.
void TestPlotFile::pdfDrawsAsThePrinter() {
    plot::PlotFileRequest request;
    request.fileName = dir_.filePath("page.pdf");
    request.format = plot::FileFormat::Pdf;
    request.view.PlotInColour = true;
    request.view.PrintInColour = false;
    QVERIFY(!plot::WritePlotFile(request, chords({row(-5, 5, -9, 9)}), centreAtOrigin(), 1));
    QFile file(request.fileName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    QVERIFY(pdf.startsWith("%PDF"));
    // 210 mm / 25.4 * 72 is about 595.3 points, so the match stops after the whole number and
    // leaves out the height.
    QVERIFY(pdf.contains("/MediaBox [0 0 595")); // A4 portrait
}

// Each format that can carry it names the program and its version: PNG in a text chunk, SVG in its
// description, PDF as its creator (which Qt writes in UTF-16).
void TestPlotFile::filesNameTheirProducer_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("name");
    const QString producer = QLatin1String(common::ProducerName);
    // A failure here returns before any row is added.
    QVERIFY(producer.startsWith("Tessarc ") && producer.endsWith(QLatin1String(common::Version)));
    QTest::newRow("png") << int(plot::FileFormat::Png) << "named.png";
    QTest::newRow("svg") << int(plot::FileFormat::Svg) << "named.svg";
    QTest::newRow("pdf") << int(plot::FileFormat::Pdf) << "named.pdf";
}

void TestPlotFile::filesNameTheirProducer() {
    QFETCH(int, format);
    QFETCH(QString, name);
    plot::PlotFileRequest request;
    request.fileName = dir_.filePath(name);
    request.format = plot::FileFormat(format);
    request.size = 64;
    QVERIFY(!plot::WritePlotFile(request, chords({row(-5, 5, -9, 9)}), centreAtOrigin(), 1));
    const QString producer = QLatin1String(common::ProducerName);
    QFile file(request.fileName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    switch (plot::FileFormat(format)) {
    case plot::FileFormat::Png:
        // Qt exposes PNG text chunks by keyword, so this reads the name back through the decoder.
        QCOMPARE(QImage(request.fileName, "PNG").text("Software"), producer);
        break;
    case plot::FileFormat::Svg:
        QVERIFY(bytes.contains("<desc>Drawn by " + producer.toUtf8() + "</desc>"));
        break;
    default: {
        QByteArray utf16;
        // Builds big-endian UTF-16: 'T' becomes 00 54. A zero high byte is right for each
        // character because the name was read as Latin-1. The one-byte QByteArray is needed
        // because a "\0" literal would append nothing.
        for (QChar c : producer)
            utf16 += QByteArray(1, '\0') + char(c.unicode());
        // FE FF is the byte order mark that opens a UTF-16 string in a PDF.
        QVERIFY(bytes.contains("/Creator (\xfe\xff" + utf16));
    }
    }
}

// Creates the Qt application object before running the tests. The moc output is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestPlotFile)
#include "tst_plotfile.moc"
