#include "fit/geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace fit::geometry {

namespace {

// A semi-axis of 0 would divide by 0; a vanishingly thin ellipse behaves the same.
double Floor(double other) {
    return 1e-12 * std::max(std::fabs(other), 1e-3);
}

double Positive(double axis, double other) {
    return std::max(std::fabs(axis), Floor(other));
}

double PositiveSlope(double axis, double other) {
    return std::fabs(axis) > Floor(other) ? (axis < 0.0 ? -1.0 : 1.0) : 0.0;
}

// The root s of (r0 z0 / (s + r0))² + (z1 / (s + 1))² = 1 by bisection, as D. Eberly gives it
// ("Distance from a Point to an Ellipse, an Ellipsoid, or a Hyperellipsoid", 2013): the function
// falls strictly on the bracket, so halving ends when the bracket cannot shrink any more.
double EllipseRoot(double r0, double z0, double z1, double g) {
    const double n0 = r0 * z0;
    double s0 = z1 - 1.0;
    double s1 = g < 0.0 ? 0.0 : std::hypot(n0, z1) - 1.0;
    double s = 0.0;
    for (int i = 0; i < 200; ++i) {
        s = 0.5 * (s0 + s1);
        if (s == s0 || s == s1)
            break;
        const double ratio0 = n0 / (s + r0), ratio1 = z1 / (s + 1.0);
        const double value = ratio0 * ratio0 + ratio1 * ratio1 - 1.0;
        if (value > 0.0)
            s0 = s;
        else if (value < 0.0)
            s1 = s;
        else
            break;
    }
    return s;
}

// The point of the ellipse of semi-axes e0 >= e1 > 0 nearest to (y0, y1), both >= 0 (Eberly's
// method).
Point QuadrantNearest(double e0, double e1, double y0, double y1) {
    if (y1 > 0.0) {
        if (y0 > 0.0) {
            const double z0 = y0 / e0, z1 = y1 / e1, g = z0 * z0 + z1 * z1 - 1.0;
            if (g == 0.0)
                return {y0, y1};
            const double r0 = (e0 / e1) * (e0 / e1);
            const double s = EllipseRoot(r0, z0, z1, g);
            return {r0 * y0 / (s + r0), y1 / (s + 1.0)};
        }
        return {0.0, e1};
    }
    const double numer0 = e0 * y0, denom0 = e0 * e0 - e1 * e1;
    if (numer0 < denom0) {
        const double xde0 = numer0 / denom0;
        return {e0 * xde0, e1 * std::sqrt(std::max(0.0, 1.0 - xde0 * xde0))};
    }
    return {e0, 0.0};
}

// The limb point nearest to (x, y), its distance, and whether (x, y) lies inside. The distance
// is taken in the quadrant's own coordinates, where it is exact to the last bit of the method.
struct Nearest {
    Point limb;
    double distance;
    bool inside;
};

Nearest NearestOnLimb(const Shape& e, double x, double y) {
    double xi = 0.0, eta = 0.0;
    e.Local(x, y, xi, eta);
    const bool inside = (xi / e.a) * (xi / e.a) + (eta / e.b) * (eta / e.b) < 1.0;
    const bool wide = e.a >= e.b;
    // The quadrant with the longer axis first.
    const double y0 = std::fabs(wide ? xi : eta), y1 = std::fabs(wide ? eta : xi);
    const Point q = wide ? QuadrantNearest(e.a, e.b, y0, y1) : QuadrantNearest(e.b, e.a, y0, y1);
    const double distance = std::hypot(q.x - y0, q.y - y1);
    const double u = std::copysign(wide ? q.x : q.y, xi), w = std::copysign(wide ? q.y : q.x, eta);
    return {{e.x0 + u * e.ux + w * e.wx, e.y0 + u * e.uy + w * e.wy}, distance, inside};
}

// The support of the ellipse in the unit direction (nx, ny): its extent from the centre along the
// direction, and the limb point whose outward normal it is.
double Support(const Shape& e, double nx, double ny, Point* at) {
    const double nu = nx * e.ux + ny * e.uy, nw = nx * e.wx + ny * e.wy;
    const double h = std::hypot(e.a * nu, e.b * nw);
    if (at && h > 0.0) {
        const double pu = e.a * e.a * nu / h, pw = e.b * e.b * nw / h;
        *at = {e.x0 + pu * e.ux + pw * e.wx, e.y0 + pu * e.uy + pw * e.wy};
    }
    return h;
}

} // namespace

Shape::Shape(double x0_, double y0_, double a_, double b_, double p)
    : x0(x0_), y0(y0_), a(Positive(a_, b_)), b(Positive(b_, a_)), ux(std::sin(p)), uy(std::cos(p)),
      wx(std::cos(p)), wy(-std::sin(p)), da(PositiveSlope(a_, b_)), db(PositiveSlope(b_, a_)) {}

double RadialResidual(const Shape& e, double x, double y) {
    double xi = 0.0, eta = 0.0;
    e.Local(x, y, xi, eta);
    // Coordinates are kilometres of 32-bit floats at most, so their squares cannot overflow.
    const double r = std::sqrt(xi * xi + eta * eta);
    if (r == 0.0)
        return -std::min(e.a, e.b);
    // The radius in the direction (xi, eta)/r is ab / √((b cos)² + (a sin)²).
    const double bx = e.b * xi, ay = e.a * eta;
    return r - e.a * e.b * r / std::sqrt(bx * bx + ay * ay);
}

