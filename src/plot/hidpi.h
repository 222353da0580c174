#pragma once

#include "plot/plot.h"

#include <QImage>
#include <QSize>

// Plots on screens that have more pixels than device-independent pixels (a 200 % screen has
// two of each per side): drawn at the full resolution, not drawn small and doubled.
namespace plot {

/// A black image for a plot of `logicalSize` device-independent pixels on a screen of
/// `devicePixelRatio` (so logicalSize x ratio pixels, rounded), with point sizes for `dpi`
/// logical dots per inch. A ratio that is not a finite number from 1 to 8 reads as 1.
QImage NewPlotImage(QSize logicalSize, double dpi, double devicePixelRatio);

/// The plot drawn on NewPlotImage(logicalSize, dpi, devicePixelRatio) as the screen plot is
/// drawn, over its whole area.
QImage RenderImageAt(QSize logicalSize, double dpi, double devicePixelRatio, const ViewState& view,
                     const reduce::Reduction& reduction, const reduce::Centre& centre,
                     const EllipseTexts& ellipse, int rowCount, PlotResult* result = nullptr);

} // namespace plot
