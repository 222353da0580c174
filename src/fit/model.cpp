/*
 * Solves the weighted least-squares fit of an ellipse and its clock offsets. Layout turns the full
 * parameters into the vector of free values and back, Residuals turns them into one row per end,
 * clock and miss, and Minimize runs Levenberg–Marquardt over the ellipse's share of that vector.
 * The functor solves the clocks afresh at each point, so they never appear among the solver's
 * unknowns. Residuals and Reweight divide by data.sigma, which must therefore be filled and
 * nonzero beforehand.
 */
#include "fit/model.h"
#include "common/constants.h"

#include <unsupported/Eigen/NonLinearOptimization>

#include <algorithm>
#include <cmath>

namespace fit::model {

namespace {

using common::DegreesPerRadian;

// The weighted residuals as a functor of the free values of the ellipse, in the form Eigen's
// solvers take. Each clock offset is at its best for the ellipse: a clock touches only its own
// record's ends, so the clocks leave the solver with the Schur complement of their diagonal block
// (Project), and the solver's steps cost no more than without them.
struct Functor {
    using Scalar = double;
    using InputType = Eigen::VectorXd;
    using ValueType = Eigen::VectorXd;
    using JacobianType = Eigen::MatrixXd;
    enum { InputsAtCompileTime = Eigen::Dynamic, ValuesAtCompileTime = Eigen::Dynamic };

    // Borrowed, not owned: both must outlive the functor, as Minimize's own arguments do.
    const Data* data;
    const Layout* layout;
    int clocks;
    std::vector<std::vector<int>> clockEnds;

