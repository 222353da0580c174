#pragma once

#include "lightcurve/synthetic.h"

#include <random>

// The light curves that tessarc-reduce's light-curve tests read: an event whose drop begins
// 150.3 frames after the first exposure and lasts 20.6 frames, and then, from the same generator,
// whatever else a test draws (noise alone, say).
struct EventCurves {
    std::mt19937_64 rng;
    synthetic::Truth truth; ///< the event's
    synthetic::Curve event; ///< its curve, the generator's first draw

    explicit EventCurves(std::mt19937_64::result_type seed) : rng(seed) {
        truth.D = truth.start + 150.3 / truth.fps;
        truth.R = truth.D + 20.6 / truth.fps;
        event = synthetic::Make(truth, rng);
    }
    /// Noise alone over the event's frames, the generator's next draw.
    synthetic::Curve noise() {
        synthetic::Truth none = truth;
        none.event = false;
        return synthetic::Make(none, rng);
    }
};
