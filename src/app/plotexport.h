#pragma once

#include "app/dialogs.h"

#include "plot/plotfile.h"
#include "results/resultsreport.h"

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

// The plot window's File commands: the plot as a PNG, SVG, PDF or BMP file, and the results as
// JSON or as a plain text report.
namespace plotexport {

/// What the plot window shows: its view state, ellipse texts, reduction and the side of its
/// (square) plot area in pixels.
struct PlotView {
    plot::ViewState view;
    plot::EllipseTexts ellipse;
    const reduce::Reduction* reduction = nullptr;
    const reduce::Centre* centre = nullptr;
    int rowCount = 0;
    int side = 800;
};

/// The filters of Export plot, in the order of plot::FileFormat's use: PNG, SVG, PDF, BMP.
extern const char* const PlotFilter;

/// Where an export writes and in which of its formats, from the name typed and the filter
/// chosen: an extension among `suffixes` (one per filter, compared without case) chooses its
/// format whatever the filter; a name without an extension gets the filter's; an unknown
/// extension gets the filter's added after it, and `note` says so.
struct ExportTarget {
    QString path;
    int format = 0; ///< index into `suffixes`
    QString note;   ///< empty unless the name's extension was not one of `suffixes`
};
ExportTarget TargetOf(const QString& typed, int filter, const QStringList& suffixes);

/// File > Export plot...: asks for the file (the format by TargetOf), then for PNG, BMP and SVG
/// the side in pixels (offered: the plot area's), and draws the view there. PDF is one page as
/// Print draws it. A failure is told in a message, and so is an extension the export did not
/// know; cancelling either question writes nothing. Returns the file written.
std::optional<QString> ExportPlot(QWidget* parent, Dialogs& dialogs, const QString& folder,
                                  const PlotView& view);

/// File > Export results...: JSON or the plain text report, by TargetOf (.json, .txt). Returns
/// the file written.
std::optional<QString> ExportResults(QWidget* parent, Dialogs& dialogs, const QString& folder,
                                     const results::ResultsInput& input);

} // namespace plotexport
