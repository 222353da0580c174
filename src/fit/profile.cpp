#include "fit/profile.h"

#include <cmath>

namespace fit::profile {

namespace {

constexpr double QuarterTurn = 1.5707963267948966;

// The profile χ² minus the minimum and delta at one value of the parameter, each refit starting
// from the solution of the previous value on the same side.
struct Side {
    const model::Data& data;
    const model::Layout& layout;
    int p;
    double chi2, delta;
    model::Full last;
    const Edge& edge;
    bool pastEdge = false; ///< the last refit lay past the edge

    double operator()(double t) {
        model::Full start = last;
        start.geometry[p] = t;
        const model::Minimum m = model::Minimize(data, layout.Holding(p, t), start);
        last = m.full;
        pastEdge = edge && edge(m.full);
        return m.chi2 - chi2 - delta;
    }
};

// One side's end: the crossing, or none with the last value tried below the threshold.
struct SideEnd {
    std::optional<double> at, reach;
};

// One side of the interval: the value where Side crosses 0, between the fitted value (where it
// is -delta) and the first value past the crossing; regula falsi with the Illinois step.
SideEnd Crossing(Side side, double centre, double direction, double step) {
    const bool angle = side.p == PositionAngle, axis = side.p == SemiMajor || side.p == SemiMinor;
    double lo = centre, glo = -side.delta, hi = centre, ghi = -side.delta;
    for (int k = 0;; ++k) {
        if (k > 12 || (angle && step > QuarterTurn))
            return {std::nullopt, lo};
        hi = centre + direction * step;
        if (axis && hi <= 0.0)
            return {std::nullopt, lo};
        ghi = side(hi);
        if (!std::isfinite(ghi))
            return {std::nullopt, lo};
        // Past the edge the χ² says nothing more about the parameter, whether it rose or not.
        if (side.pastEdge)
            return {std::nullopt, hi};
        if (ghi >= 0.0)
            break;
        lo = hi, glo = ghi;
        step *= 2.0;
    }
    const double tolerance = 1e-2 * side.delta;
    int kept = 0; // which end stayed last time, for the Illinois halving
    for (int k = 0; k < 40 && std::fabs(ghi) > tolerance && std::fabs(hi - lo) > 1e-12 * (1 + std::fabs(hi));
         ++k) {
        const double t = hi - ghi * (hi - lo) / (ghi - glo);
        const double g = side(t);
        if (!std::isfinite(g))
            return {std::nullopt, lo};
        if (g >= 0.0) {
            hi = t, ghi = g;
            if (kept == -1)
                glo /= 2.0;
            kept = -1;
        } else {
            lo = t, glo = g;
            if (kept == 1)
                ghi /= 2.0;
            kept = 1;
        }
        if (std::fabs(g) <= tolerance)
            return {t, std::nullopt};
    }
    return {hi, std::nullopt};
}

} // namespace

Interval ProfileInterval(const model::Data& data, const model::Layout& layout, const model::Full& best,
                         double chi2, double delta, int p, double step, const Edge& edge) {
    Interval interval;
    const double centre = best.geometry[p];
    if (!(delta > 0.0)) {
        interval.low = interval.high = centre;
        return interval;
    }
    if (!(step > 0.0) || !std::isfinite(step))
        return interval;
    const Side side{data, layout, p, chi2, delta, best, edge};
    const SideEnd low = Crossing(side, centre, -1.0, step), high = Crossing(side, centre, 1.0, step);
    interval.low = low.at;
    interval.lowReach = low.reach;
    interval.high = high.at;
    interval.highReach = high.reach;
    return interval;
}

} // namespace fit::profile
