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

/// A coarse search of the shapes the chords allow: for each position angle every 10° and each
/// axis ratio from 0.3 to 1 in steps of 0.1, the ellipse of that shape whose centre and size an
/// algebraic circle fit of the points gives in the frame where that shape is a circle; those
/// with a major axis beyond 5 times `span` are left out.
std::vector<Ellipse> GridStarts(const std::vector<Point>& points, double span);

/// The starts in the order they are tried: the conic, the algebraic circle, the mean circle.
std::vector<Ellipse> AutomaticStarts(const std::vector<Point>& points);

} // namespace fit::starts
