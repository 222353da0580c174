#pragma once

#include "plot/plot.h"

#include "common/platformfile.h"

#include <QString>

#include <optional>

class QImage;

// Plot files: the plot of one reduced event rendered into an image, SVG or PDF file, for
// tessarc-reduce and the plot window's file commands.
namespace plot {

/// The format named by a file name's extension (case-insensitive: .png, .bmp, .svg, .pdf).
std::optional<FileFormat> FormatFromFileName(const QString& fileName);

/// What to draw into a plot file.
struct PlotFileRequest {
    QString fileName; ///< written under exactly this name (the escapes of common::ArgumentText allowed)
    FileFormat format = FileFormat::Png;
    int size = 800; ///< width and height of PNG, BMP and SVG files, pixels (1..20000)
    ViewState view; ///< PlotSuspended and ToPrinter are set by the format
    EllipseTexts ellipse;
};

/// Renders the plot into a file and returns nothing on success, else a message naming the
/// file and the reason. Every plot file is drawn in memory first and then saved whole with
/// common::SaveWholeFile: atomic, flushed and checked, only onto a regular file, keeping the
/// old file's metadata; on failure the old file stays as it was. *notes (when given) gets what
/// the user should hear after a successful save (SaveResult::notes()).
///
/// PNG files name the program and its version in a "Software" text chunk, SVG files in their
/// description and PDF files as their creator.
///
/// PNG, BMP and SVG are drawn as the screen plot is (colours from view.PlotInColour, lines 1 px,
/// a 10-point title) on a square area of `size` pixels at 96 dpi. PDF is one A4 portrait page
/// drawn as the printer path draws (colours from view.PrintInColour, lines 2 device pixels at
/// 600 dpi, a 14-point title, nothing cleared), r taken from the page.
std::optional<QString> WritePlotFile(const PlotFileRequest& request, const reduce::Reduction& reduction,
                                     const reduce::Centre& centre, int rowCount, QString* notes = nullptr);

/// The plot drawn on a new square image of `size` pixels at `dpi` dots per inch, as the screen
/// plot is drawn. The image is black (the screen plot's start colour) where nothing is drawn.
QImage RenderImage(int size, double dpi, const ViewState& view, const reduce::Reduction& reduction,
                   const reduce::Centre& centre, const EllipseTexts& ellipse, int rowCount);

/// Writes an image file as above under exactly `fileName` in `format` ("BMP", "PNG"); returns
/// nothing on success, else a message naming the file and the reason (an encoding failure and a
/// failed write, such as "No space left on device", told apart). A PNG file names the program
/// and its version in a "Software" text chunk.
std::optional<QString> WriteImageFile(const QImage& image, const common::FilePath& fileName,
                                      const char* format, QString* notes = nullptr);

/// Draws one PDF page as the printer path draws it, into `fileName`, saved as above.
std::optional<QString> WritePdfPage(const common::FilePath& fileName, const ViewState& view,
                                    const reduce::Reduction& reduction, const reduce::Centre& centre,
                                    const EllipseTexts& ellipse, int rowCount, QString* notes = nullptr);

} // namespace plot
