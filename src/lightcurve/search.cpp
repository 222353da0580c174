#include "lightcurve/search.h"

#include "lightcurve/noise.h"

#include <cmath>
#include <limits>

namespace lightcurve::detail {

std::vector<int> Durations(int frames) {
    std::vector<int> grid;
    for (int L = 1; L <= frames / 2; L = std::max(L + 1, int(L * 1.1)))
        grid.push_back(L);
    return grid;
}

namespace {

// The smallest sum of `length` consecutive values, from the cumulative sums c.
double SmallestSum(const std::vector<double>& c, int length) {
    const double* lo = c.data();
    const double* hi = c.data() + length;
    const size_t count = c.size() - size_t(length);
    double least = std::numeric_limits<double>::infinity();
    for (size_t s = 0; s < count; ++s) {
        const double sum = hi[s] - lo[s];
        least = sum < least ? sum : least;
    }
    return least;
}

int StartOfSum(const std::vector<double>& c, int length, double sum) {
    for (size_t s = 0; s + size_t(length) < c.size(); ++s)
        if (c[s + size_t(length)] - c[s] == sum)
            return int(s);
    return 0;
}

} // namespace

Search SearchBoxes(const std::vector<double>& y, double sigma, double phi) {
    const int n = int(y.size());
    double mean = 0.0;
    for (double v : y)
        mean += v;
    mean /= std::max(n, 1);
    // About the mean, the whole curve sums to 0, and a box summing to S lies
    // S · n / (L (n − L)) below the rest.
    std::vector<double> c(size_t(n) + 1, 0.0);
    for (int i = 0; i < n; ++i)
        c[size_t(i) + 1] = c[size_t(i)] + (y[size_t(i)] - mean);
    Search result;
    double bestSum = 0.0;
    for (const int L : Durations(n)) {
        result.trials += n - L + 1;
        const double spread =
            sigma * std::sqrt(VarianceFactor(phi, L) / L + VarianceFactor(phi, n - L) / (n - L));
        const double sum = SmallestSum(c, L);
        const double z = -sum * n / (double(L) * (n - L)) / spread;
        if (z > result.best.z) {
            result.best = {0, L, z};
            bestSum = sum;
        }
    }
    if (result.best.frames > 0)
        result.best.start = StartOfSum(c, result.best.frames, bestSum);
    return result;
}

} // namespace lightcurve::detail
