#pragma once

#include "lightcurve/lightcurve.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The fit of a two-level square wave to a light curve: the search for the best box, the
// continuous maximum-likelihood fit of the edges D and R (times inside a frame), of the levels
// and of the noise; the 1σ of D and R from the likelihood; and how likely noise alone is to
// give a drop as significant.
namespace lightcurve {

enum class Verdict {
    Positive, ///< false-positive probability below 0.001
    Unsure,   ///< 0.001 to 0.05
    Negative  ///< above 0.05
};

/// "positive", "unsure" or "negative".
QString VerdictName(Verdict verdict);

struct Edge {
    double time = 0.0;  ///< s after 0h UT of the first frame's date
    double sigma = 0.0; ///< 1σ, s: half the width of the Δ(−2 ln L) = 1 interval
};

struct EventFit {
    Verdict verdict = Verdict::Negative;
    Edge D, R;                  ///< the best fit, also for a negative
    double baseline = 0.0;      ///< B, signal units
    double event = 0.0;         ///< A
    double sigmaBaseline = 0.0; ///< σ_B
    double sigmaEvent = 0.0;    ///< σ_A (σ_B unless 5 frames or more lie inside)
    double snr = 0.0;           ///< (B − A) / σ_B
    double falsePositive = 1.0; ///< probability that noise alone gives as significant a drop
    int frames = 0;
    double exposure = 0.0;                    ///< s
    std::optional<double> shortestDetectable; ///< s, for a negative; none when no event would be
    bool eventHeld = false;                   ///< the event is under 3 frames: A held at 0
    double correlation = 0.0;                 ///< lag-1 correlation of the noise, as measured
    double trials = 0.0;                      ///< boxes searched
    QStringList warnings;                     ///< an edge the curve does not hold, for a positive or unsure
};

/// Fits `signal` (0: a full disappearance) at `times` (exposure middles, increasing, s;
/// at least 8 frames) with frames of `exposure` s.
/// - The search scores every box of the durations of a ratio-1.1 grid from 1 frame to half the
///   curve; the fit starts from the best, with the edges free within a frame and beyond.
/// - An event under 3 frames holds A at 0 (depth and duration trade off there); σ_A is fitted
///   only with 5 frames or more wholly inside.
/// - The false-positive probability bounds the chance that any box searched reaches the best
///   box's z under noise alone (union bound), the σ of each box's mean from σ_B and the lag-1
///   correlation measured on the residuals.
/// - An edge in the first or the last frame (or beyond) comes with a warning: no frame of the
///   baseline beyond it shows that the curve holds it.
EventFit FitEvent(const std::vector<double>& times, const std::vector<double>& signal, double exposure);

/// FitEvent of a curve that was read.
EventFit FitLightCurve(const LightCurve& curve);

/// The model's mean for a frame centred at `t` (s): B outside, A inside, in proportion at an
/// edge; B alone for a negative.
double ModelSignal(const EventFit& fit, double t);

} // namespace lightcurve
