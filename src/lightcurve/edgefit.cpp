#include "lightcurve/edgefit.h"

#include <algorithm>
#include <cmath>

namespace lightcurve::detail {

namespace {

struct Minimum {
    double x, value;
};

// The least of cost on [a, b] by golden section (the cost is smooth between frame boundaries).
template <class Cost> Minimum Golden(const Cost& cost, double a, double b) {
    constexpr double g = 0.6180339887498949;
    double x1 = b - g * (b - a), x2 = a + g * (b - a);
    double f1 = cost(x1), f2 = cost(x2);
    for (int i = 0; i < 40 && b - a > 1e-12 * (1 + std::abs(a)); ++i) {
        if (f1 < f2) {
            b = x2, x2 = x1, f2 = f1, x1 = b - g * (b - a), f1 = cost(x1);
        } else {
            a = x1, x1 = x2, f1 = f2, x2 = a + g * (b - a), f2 = cost(x2);
        }
    }
    return f1 < f2 ? Minimum{x1, f1} : Minimum{x2, f2};
}

// The frame boundaries (t ± e/2) strictly inside (lo, hi), with lo and hi, in order.
std::vector<double> Knots(const Likelihood& lik, double lo, double hi) {
    const double e = lik.exposure();
    const std::vector<double>& t = lik.times();
    const auto from = std::lower_bound(t.begin(), t.end(), lo - e / 2);
    const auto to = std::upper_bound(from, t.end(), hi + e / 2);
    std::vector<double> knots{lo, hi};
    for (auto i = from; i != to; ++i)
        for (const double k : {*i - e / 2, *i + e / 2})
            if (k > lo && k < hi)
                knots.push_back(k);
    std::sort(knots.begin(), knots.end());
    // Boundaries of touching frames coincide but for rounding.
    knots.erase(std::unique(knots.begin(), knots.end(), [e](double a, double b) { return b - a < 1e-9 * e; }),
                knots.end());
    if (knots.back() < hi)
        knots.back() = hi;
    return knots;
}

// The least of cost on [lo, hi]: the cost at every frame boundary, then golden section on the
// two pieces beside the least of them.
template <class Cost> Minimum Minimise(const Likelihood& lik, const Cost& cost, double lo, double hi) {
    const std::vector<double> knots = Knots(lik, lo, hi);
    Minimum best{lo, cost(lo)};
    size_t at = 0;
    for (size_t k = 1; k < knots.size(); ++k)
        if (const double v = cost(knots[k]); v < best.value)
            best = {knots[k], v}, at = k;
    for (const size_t piece : {at, at + 1})
        if (piece >= 1 && piece < knots.size())
            if (const Minimum m = Golden(cost, knots[piece - 1], knots[piece]); m.value < best.value)
                best = m;
    return best;
}

Mode ModeFor(const Likelihood& lik, double D, double R) {
    Mode mode;
    mode.holdEvent = R - D < 3 * lik.exposure();
    mode.fitSigmaEvent = lik.evaluate(D, R, mode).inside >= 5;
    return mode;
}

} // namespace

EdgeFit FitEdges(const Likelihood& lik, double D0, double R0, double reach) {
    const double e = lik.exposure(), gap = 1e-3 * e;
    const double first = lik.time(0) - e / 2, last = lik.time(lik.frames() - 1) + e / 2;
    EdgeFit fit{std::clamp(D0, first, last - gap), std::clamp(R0, first + gap, last), {}, {}, 0, 0};
    for (int pass = 0; pass < 3; ++pass) {
        fit.mode = ModeFor(lik, fit.D, fit.R);
        for (int round = 0; round < 30; ++round) {
            const double w = pass == 0 && round == 0 ? reach : 2 * e;
            const auto costD = [&](double D) { return lik.evaluate(D, fit.R, fit.mode).minus2LnL; };
            const double D =
                Minimise(lik, costD, std::max(first, fit.D - w), std::min(fit.R - gap, fit.D + w)).x;
            const auto costR = [&](double R) { return lik.evaluate(D, R, fit.mode).minus2LnL; };
            const double R = Minimise(lik, costR, std::max(D + gap, fit.R - w), std::min(last, fit.R + w)).x;
            const bool settled = std::abs(D - fit.D) + std::abs(R - fit.R) < 1e-7 * e;
            fit.D = D, fit.R = R;
            if (settled && round > 0)
                break;
        }
        const Mode now = ModeFor(lik, fit.D, fit.R);
        if (now.holdEvent == fit.mode.holdEvent && now.fitSigmaEvent == fit.mode.fitSigmaEvent)
            break;
    }
    fit.levels = lik.evaluate(fit.D, fit.R, fit.mode);
    return fit;
}

namespace {

// The root-mean-square distance from x0 of the relative likelihood exp(−Δ/2) of the profile
// `p` on [lo, hi], with `floor` the profile's least value: for a parabola the half-width of
// the Δ = 1 interval, and wider where a second minimum lies nearby.
template <class Profile> double Spread(const Profile& p, double x0, double floor, double lo, double hi) {
    constexpr int steps = 240;
    const double h = (hi - lo) / steps;
    double weight = 0.0, moment = 0.0;
    for (int i = 0; i <= steps; ++i) {
        const double x = lo + i * h;
        const double w = std::exp(-0.5 * std::max(0.0, p(x) - floor)) * (i == 0 || i == steps ? 0.5 : 1.0);
        weight += w;
        moment += w * (x - x0) * (x - x0);
    }
    return weight > 0 ? std::sqrt(moment / weight) : hi - lo;
}

// How far from x0 towards `limit` the profile stays within 12 of its least (the likelihood
// beyond is below 0.25 %), in steps of a tenth of a frame, at most 64 frames.
template <class Profile> double Reach(const Profile& p, double x0, double floor, double limit, double e) {
    const double dir = limit > x0 ? 1.0 : -1.0;
    for (double s = 0.1 * e;; s += 0.1 * e) {
        if (s >= std::abs(limit - x0))
            return limit;
        if (p(x0 + dir * s) - floor > 12 || s > 64 * e)
            return x0 + dir * s;
    }
}

template <class Profile>
double EdgeSigma(const Profile& p, double x0, double floor, double lo, double hi, double e) {
    return Spread(p, x0, floor, Reach(p, x0, floor, lo, e), Reach(p, x0, floor, hi, e));
}

} // namespace

void EdgeSigmas(const Likelihood& lik, EdgeFit& fit) {
    const double e = lik.exposure(), gap = 1e-3 * e;
    const double first = lik.time(0) - e / 2, last = lik.time(lik.frames() - 1) + e / 2;
    const double floor = fit.levels.minus2LnL;
    // Each edge's profile: the other edge moves to its best within two frames. Edges more
    // than the profile's reach apart share no frame and do not trade off: the other stays.
    const bool apart = fit.R - fit.D > 12 * e;
    const auto profileD = [&](double D) {
        const auto cost = [&](double R) { return lik.evaluate(D, R, fit.mode).minus2LnL; };
        if (apart)
            return cost(fit.R);
        return Minimise(lik, cost, std::max(D + gap, fit.R - 2 * e), std::min(last, fit.R + 2 * e)).value;
    };
    const auto profileR = [&](double R) {
        const auto cost = [&](double D) { return lik.evaluate(D, R, fit.mode).minus2LnL; };
        if (apart)
            return cost(fit.D);
        return Minimise(lik, cost, std::max(first, fit.D - 2 * e), std::min(R - gap, fit.D + 2 * e)).value;
    };
    fit.sigmaD = EdgeSigma(profileD, fit.D, floor, first, fit.R - gap, e);
    fit.sigmaR = EdgeSigma(profileR, fit.R, floor, fit.D + gap, last, e);
}

} // namespace lightcurve::detail
