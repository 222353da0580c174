/*
 * Judges a finished fit and records the verdict in Result. Goodness turns the χ² into degrees of
 * freedom, a probability and a scale for the uncertainties; Determine decides which parameters the
 * data fix, using PastEdge to reject extreme ellipses; Warn puts both into words. Result carries
 * the state between them, so its χ² must be set before Goodness, and Warn must come after the
 * other two.
 */
#include "fit/quality.h"

#include <unsupported/Eigen/SpecialFunctions>

#include <algorithm>
#include <array>
#include <cmath>

namespace fit::quality {

namespace {

constexpr double MostSpans = 5.0; // the longest major axis the search takes, in spans
// The least minor-to-major ratio accepted when both axes are free: with a major semi-axis of 100
// km, a minor one below 30 km is past the edge.
constexpr double LeastRatio = 0.3;

// The names the warnings give the parameters.
constexpr std::array<const char*, ParameterCount> Names = {"centre x0", "centre y0", "major axis",
                                                           "minor axis", "position angle"};

// One decimal below 10, none from there on: 3.14 gives 3.1 and 42.7 gives 43.
QString Figure(double v) {
    return QString::number(v, 'f', std::fabs(v) < 10.0 ? 1 : 0);
}

} // namespace

// The largest distance between two ends, as std::hypot gives it: the squares find the few
// pairs that can be farthest (their sums are within a few units of the last place of the true
// squares), and only those take the slower hypot.
double Span(const model::Data& data) {
    const std::vector<End>& ends = data.ends;
    double most = 0.0;
    for (size_t i = 0; i < ends.size(); ++i)
        for (size_t k = i + 1; k < ends.size(); ++k) {
            const double dx = ends[i].x - ends[k].x, dy = ends[i].y - ends[k].y;
            most = std::max(most, dx * dx + dy * dy);
        }
    // The small margin keeps the truly farthest pair among the candidates even if rounding put its
    // square slightly below the largest.
    const double candidate = most * (1.0 - 1e-9);
    double span = 0.0;
    for (size_t i = 0; i < ends.size(); ++i)
        for (size_t k = i + 1; k < ends.size(); ++k) {
            const double dx = ends[i].x - ends[k].x, dy = ends[i].y - ends[k].y;
            if (dx * dx + dy * dy >= candidate)
                span = std::max(span, std::hypot(dx, dy));
        }
    // Stays 0 with fewer than two ends; PastEdge then rejects any free major axis above 0.
    return span;
}

bool PastEdge(const model::Full& full, const model::Layout& layout, double span) {
    // The solver puts no bounds on the axes, so a may come out negative or shorter than b; sizes
    // are compared without regard to sign or name.
    const double a = std::fabs(full.geometry[SemiMajor]), b = std::fabs(full.geometry[SemiMinor]);
    const double major = std::max(a, b), minor = std::min(a, b);
    if (layout.isFree(SemiMajor) && 2.0 * major > MostSpans * span)
        return true;
    return layout.isFree(SemiMajor) && layout.isFree(SemiMinor) && minor < LeastRatio * major;
}

void Goodness(const model::Data& data, const model::Layout& layout, const model::Full& full,
              const covariance::FreeCovariance& cov, Result& result) {
    Eigen::VectorXd r(data.rows());
    model::Residuals(data, full, r);
    int binding = 0;
    const Eigen::Index clocks = Eigen::Index(data.ends.size());
    // A clock's prior counts as an observation only where its row has a leverage of at least one
    // half, that is, where the prior rather than the ends mainly sets the offset.
    for (size_t c = 0; c < data.clocks.size(); ++c)
        binding += data.clocks[c].prior && cov.leverage[clocks + Eigen::Index(c)] >= 0.5 ? 1 : 0;
    const Eigen::Index misses = clocks + Eigen::Index(data.clocks.size());
    for (size_t m = 0; m < data.misses.size(); ++m)
        binding += r[misses + Eigen::Index(m)] > 0.0 ? 1 : 0;
    // Clock offsets are among the layout's parameters, so binding priors offset them: 8 ends, 2
    // binding priors and 5 + 2 parameters leave 8 + 2 - 7 = 3.
    result.dof = int(data.ends.size()) + binding - layout.size();
    result.scale = 1.0;
    // The scale stays 1 here, and the χ² per degree of freedom and its probability are not set.
    if (result.dof <= 0)
        return;
    const double perDof = result.chi2 / result.dof;
    result.chi2PerDof = perDof;
    // The upper tail of the χ² distribution: the chance of a value at least this large. For 2
    // degrees of freedom and a χ² of 2 it is about 0.37.
    result.chi2Probability = Eigen::numext::igammac(0.5 * result.dof, 0.5 * result.chi2);
    // Unknown σ: the scatter stands for them, up or down. Known ones are never made smaller by
    // a scatter below them, so a limb allowance or a prior cannot tighten the result.
    if (result.unitSigmas || perDof > 1.0)
        result.scale = std::sqrt(perDof);
}

// With unit σ the scale comes from the scatter alone, which needs a degree of freedom. Reads dof,
// so Goodness must have run.
bool ScaleKnown(const Result& result) {
    return !result.unitSigmas || result.dof > 0;
}

void Determine(const model::Data& data, const model::Layout& layout, const model::Full& full,
               const covariance::FreeCovariance& cov, bool known, bool profiles, Result& result) {
    const bool inside = !PastEdge(full, layout, Span(data));
    for (int p = 0; p < ParameterCount; ++p) {
        const bool axis = p == SemiMajor || p == SemiMinor || p == PositionAngle;
        bool d = known && layout.isFree(p) && cov.Sigma(layout.Gradient(p, layout.size()), 1.0).has_value();
        // The profiles must already be in `result`: a missing, open or wide one leaves the
        // parameter undetermined.
        if (profiles)
            d = d && result.profile[p] && result.profile[p]->closed() && !result.profile[p]->wide;
        // Past the edge only the axes and the angle lose their standing; the centre keeps its own
        // verdict.
        result.determined[p] = d && (inside || !axis);
    }
    // A held or tied b is not free, so the loop marked it undetermined; it takes a's verdict
    // instead, which the loop has set by now.
    if (!layout.isFree(SemiMinor) && layout.isFree(SemiMajor))
        result.determined[SemiMinor] = result.determined[SemiMajor];
}

void Warn(Result& r) {
    // With unit σ a large χ² shows only that the assumed σ is too small, not that the chords
    // disagree.
    if (r.chi2Probability && *r.chi2Probability < 0.001 && !r.unitSigmas && r.chi2PerDof)
        r.warnings << QStringLiteral("the chords disagree more than their accuracies allow: χ²/dof %1 for %2 "
                                     "degrees of freedom")
                          .arg(Figure(*r.chi2PerDof))
                          .arg(r.dof);
    if (r.unitSigmas)
        r.warnings << (r.dof > 0 ? QStringLiteral("no end states a timing accuracy: the scatter of the ends "
                                                  "about the fit sets the uncertainties, %1 km an end")
                                       .arg(r.scale, 0, 'f', 3)
                                 : QStringLiteral("no end states a timing accuracy and no degree of freedom "
                                                  "is left for the scatter: the uncertainties are not "
                                                  "determined"));
    // Parameters are gathered first so that they share one warning. Warnings are appended, so a
    // second call would repeat them.
    QStringList open;
    for (int p = 0; p < ParameterCount; ++p)
        if (r.fitted[p] && !r.determined[p])
            open << QString::fromUtf8(Names[size_t(p)]);
    if (!open.isEmpty())
        r.warnings << QStringLiteral("not determined by the chords: ") + open.join(QStringLiteral(", "));
}

} // namespace fit::quality
