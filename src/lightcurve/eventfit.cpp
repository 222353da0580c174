#include "lightcurve/eventfit.h"

#include "lightcurve/detectable.h"
#include "lightcurve/edgefit.h"
#include "lightcurve/noise.h"
#include "lightcurve/search.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

namespace lightcurve {

namespace {

using namespace detail;

constexpr double PositiveBelow = 0.001;
constexpr double UnsureUpTo = 0.05;

// The edges of a box of frames: from the start of its first exposure to the end of its last.
EdgeFit FitFromBox(const Likelihood& lik, const Box& box) {
    const double e = lik.exposure();
    const double D0 = lik.time(box.start) - e / 2, R0 = lik.time(box.start + box.frames - 1) + e / 2;
    // The grid's durations lie up to 10 % apart: the edges may be that far off, and a frame more.
    return FitEdges(lik, D0, R0, 0.1 * (R0 - D0) + 3 * e);
}

// The lag-1 correlation of the residuals in units of their σ, over consecutive frames without
// a gap; at least 0.
double ResidualCorrelation(const std::vector<double>& t, const std::vector<double>& y, const Likelihood& lik,
                           const EdgeFit& fit) {
    const Levels& l = fit.levels;
    std::vector<double> r(y.size());
    for (size_t i = 0; i < y.size(); ++i) {
        const double f = lik.insideFraction(t[i], fit.D, fit.R);
        const double v = f * l.sigmaEvent * l.sigmaEvent + (1 - f) * l.sigmaBaseline * l.sigmaBaseline;
        r[i] = (y[i] - (l.baseline + (l.event - l.baseline) * f)) / std::sqrt(std::max(v, 1e-300));
    }
    double lagged = 0.0, squares = 0.0;
    for (size_t i = 0; i + 1 < r.size(); ++i) {
        squares += r[i] * r[i];
        if (t[i + 1] - t[i] < 1.5 * lik.exposure())
            lagged += r[i] * r[i + 1];
    }
    return squares > 0 ? std::clamp(lagged / squares, 0.0, 0.95) : 0.0;
}

Verdict VerdictOf(double falsePositive) {
    return falsePositive < PositiveBelow ? Verdict::Positive
           : falsePositive <= UnsureUpTo ? Verdict::Unsure
                                         : Verdict::Negative;
}

// A curve without any box below the rest: its one level and its noise.
EventFit Flat(const std::vector<double>& y, double exposure) {
    EventFit fit;
    double sum = 0.0, squares = 0.0;
    for (double v : y)
        sum += v;
    fit.baseline = fit.event = sum / double(y.size());
    for (double v : y)
        squares += (v - fit.baseline) * (v - fit.baseline);
    fit.sigmaBaseline = fit.sigmaEvent = std::sqrt(squares / double(y.size()));
    fit.frames = int(y.size());
    fit.exposure = exposure;
    return fit;
}

} // namespace

QString VerdictName(Verdict verdict) {
    switch (verdict) {
    case Verdict::Positive:
        return "positive";
    case Verdict::Unsure:
        return "unsure";
    case Verdict::Negative:
        break;
    }
    return "negative";
}

EventFit FitEvent(const std::vector<double>& times, const std::vector<double>& signal, double exposure) {
    const Likelihood lik(times, signal, exposure);
    // First a search for white noise (the box it finds does not depend on σ), then, with the
    // noise and its correlation measured on the residuals of that fit, the search again: its
    // best z is the one the bound is taken of.
    const Search white = SearchBoxes(signal, std::max(DifferenceSigma(signal), 1e-300), 0.0);
    if (white.best.frames == 0)
        return Flat(signal, exposure);
    EdgeFit best = FitFromBox(lik, white.best);
    // The fit takes a stretch of slow noise for an event, and the residuals then look whiter
    // than the noise is; the differences see the noise as it is, less exactly. The greater of
    // the two is the bound's.
    const double phi = std::max(ResidualCorrelation(times, signal, lik, best), DifferenceCorrelation(signal));
    const Search coloured = SearchBoxes(signal, std::max(best.levels.sigmaBaseline, 1e-300), phi);
    if (coloured.best.frames > 0 &&
        (coloured.best.start != white.best.start || coloured.best.frames != white.best.frames))
        if (EdgeFit other = FitFromBox(lik, coloured.best); other.levels.minus2LnL < best.levels.minus2LnL)
            best = other;
    EventFit fit;
    // σ_B comes from the curve itself, from fewer independent samples the slower its noise.
    const double independent = std::max(3.0, signal.size() * (1 - phi) / (1 + phi) - 2);
    fit.falsePositive =
        std::min(1.0, coloured.trials * UpperTail(StudentEquivalent(coloured.best.z, independent)));
    fit.verdict = VerdictOf(fit.falsePositive);
    if (fit.verdict != Verdict::Negative) {
        EdgeSigmas(lik, best);
        // An edge is seen when a whole frame of the baseline lies beyond it.
        const double first = times.front() - exposure / 2, last = times.back() + exposure / 2;
        if (best.D - first < exposure)
            fit.warnings << QCoreApplication::translate(
                "lightcurve", "the drop begins with the curve: its disappearance is not seen");
        if (last - best.R < exposure)
            fit.warnings << QCoreApplication::translate(
                "lightcurve", "the drop lasts to the end of the curve: its reappearance is not seen");
    }
    fit.D = {best.D, best.sigmaD};
    fit.R = {best.R, best.sigmaR};
    fit.baseline = best.levels.baseline;
    fit.event = best.levels.event;
    fit.sigmaBaseline = best.levels.sigmaBaseline;
    fit.sigmaEvent = best.levels.sigmaEvent;
    fit.snr = fit.sigmaBaseline > 0 ? (fit.baseline - fit.event) / fit.sigmaBaseline : 0.0;
    fit.frames = int(signal.size());
    fit.exposure = exposure;
    fit.eventHeld = best.mode.holdEvent;
    fit.correlation = phi;
    fit.trials = coloured.trials;
    if (fit.verdict == Verdict::Negative) {
        const Detection d{fit.baseline, fit.sigmaBaseline, phi,           fit.frames,
                          fit.trials,   independent,       PositiveBelow, 0.9};
        if (const std::optional<double> frames = ShortestDetectable(d))
            fit.shortestDetectable = *frames * exposure;
    }
    return fit;
}

EventFit FitLightCurve(const LightCurve& curve) {
    return FitEvent(curve.times, curve.signal, curve.exposure);
}

double ModelSignal(const EventFit& fit, double t) {
    if (fit.verdict == Verdict::Negative)
        return fit.baseline;
    const double e = fit.exposure;
    const double f =
        std::clamp((std::min(t + e / 2, fit.R.time) - std::max(t - e / 2, fit.D.time)) / e, 0.0, 1.0);
    return fit.baseline + (fit.event - fit.baseline) * f;
}

} // namespace lightcurve