double TrackResidual(const Shape& e, double x, double y, double dx, double dy, bool disappearance) {
    const TrackLine line = LineAlong(e, x, y, dx, dy);
    if (line.Crosses()) {
        const double root = std::sqrt(line.disc);
        return disappearance ? (line.B + root) / (2.0 * line.A) : (line.B - root) / (2.0 * line.A);
    }
    double nx = -dy, ny = dx;
    double offset = nx * (x - e.x0) + ny * (y - e.y0);
    if (offset < 0.0) {
        nx = -nx, ny = -ny, offset = -offset;
    }
    Point nearest;
    const double gap = std::max(0.0, offset - Support(e, nx, ny, &nearest));
    const double s = dx * (nearest.x - x) + dy * (nearest.y - y);
    const double length = std::hypot(s, gap);
    return s > 0.0 ? -length : length;
}

double SignedDistance(const Shape& e, double x, double y) {
    const Nearest n = NearestOnLimb(e, x, y);
    return n.inside ? -n.distance : n.distance;
}

namespace {

// The point of the polyline deepest inside the ellipse by the ellipse's own measure
// (ξ/a)² + (η/b)², or none when the polyline stays outside.
std::optional<Point> Deepest(const Shape& e, const std::vector<Point>& track) {
    if (track.empty())
        return std::nullopt;
    // Only segments that reach into the box about the ellipse can cut it.
    const double reach = std::max(e.a, e.b);
    auto near = [&](const Point& p, const Point& q) {
        return std::min(p.x, q.x) <= e.x0 + reach && std::max(p.x, q.x) >= e.x0 - reach &&
               std::min(p.y, q.y) <= e.y0 + reach && std::max(p.y, q.y) >= e.y0 - reach;
    };
    double lowest = std::numeric_limits<double>::infinity();
    Point deepest = track.front();
    // Along a segment (ξ/a)² + (η/b)² - 1 is a quadratic in the segment's parameter; its least
    // value on the segment is at the vertex or at an end.
    auto consider = [&](const Point& q0, const Point& q1) {
        const SegmentQuadratic s = QuadraticAlong(e, q0, q1);
        const double t = s.A > 0.0 ? std::clamp(-s.B / (2.0 * s.A), 0.0, 1.0) : 0.0;
        const double f = (s.A * t + s.B) * t + s.C;
        if (f < lowest) {
            lowest = f;
            deepest = {q0.x + t * (q1.x - q0.x), q0.y + t * (q1.y - q0.y)};
        }
    };
    if (track.size() == 1 && near(track.front(), track.front()))
        consider(track.front(), track.front());
    for (size_t k = 1; k < track.size(); ++k)
        if (near(track[k - 1], track[k]))
            consider(track[k - 1], track[k]);
    if (!(lowest < 0.0))
        return std::nullopt;
    return deepest;
}

} // namespace

double CutDepth(const Shape& e, const std::vector<Point>& track) {
    const std::optional<Point> deepest = Deepest(e, track);
    return deepest ? std::max(0.0, -SignedDistance(e, deepest->x, deepest->y)) : 0.0;
}

double InsideLength(const Shape& e, const std::vector<Point>& track) {
    double length = 0.0;
    for (size_t k = 1; k < track.size(); ++k) {
        const Point &q0 = track[k - 1], &q1 = track[k];
        const std::optional<Crossing> c = SegmentCrossing(e, q0, q1);
        if (c && c->to > c->from)
            length += (c->to - c->from) * std::hypot(q1.x - q0.x, q1.y - q0.y);
    }
    return length;
}

Approach ClosestApproach(const Shape& e, const std::vector<Point>& track) {
    if (const std::optional<Point> deepest = Deepest(e, track)) {
        const Nearest n = NearestOnLimb(e, deepest->x, deepest->y);
        const double depth = n.inside ? n.distance : -n.distance;
        if (depth > 0.0)
            return {-depth, *deepest, n.limb};
    }
    if (track.empty())
        return {-0.0, {}, {}};
    Approach best{std::numeric_limits<double>::infinity(), track.front(), track.front()};
    for (const Point& q : track) {
        const Nearest n = NearestOnLimb(e, q.x, q.y);
        const double d = n.inside ? -n.distance : n.distance;
        if (d < best.distance)
            best = {d, q, n.limb};
    }
    // Along a segment the distance is convex: inside the segment it is least only where the
    // segment passes abreast of the limb point whose normal is perpendicular to it.
    for (size_t k = 1; k < track.size(); ++k) {
        const Point &q0 = track[k - 1], &q1 = track[k];
        const double length = std::hypot(q1.x - q0.x, q1.y - q0.y);
        if (length == 0.0)
            continue;
        const double dx = (q1.x - q0.x) / length, dy = (q1.y - q0.y) / length;
        double nx = -dy, ny = dx;
        double offset = nx * (q0.x - e.x0) + ny * (q0.y - e.y0);
        if (offset < 0.0) {
            nx = -nx, ny = -ny, offset = -offset;
        }
        Point nearest;
        const double gap = offset - Support(e, nx, ny, &nearest);
        const double s = dx * (nearest.x - q0.x) + dy * (nearest.y - q0.y);
        if (gap >= 0.0 && s > 0.0 && s < length && gap < best.distance)
            best = {gap, {q0.x + s * dx, q0.y + s * dy}, nearest};
    }
    return best;
}

} // namespace fit::geometry
