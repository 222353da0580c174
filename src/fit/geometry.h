#pragma once

#include "fit/fit.h"

#include <algorithm>
#include <cmath>
#include <optional>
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
    void Local(double x, double y, double& xi, double& eta) const {
        const double dx = x - x0, dy = y - y0;
        xi = dx * ux + dy * uy;
        eta = dx * wx + dy * wy;
    }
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

// The crossings of a line and of a segment with the limb, which the residuals, their derivatives
// and the misses' lengths share. Defined here so that the residuals' inner loops inline them.

/// The line through (x, y) of unit direction (dx, dy) against the limb: at the distance s along
/// it, (ξ/a + s du)² + (η/b + s dw)² = 1, that is A s² + B s + C = 0.
struct TrackLine {
    double xi, eta;    ///< (x, y) in the ellipse's coordinates (Shape::Local)
    double du, dw;     ///< the direction's coordinates along u and w, over a and b
    double A, B, disc; ///< A and B of the quadratic and its discriminant B² - 4AC
    /// Whether the line crosses or touches the limb.
    bool Crosses() const { return disc >= 0.0 && A > 0.0; }
};
/// The line's quadratic; it crosses the limb where Crosses(), at s = (-B ± √disc) / 2A.
inline TrackLine LineAlong(const Shape& e, double x, double y, double dx, double dy) {
    double xi = 0.0, eta = 0.0;
    e.Local(x, y, xi, eta);
    const double du = (dx * e.ux + dy * e.uy) / e.a, dw = (dx * e.wx + dy * e.wy) / e.b;
    const double pu = xi / e.a, pw = eta / e.b;
    const double A = du * du + dw * dw, B = 2.0 * (pu * du + pw * dw), C = pu * pu + pw * pw - 1.0;
    return {xi, eta, du, dw, A, B, B * B - 4.0 * A * C};
}

/// Along the segment from q0 to q1, (ξ/a)² + (η/b)² - 1 = A t² + B t + C at q0 + t (q1 - q0).
struct SegmentQuadratic {
    double xi, eta;   ///< q0 in the ellipse's coordinates (Shape::Local)
    double dxi, deta; ///< the step q1 - q0 in them
    double A, B, C;
};
/// The segment's quadratic; for a segment of no length A is 0.
inline SegmentQuadratic QuadraticAlong(const Shape& e, const Point& q0, const Point& q1) {
    double xi = 0.0, eta = 0.0, xi1 = 0.0, eta1 = 0.0;
    e.Local(q0.x, q0.y, xi, eta);
    e.Local(q1.x, q1.y, xi1, eta1);
    const double dxi = xi1 - xi, deta = eta1 - eta;
    const double pu = xi / e.a, pw = eta / e.b, du = dxi / e.a, dw = deta / e.b;
    return {xi, eta, dxi, deta, du * du + dw * dw, 2.0 * (pu * du + pw * dw), pu * pu + pw * pw - 1.0};
}

/// Where the line of a segment crosses the limb, by the parameter t of q0 + t (q1 - q0).
struct Crossing {
    double xi, eta;      ///< q0 in the ellipse's coordinates (Shape::Local)
    double dxi, deta;    ///< the step q1 - q0 in them
    double enter, leave; ///< the roots of the quadratic, enter < leave
    /// The roots clipped to the segment (0 to 1): the segment lies inside between them when to > from.
    double from, to;
    /// The point at t in the ellipse's coordinates.
    void LocalAt(double t, double& xiAt, double& etaAt) const {
        xiAt = xi + t * dxi;
        etaAt = eta + t * deta;
    }
};
/// The crossing of the segment's line with the limb; none when the line misses or only touches the
/// limb, or the segment has no length.
inline std::optional<Crossing> SegmentCrossing(const Shape& e, const Point& q0, const Point& q1) {
    const SegmentQuadratic q = QuadraticAlong(e, q0, q1);
    const double disc = q.B * q.B - 4.0 * q.A * q.C;
    if (!(q.A > 0.0) || !(disc > 0.0))
        return std::nullopt;
    const double root = std::sqrt(disc);
    const double enter = (-q.B - root) / (2.0 * q.A), leave = (-q.B + root) / (2.0 * q.A);
    return Crossing{q.xi, q.eta, q.dxi, q.deta, enter, leave, std::max(0.0, enter), std::min(1.0, leave)};
}

} // namespace fit::geometry
