#pragma once

#include "app/dialogs.h"

#include "plot/plotfile.h"
#include "results/resultsreport.h"

#include <QString>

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

/// File > Export plot...: asks for the file (the format is that of the chosen filter; a name
/// without an extension gets the filter's), then for PNG, BMP and SVG the side in pixels
/// (offered: the plot area's), and draws the view there. PDF is one page as Print draws it.
/// A failure is told in a message; cancelling either question writes nothing.
void ExportPlot(QWidget* parent, Dialogs& dialogs, const QString& folder, const PlotView& view);

/// File > Export results...: JSON or the plain text report, by the chosen filter.
void ExportResults(QWidget* parent, Dialogs& dialogs, const QString& folder,
                   const results::ResultsInput& input);

} // namespace plotexport
