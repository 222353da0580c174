#pragma once

#include "fit/fit.h"

#include <optional>
#include <vector>

// Start values of the fit, found from the ends alone.
namespace fit::starts {

/// The ellipse of the algebraic fit of a conic constrained to be an ellipse (Fitzgibbon, Pilu and
/// Fisher 1999, in the numerically stable form of Halíř and Flusser 1998); none when there are
/// fewer than 5 points or the best conic is no real ellipse.
std::optional<Ellipse> ConicEllipse(const std::vector<Point>& points);

/// The circle of the algebraic fit of x² + y² + Dx + Ey + F = 0 (Kåsa); none for fewer than
/// 3 points or points on one line.
std::optional<Ellipse> AlgebraicCircle(const std::vector<Point>& points);

/// The circle about the points' mean through their root-mean-square distance from it.
Ellipse MeanCircle(const std::vector<Point>& points);

/// The starts in the order they are tried: the conic, the algebraic circle, the mean circle.
std::vector<Ellipse> AutomaticStarts(const std::vector<Point>& points);

} // namespace fit::starts
