#include "fit/result.h"
#include "common/constants.h"

#include "fit/covariance.h"
#include "fit/geometry.h"
#include "fit/profile.h"
#include "fit/quality.h"

#include <Eigen/Dense>

#include <cmath>

namespace fit::result {

namespace {

using common::DegreesPerRadian;
using covariance::FreeCovariance;
constexpr double HalfTurnRadians = 3.14159265358979323846;

// b <= a by turning the axes a quarter turn where both are fitted, and P in [0, π).
void Standardise(model::Full& f, const model::Layout& layout) {
    auto& g = f.geometry;
    g[SemiMajor] = std::fabs(g[SemiMajor]);
    g[SemiMinor] = std::fabs(g[SemiMinor]);
    if (g[SemiMinor] > g[SemiMajor] && layout.isFree(SemiMajor) && layout.isFree(SemiMinor)) {
        std::swap(g[SemiMajor], g[SemiMinor]);
        g[PositionAngle] += HalfTurnRadians / 2.0;
    }
    g[PositionAngle] = std::fmod(g[PositionAngle], HalfTurnRadians);
    if (g[PositionAngle] < 0.0)
        g[PositionAngle] += HalfTurnRadians;
}

std::optional<double> InDegrees(std::optional<double> v) {
    return v ? std::optional<double>(*v * DegreesPerRadian) : std::nullopt;
}

Interval Scaled(const Interval& i, double factor) {
    auto times = [factor](const std::optional<double>& v) {
        return v ? std::optional<double>(*v * factor) : std::nullopt;
    };
    return {times(i.low), times(i.high), times(i.lowReach), times(i.highReach), i.wide};
}

// A P interval with its low end in [0, 180); the high end may then run past 180.
Interval AngleInterval(Interval i) {
    i = Scaled(i, DegreesPerRadian);
    const std::optional<double> low = i.low ? i.low : i.lowReach;
    if (low && *low < 0.0) {
        for (std::optional<double>* v : {&i.low, &i.high, &i.lowReach, &i.highReach})
            if (*v)
                **v += 180.0;
    }
    return i;
}

// Where the χ² is far from a parabola about the minimum (the interval lopsided, or wider than the
// covariance says), whether it stays below 4 times the threshold up to the edge of the search on
// a side: a long, shallow valley that a closed 1σ interval would hide.
bool OpenAtTwoSigma(const model::Data& data, const model::Layout& layout, const model::Minimum& best,
                    const Interval& i, double step, const profile::Edge& edge, double delta, int p) {
    const double centre = best.full.geometry[p];
    const double below = centre - *i.low, above = *i.high - centre;
    constexpr double Lopsided = 1.5;
    if (std::max(below, above) <= Lopsided * std::min(below, above) &&
        std::max(below, above) <= Lopsided * step)
        return false;
    const Interval wide = profile::ProfileInterval(data, layout, best.full, best.chi2, 4.0 * delta, p,
                                                   2.0 * std::max(below, above), edge);
    return !wide.closed();
}

void Profiles(const model::Data& data, const model::Layout& layout, const model::Minimum& best,
              const FreeCovariance& cov, double delta, Result& result) {
    const int n = layout.size();
    const profile::Edge edge = [span = quality::Span(data), &layout](const model::Full& f) {
        return quality::PastEdge(f, layout, span);
    };
    for (int p = 0; p < ParameterCount; ++p) {
        if (!layout.isFree(p))
            continue;
        const std::optional<double> sigma = cov.Sigma(layout.Gradient(p, n), 1.0);
        if (!sigma)
            continue;
        Interval i = profile::ProfileInterval(data, layout, best.full, best.chi2, delta, p,
                                              *sigma * std::sqrt(delta), edge);
        i.wide =
            i.closed() && OpenAtTwoSigma(data, layout, best, i, *sigma * std::sqrt(delta), edge, delta, p);
        result.profile[p] = p == PositionAngle ? AngleInterval(i) : i;
    }
    // A tied minor axis follows the major axis.
    if (!layout.isFree(SemiMinor) && result.profile[SemiMajor]) {
        const Eigen::VectorXd g = layout.Gradient(SemiMinor, n);
        if (layout.isFree(SemiMajor) && g[layout.indexOf(SemiMajor)] != 0.0)
            result.profile[SemiMinor] = Scaled(*result.profile[SemiMajor], g[layout.indexOf(SemiMajor)]);
    }
}

// Whether a miss is violated at the minimum: the solution then rests on a one-sided constraint.
bool RestsOnAMiss(const model::Data& data, const model::Full& full) {
    const geometry::Shape shape = model::ShapeOf(full);
    for (size_t m = 0; m < data.misses.size(); ++m)
        if (model::MissViolation(data, shape, m) > 0.0)
            return true;
    return false;
}

// σ of the five parameters, stated and headline, for those the data determine: from the
// covariance or the half-width of the profile interval, whichever is larger, or from the profile
// alone where the solution rests on a miss.
void Sigmas(const model::Layout& layout, const FreeCovariance& cov, bool oneSided, Result& result) {
    for (int p = 0; p < ParameterCount; ++p) {
        std::optional<double> stated = cov.Sigma(layout.Gradient(p, layout.size()), 1.0);
        if (p == PositionAngle)
            stated = InDegrees(stated);
        if (!result.determined[p] || !stated)
            continue;
        const std::optional<Interval>& i = result.profile[p];
        // The profile is the truer measure where the χ² is no parabola: wider than the
        // covariance says (a long, curved valley), or bounded by a miss on one side.
        if (i && i->closed()) {
            const double half = 0.5 * (*i->high - *i->low) / result.scale;
            stated = oneSided ? half : std::max(*stated, half);
        }
        if (!result.unitSigmas)
            result.sigmaStated[p] = stated;
        result.sigma[p] = *stated * result.scale;
    }
}

// The covariance with each parameter's variance made its headline σ², the correlations kept,
// where the profile made a σ wider than the covariance had it.
void Widen(Result& result) {
    if (!result.covariance)
        return;
    Covariance& c = *result.covariance;
    std::array<double, ParameterCount> factor{};
    for (int p = 0; p < ParameterCount; ++p)
        factor[p] = result.sigma[p] && c[p][p] > 0.0 ? *result.sigma[p] / std::sqrt(c[p][p]) : 1.0;
    for (int p = 0; p < ParameterCount; ++p)
        for (int q = 0; q < ParameterCount; ++q)
            c[p][q] *= factor[p] * factor[q];
}

void Derived(const model::Full& f, const model::Layout& layout, const FreeCovariance& cov, Result& result) {
    const double a = f.geometry[SemiMajor], b = f.geometry[SemiMinor];
    const Eigen::VectorXd ga = layout.Gradient(SemiMajor, layout.size());
    const Eigen::VectorXd gb = layout.Gradient(SemiMinor, layout.size());
    result.oblateness.value = 1.0 - b / a;
    result.equivalentDiameter.value = 2.0 * std::sqrt(a * b);
    const bool determined = result.determined[SemiMajor] && result.determined[SemiMinor];
    auto fill = [&](Value& v, const Eigen::VectorXd& g) {
        v.determined = determined && cov.Sigma(g, 1.0).has_value();
        if (!v.determined)
            return;
        v.sigma = cov.Sigma(g, result.scale);
        if (!result.unitSigmas)
            v.sigmaStated = cov.Sigma(g, 1.0);
    };
    fill(result.oblateness, (b / (a * a)) * ga - (1.0 / a) * gb);
    fill(result.equivalentDiameter, std::sqrt(b / a) * ga + std::sqrt(a / b) * gb);
}

void Lists(const model::Data& data, const model::Layout& layout, const model::Full& f,
           const FreeCovariance& cov, double scale, Result& result) {
    const geometry::Shape shape = model::ShapeOf(f);
    for (size_t i = 0; i < data.ends.size(); ++i) {
        const End& e = data.ends[i];
        Residual r{e.row, e.disappearance, model::EndResidual(data, shape, f, i), std::nullopt,
                   data.sigma[i]};
        if (e.speed > 0.0)
            r.seconds = r.km / e.speed;
        result.residuals.push_back(r);
    }
    for (size_t k = 0; k < data.misses.size(); ++k) {
        const geometry::Approach a = geometry::ClosestApproach(shape, data.misses[k].track);
        MissResult m;
        m.row = data.misses[k].row;
        m.threshold = data.missThreshold[k];
        m.sigma = data.missSigma[k];
        m.violation = model::MissViolation(data, shape, k);
        m.distance = a.distance;
        m.constraintNotMet = m.violation > 0.01;
        m.trackPoint = a.track;
        m.limbPoint = a.limb;
        result.misses.push_back(m);
    }
    for (size_t c = 0; c < data.clocks.size(); ++c) {
        Eigen::VectorXd g = Eigen::VectorXd::Zero(layout.size());
        g[layout.clockIndex(int(c))] = 1.0;
        result.clocks.push_back({data.clocks[c].row, f.clocks[c],
                                 quality::ScaleKnown(result) ? cov.Sigma(g, scale) : std::nullopt});
    }
}

} // namespace

Ellipse EllipseOf(model::Full full, const model::Layout& layout, const Options& options) {
    Standardise(full, layout);
    const auto& g = full.geometry;
    // A held P is reported as given, a circle's as 0.
    const double p =
        options.hold[PositionAngle] ? *options.hold[PositionAngle] : g[PositionAngle] * DegreesPerRadian;
    return {g[CentreXParam], g[CentreYParam], g[SemiMajor], g[SemiMinor], options.circle ? 0.0 : HalfTurn(p)};
}

void Complete(const model::Data& data, const model::Layout& layout, const Options& options,
              model::Minimum best, Result& result) {
    Standardise(best.full, layout);
    result.converged = best.converged;
    result.ellipse = EllipseOf(best.full, layout, options);
    result.chi2 = best.chi2;
    for (int q = 0; q < ParameterCount; ++q) {
        result.fitted[q] = layout.isFree(q);
        result.held[q] = options.hold[q].has_value() && !(q == PositionAngle && options.circle);
    }
    const FreeCovariance cov(data, layout, best.full);
    quality::Goodness(data, layout, best.full, cov, result);
    const bool known = quality::ScaleKnown(result);
    if (known) {
        result.covariance = covariance::EllipseCovariance(layout, cov, result.scale);
        if (options.profiles)
            Profiles(data, layout, best, cov, result.scale * result.scale, result);
    }
    quality::Determine(data, layout, best.full, cov, known, options.profiles, result);
    Sigmas(layout, cov, RestsOnAMiss(data, best.full), result);
    Widen(result);
    Derived(best.full, layout, cov, result);
    Lists(data, layout, best.full, cov, result.scale, result);
    quality::Warn(result);
}

} // namespace fit::result
