#include "fit/derivatives.h"

#include <algorithm>
#include <cmath>

namespace fit::geometry {

namespace {

// The root t of G(start + t D) = 0, G = (ξ/a)² + (η/b)² - 1, moves by -(∂G/∂q) / (∇G·D) with
// each value q of the ellipse: t's gradient, G's taken at the root, whose local coordinates are
// (xi, eta) (the halves of G's derivatives, which the ratio does not need).
Gradient RootGradient(const Shape& e, double xi, double eta, double dx, double dy) {
    const double ia = 1.0 / e.a, ib = 1.0 / e.b;
    const double ga = xi * ia * ia, gb = eta * ib * ib;
    const double slope = ga * (dx * e.ux + dy * e.uy) + gb * (dx * e.wx + dy * e.wy);
    Gradient g{};
    if (slope == 0.0)
        return g;
    const double factor = -1.0 / slope;
    g[ByX0] = -(ga * e.ux + gb * e.wx) * factor;
    g[ByY0] = -(ga * e.uy + gb * e.wy) * factor;
    g[ByA] = -ga * xi * ia * factor;
    g[ByB] = -gb * eta * ib * factor;
    // ∂ξ/∂P = η and ∂η/∂P = -ξ.
    g[ByP] = (ga * eta - gb * xi) * factor;
    return g;
}

// The track that misses: ±√(s² + gap²), as TrackResidual gives it, through the support of the
// ellipse across the track.
Gradient MissingTrackGradient(const Shape& e, double x, double y, double dx, double dy) {
    double nx = -dy, ny = dx;
    double offset = nx * (x - e.x0) + ny * (y - e.y0);
    if (offset < 0.0) {
        nx = -nx, ny = -ny, offset = -offset;
    }
    const double nu = nx * e.ux + ny * e.uy, nw = nx * e.wx + ny * e.wy;
    const double h = std::hypot(e.a * nu, e.b * nw);
    Gradient g{};
    if (!(h > 0.0))
        return g;
    // The support h and the nearest point's coordinates along u and w, α and β, by a, b and P.
    const double hA = e.a * nu * nu / h, hB = e.b * nw * nw / h, hP = (e.a * e.a - e.b * e.b) * nu * nw / h;
    const double alpha = e.a * e.a * nu / h, beta = e.b * e.b * nw / h;
    const double du = dx * e.ux + dy * e.uy, dw = dx * e.wx + dy * e.wy;
    const double s = dx * (e.x0 - x) + dy * (e.y0 - y) + alpha * du + beta * dw;
    const double gap = std::max(0.0, offset - h);
    Gradient gs{}, gg{};
    gs[ByX0] = dx, gs[ByY0] = dy, gs[ByMove] = -1.0;
    gs[ByA] = (2.0 * e.a * nu / h - alpha * hA / h) * du - beta * hA / h * dw;
    gs[ByB] = -alpha * hB / h * du + (2.0 * e.b * nw / h - beta * hB / h) * dw;
    gs[ByP] = (e.a * e.a * nw / h - alpha * hP / h) * du + alpha * dw +
              (-e.b * e.b * nu / h - beta * hP / h) * dw - beta * du;
    if (offset - h > 0.0) {
        gg[ByX0] = -nx, gg[ByY0] = -ny;
        gg[ByA] = -hA, gg[ByB] = -hB, gg[ByP] = -hP;
    }
    const double length = std::hypot(s, gap);
    if (!(length > 0.0))
        return g;
    const double sign = s > 0.0 ? -1.0 : 1.0;
    for (size_t k = 0; k < g.size(); ++k)
        g[k] = sign * (s * gs[k] + gap * gg[k]) / length;
    return g;
}

} // namespace

Gradient TrackResidualGradient(const Shape& e, double x, double y, double dx, double dy, bool disappearance) {
    const TrackLine line = LineAlong(e, x, y, dx, dy);
    if (!line.Crosses())
        return MissingTrackGradient(e, x, y, dx, dy);
    // The residual is minus the distance s along the track to the limb: the root of
    // G(point + s d) = 0 on the side the end lies.
    const double root = std::sqrt(line.disc);
    const double s = disappearance ? (-line.B - root) / (2.0 * line.A) : (-line.B + root) / (2.0 * line.A);
    Gradient g = RootGradient(e, line.xi + s * line.du * e.a, line.eta + s * line.dw * e.b, dx, dy);
    for (double& v : g)
        v = -v;
    // Moving the point along the track brings the limb that much nearer.
    g[ByMove] = 1.0;
    return g;
}

double TrackResidualMoveSlope(const Shape& e, double x, double y, double dx, double dy) {
    return LineAlong(e, x, y, dx, dy).Crosses() ? 1.0 : MissingTrackGradient(e, x, y, dx, dy)[ByMove];
}

Gradient RadialResidualGradient(const Shape& e, double x, double y, double dx, double dy) {
    double xi = 0.0, eta = 0.0;
    e.Local(x, y, xi, eta);
    const double r = std::sqrt(xi * xi + eta * eta);
    Gradient g{};
    if (r == 0.0) {
        g[e.a <= e.b ? ByA : ByB] = -1.0;
        return g;
    }
    // r - R with R = a b r / D, D = √((b ξ)² + (a η)²).
    const double d2 = e.b * e.b * xi * xi + e.a * e.a * eta * eta;
    const double big = e.a * e.b * r / std::sqrt(d2);
    const double byXi = xi / r - big * (xi / (r * r) - e.b * e.b * xi / d2);
    const double byEta = eta / r - big * (eta / (r * r) - e.a * e.a * eta / d2);
    g[ByX0] = -(byXi * e.ux + byEta * e.wx);
    g[ByY0] = -(byXi * e.uy + byEta * e.wy);
    g[ByA] = -big * (1.0 / e.a - e.a * eta * eta / d2);
    g[ByB] = -big * (1.0 / e.b - e.b * xi * xi / d2);
    g[ByP] = byXi * eta - byEta * xi;
    g[ByMove] = byXi * (dx * e.ux + dy * e.uy) + byEta * (dx * e.wx + dy * e.wy);
    return g;
}

Gradient InsideLengthGradient(const Shape& e, const std::vector<Point>& track) {
    Gradient g{};
    for (size_t k = 1; k < track.size(); ++k) {
        const Point &q0 = track[k - 1], &q1 = track[k];
        const std::optional<Crossing> c = SegmentCrossing(e, q0, q1);
        if (!c || !(c->to > c->from))
            continue;
        // Each end of the inside part that is a root of the limb (not an end of the segment)
        // moves with the ellipse.
        const double length = std::hypot(q1.x - q0.x, q1.y - q0.y);
        const double sx = q1.x - q0.x, sy = q1.y - q0.y;
        for (const auto& [t, sign] : {std::pair{c->enter, -1.0}, std::pair{c->leave, 1.0}}) {
            if (!(t > 0.0 && t < 1.0))
                continue;
            double xi = 0.0, eta = 0.0;
            c->LocalAt(t, xi, eta);
            const Gradient gt = RootGradient(e, xi, eta, sx, sy);
            for (size_t p = 0; p < g.size(); ++p)
                g[p] += sign * gt[p] * length;
        }
    }
    return g;
}

} // namespace fit::geometry
