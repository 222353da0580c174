/*
 * Draws one plot into a square PNG, BMP or SVG or onto a PDF page, and turns every failure into a
 * sentence for the user. WritePlotFile picks the route: SVG and PDF let Plot paint straight into a
 * generator, while PNG and BMP go through RenderImage and are then encoded by WriteImageFile. Each
 * route fills a QBuffer in memory and hands the finished bytes to save as its last step. An error
 * ends the route early as a filled optional, so nothing is saved from a half-made drawing.
 */
#include "plot/plotfile.h"

#include "common/version.h"
#include "common/wholefile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

namespace plot {
namespace {

// Bounds the memory too: at 4 bytes a pixel, 20000 x 20000 needs 1.6 GB. The PDF page takes no
// notice of it.
constexpr int LargestImage = 20000; // pixels a side
constexpr double InchesPerMetre = 1.0 / 0.0254;
// Qt's PNG quality 40 is zlib level 5, one below the default: on plots of 800 and 4000 pixels
// it encodes 3 to 8 % faster, and the files come out between 1.7 % smaller and 1.5 % larger.
// Lower levels (quality 60 and up) are faster still but make files 8 to 110 % larger. The
// pixels are the same at every level.
constexpr int PngQuality = 40;

// Both texts go in with one arg() call, so a file name holding "%2" is not filled with the reason.
QString cannotWrite(const common::FilePath& fileName, const QString& reason) {
    return QCoreApplication::translate("plot", "Cannot write %1: %2").arg(fileName.shown(), reason);
}

// Saves the drawn file whole; an empty optional means it is saved.
std::optional<QString> save(const common::FilePath& fileName, const QByteArray& bytes, QString* notes) {
    const common::SaveResult result = common::SaveWholeFile(fileName, bytes);
    if (!result.saved())
        return cannotWrite(fileName, result.error);
    // The caller may pass null; after a failed save its string is left as it was.
    if (notes)
        *notes = result.notes();
    return std::nullopt;
}

// The drawing goes into memory first, so that a failed save leaves the old file whole.
std::optional<QString> openBuffer(const common::FilePath& fileName, QBuffer& buffer) {
    // Tested before any drawing starts, so an empty name costs no rendering time.
    if (fileName.isEmpty())
        return QCoreApplication::translate("plot", "No file name given for the plot");
    buffer.open(QIODevice::WriteOnly);
    return std::nullopt;
}

// Relies on WritePlotFile having checked the size. The buffer, generator and painter are declared
// in that order so that an early return destroys the painter first and the buffer last.
std::optional<QString> writeSvg(const PlotFileRequest& request, const ViewState& view,
                                const reduce::Reduction& reduction, const reduce::Centre& centre,
                                int rowCount, QString* notes) {
    QBuffer file;
    if (auto error = openBuffer(request.fileName, file))
        return error;
    QSvgGenerator svg;
    svg.setOutputDevice(&file);
    svg.setSize(QSize(request.size, request.size));
    // Equal to the size above, so one painter unit is one SVG pixel.
    svg.setViewBox(QRect(0, 0, request.size, request.size));
    // Sets what a point size means: 8-point numbers come out 8 * 96 / 72 = 10.7 units high, as in
    // an image rendered at 96 dpi.
    svg.setResolution(96);
    svg.setTitle(reduction.EventTitle.trimmed());
    svg.setDescription(QStringLiteral("Drawn by %1").arg(QLatin1String(common::ProducerName)));
    QPainter painter;
    if (!painter.begin(&svg))
        return cannotWrite(request.fileName,
                           QCoreApplication::translate("plot", "the SVG drawing could not be started"));
    Plot(painter, QRectF(0, 0, request.size, request.size), view, reduction, centre, request.ellipse,
         rowCount);
    // The generator writes its document when painting ends, so the buffer must not be read before
    // this.
    if (!painter.end())
        return cannotWrite(request.fileName,
                           QCoreApplication::translate("plot", "the SVG drawing could not be finished"));
    return save(request.fileName, file.data(), notes);
}

} // namespace

// Goes by the last suffix in any letter case: "run.v2.PNG" gives Png, while "run" and "run.jpg"
// give an empty optional.
std::optional<FileFormat> FormatFromFileName(const QString& fileName) {
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return FileFormat::Png;
    if (suffix == QLatin1String("bmp"))
        return FileFormat::Bmp;
    if (suffix == QLatin1String("svg"))
        return FileFormat::Svg;
    if (suffix == QLatin1String("pdf"))
        return FileFormat::Pdf;
    return std::nullopt;
}

// When the pixels cannot be allocated the result is a null image; its empty rectangle makes Plot
// return at once, and the caller has to test isNull().
QImage RenderImage(int size, double dpi, const ViewState& view, const reduce::Reduction& reduction,
                   const reduce::Centre& centre, const EllipseTexts& ellipse, int rowCount) {
    QImage image(size, size, QImage::Format_RGB32);
    // New pixels are uninitialised, and Plot paints nothing while the view is suspended; the
    // picture is then plain black.
    image.fill(Qt::black);
    // Must be set before the painter begins, since it scales the fonts given in points. 96 dpi
    // gives 96 / 0.0254 = 3779.5, rounded to 3780.
    const int dotsPerMetre = qRound(dpi * InchesPerMetre);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    QPainter painter(&image);
    Plot(painter, QRectF(image.rect()), view, reduction, centre, ellipse, rowCount);
    return image;
}

std::optional<QString> WriteImageFile(const QImage& image, const common::FilePath& fileName,
                                      const char* format, QString* notes) {
    QBuffer file;
    if (auto error = openBuffer(fileName, file))
        return error;
    QImageWriter writer(&file, format);
    // The match is case-sensitive: "png" would still be encoded, but at the default compression.
    if (qstrcmp(format, "PNG") == 0)
        writer.setQuality(PngQuality);
    writer.setText(QStringLiteral("Software"), QLatin1String(common::ProducerName)); // PNG: a text chunk
    if (!writer.write(image))
        return cannotWrite(fileName,
                           QCoreApplication::translate("plot", "the image could not be encoded as %1 (%2)")
                               .arg(QString::fromLatin1(format), writer.errorString()));
    return save(fileName, file.data(), notes);
}

std::optional<QString> WritePdfPage(const common::FilePath& fileName, const ViewState& view,
                                    const reduce::Reduction& reduction, const reduce::Centre& centre,
                                    const EllipseTexts& ellipse, int rowCount, QString* notes) {
    QBuffer file;
    if (auto error = openBuffer(fileName, file))
        return error;
    QPdfWriter pdf(&file);
    // Layout and resolution come before the painter and before width() and height() are read. A4
    // less the margins is 190 x 277 mm, at 600 dpi about 4488 x 6543 units, with (0, 0) at the
    // margins' corner.
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                                  QPageLayout::Millimeter));
    pdf.setResolution(600);
    pdf.setTitle(reduction.EventTitle.trimmed());
    pdf.setCreator(QLatin1String(common::ProducerName));
    QPainter painter;
    if (!painter.begin(&pdf))
        return cannotWrite(fileName,
                           QCoreApplication::translate("plot", "the PDF page could not be started"));
    // On a copy, so the caller's view stays as it is. A view still suspended would save a blank
    // page.
    ViewState paper = view;
    paper.ToPrinter = true;
    paper.PlotSuspended = false;
    Plot(painter, QRectF(0, 0, pdf.width(), pdf.height()), paper, reduction, centre, ellipse, rowCount);
    // Ending the painter writes the closing parts of the PDF, without which the bytes would be
    // incomplete.
    if (!painter.end())
        return cannotWrite(fileName,
                           QCoreApplication::translate("plot", "the PDF page could not be finished"));
    return save(fileName, file.data(), notes);
}

