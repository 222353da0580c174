#include "lightcurve/noise.h"

#include <algorithm>
#include <cmath>

namespace lightcurve::detail {

namespace {

double Median(std::vector<double> v) {
    const auto middle = v.begin() + std::ptrdiff_t(v.size() / 2);
    std::nth_element(v.begin(), middle, v.end());
    return *middle;
}

} // namespace

// The robust σ of the differences of values `lag` frames apart (1.4826 × the median absolute
// deviation is σ for a normal variable).
double LagSigma(const std::vector<double>& y, size_t lag) {
    std::vector<double> d(y.size() - lag);
    for (size_t i = lag; i < y.size(); ++i)
        d[i - lag] = y[i] - y[i - lag];
    const double m = Median(d);
    for (double& x : d)
        x = std::abs(x - m);
    return 1.4826 * Median(std::move(d));
}

double DifferenceSigma(const std::vector<double>& y) {
    if (y.size() < 3)
        return 0.0;
    // A difference of two frames has σ√2.
    return LagSigma(y, 1) / std::sqrt(2.0);
}

double DifferenceCorrelation(const std::vector<double>& y) {
    if (y.size() < 8)
        return 0.0;
    // Differences 1 and 2 frames apart have the variances 2σ²(1 − ρ1) and 2σ²(1 − ρ2), and
    // ρ2 = ρ1² for an autoregression: their ratio is 1 + ρ1.
    const double s1 = LagSigma(y, 1), s2 = LagSigma(y, 2);
    return s1 > 0 ? std::clamp(s2 * s2 / (s1 * s1) - 1.0, 0.0, 0.95) : 0.0;
}

double VarianceFactor(double phi, double frames) {
    if (phi <= 0.0 || frames <= 1.0)
        return 1.0;
    // Σ over the lags of (1 − k/L) φ^k, summed in closed form.
    const double q = 1.0 - phi;
    return (1.0 + phi) / q - 2.0 * phi * (1.0 - std::pow(phi, frames)) / (frames * q * q);
}

double UpperTail(double z) {
    return 0.5 * std::erfc(z / std::sqrt(2.0));
}

double StudentEquivalent(double t, double dof) {
    // Wallace (1959): the normal deviate of the same tail, good to a few per cent of z.
    const double z = std::sqrt(dof * std::log1p(t * t / dof)) * (8 * dof + 1) / (8 * dof + 3);
    return t < 0 ? -z : z;
}

double UpperTailInverse(double p) {
    double lo = -40.0, hi = 40.0;
    // Bisection on the monotone tail: exact to the last few bits in 100 halvings.
    for (int i = 0; i < 100; ++i) {
        const double mid = (lo + hi) / 2;
        (UpperTail(mid) > p ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

} // namespace lightcurve::detail