    int inputs() const { return layout->geometryFree(); }
    int values() const { return data->rows(); }
    Full At(const Eigen::VectorXd& x) const {
        // The solver's x has no clock entries, yet Unpack reads them after the ellipse's values;
        // the zero tail gives it something to read until SolveClocks sets the offsets.
        Eigen::VectorXd all = Eigen::VectorXd::Zero(layout->size());
        all.head(x.size()) = x;
        Full f = layout->Unpack(all, clocks);
        SolveClocks(*data, clockEnds, f);
        return f;
    }
    int operator()(const Eigen::VectorXd& x, Eigen::VectorXd& f) const {
        f.resize(values());
        Residuals(*data, At(x), f);
        return 0;
    }
    int df(const Eigen::VectorXd& x, Eigen::MatrixXd& jac) const {
        JacobianParts parts = Jacobian(*data, *layout, At(x), MissSlopes::Secant);
        // Must come before shape is moved out: the residuals are taken with the clocks solved
        // again, so their slopes must include how the clocks follow the ellipse.
        Project(parts);
        jac = std::move(parts.shape);
        return 0;
    }
};

} // namespace

Layout::Layout(const Options& options, int clockCount) : circle_(options.circle), ratio_(options.ratio) {
    held_ = options.hold;
    // Options give the angle in degrees, all later code takes radians: 180 becomes π. Holding
    // takes radians already and does not convert.
    if (held_[PositionAngle])
        held_[PositionAngle] = *held_[PositionAngle] / DegreesPerRadian;
    size_ = clockCount; // the geometry's free count is added by Index
    Index();
}

void Layout::Index() {
    // Recovers the clock count from the old sizes, so Index can run again after a value is held.
    // With 5 free and 2 clocks, size_ is 7; holding one gives 7 - 5 = 2 clocks, then n = 4 and
    // size_ = 6.
    const int clocks = size_ - geometryFree_;
    int n = 0;
    for (int p = 0; p < ParameterCount; ++p) {
        // For a circle with nothing held, the centre and a take 0, 1 and 2, while b and P get -1.
        const bool tied = (p == SemiMinor && (circle_ || ratio_)) || (p == PositionAngle && circle_);
        index_[p] = held_[p] || tied ? -1 : n++;
    }
    geometryFree_ = n;
    size_ = n + clocks;
}

// Works on a copy. The positions after p move down by one, so a vector packed by one layout must
// not be unpacked by the other.
Layout Layout::Holding(int p, double value) const {
    Layout l = *this;
    l.held_[p] = value;
    l.Index();
    return l;
}

Eigen::VectorXd Layout::Pack(const Full& full) const {
    // Starts uninitialised: `full` must carry exactly one offset per clock of the layout, or
    // entries stay unset or are written past the end.
    Eigen::VectorXd x(size_);
    for (int p = 0; p < ParameterCount; ++p)
        if (index_[p] >= 0)
            x[index_[p]] = full.geometry[p];
    for (size_t c = 0; c < full.clocks.size(); ++c)
        x[geometryFree_ + int(c)] = full.clocks[c];
    return x;
}

Full Layout::Unpack(const Eigen::VectorXd& x, int clockCount) const {
    Full f;
    for (int p = 0; p < ParameterCount; ++p)
        f.geometry[p] = index_[p] >= 0 ? x[index_[p]] : held_[p].value_or(0.0);
    // The ties come after the loop because they need a's final value, free or held. They also
    // override a held b: with ratio 0.8 and a = 50, b is 40.
    if (circle_)
        f.geometry[SemiMinor] = f.geometry[SemiMajor];
    else if (ratio_)
        f.geometry[SemiMinor] = *ratio_ * f.geometry[SemiMajor];
    f.clocks.resize(clockCount);
    for (int c = 0; c < clockCount; ++c)
        f.clocks[c] = x[geometryFree_ + c];
    return f;
}

Eigen::VectorXd Layout::Gradient(int p, int n) const {
    // A held parameter keeps an all-zero gradient. A tied b moves with a: at ratio 0.8 it has 0.8
    // in a's place.
    Eigen::VectorXd g = Eigen::VectorXd::Zero(n);
    if (index_[p] >= 0)
        g[index_[p]] = 1.0;
    else if (p == SemiMinor && index_[SemiMajor] >= 0 && (circle_ || ratio_))
        g[index_[SemiMajor]] = circle_ ? 1.0 : *ratio_;
    return g;
}

Eigen::MatrixXd Layout::ShapeMap() const {
    Eigen::MatrixXd map(ParameterCount, geometryFree_);
    for (int p = 0; p < ParameterCount; ++p)
        map.row(p) = Gradient(p, geometryFree_).transpose();
    return map;
}

geometry::Shape ShapeOf(const Full& full) {
    const auto& g = full.geometry;
    return {g[CentreXParam], g[CentreYParam], g[SemiMajor], g[SemiMinor], g[PositionAngle]};
}

Point Moved(const Data& data, const Full& full, size_t i) {
    const End& e = data.ends[i];
    const int c = data.clockOf[i];
    if (c < 0)
        return {e.x, e.y};
    // Adding the offset to the record's times moves its ends on along their tracks.
    const double shift = full.clocks[c] * e.speed;
    return {e.x + shift * e.dirX, e.y + shift * e.dirY};
}

double EndResidual(const Data& data, const geometry::Shape& shape, const Full& full, size_t i) {
    const Point p = Moved(data, full, i);
    const End& e = data.ends[i];
    if (data.mode == ResidualMode::Track)
        return geometry::TrackResidual(shape, p.x, p.y, e.dirX, e.dirY, e.disappearance);
    return geometry::RadialResidual(shape, p.x, p.y);
}

double LimbFactor(const Data& data, const geometry::Shape& shape, const Full& full, size_t i) {
    if (data.mode != ResidualMode::Track)
        return 1.0;
    const End& e = data.ends[i];
    const Point p = Moved(data, full, i);
    // The track meets the limb where the end would lie without its residual.
    const double s = EndResidual(data, shape, full, i);
    double xi = 0.0, eta = 0.0;
    shape.Local(p.x - s * e.dirX, p.y - s * e.dirY, xi, eta);
    // The gradient of xi²/a² + eta²/b², without its factor 2, is normal to the limb; the next line
    // turns it back to the axes of the track's direction.
    const double gu = xi / (shape.a * shape.a), gw = eta / (shape.b * shape.b);
    const double nx = gu * shape.ux + gw * shape.wx, ny = gu * shape.uy + gw * shape.wy;
    const double norm = std::hypot(nx, ny);
    const double cosine = norm > 0.0 ? std::fabs(nx * e.dirX + ny * e.dirY) / norm : 0.0;
    constexpr double MostFactor = 10.0;
    // Testing the product avoids dividing by a zero cosine: 0.5 gives 2, while 0.05 would give 20
    // and is capped at 10.
    return cosine * MostFactor > 1.0 ? 1.0 / cosine : MostFactor;
}

double Reweight(Data& data, const Full& full) {
    const geometry::Shape shape = ShapeOf(full);
    double change = 0.0;
    for (size_t i = 0; i < data.ends.size(); ++i) {
        // LimbFactor does not read sigma, so overwriting it in the loop leaves later ends
        // unaffected. With timing 3 and a limb share of 4, σ is 5; from an old σ of 4 the change
        // is 0.25.
        const double sigma = std::hypot(data.timing[i], data.sigmaLimb * LimbFactor(data, shape, full, i));
        change = std::max(change, std::fabs(sigma - data.sigma[i]) / data.sigma[i]);
        data.sigma[i] = sigma;
    }
    return change;
}

double MissViolation(const Data& data, const geometry::Shape& shape, size_t m) {
    return std::max(0.0, geometry::InsideLength(shape, data.misses[m].track) - data.missThreshold[m]);
}

void Residuals(const Data& data, const Full& full, Eigen::Ref<Eigen::VectorXd> out) {
    const geometry::Shape shape = ShapeOf(full);
    Eigen::Index k = 0;
    for (size_t i = 0; i < data.ends.size(); ++i)
        out[k++] = EndResidual(data, shape, full, i) / data.sigma[i];
    // A clock without a prior still takes its row, as 0, so the row count matches data.rows() and
    // the misses start at a fixed place.
    for (size_t c = 0; c < data.clocks.size(); ++c)
        out[k++] = data.clocks[c].prior ? full.clocks[c] / *data.clocks[c].prior : 0.0;
    // One-sided: a miss that is met adds nothing, one violated by 0.3 km at σ 0.1 adds 9 to the
    // χ².
    for (size_t m = 0; m < data.misses.size(); ++m)
        out[k++] = MissViolation(data, shape, m) / data.missSigma[m];
}

Minimum Minimize(const Data& data, const Layout& layout, const Full& start) {
    const int clocks = int(start.clocks.size());
    Functor f{&data, &layout, clocks, EndsOfClocks(data)};
    Eigen::LevenbergMarquardt<Functor> lm(f);
    // The limit on evaluations grows with the unknowns: 3 free values allow 400.
    lm.parameters.maxfev = 100 * (layout.geometryFree() + 1);
    lm.parameters.xtol = 1e-10;
    lm.parameters.ftol = 1e-10;
    Eigen::VectorXd x = layout.Pack(start).head(layout.geometryFree());
    // Nothing to move: the start is the minimum.
    const auto status = x.size() ? lm.minimize(x) : Eigen::LevenbergMarquardtSpace::RelativeErrorTooSmall;
    Minimum m;
    // The solver moves x in place. Evaluating once more at the final x makes the clocks, the
    // residuals and the χ² belong to the same point.
    m.full = f.At(x);
    Eigen::VectorXd r(data.rows());
    Residuals(data, m.full, r);
    m.chi2 = r.squaredNorm();
    using namespace Eigen::LevenbergMarquardtSpace;
    // Stopping because the tolerances allow no further gain counts as converged. Eigen reports
    // improper input when there are fewer rows than free values, and x then stays at the start.
    m.converged = std::isfinite(m.chi2) && status != ImproperInputParameters &&
                  status != TooManyFunctionEvaluation && status != UserAsked;
    return m;
}

} // namespace fit::model
