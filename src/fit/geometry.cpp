#include "fit/geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fit::geometry {

namespace {

// A semi-axis of 0 would divide by 0; a vanishingly thin ellipse behaves the same.
double Positive(double axis, double other) {
    const double floor = 1e-12 * std::max(std::fabs(other), 1e-3);
    return std::max(std::fabs(axis), floor);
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

// Distance of (y0, y1), both >= 0, from the ellipse of semi-axes e0 >= e1 > 0 (Eberly's method).
double QuadrantDistance(double e0, double e1, double y0, double y1) {
    if (y1 > 0.0) {
        if (y0 > 0.0) {
            const double z0 = y0 / e0, z1 = y1 / e1, g = z0 * z0 + z1 * z1 - 1.0;
            if (g == 0.0)
                return 0.0;
            const double r0 = (e0 / e1) * (e0 / e1);
            const double s = EllipseRoot(r0, z0, z1, g);
            const double x0 = r0 * y0 / (s + r0), x1 = y1 / (s + 1.0);
            return std::hypot(x0 - y0, x1 - y1);
        }
        return std::fabs(y1 - e1);
    }
    const double numer0 = e0 * y0, denom0 = e0 * e0 - e1 * e1;
    if (numer0 < denom0) {
        const double xde0 = numer0 / denom0;
        const double x0 = e0 * xde0, x1 = e1 * std::sqrt(std::max(0.0, 1.0 - xde0 * xde0));
        return std::hypot(x0 - y0, x1);
    }
    return std::fabs(y0 - e0);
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
      wx(std::cos(p)), wy(-std::sin(p)) {}

void Shape::Local(double x, double y, double& xi, double& eta) const {
    const double dx = x - x0, dy = y - y0;
    xi = dx * ux + dy * uy;
    eta = dx * wx + dy * wy;
}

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
    double xi = 0.0, eta = 0.0;
    e.Local(x, y, xi, eta);
    const double du = (dx * e.ux + dy * e.uy) / e.a, dw = (dx * e.wx + dy * e.wy) / e.b;
    const double pu = xi / e.a, pw = eta / e.b;
    // (pu + s du)² + (pw + s dw)² = 1 along the track.
    const double A = du * du + dw * dw, B = 2.0 * (pu * du + pw * dw), C = pu * pu + pw * pw - 1.0;
    const double disc = B * B - 4.0 * A * C;
    if (disc >= 0.0 && A > 0.0) {
        const double root = std::sqrt(disc);
        return disappearance ? (B + root) / (2.0 * A) : (B - root) / (2.0 * A);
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
    double xi = 0.0, eta = 0.0;
    e.Local(x, y, xi, eta);
    const bool inside = (xi / e.a) * (xi / e.a) + (eta / e.b) * (eta / e.b) < 1.0;
    const double d = e.a >= e.b ? QuadrantDistance(e.a, e.b, std::fabs(xi), std::fabs(eta))
                                : QuadrantDistance(e.b, e.a, std::fabs(eta), std::fabs(xi));
    return inside ? -d : d;
}

double CutDepth(const Shape& e, const std::vector<Point>& track) {
    if (track.empty())
        return 0.0;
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
        double xi = 0.0, eta = 0.0, xi1 = 0.0, eta1 = 0.0;
        e.Local(q0.x, q0.y, xi, eta);
        e.Local(q1.x, q1.y, xi1, eta1);
        const double pu = xi / e.a, pw = eta / e.b, du = (xi1 - xi) / e.a, dw = (eta1 - eta) / e.b;
        const double A = du * du + dw * dw, B = 2.0 * (pu * du + pw * dw), C = pu * pu + pw * pw - 1.0;
        const double t = A > 0.0 ? std::clamp(-B / (2.0 * A), 0.0, 1.0) : 0.0;
        const double f = (A * t + B) * t + C;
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
        return 0.0;
    return std::max(0.0, -SignedDistance(e, deepest.x, deepest.y));
}

double TrackDistance(const Shape& e, const std::vector<Point>& track) {
    const double depth = CutDepth(e, track);
    if (depth > 0.0 || track.empty())
        return -depth;
    double best = std::numeric_limits<double>::infinity();
    for (const Point& q : track)
        best = std::min(best, SignedDistance(e, q.x, q.y));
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
        if (gap >= 0.0 && s > 0.0 && s < length)
            best = std::min(best, gap);
    }
    return best;
}

} // namespace fit::geometry
