#include "lightcurve/detectable.h"

#include "lightcurve/noise.h"
#include "lightcurve/search.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lightcurve::detail {

namespace {

// The most of the event [p, p + d] (frame units) that a box of L whole frames can hold.
double Overlap(double p, double d, int L) {
    double best = 0.0;
    const double starts[] = {
        std::floor(p) - 1,         std::floor(p),       std::ceil(p), std::floor(p + d) - L,
        std::floor(p + d) - L + 1, std::ceil(p + d) - L};
    for (const double k : starts)
        best = std::max(best, std::min(k + L, p + d) - std::max(k, p));
    return best;
}

// The z of the best box for an event of d frames, at the worst phase of its start.
double ExpectedZ(const Detection& det, const std::vector<int>& grid, double d) {
    double worst = std::numeric_limits<double>::infinity();
    for (int phase = 0; phase < 20; ++phase) {
        const double p = phase / 20.0;
        double best = 0.0;
        for (const int L : grid) {
            if (L > d + 2)
                break;
            const int n = det.frames;
            const double spread = det.sigma * std::sqrt(VarianceFactor(det.phi, L) / L +
                                                        VarianceFactor(det.phi, n - L) / (n - L));
            best = std::max(best, det.depth * Overlap(p, d, L) / L / spread);
        }
        worst = std::min(worst, best);
    }
    return worst;
}

} // namespace

std::optional<double> ShortestDetectable(const Detection& det) {
    if (det.depth <= 0 || det.sigma <= 0 || det.frames < 2)
        return std::nullopt;
    // The box's z that the bound needs: the t whose tail, as a normal z, is the bound's.
    const double equivalent = UpperTailInverse(det.falsePositive / det.trials);
    double lo = 0, hi = 1e3;
    for (int i = 0; i < 100; ++i)
        (StudentEquivalent((lo + hi) / 2, det.dof) < equivalent ? lo : hi) = (lo + hi) / 2;
    const double needed = hi + UpperTailInverse(1 - det.probability);
    const std::vector<int> grid = Durations(det.frames);
    // Rising steps: 0.05 frame up to 3 frames, then 2 % at a time.
    for (double d = 0.05; d <= det.frames / 2.0; d = d < 3 ? d + 0.05 : d * 1.02)
        if (ExpectedZ(det, grid, d) >= needed)
            return d;
    return std::nullopt;
}

} // namespace lightcurve::detail
