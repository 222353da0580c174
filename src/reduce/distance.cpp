#include "reduce/reduce.h"

#include <cmath>

namespace reduce {

namespace {

bool Complete(float x0, float x1) {
    return x0 != NoValue && x1 != NoValue;
}

// The direction is judged on the first chord, in list order, with two ends of different x:
// true when it runs mainly in x, so that the distance across it is measured in y.
bool RunsAlongX(const Reduction& r, size_t n) {
    for (size_t k = 0; k < n; ++k) {
        const float x0 = r.ChordX[k][0], x1 = r.ChordX[k][1];
        if (!Complete(x0, x1) || x0 == x1)
            continue;
        const float dy = std::fabs(r.ChordY[k][1] - r.ChordY[k][0]);
        const float dx = std::fabs(x1 - x0);
        return dy <= dx;
    }
    return true;
}

// A chord so steep across the direction that its crossing overflows a float is measured at
// its disappearance, like a chord whose ends do not give a slope.
float AcrossY(float x0, float x1, float y0, float y1, const Centre& c) {
    if (Complete(x0, x1) && x0 != x1)
        if (const float d = (y1 - y0) / (x1 - x0) * (c.CentreX - x0) + (y0 - c.CentreY); std::isfinite(d))
            return d;
    return y0 != NoValue ? y0 - c.CentreY : y1 - c.CentreY;
}

float AcrossX(float x0, float x1, float y0, float y1, const Centre& c) {
    if (Complete(x0, x1) && y0 != y1)
        if (const float d = (x1 - x0) / (y1 - y0) * (c.CentreY - y0) + (x0 - c.CentreX); std::isfinite(d))
            return d;
    return y0 != NoValue ? x0 - c.CentreX : x1 - c.CentreX;
}

} // namespace

// Where each chord's line crosses the centre's x (or y), relative to the centre: the position
// of the observer across the asteroid's track.
std::vector<float> SortDistances(const Reduction& reduction, const Centre& centre) {
    const size_t n = std::min(reduction.ChordX.size(), reduction.ChordY.size());
    const bool along = RunsAlongX(reduction, n);
    std::vector<float> d(n);
    for (size_t k = 0; k < n; ++k) {
        const float x0 = reduction.ChordX[k][0], x1 = reduction.ChordX[k][1];
        const float y0 = reduction.ChordY[k][0], y1 = reduction.ChordY[k][1];
        d[k] = along ? AcrossY(x0, x1, y0, y1, centre) : AcrossX(x0, x1, y0, y1, centre);
    }
    return d;
}

} // namespace reduce
