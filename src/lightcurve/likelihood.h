#pragma once

#include <cstddef>
#include <vector>

// The square-wave model of a light curve and its likelihood for given edges, in O(log N) a
// call: the frames wholly outside or inside the event enter through cumulative sums, only the
// frames that hold an edge one by one.
namespace lightcurve::detail {

/// Which levels are free.
struct Mode {
    bool holdEvent = false;     ///< the event level is held at a full disappearance (0)
    bool fitSigmaEvent = false; ///< the noise inside the event has its own σ
};

/// The levels that maximise the likelihood for given edges, and −2 ln L there (without its
/// constant N ln 2π).
struct Levels {
    double baseline = 0.0, event = 0.0;           ///< B and A, signal units
    double sigmaBaseline = 0.0, sigmaEvent = 0.0; ///< σ_B and σ_A
    double minus2LnL = 0.0;
    int inside = 0; ///< frames wholly inside the event
};

class Likelihood {
public:
    /// `times`: exposure middles, increasing, s; `signal`: 0 a full disappearance; `exposure`: s.
    Likelihood(const std::vector<double>& times, const std::vector<double>& signal, double exposure);

    /// The fraction of the exposure of a frame centred at `t` that lies in [D, R].
    double insideFraction(double t, double D, double R) const;

    /// Levels and −2 ln L for the edges D < R (s). The frames holding an edge have the mean
    /// f A + (1 − f) B and the variance f σ_A² + (1 − f) σ_B² of their fraction f inside.
    /// σ_A is σ_B unless mode.fitSigmaEvent; A is 0 when mode.holdEvent.
    Levels evaluate(double D, double R, Mode mode) const;

    int frames() const { return int(t_.size()); }
    double exposure() const { return e_; }
    double time(int i) const { return t_[std::size_t(i)]; }
    const std::vector<double>& times() const { return t_; }

private:
    struct Sums {
        double n = 0, s = 0, q = 0; ///< count, Σy, Σy² (y about centre_)
    };
    /// The frames of the edges D < R: [before, inFrom) and [inTo, after) hold an edge,
    /// [inFrom, inTo) are wholly inside, the others wholly outside.
    struct Split {
        int before, inFrom, inTo, after;
    };
    Split split(double D, double R) const;
    Sums range(int from, int to) const;
    Levels solve(const Split& s, double D, double R, Mode mode) const;

    const std::vector<double>& t_;
    double e_;
    double centre_ = 0.0;         ///< the signal's mean, taken off before summing
    std::vector<double> c1_, c2_; ///< cumulative Σy and Σy², from 0 to each frame
    double floor_ = 0.0;          ///< the smallest variance, so that a flat curve has a likelihood
};

} // namespace lightcurve::detail
