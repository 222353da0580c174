#pragma once

#include "fit/geometry.h"

#include <array>
#include <vector>

// Exact first derivatives of the residuals of geometry.h: how each changes with the five values
// of the ellipse and with a move of the point along its own track. They are taken of the shape's
// own axes (Shape::a and b, as the residuals use them); the caller applies Shape::da and db.
namespace fit::geometry {

/// The order of the derivatives: by x0, y0, a, b (km), P (radians), and by a move of the point
/// by 1 km along its track's direction.
enum Derivative { ByX0 = 0, ByY0 = 1, ByA = 2, ByB = 3, ByP = 4, ByMove = 5 };
using Gradient = std::array<double, 6>;

/// The derivatives of TrackResidual at the same arguments. Where the track crosses the limb the
/// move's share is exactly 1; it grows without bound as the track turns tangent to the limb.
Gradient TrackResidualGradient(const Shape& e, double x, double y, double dx, double dy, bool disappearance);

/// TrackResidualGradient's derivative by the move alone (1 where the track crosses the limb).
double TrackResidualMoveSlope(const Shape& e, double x, double y, double dx, double dy);

/// The derivatives of RadialResidual at (x, y), the move along the unit direction (dx, dy).
Gradient RadialResidualGradient(const Shape& e, double x, double y, double dx, double dy);

/// The derivatives of InsideLength (the polyline is fixed: the move's share is 0).
Gradient InsideLengthGradient(const Shape& e, const std::vector<Point>& track);

} // namespace fit::geometry
