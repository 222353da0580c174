#include "fit/solutions.h"
#include "common/constants.h"

#include "fit/geometry.h"
#include "fit/result.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fit::solutions {

namespace {

constexpr double HalfTurnRadians = 3.14159265358979323846;

model::Data Without(const model::Data& data, size_t m) {
    model::Data less = data;
    less.misses.erase(less.misses.begin() + std::ptrdiff_t(m));
    less.missThreshold.erase(less.missThreshold.begin() + std::ptrdiff_t(m));
    less.missSigma.erase(less.missSigma.begin() + std::ptrdiff_t(m));
    return less;
}

double Chi2(const model::Data& data, const model::Full& full) {
    Eigen::VectorXd r(data.rows());
    model::Residuals(data, full, r);
    return r.squaredNorm();
}

double AngleGap(double p, double q) {
    const double d = std::fmod(std::fabs(p - q), 180.0);
    return std::min(d, 180.0 - d);
}

// Two ellipses that differ by more than 2 % of the major axis anywhere (P at the major axis's end).
bool Distinct(const Ellipse& e, const Ellipse& f, bool circle) {
    const double tolerance = 0.02 * e.a;
    return std::hypot(e.x0 - f.x0, e.y0 - f.y0) > tolerance || std::fabs(e.a - f.a) > tolerance ||
           std::fabs(e.b - f.b) > tolerance ||
           (!circle && AngleGap(e.P, f.P) / common::DegreesPerRadian * e.a > tolerance);
}

// `full` with b <= a and P the nearest to `near` of its congruent values, so that the way from
// one minimum to another turns the short way round.
model::Full Aligned(model::Full full, double near) {
    auto& g = full.geometry;
    if (std::fabs(g[SemiMinor]) > std::fabs(g[SemiMajor])) {
        std::swap(g[SemiMajor], g[SemiMinor]);
        g[PositionAngle] += HalfTurnRadians / 2.0;
    }
    g[SemiMajor] = std::fabs(g[SemiMajor]), g[SemiMinor] = std::fabs(g[SemiMinor]);
    g[PositionAngle] -= HalfTurnRadians * std::round((g[PositionAngle] - near) / HalfTurnRadians);
    return full;
}

// The highest χ² along the way from `from` to `to` above the higher of the two.
double Barrier(const model::Data& data, const model::Layout& layout, const model::Full& from,
               const model::Full& to) {
    const model::Full a = Aligned(from, from.geometry[PositionAngle]);
    const model::Full b = Aligned(to, a.geometry[PositionAngle]);
    // The parameter that differs most, by the size of the body (P by the major axis's end).
    int held = -1;
    double most = 0.0;
    for (int p = 0; p < ParameterCount; ++p) {
        const double d = std::fabs(a.geometry[p] - b.geometry[p]) *
                         (p == PositionAngle ? 1.0 : 1.0 / a.geometry[SemiMajor]);
        if (layout.isFree(p) && d > most)
            most = d, held = p;
    }
    if (held < 0)
        return 0.0;
    double highest = -std::numeric_limits<double>::infinity();
    constexpr int Steps = 8;
    for (int k = 1; k < Steps; ++k) {
        const double t = double(k) / Steps;
        model::Full start = a;
        for (int p = 0; p < ParameterCount; ++p)
            start.geometry[p] = a.geometry[p] + t * (b.geometry[p] - a.geometry[p]);
        for (size_t c = 0; c < start.clocks.size(); ++c)
            start.clocks[c] = a.clocks[c] + t * (b.clocks[c] - a.clocks[c]);
        const model::Minimum m = model::Minimize(data, layout.Holding(held, start.geometry[held]), start);
        highest = std::max(highest, m.chi2);
    }
    return highest - std::max(Chi2(data, a), Chi2(data, b));
}

} // namespace

void Conflicts(const model::Data& data, const model::Layout& layout, const Options& options,
               const model::Minimum& best, Result& result) {
    const geometry::Shape shape = model::ShapeOf(best.full);
    for (size_t k = 0; k < data.misses.size() && k < result.misses.size(); ++k) {
        // A miss held at its threshold is as much what the solution rests on as one beyond it.
        MissResult& miss = result.misses[k];
        if (!(geometry::InsideLength(shape, data.misses[k].track) > 0.0))
            continue;
        const model::Minimum m = model::Minimize(Without(data, k), layout, best.full);
        if (!std::isfinite(m.chi2))
            continue;
        miss.chi2Without = m.chi2;
        if (!(best.chi2 - m.chi2 > 4.0))
            continue;
        miss.conflict = true;
        miss.without = result::EllipseOf(m.full, layout, options);
        result.warnings << QStringLiteral(
                               "a miss is in conflict with the chords: leaving it out lowers χ² from "
                               "%1 to %2")
                               .arg(best.chi2, 0, 'f', 1)
                               .arg(m.chi2, 0, 'f', 1);
    }
}

void Solutions(const model::Data& data, const model::Layout& layout, const Options& options,
               const model::Minimum& best, const std::vector<model::Minimum>& minima, Result& result) {
    const Ellipse first = result.ellipse;
    for (const model::Minimum& m : minima) {
        const double chi2 = Chi2(data, m.full);
        if (!(chi2 - best.chi2 <= 1.0))
            continue;
        const Ellipse other = result::EllipseOf(m.full, layout, options);
        if (!Distinct(first, other, options.circle) || !(Barrier(data, layout, best.full, m.full) > 1.0))
            continue;
        result.solutions = {{first, best.chi2}, {other, chi2}};
        result.warnings << QStringLiteral("two solutions fit equally well");
        return;
    }
}

} // namespace fit::solutions
