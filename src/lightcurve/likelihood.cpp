#include "lightcurve/likelihood.h"

#include <algorithm>
#include <cmath>

namespace lightcurve::detail {

Likelihood::Likelihood(const std::vector<double>& times, const std::vector<double>& signal, double exposure)
    : t_(times), e_(exposure) {
    double sum = 0.0;
    for (double y : signal)
        sum += y;
    centre_ = signal.empty() ? 0.0 : sum / double(signal.size());
    c1_.assign(signal.size() + 1, 0.0);
    c2_.assign(signal.size() + 1, 0.0);
    double spread = 0.0;
    for (size_t i = 0; i < signal.size(); ++i) {
        const double y = signal[i] - centre_;
        c1_[i + 1] = c1_[i] + y;
        c2_[i + 1] = c2_[i] + y * y;
        spread = std::max(spread, std::abs(y));
    }
    floor_ = std::max(1e-300, 1e-24 * (spread * spread + centre_ * centre_));
}

double Likelihood::insideFraction(double t, double D, double R) const {
    const double overlap = std::min(t + e_ / 2, R) - std::max(t - e_ / 2, D);
    return std::clamp(overlap / e_, 0.0, 1.0);
}

Likelihood::Split Likelihood::split(double D, double R) const {
    const auto index = [this](auto it) { return int(it - t_.begin()); };
    Split s{};
    // A frame lies wholly before D when t + e/2 <= D, wholly after it when t - e/2 >= D.
    s.before = index(std::upper_bound(t_.begin(), t_.end(), D - e_ / 2));
    s.inFrom = index(std::lower_bound(t_.begin() + s.before, t_.end(), D + e_ / 2));
    s.inTo = std::max(s.inFrom, index(std::upper_bound(t_.begin(), t_.end(), R - e_ / 2)));
    s.after = std::max(s.inTo, index(std::lower_bound(t_.begin(), t_.end(), R + e_ / 2)));
    return s;
}

Likelihood::Sums Likelihood::range(int from, int to) const {
    if (to <= from)
        return {};
    return {double(to - from), c1_[size_t(to)] - c1_[size_t(from)], c2_[size_t(to)] - c2_[size_t(from)]};
}

Levels Likelihood::evaluate(double D, double R, Mode mode) const {
    return solve(split(D, R), D, R, mode);
}

Levels Likelihood::solve(const Split& sp, double D, double R, Mode mode) const {
    const Sums before = range(0, sp.before), after = range(sp.after, int(t_.size()));
    const Sums out{before.n + after.n, before.s + after.s, before.q + after.q};
    const Sums in = range(sp.inFrom, sp.inTo);
    // The edge frames, visited in place: [before, inFrom) and [inTo, after) without repeats.
    const auto forEdges = [&](auto&& visit) {
        for (int i = sp.before; i < sp.inFrom; ++i)
            visit(insideFraction(t_[size_t(i)], D, R), c1_[size_t(i) + 1] - c1_[size_t(i)]);
        for (int i = std::max(sp.inTo, sp.inFrom); i < sp.after; ++i)
            visit(insideFraction(t_[size_t(i)], D, R), c1_[size_t(i) + 1] - c1_[size_t(i)]);
    };
    const double held = -centre_; // a full disappearance, about the centre
    double vB = std::max(floor_, (out.q - out.s * out.s / std::max(out.n, 1.0)) / std::max(out.n, 1.0));
    double vA = vB;
    double B = 0.0, A = held;
    // Levels for given variances (weighted least squares), then variances for those levels.
    // With one σ the levels do not depend on it and one round is exact; with two, a few rounds.
    const int rounds = mode.fitSigmaEvent ? 4 : 1;
    for (int round = 0; round < rounds; ++round) {
        double m11 = out.n / vB, m12 = 0, m22 = in.n / vA, r1 = out.s / vB, r2 = in.s / vA;
        forEdges([&](double f, double y) {
            const double w = 1.0 / (f * vA + (1 - f) * vB);
            m11 += w * (1 - f) * (1 - f), m12 += w * f * (1 - f), m22 += w * f * f;
            r1 += w * (1 - f) * y, r2 += w * f * y;
        });
        if (mode.holdEvent || m22 <= 0) {
            B = (r1 - m12 * A) / m11;
        } else {
            const double det = m11 * m22 - m12 * m12;
            B = (r1 * m22 - r2 * m12) / det;
            A = (m11 * r2 - m12 * r1) / det;
        }
        // Each edge frame's squared residual counts towards the two levels in its proportions.
        double rssB = out.q - 2 * B * out.s + out.n * B * B, nB = out.n;
        double rssA = in.q - 2 * A * in.s + in.n * A * A, nA = in.n;
        forEdges([&](double f, double y) {
            const double r = y - (B + (A - B) * f);
            rssB += (1 - f) * r * r, nB += 1 - f, rssA += f * r * r, nA += f;
        });
        if (mode.fitSigmaEvent) {
            vB = std::max(floor_, rssB / std::max(nB, 1e-9));
            vA = std::max(floor_, rssA / std::max(nA, 1e-9));
        } else {
            vB = vA = std::max(floor_, (rssB + rssA) / std::max(nB + nA, 1e-9));
        }
    }
    // −2 ln L: each frame's ln σ² + r²/σ², the wholly outside and inside frames from their sums.
    double m2 = out.n * std::log(vB) + (out.q - 2 * B * out.s + out.n * B * B) / vB;
    m2 += in.n * std::log(vA) + (in.q - 2 * A * in.s + in.n * A * A) / vA;
    forEdges([&](double f, double y) {
        const double v = f * vA + (1 - f) * vB, r = y - (B + (A - B) * f);
        m2 += std::log(v) + r * r / v;
    });
    return {B + centre_, A + centre_, std::sqrt(vB), std::sqrt(vA), m2, sp.inTo - sp.inFrom};
}

} // namespace lightcurve::detail