std::optional<QString> WritePlotFile(const PlotFileRequest& request, const reduce::Reduction& reduction,
                                     const reduce::Centre& centre, int rowCount, QString* notes) {
    // Handled ahead of the size check, as the page has its own dimensions: a request with size 0
    // still gives a PDF.
    if (request.format == FileFormat::Pdf)
        return WritePdfPage(request.fileName, request.view, reduction, centre, request.ellipse, rowCount,
                            notes);
    if (request.size < 1 || request.size > LargestImage)
        return cannotWrite(request.fileName,
                           QCoreApplication::translate("plot", "the size %1 is not between 1 and %2 pixels")
                               .arg(request.size)
                               .arg(LargestImage));
    ViewState screen = request.view;
    screen.ToPrinter = false;
    screen.PlotSuspended = false;
    if (request.format == FileFormat::Svg)
        return writeSvg(request, screen, reduction, centre, rowCount, notes);
    const QImage image =
        RenderImage(request.size, 96.0, screen, reduction, centre, request.ellipse, rowCount);
    // A size within the limit can still be more than the machine can allocate.
    if (image.isNull())
        return cannotWrite(request.fileName,
                           QCoreApplication::translate("plot", "not enough memory for the image"));
    return WriteImageFile(image, request.fileName, request.format == FileFormat::Png ? "PNG" : "BMP", notes);
}

} // namespace plot
