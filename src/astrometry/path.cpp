#include "astrometry/path.h"

#include "common/constants.h"

#include <cmath>

namespace astrometry {

namespace {

// The reduction's ellipsoid: WGS84's flattening as the datum table stores it, radii in units of
// the equatorial radius.
constexpr double Flattening = double(float(1 / 298.257));
// UT hours to sidereal radians, as the reduction turns them.
constexpr double SiderealRadiansPerHour = 1.002738 * 15 / common::DegreesPerRadian;

double HourAngleOffset(const Plane& p, double hours) {
    return hours * SiderealRadiansPerHour + p.theta0 - p.starRA;
}

// The velocity on the fundamental plane of the ground point at (longitude, latitude), Earth
// radii per hour, from the Earth's rotation.
void PointVelocity(const Plane& p, const GroundPoint& g, double hours, double& vx, double& vy) {
    const double phi = g.latitude / common::DegreesPerRadian;
    const double u = std::atan((1 - Flattening) * std::tan(phi));
    const double pc = std::cos(u);
    const double h = HourAngleOffset(p, hours) + g.longitude / common::DegreesPerRadian;
    vx = pc * std::cos(h) * SiderealRadiansPerHour;
    vy = std::sin(p.starDec) * pc * std::sin(h) * SiderealRadiansPerHour;
}

// The components of the unit direction (nx, ny) along the profile's major axis and across it.
void AxisParts(const Profile& e, double nx, double ny, double& along, double& across) {
    const double p = e.P / common::DegreesPerRadian;
    along = nx * std::sin(p) + ny * std::cos(p);
    across = nx * std::cos(p) - ny * std::sin(p);
}

// Half the width of the profile across the unit direction (nx, ny), km: the support function of
// the ellipse in that direction.
double HalfWidth(const Profile& e, double nx, double ny) {
    double along = 0.0, across = 0.0;
    AxisParts(e, nx, ny, along, across);
    return std::sqrt(e.a * e.a * along * along + e.b * e.b * across * across);
}

// The limit point on `side` at `hours`, its cross-track extent moved by `shift` times its 1σ: the
// centre moved across the relative motion by the profile's half width; the direction depends on
// the point's own motion, so it is found again from the point a few times.
std::optional<GroundPoint> LimitPoint(const Shadow& s, const Centre& c, const Profile& e, const Plane& p,
                                      double hours, int side, int shift) {
    double ax = 0.0, ay = 0.0;
    ShadowCentre(s, c, hours, ax, ay);
    std::optional<GroundPoint> g = GroundPointAt(p, hours, ax, ay);
    if (!g)
        return std::nullopt;
    for (int k = 0; k < 4 && g; ++k) {
        double vx = 0.0, vy = 0.0;
        PointVelocity(p, *g, hours, vx, vy);
        const double rx = s.motionX - vx, ry = s.motionY - vy, r = std::hypot(rx, ry);
        const double nx = -ry / r * side, ny = rx / r * side;
        const double w = (HalfWidth(e, nx, ny) + shift * LimitSigma(e, nx, ny)) / common::KmPerEarthRadius;
        g = GroundPointAt(p, hours, ax + w * nx, ay + w * ny);
    }
    return g;
}

} // namespace

double LimitSigma(const Profile& e, double mx, double my) {
    if (!e.covariance)
        return 0.0;
    double along = 0.0, across = 0.0;
    AxisParts(e, mx, my, along, across);
    const double h = HalfWidth(e, mx, my);
    if (!(h > 0))
        return 0.0;
    // dH/dP: d(along)/dP = across and d(across)/dP = -along, per radian; P is in degrees.
    const double g[5] = {-mx, -my, e.a * along * along / h, e.b * across * across / h,
                         (e.a * e.a - e.b * e.b) * along * across / h / common::DegreesPerRadian};
    double variance = 0.0;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j)
            variance += g[i] * (*e.covariance)[size_t(i)][size_t(j)] * g[j];
    return variance > 0 ? std::sqrt(variance) : 0.0;
}

std::optional<GroundPoint> GroundPointAt(const Plane& p, double hours, double x, double y) {
    // The plane's x, y and the distance zeta towards the star are, in the frame of the star's
    // hour circle (u towards its meridian, v east of it, w to the pole), x = v,
    // y = cos d w - sin d u, zeta = sin d w + cos d u; the ellipsoid is u² + v² + w²/(1-f)² = 1.
    const double sd = std::sin(p.starDec), cd = std::cos(p.starDec),
                 k = 1 / ((1 - Flattening) * (1 - Flattening));
    // u = cd zeta - sd y, w = sd zeta + cd y: a quadratic A zeta² + B zeta + C = 0.
    const double A = cd * cd + k * sd * sd;
    const double B = 2 * (-cd * sd * y + k * sd * cd * y);
    const double C = sd * sd * y * y + x * x + k * cd * cd * y * y - 1;
    const double disc = B * B - 4 * A * C;
    if (disc < 0)
        return std::nullopt;
    const double zeta = (-B + std::sqrt(disc)) / (2 * A); // the side facing the star
    const double u = cd * zeta - sd * y, v = x, w = sd * zeta + cd * y;
    // The star above the horizon: the ellipsoid's normal (u, v, k w) towards the star (cd, 0, sd).
    if (cd * u + k * w * sd <= 0)
        return std::nullopt;
    const double pc = std::hypot(u, v);
    const double latitude = std::atan2(k * w, pc);
    double longitude = std::atan2(v, u) - HourAngleOffset(p, hours);
    longitude = std::remainder(longitude, 2 * 3.141592653589793);
    return GroundPoint{longitude * common::DegreesPerRadian, latitude * common::DegreesPerRadian};
}

std::vector<PathLine> PathLines(const Shadow& s, const Centre& c, const Profile& e, const Plane& p,
                                double from, double to, double step) {
    std::vector<PathLine> lines{{PathLine::Kind::Centre, 0, 0, {}, {}},
                                {PathLine::Kind::Limit, 1, 0, {}, {}},
                                {PathLine::Kind::Limit, -1, 0, {}, {}}};
    if (e.covariance)
        for (int side : {1, -1})
            for (int shift : {1, -1})
                lines.push_back({PathLine::Kind::Sigma, side, shift, {}, {}});
    const int count = int(std::floor((to - from) * 3600 / step + 1e-9));
    for (int i = 0; i <= count; ++i) {
        const double t = from + i * step / 3600;
        for (PathLine& line : lines) {
            std::optional<GroundPoint> g;
            if (line.kind == PathLine::Kind::Centre) {
                double ax = 0.0, ay = 0.0;
                ShadowCentre(s, c, t, ax, ay);
                g = GroundPointAt(p, t, ax, ay);
            } else {
                g = LimitPoint(s, c, e, p, t, line.side, line.shift);
            }
            if (g) {
                line.points.push_back(*g);
                line.hours.push_back(t);
            }
        }
    }
    return lines;
}

} // namespace astrometry
