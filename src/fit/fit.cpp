#include "fit/fit.h"
#include "common/constants.h"

#include "fit/model.h"
#include "fit/quality.h"
#include "fit/result.h"
#include "fit/solutions.h"
#include "fit/starts.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <set>

namespace fit {

namespace {

using common::DegreesPerRadian;

bool Finite(const End& e) {
    return std::isfinite(e.x) && std::isfinite(e.y) && std::isfinite(e.dirX) && std::isfinite(e.dirY) &&
           std::isfinite(e.speed);
}

std::optional<QString> CheckOptions(const Input& in) {
    const Options& o = in.options;
    // The conditions here are written as negated ranges so that NaN, which fails every comparison,
    // is refused too.
    if (o.ratio && !(*o.ratio > 0.0 && *o.ratio <= 1.0))
        return QStringLiteral("The axis ratio must lie above 0 and at most 1.");
    for (int p : {SemiMajor, SemiMinor})
        if (o.hold[p] && !(*o.hold[p] > 0.0 && std::isfinite(*o.hold[p])))
            return QStringLiteral("A held axis must be above 0.");
    for (int p : {CentreXParam, CentreYParam, PositionAngle})
        if (o.hold[p] && !std::isfinite(*o.hold[p]))
            return QStringLiteral("A held value must be a finite number.");
    if (!(in.sigmaLimb >= 0.0 && std::isfinite(in.sigmaLimb)))
        return QStringLiteral("The limb allowance must be 0 or more.");
    for (const End& e : in.ends)
        if (!Finite(e))
            return QStringLiteral("An end of record #%1 has no finite position.").arg(e.row);
    return std::nullopt;
}

bool GivenSigma(const End& e) {
    return e.sigmaT && *e.sigmaT > 0.0 && std::isfinite(*e.sigmaT);
}

// σ_i = √((σ_t v)² + σ_limb²); ends without σ_t take the median of the given ones, or all σ_i
// are 1 km when none is given and there is no limb allowance.
void Sigmas(const Input& in, model::Data& data, Result& result) {
    std::vector<double> given;
    for (const End& e : in.ends)
        if (GivenSigma(e))
            given.push_back(*e.sigmaT);
    result.unitSigmas = given.empty() && in.sigmaLimb == 0.0;
    double median = 0.0;
    if (!given.empty()) {
        std::sort(given.begin(), given.end());
        const size_t n = given.size();
        median = n % 2 ? given[n / 2] : 0.5 * (given[n / 2 - 1] + given[n / 2]);
        result.medianSigmaEnds = int(in.ends.size() - n);
        result.medianSigmaT = result.medianSigmaEnds > 0 ? median : 0.0;
    }
    data.sigmaLimb = in.sigmaLimb;
    for (const End& e : in.ends) {
        const double st = GivenSigma(e) ? *e.sigmaT : median;
        data.timing.push_back(st * e.speed);
        data.sigma.push_back(result.unitSigmas ? 1.0 : std::hypot(st * e.speed, in.sigmaLimb));
    }
}

// In track mode the limb allowance lies along the limb's normal, and an oblique end's track
// meets the limb at a slant: each end's σ takes the allowance over the cosine of the angle of
// the previous minimum, and the fit is run again until the weights settle.
model::Minimum Reweighted(model::Data& data, const model::Layout& layout, model::Minimum best) {
    if (data.mode != ResidualMode::Track || !(data.sigmaLimb > 0.0))
        return best;
    for (int k = 0; k < 6; ++k) {
        const double change = model::Reweight(data, best.full);
        const model::Minimum m = model::Minimize(data, layout, best.full);
        if (!std::isfinite(m.chi2))
            break;
        best = m;
        if (change < 1e-4)
            break;
    }
    return best;
}

model::Data Prepare(const Input& in, Result& result) {
    model::Data data;
    data.ends = in.ends;
    data.mode = in.options.residuals;
    data.misses = in.misses;
    // A miss says the star was seen all through its interval; an occultation shorter than an
    // exposure could have gone unseen, so only the length beyond exposure × speed violates it.
    constexpr double LeastThreshold = 0.1; // km
    for (const Miss& m : in.misses) {
        const double length = m.exposure && *m.exposure > 0.0 ? *m.exposure * m.speed : 0.0;
        const double threshold = std::isfinite(length) ? std::max(length, LeastThreshold) : LeastThreshold;
        data.missThreshold.push_back(threshold);
        data.missSigma.push_back(std::hypot(std::max(0.5 * threshold, LeastThreshold), in.sigmaLimb));
    }
    std::set<int> rows;
    for (const End& e : in.ends)
        rows.insert(e.row);
    for (const Clock& c : in.clocks)
        if (rows.count(c.row) && std::none_of(data.clocks.begin(), data.clocks.end(),
                                              [&](const Clock& k) { return k.row == c.row; }))
            data.clocks.push_back(c);
    for (const End& e : in.ends) {
        const auto c = std::find_if(data.clocks.begin(), data.clocks.end(),
                                    [&](const Clock& k) { return k.row == e.row; });
        data.clockOf.push_back(c == data.clocks.end() ? -1 : int(c - data.clocks.begin()));
    }
    Sigmas(in, data, result);
    return data;
}

// The ends on one line: the smaller spread of their scatter about the mean is nothing beside
// the larger one.
bool Collinear(const std::vector<End>& ends) {
    double mx = 0.0, my = 0.0;
    for (const End& e : ends)
        mx += e.x / double(ends.size()), my += e.y / double(ends.size());
    Eigen::Matrix2d s = Eigen::Matrix2d::Zero();
    for (const End& e : ends) {
        const Eigen::Vector2d d(e.x - mx, e.y - my);
        s += d * d.transpose();
    }
    const Eigen::Vector2d l = Eigen::SelfAdjointEigenSolver<Eigen::Matrix2d>(s).eigenvalues();
    // Eigenvalues come in ascending order and are squared lengths, so 1e-18 means a width of 1e-9
    // of the length. Ends that all coincide give l[1] = 0 and count as collinear, and the negated
    // tests catch NaN as well.
    return !(l[0] > 1e-18 * l[1]) || !(l[1] > 0.0);
}

std::optional<QString> Refusal(const model::Data& data, const model::Layout& layout) {
    const int n = int(data.ends.size());
    if (n < layout.size())
        return QStringLiteral("Too few ends for a fit: %1 ends for %2 free parameters.")
            .arg(n)
            .arg(layout.size());
    if (Collinear(data.ends))
        return QStringLiteral("The ends lie on one line: they do not determine an ellipse.");
    std::set<int> rows, free;
    for (size_t i = 0; i < data.ends.size(); ++i) {
        rows.insert(data.ends[i].row);
        if (data.clockOf[i] >= 0 && !data.clocks[data.clockOf[i]].prior)
            free.insert(data.ends[i].row);
    }
    // One record without a clock, or with a clock that has a prior, makes the sets differ and is
    // enough to pass: it ties the ellipse down along the tracks.
    if (rows == free)
        return QStringLiteral(
            "Every record in the fit has a free clock: the ellipse could slide along the tracks.");
    return std::nullopt;
}

// Builds a start in the minimiser's units, with P in radians and the clock corrections at 0. A
// circle starts from the radius of equal area (semi-axes 8 and 2 give 4). Held values are written
// last so that they replace both the start's and the circle's.
model::Full StartOf(const Ellipse& e, const Options& o, int clocks) {
    model::Full f;
    f.geometry = {e.x0, e.y0, e.a, e.b, e.P / DegreesPerRadian};
    if (o.circle)
        f.geometry[SemiMinor] = f.geometry[SemiMajor] = std::sqrt(e.a * e.b);
    for (int p = 0; p < ParameterCount; ++p)
        if (o.hold[p])
            f.geometry[p] = p == PositionAngle ? *o.hold[p] / DegreesPerRadian : *o.hold[p];
    f.clocks.assign(clocks, 0.0);
    return f;
}

// The automatic starts and the best few of a coarse search of shapes, by their χ², so that the
// start does not decide which valley the fit ends in; then the caller's.
std::vector<Ellipse> Starts(const Input& in, const model::Data& data) {
    std::vector<Ellipse> starts;
    if (in.options.automaticStarts) {
        std::vector<Point> points;
        for (const End& e : in.ends)
            points.push_back({e.x, e.y});
        starts = starts::AutomaticStarts(points);
        std::vector<std::pair<double, Ellipse>> ranked;
        Eigen::VectorXd r(data.rows());
        for (const Ellipse& e : starts::GridStarts(points, quality::Span(data))) {
            model::Residuals(data, StartOf(e, in.options, int(data.clocks.size())), r);
            if (std::isfinite(r.squaredNorm()))
                ranked.push_back({r.squaredNorm(), e});
        }
        constexpr size_t Kept = 4;
        const size_t kept = std::min(Kept, ranked.size());
        std::partial_sort(ranked.begin(), ranked.begin() + std::ptrdiff_t(kept), ranked.end(),
                          [](const auto& p, const auto& q) { return p.first < q.first; });
        for (size_t k = 0; k < kept; ++k)
            starts.push_back(ranked[k].second);
    }
    starts.insert(starts.end(), in.options.starts.begin(), in.options.starts.end());
    return starts;
}

} // namespace

double HalfTurn(double degrees) {
    // fmod keeps the sign of its argument: -30 stays -30 and becomes 150, while 180 gives 0.
    double p = std::fmod(degrees, 180.0);
    if (p < 0.0)
        p += 180.0;
    // A tiny negative angle plus 180 can round to exactly 180, which lies outside the half-open
    // range and is returned as 0.
    return p >= 180.0 ? 0.0 : p + 0.0; // + 0.0: never -0
}

Residual ResidualOf(const Ellipse& ellipse, const End& end, ResidualMode mode, double sigmaLimb) {
    model::Data data;
    data.ends = {end};
    data.mode = mode;
    data.clockOf = {-1};
    data.timing = {GivenSigma(end) ? *end.sigmaT * end.speed : 0.0};
    data.sigmaLimb = sigmaLimb;
    data.sigma = {1.0};
    model::Full full;
    full.geometry = {ellipse.x0, ellipse.y0, ellipse.a, ellipse.b, ellipse.P / DegreesPerRadian};
    model::Reweight(data, full);
    const geometry::Shape shape = model::ShapeOf(full);
    Residual r{end.row, end.disappearance, model::EndResidual(data, shape, full, 0), std::nullopt,
               data.sigma[0]};
    if (end.speed > 0.0)
        r.seconds = r.km / end.speed;
    return r;
}

Boxes BoxValues(const Ellipse& e, double centreX, double centreY) {
    return {centreX - e.x0, centreY - e.y0, 2.0 * e.a, 2.0 * e.b, HalfTurn(-e.P)};
}

// The minimum a fit found and what it needs to complete its result, with or without intervals.
struct Search {
    Options options;
    model::Data data; ///< σ as the reweighting left them
    model::Layout layout;
    model::Minimum best;
    std::vector<model::Minimum> minima;
    Result start;        ///< the result before it is completed
    QStringList further; ///< the warnings of the conflicts and the two solutions
};

namespace {

// The search for the minimum; none, with the result's message, when there is no fit.
std::optional<Search> Find(const Input& in, Result& result) {
    result.mode = in.options.residuals;
    if (const auto message = CheckOptions(in)) {
        result.message = *message;
        return std::nullopt;
    }
    model::Data data = Prepare(in, result);
    const model::Layout layout(in.options, int(data.clocks.size()));
    result.points = int(data.ends.size());
    if (const auto message = Refusal(data, layout)) {
        result.message = *message;
        return std::nullopt;
    }
    std::vector<model::Minimum> minima;
    for (const Ellipse& s : Starts(in, data)) {
        const model::Minimum m =
            model::Minimize(data, layout, StartOf(s, in.options, int(data.clocks.size())));
        if (std::isfinite(m.chi2))
            minima.push_back(m);
    }
    if (minima.empty()) {
        result.message = QStringLiteral("The fit found no finite minimum.");
        return std::nullopt;
    }
    std::stable_sort(minima.begin(), minima.end(),
                     [](const model::Minimum& p, const model::Minimum& q) { return p.chi2 < q.chi2; });
    result.ok = true;
    const model::Minimum best = Reweighted(data, layout, minima.front());
    return Search{in.options, std::move(data), layout, best, std::move(minima), result, {}};
}

// The result of a search, its intervals worked out when `profiles`. The conflicts and the two
// solutions do not depend on the intervals: they are looked for unless `known` (the estimate of
// the same search) has them; `further` gets the warnings they add.
Result Completed(const Search& s, bool profiles, const Result* known, QStringList* further = nullptr) {
    Result result = s.start;
    Options options = s.options;
    options.profiles = profiles;
    result::Complete(s.data, s.layout, options, s.best, result);
    if (known) {
        for (size_t k = 0; k < result.misses.size() && k < known->misses.size(); ++k) {
            result.misses[k].conflict = known->misses[k].conflict;
            result.misses[k].chi2Without = known->misses[k].chi2Without;
            result.misses[k].without = known->misses[k].without;
        }
        result.solutions = known->solutions;
        result.warnings += s.further;
        return result;
    }
    const qsizetype own = result.warnings.size();
    solutions::Conflicts(s.data, s.layout, options, s.best, result);
    solutions::Solutions(s.data, s.layout, options, s.best, s.minima, result);
    if (further)
        *further = result.warnings.mid(own);
    return result;
}

} // namespace

Result Fit(const Input& in) {
    Result result;
    const std::optional<Search> search = Find(in, result);
    return search ? Completed(*search, in.options.profiles, nullptr) : result;
}

Staged Estimate(const Input& in) {
    Staged staged;
    std::optional<Search> search = Find(in, staged.estimate);
    if (!search)
        return staged;
    staged.estimate = Completed(*search, false, nullptr, &search->further);
    if (in.options.profiles)
        staged.search = std::make_shared<const Search>(std::move(*search));
    return staged;
}

Result Intervals(const Staged& staged) {
    return staged.search ? Completed(*staged.search, true, &staged.estimate) : staged.estimate;
}

} // namespace fit
