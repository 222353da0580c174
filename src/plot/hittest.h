#pragma once

#include "plot/plot.h"

#include <optional>

// What lies under the pointer on the drawing, and how far an end lies from the user's ellipse:
// the plot window's tool tip and click read these.
namespace plot {

/// A chord end, or a chord as a whole.
struct Hit {
    qsizetype row = -1;
    int end = -1; ///< Disappearance (0), Reappearance (1), or -1: the chord between them
    bool operator==(const Hit&) const = default;
};

/// The end of rows 0..rowCount-1 nearest to `device` within `tolerance` device pixels, else the
/// chord (the segment between a row's two ends) nearest within it; nothing when none is.
std::optional<Hit> HitAt(const Frame& frame, const reduce::Reduction& reduction, const reduce::Centre& centre,
                         int rowCount, QPointF device, double tolerance);

/// The radial residual of a point (plot units: km from the centre of the end points) against the
/// ellipse: its distance from the ellipse's centre minus the ellipse's radius in that direction,
/// km, positive outside. Nothing for an ellipse without area or a point at its centre.
std::optional<double> RadialResidual(const EllipseValues& e, double x, double y);

} // namespace plot
