#pragma once

#include "fit/fit.h"

#include <cmath>
#include <optional>
#include <random>
#include <vector>

// Synthetic events made from a known ellipse: straight parallel tracks across it, and the ends
// where each track enters and leaves it, worked out here independently of the fit's own geometry.
namespace synthetic {

inline constexpr double DegreesPerRadian = 57.2957795130825;

struct Tracks {
    double heading = 90.0;       ///< direction of the tracks, degrees from +y towards +x
    double speed = 5.0;          ///< km/s
    std::vector<double> offsets; ///< each track's offset across the heading from the centre, km
    std::optional<double> sigmaT;
};

/// The unit vector of a heading (degrees from +y towards +x).
inline fit::Point Direction(double heading) {
    return {std::sin(heading / DegreesPerRadian), std::cos(heading / DegreesPerRadian)};
}

/// Where the line through `p` of direction `d` crosses the ellipse: the two distances along the
/// line, or false when it misses.
inline bool Crossings(const fit::Ellipse& e, fit::Point p, fit::Point d, double& s1, double& s2) {
    const double pr = e.P / DegreesPerRadian;
    const double ux = std::sin(pr), uy = std::cos(pr), wx = std::cos(pr), wy = -std::sin(pr);
    const double qu = ((p.x - e.x0) * ux + (p.y - e.y0) * uy) / e.a;
    const double qw = ((p.x - e.x0) * wx + (p.y - e.y0) * wy) / e.b;
    const double du = (d.x * ux + d.y * uy) / e.a, dw = (d.x * wx + d.y * wy) / e.b;
    const double A = du * du + dw * dw, B = 2 * (qu * du + qw * dw), C = qu * qu + qw * qw - 1;
    const double disc = B * B - 4 * A * C;
    if (disc < 0)
        return false;
    s1 = (-B - std::sqrt(disc)) / (2 * A);
    s2 = (-B + std::sqrt(disc)) / (2 * A);
    return true;
}

/// A point on the track at `offset` across the heading from the centre of `e`.
inline fit::Point TrackPoint(const fit::Ellipse& e, double heading, double offset) {
    const fit::Point d = Direction(heading);
    return {e.x0 + offset * d.y, e.y0 - offset * d.x};
}

/// The ends of every track that crosses `e`, row by row (tracks that miss give no row).
inline fit::Input Chords(const fit::Ellipse& e, const Tracks& t) {
    fit::Input in;
    const fit::Point d = Direction(t.heading);
    int row = 0;
    for (double offset : t.offsets) {
        const fit::Point p = TrackPoint(e, t.heading, offset);
        double s1 = 0, s2 = 0;
        if (!Crossings(e, p, d, s1, s2))
            continue;
        for (double s : {s1, s2})
            in.ends.push_back({row, s == s1, p.x + s * d.x, p.y + s * d.y, d.x, d.y, t.speed, t.sigmaT});
        ++row;
    }
    return in;
}

/// Moves every end along its track by a normal error of its σ_t.
inline void AddTimingNoise(fit::Input& in, std::mt19937& random) {
    std::normal_distribution<double> normal;
    for (fit::End& end : in.ends) {
        const double shift = normal(random) * end.sigmaT.value_or(0.0) * end.speed;
        end.x += shift * end.dirX;
        end.y += shift * end.dirY;
    }
}

/// A straight miss across the whole plane at `offset` from the centre of `e`.
inline fit::Miss Miss(const fit::Ellipse& e, const Tracks& t, double offset, int row) {
    const fit::Point d = Direction(t.heading);
    const fit::Point p = TrackPoint(e, t.heading, offset);
    fit::Miss m;
    m.row = row;
    m.speed = t.speed;
    for (int k = -30; k <= 30; ++k)
        m.track.push_back({p.x + 10.0 * k * d.x, p.y + 10.0 * k * d.y});
    return m;
}

/// Closest distance of the point from the ellipse (a dense sampling of the limb, then a ternary
/// search about the nearest sample), km, signed positive outside.
inline double LimbDistance(const fit::Ellipse& e, fit::Point q) {
    const double pr = e.P / DegreesPerRadian;
    const double ux = std::sin(pr), uy = std::cos(pr), wx = std::cos(pr), wy = -std::sin(pr);
    auto distance = [&](double t) {
        const double x = e.x0 + e.a * std::cos(t) * ux + e.b * std::sin(t) * wx;
        const double y = e.y0 + e.a * std::cos(t) * uy + e.b * std::sin(t) * wy;
        return std::hypot(q.x - x, q.y - y);
    };
    const int samples = 20000;
    const double step = 2 * 3.141592653589793 / samples;
    double bestT = 0, best = 1e300;
    for (int k = 0; k < samples; ++k)
        if (distance(k * step) < best)
            best = distance(k * step), bestT = k * step;
    double lo = bestT - step, hi = bestT + step;
    for (int k = 0; k < 100; ++k) {
        const double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        if (distance(m1) < distance(m2))
            hi = m2;
        else
            lo = m1;
    }
    best = std::min(best, distance((lo + hi) / 2));
    const double qu = ((q.x - e.x0) * ux + (q.y - e.y0) * uy) / e.a;
    const double qw = ((q.x - e.x0) * wx + (q.y - e.y0) * wy) / e.b;
    return qu * qu + qw * qw < 1 ? -best : best;
}

} // namespace synthetic
