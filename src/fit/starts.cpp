/*
 * Turns a list of points into candidate ellipses. The conic and circle fits shift and scale the
 * points, solve a small linear-algebra problem there and map the answer back; the grid search
 * reuses the circle fit on points stretched so that a trial shape becomes a circle. Position
 * angles run from the y axis towards x. The two algebraic fits can come back empty on degenerate
 * input, but the mean circle has a result even for an empty list, so the automatic list always
 * holds at least one start.
 */
#include "fit/starts.h"
#include "common/constants.h"

#include <Eigen/Dense>
#include <Eigen/Eigenvalues>

#include <cmath>

namespace fit::starts {

namespace {

using common::DegreesPerRadian;

// The points about their mean and in units of their spread, so that the algebraic fits are well
// conditioned whatever the scale and place of the chords.
struct Normalised {
    double cx = 0.0, cy = 0.0, scale = 1.0;
    std::vector<Point> points;
};

Normalised Normalise(const std::vector<Point>& points) {
    Normalised n;
    for (const Point& p : points) {
        n.cx += p.x / double(points.size());
        n.cy += p.y / double(points.size());
    }
    double spread = 0.0;
    for (const Point& p : points)
        spread = std::max(spread, std::hypot(p.x - n.cx, p.y - n.cy));
    // The farthest point lands at distance 1. Coincident points and an empty list have spread 0;
    // scale 1 then avoids a division by zero.
    n.scale = spread > 0.0 ? spread : 1.0;
    for (const Point& p : points)
        n.points.push_back({(p.x - n.cx) / n.scale, (p.y - n.cy) / n.scale});
    return n;
}

// The ellipse of the conic Ax² + Bxy + Cy² + Dx + Ey + F = 0, when it is a real one.
std::optional<Ellipse> FromConic(const Eigen::Matrix<double, 6, 1>& c) {
    const double A = c[0], B = c[1], C = c[2], D = c[3], E = c[4], F = c[5];
    const double det = 4.0 * A * C - B * B;
    // A positive value means both eigenvalues of the quadratic part share a sign. Parabolas and
    // hyperbolas stop here, and so does NaN because the test is negated.
    if (!(det > 0.0))
        return std::nullopt;
    const double x0 = (B * E - 2.0 * C * D) / det, y0 = (B * D - 2.0 * A * E) / det;
    // The conic's value at its centre. Seen from there the quadratic part equals -f0, so a squared
    // semi-axis is -f0 over its eigenvalue: x² + 4y² - 4 = 0 has f0 = -4 and eigenvalues 1 and 4,
    // hence semi-axes 2 and 1.
    const double f0 = A * x0 * x0 + B * x0 * y0 + C * y0 * y0 + D * x0 + E * y0 + F;
    Eigen::Matrix2d q;
    q << A, B / 2.0, B / 2.0, C;
    Eigen::SelfAdjointEigenSolver<Eigen::Matrix2d> eig(q);
    const double l0 = eig.eigenvalues()[0], l1 = eig.eigenvalues()[1]; // l0 <= l1
    const double s0 = -f0 / l0, s1 = -f0 / l1;
    // Fails when the conic shrinks to a point (f0 = 0) or has no real points.
    if (!(s0 > 0.0) || !(s1 > 0.0))
        return std::nullopt;
    // The smaller eigenvalue belongs to the longer axis.
    const Eigen::Vector2d major = eig.eigenvectors().col(0);
    Ellipse e{x0, y0, std::sqrt(s0), std::sqrt(s1), std::atan2(major.x(), major.y()) * DegreesPerRadian};
    e.P = HalfTurn(e.P);
    return e;
}

// Both axes share one scale and nothing is rotated, so the position angle carries over.
Ellipse Denormalise(Ellipse e, const Normalised& n) {
    return {n.cx + e.x0 * n.scale, n.cy + e.y0 * n.scale, e.a * n.scale, e.b * n.scale, e.P};
}

} // namespace

std::optional<Ellipse> ConicEllipse(const std::vector<Point>& points) {
    if (points.size() < 5)
        return std::nullopt;
    const Normalised n = Normalise(points);
    const Eigen::Index m = Eigen::Index(points.size());
    Eigen::MatrixXd d1(m, 3), d2(m, 3);
    for (Eigen::Index i = 0; i < m; ++i) {
        const double x = n.points[i].x, y = n.points[i].y;
        d1.row(i) << x * x, x * y, y * y;
        d2.row(i) << x, y, 1.0;
    }
    const Eigen::Matrix3d s1 = d1.transpose() * d1, s2 = d1.transpose() * d2, s3 = d2.transpose() * d2;
    // Singular when the points lie on one line.
    const Eigen::FullPivLU<Eigen::Matrix3d> lu(s3);
    if (!lu.isInvertible())
        return std::nullopt;
    // The best D, E, F for given A, B, C are t times them, which leaves a 3×3 eigenproblem.
    const Eigen::Matrix3d t = -lu.solve(s2.transpose());
    const Eigen::Matrix3d r = s1 + s2 * t;
    // The constraint 4AC - B² = 1, its matrix inverted.
    Eigen::Matrix3d mm;
    mm.row(0) = r.row(2) / 2.0;
    mm.row(1) = -r.row(1);
    mm.row(2) = r.row(0) / 2.0;
    Eigen::EigenSolver<Eigen::Matrix3d> eig(mm);
    if (eig.info() != Eigen::Success)
        return std::nullopt;
    for (int k = 0; k < 3; ++k) {
        const Eigen::Vector3d v = eig.eigenvectors().col(k).real();
        if (4.0 * v[0] * v[2] - v[1] * v[1] <= 0.0)
            continue;
        Eigen::Matrix<double, 6, 1> conic;
        conic << v, t * v;
        if (const auto e = FromConic(conic))
            return Denormalise(*e, n);
    }
    return std::nullopt;
}

std::optional<Ellipse> AlgebraicCircle(const std::vector<Point>& points) {
    if (points.size() < 3)
        return std::nullopt;
    const Normalised n = Normalise(points);
    const Eigen::Index m = Eigen::Index(points.size());
    Eigen::MatrixXd a(m, 3);
    Eigen::VectorXd rhs(m);
    for (Eigen::Index i = 0; i < m; ++i) {
        const double x = n.points[i].x, y = n.points[i].y;
        a.row(i) << x, y, 1.0;
        rhs[i] = -(x * x + y * y);
    }
    const Eigen::ColPivHouseholderQR<Eigen::MatrixXd> qr(a);
    if (qr.rank() < 3)
        return std::nullopt;
    const Eigen::Vector3d s = qr.solve(rhs);
    // Completing the square: a solution (-2, 0, -3) gives centre (1, 0) and r2 = 1 + 3 = 4.
    const double x0 = -s[0] / 2.0, y0 = -s[1] / 2.0, r2 = x0 * x0 + y0 * y0 - s[2];
    if (!(r2 > 0.0))
        return std::nullopt;
    const double r = std::sqrt(r2);
    return Denormalise({x0, y0, r, r, 0.0}, n);
}

Ellipse MeanCircle(const std::vector<Point>& points) {
    double cx = 0.0, cy = 0.0, sum = 0.0;
    for (const Point& p : points) {
        cx += p.x / double(points.size());
        cy += p.y / double(points.size());
    }
    for (const Point& p : points)
        sum += (p.x - cx) * (p.x - cx) + (p.y - cy) * (p.y - cy);
    const double r = points.empty() ? 1.0 : std::sqrt(sum / double(points.size()));
    return {cx, cy, r > 0.0 ? r : 1.0, r > 0.0 ? r : 1.0, 0.0};
}

std::vector<Ellipse> GridStarts(const std::vector<Point>& points, double span) {
    std::vector<Ellipse> starts;
    for (int tenths = 3; tenths <= 10; ++tenths) {
        const double q = tenths / 10.0;
        // A circle has no direction, so ratio 1 is tried at one angle only.
        for (int degrees = 0; degrees < (tenths == 10 ? 1 : 180); degrees += 10) {
            const double p = degrees / DegreesPerRadian;
            // u points along the trial major axis and w across it; dividing the w coordinate by q
            // stretches the minor axis to the major's length.
            const double ux = std::sin(p), uy = std::cos(p), wx = std::cos(p), wy = -std::sin(p);
            std::vector<Point> round;
            for (const Point& pt : points)
                round.push_back({pt.x * ux + pt.y * uy, (pt.x * wx + pt.y * wy) / q});
            const std::optional<Ellipse> c = AlgebraicCircle(round);
            // c->a is the semi-major axis: with span 40, anything above 100 is dropped.
            if (!c || !(2.0 * c->a <= 5.0 * span))
                continue;
            // Undo the stretch of the centre before rotating it back.
            const double xi = c->x0, eta = c->y0 * q;
            starts.push_back({xi * ux + eta * wx, xi * uy + eta * wy, c->a, q * c->a, double(degrees)});
        }
    }
    return starts;
}

std::vector<Ellipse> AutomaticStarts(const std::vector<Point>& points) {
    std::vector<Ellipse> starts;
    if (const auto e = ConicEllipse(points))
        starts.push_back(*e);
    if (const auto c = AlgebraicCircle(points))
        starts.push_back(*c);
    starts.push_back(MeanCircle(points));
    return starts;
}

} // namespace fit::starts
