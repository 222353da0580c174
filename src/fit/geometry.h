#pragma once

#include "fit/fit.h"

#include <vector>

// The plane geometry of one ellipse that the fit's residuals are made of. Angles in radians here.
namespace fit::geometry {

/// An ellipse with its axis directions worked out once: u along the major axis (P from +y towards
/// +x), w along the minor axis.
struct Shape {
    double x0, y0, a, b;
    double ux, uy, wx, wy;
    /// How a and b change with the axes given: ±1 (the sign of the given axis), or 0 where the
    /// given axis lies below the floor that keeps a and b above 0.
    double da, db;
    Shape(double x0, double y0, double a, double b, double pRadians);
    /// Coordinates of (x, y) along u and w, relative to the centre.
    void Local(double x, double y, double& xi, double& eta) const;
};

/// Distance of (x, y) from the centre minus the ellipse's radius in the same direction, km.
double RadialResidual(const Shape& e, double x, double y);

/// The end at (x, y) on a track of unit direction (dx, dy): minus the distance along the track to
/// where the track enters the ellipse (disappearance) or leaves it (reappearance), so positive
/// when the end was observed later than the ellipse gives. A track that misses the ellipse is
/// charged √(s² + d²), d its closest distance to the ellipse and s the distance along it to the
/// point abreast of the ellipse's nearest point, with the sign of -s: the same value as the
/// entering distance at the moment the track touches the ellipse.
double TrackResidual(const Shape& e, double x, double y, double dx, double dy, bool disappearance);

/// Signed distance of a point from the ellipse's limb, km, positive outside.
double SignedDistance(const Shape& e, double x, double y);

/// How far the polyline reaches inside the ellipse, km (0 when it stays outside): the limb
/// distance of its point deepest inside by the ellipse's own measure (ξ/a)² + (η/b)².
double CutDepth(const Shape& e, const std::vector<Point>& track);

/// The length of the polyline that lies inside the ellipse, km: over each segment, the part
/// between the roots of its quadratic (ξ/a)² + (η/b)² = 1.
double InsideLength(const Shape& e, const std::vector<Point>& track);

/// Where a polyline passes closest to the limb of an ellipse.
struct Approach {
    double distance = 0.0; ///< km, positive outside; minus CutDepth when the polyline reaches inside
    Point track;           ///< the polyline's point at that distance (the deepest inside, when it cuts)
    Point limb;            ///< the limb point nearest to it
};
/// The closest approach of the polyline to the limb; for an empty polyline a distance of 0 and
/// points at the origin.
Approach ClosestApproach(const Shape& e, const std::vector<Point>& track);

} // namespace fit::geometry
