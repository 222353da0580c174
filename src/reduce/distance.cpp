#include "reduce/reduce.h"

#include <cmath>

namespace reduce {

namespace {

bool Complete(float x0, float x1) {
    return x0 != NoValue && x1 != NoValue;
}

// The line a row is measured on: its chord's ends, or for a row without a time (a miss) the
// first and last points of its track over the observing interval, which runs along the
// shadow's motion as a chord does. Without either, the ends as they are (NoValue).
struct Ends {
    float x0, x1, y0, y1;
};

Ends EndsOf(const Reduction& r, size_t k) {
    const Ends chord{r.ChordX[k][0], r.ChordX[k][1], r.ChordY[k][0], r.ChordY[k][1]};
    if (chord.x0 != NoValue || chord.x1 != NoValue)
        return chord;
    const Track& t = TrackOf(r, qsizetype(k));
    if (t.X.empty() || t.Y.size() != t.X.size())
        return chord;
    return {t.X.front(), t.X.back(), t.Y.front(), t.Y.back()};
}

// The direction is judged on the first chord, in list order, with two ends of different x
// (without such a chord, on the first such track): true when it runs mainly in x, so that the
// distance across it is measured in y.
bool RunsAlongX(const Reduction& r, size_t n) {
    for (const bool tracks : {false, true})
        for (size_t k = 0; k < n; ++k) {
            const Ends e =
                tracks ? EndsOf(r, k) : Ends{r.ChordX[k][0], r.ChordX[k][1], r.ChordY[k][0], r.ChordY[k][1]};
            if (!Complete(e.x0, e.x1) || e.x0 == e.x1)
                continue;
            return std::fabs(e.y1 - e.y0) <= std::fabs(e.x1 - e.x0);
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

// Where each chord's line (a miss's track) crosses the centre's x (or y), relative to the
// centre: the position of the observer across the asteroid's track.
std::vector<float> SortDistances(const Reduction& reduction, const Centre& centre) {
    const size_t n = std::min(reduction.ChordX.size(), reduction.ChordY.size());
    const bool along = RunsAlongX(reduction, n);
    std::vector<float> d(n);
    for (size_t k = 0; k < n; ++k) {
        const Ends e = EndsOf(reduction, k);
        d[k] = along ? AcrossY(e.x0, e.x1, e.y0, e.y1, centre) : AcrossX(e.x0, e.x1, e.y0, e.y1, centre);
    }
    return d;
}

} // namespace reduce
