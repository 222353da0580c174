#pragma once

#include <vector>

// The search for the best box: for every duration of a geometric grid and every start frame,
// how far below the rest of the curve the box's mean lies, in units of that difference's σ.
namespace lightcurve::detail {

struct Box {
    int start = 0;  ///< first frame inside
    int frames = 0; ///< 0: no box lies below the rest
    double z = 0.0; ///< (mean outside − mean inside) / its σ
};

struct Search {
    Box best;
    double trials = 0.0; ///< how many boxes were scored
};

/// The durations searched, frames: 1, 2, … and then a ratio of at most 1.1 between
/// neighbours, up to half of `frames`.
std::vector<int> Durations(int frames);

/// Scores every box of `y` (frames in order) in O(1) from cumulative sums. `sigma`: the noise
/// of one frame; `phi`: its lag-1 correlation (see VarianceFactor).
Search SearchBoxes(const std::vector<double>& y, double sigma, double phi);

} // namespace lightcurve::detail
