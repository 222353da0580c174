#include "fit/envelope.h"
#include "common/constants.h"

#include <algorithm>
#include <cmath>

namespace fit {

namespace {

using common::DegreesPerRadian;

constexpr double FullTurn = 2.0 * 3.14159265358979323846;

// The outward unit normal at eccentric anomaly t, in the plane: (b cos t, a sin t) along (u, w),
// normalised by N.
struct Normal {
    double x, y, N;
};

Normal NormalAt(const Ellipse& e, double t) {
    const double p = e.P / DegreesPerRadian;
    const double ux = std::sin(p), uy = std::cos(p), wx = std::cos(p), wy = -std::sin(p);
    const double nu = e.b * std::cos(t), nw = e.a * std::sin(t);
    const double N = std::hypot(nu, nw);
    return {(nu * ux + nw * wx) / N, (nu * uy + nw * wy) / N, N};
}

} // namespace

Point LimbPoint(const Ellipse& e, double t) {
    const double p = e.P / DegreesPerRadian;
    const double u = e.a * std::cos(t), w = e.b * std::sin(t);
    return {e.x0 + u * std::sin(p) + w * std::cos(p), e.y0 + u * std::cos(p) - w * std::sin(p)};
}

double LimbSigma(const Ellipse& e, const Covariance& c, double t) {
    const Normal n = NormalAt(e, t);
    if (!(n.N > 0.0))
        return 0.0;
    // The normal component of how the limb point moves with each parameter: the centre moves it
    // by itself, a by cos t u, b by sin t w, and P (per radian) by a cos t w - b sin t u.
    const double ct = std::cos(t), st = std::sin(t);
    const double g[ParameterCount] = {n.x, n.y, e.b * ct * ct / n.N, e.a * st * st / n.N,
                                      (e.a * e.a - e.b * e.b) * st * ct / n.N / DegreesPerRadian};
    double variance = 0.0;
    for (int p = 0; p < ParameterCount; ++p)
        for (int q = 0; q < ParameterCount; ++q)
            variance += g[p] * c[p][q] * g[q];
    return std::sqrt(std::max(0.0, variance));
}

Envelope EnvelopeOf(const Ellipse& e, const Covariance& c, int points) {
    Envelope out;
    for (int k = 0; k <= points; ++k) {
        const double t = FullTurn * (k % points) / points;
        const Point at = LimbPoint(e, t);
        const Normal n = NormalAt(e, t);
        const double s = LimbSigma(e, c, t);
        out.inner.push_back({at.x - s * n.x, at.y - s * n.y});
        out.outer.push_back({at.x + s * n.x, at.y + s * n.y});
    }
    return out;
}

std::optional<Envelope> EnvelopeOf(const Result& result, int points) {
    if (!result.ok || !result.covariance || points < 1)
        return std::nullopt;
    return EnvelopeOf(result.ellipse, *result.covariance, points);
}

} // namespace fit
