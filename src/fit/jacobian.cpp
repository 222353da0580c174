/*
 * Linearises the fit's weighted residuals about a given ellipse and finds the clock offsets that
 * suit that ellipse. The rows keep one order throughout: the ends, one prior per clock, the
 * misses. A row depends on at most one clock, so JacobianParts holds a single clock slope and a
 * clock index per row instead of full columns. SolveClocks settles the offsets in a Full, Jacobian
 * takes the slopes at the offsets it finds there, and Project then removes the clocks from the
 * ellipse's columns.
 */
#include "fit/derivatives.h"
#include "fit/model.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace fit::model {

namespace {

using geometry::Gradient;

// The residual of end i with its clock offset `offset`, and its derivative by the offset.
double EndAt(const Data& data, const geometry::Shape& shape, size_t i, double offset, double& slope) {
    const End& e = data.ends[i];
    // A positive offset makes the end later, so it moves forward along its track: 0.5 s at 8 km/s
    // is 4 km. The slopes below are per km moved, and the factor speed turns them into km per
    // second of offset.
    const double shift = offset * e.speed;
    const double x = e.x + shift * e.dirX, y = e.y + shift * e.dirY;
    if (data.mode == ResidualMode::Track) {
        slope = geometry::TrackResidualMoveSlope(shape, x, y, e.dirX, e.dirY) * e.speed;
        return geometry::TrackResidual(shape, x, y, e.dirX, e.dirY, e.disappearance);
    }
    slope = geometry::RadialResidualGradient(shape, x, y, e.dirX, e.dirY)[geometry::ByMove] * e.speed;
    return geometry::RadialResidual(shape, x, y);
}

// The χ² of one clock's ends and prior at `offset`, with its derivative and the Gauss–Newton
// curvature.
double ClockCost(const Data& data, const geometry::Shape& shape, const std::vector<int>& ends,
                 std::optional<double> prior, double offset, double& gradient, double& curvature) {
    double cost = 0.0;
    gradient = curvature = 0.0;
    for (int i : ends) {
        double slope = 0.0;
        const double r = EndAt(data, shape, size_t(i), offset, slope) / data.sigma[size_t(i)];
        slope /= data.sigma[size_t(i)];
        // Gradient and curvature both leave out the factor 2 of the true derivatives of r²; it
        // cancels in the step -gradient / curvature.
        cost += r * r, gradient += r * slope, curvature += slope * slope;
    }
    if (prior) {
        const double r = offset / *prior;
        cost += r * r, gradient += r / *prior, curvature += 1.0 / (*prior * *prior);
    }
    return cost;
}

// Damped Gauss–Newton in one variable, starting from 0 whatever offset was held before. For one
// end 6 km late at 10 km/s with σ 2 km, no prior and a track that crosses the ellipse, r is 3 and
// the slope 5, so the gradient is 15, the curvature 25 and the step -0.6 s; that brings the
// residual to 0 and the loop ends after one step.
double SolveClock(const Data& data, const geometry::Shape& shape, const std::vector<int>& ends,
                  std::optional<double> prior) {
    double offset = 0.0, gradient = 0.0, curvature = 0.0;
    double cost = ClockCost(data, shape, ends, prior, offset, gradient, curvature);
    // Without a prior, ends that do not respond to the offset (speed 0) give curvature 0; the
    // offset then stays 0 and nothing is divided by 0.
    for (int k = 0; k < 50 && curvature > 0.0 && std::isfinite(cost); ++k) {
        double step = -gradient / curvature, trial = offset, trialCost = cost, g = 0.0, c = 0.0;
        for (int half = 0; half < 40; ++half, step *= 0.5) {
            trial = offset + step;
            trialCost = ClockCost(data, shape, ends, prior, trial, g, c);
            if (trialCost <= cost)
                break;
        }
        // Reached when 40 halvings still raise the χ²; written as a negation so that a NaN cost
        // stops here too and the last good offset is kept.
        if (!(trialCost <= cost))
            break;
        // Settled when the step was nothing, or when it took the slope to nothing (the one
        // step of residuals linear in the offset).
        const bool settled = std::fabs(step) <= 1e-13 * std::max(1.0, std::fabs(trial)) ||
                             std::fabs(g) <= 1e-12 * std::fabs(gradient);
        offset = trial, cost = trialCost, gradient = g, curvature = c;
        if (settled)
            break;
    }
    return offset;
}

// How the five parameters change with the free values of the ellipse, the columns past those
// values 0 (a fixed size: one row's product costs no allocation).
using ShapeMap = Eigen::Matrix<double, ParameterCount, ParameterCount>;
ShapeMap MapOf(const Layout& layout) {
    ShapeMap map = ShapeMap::Zero();
    map.leftCols(layout.geometryFree()) = layout.ShapeMap();
    return map;
}

// The derivatives of a gradient by the free values of the ellipse, a and b with the sign the
// shape gives them.
Eigen::Matrix<double, 1, ParameterCount> ByFreeValues(const Gradient& g, const geometry::Shape& shape,
                                                      const ShapeMap& map, double scale) {
    // The shape uses the size of a given axis, so for a = -50 its slope by a changes sign; an axis
    // held at the floor has slope 0.
    Eigen::Matrix<double, 1, ParameterCount> five;
    five << g[geometry::ByX0], g[geometry::ByY0], g[geometry::ByA] * shape.da, g[geometry::ByB] * shape.db,
        g[geometry::ByP];
    return (five * map) * scale;
}

// The misses' rows as forward differences of their violated lengths (the step the square root
// of the double's precision times the value, at least that of a value of 1).
void MissSecants(const Data& data, const Layout& layout, const Full& full, Eigen::Ref<Eigen::MatrixXd> rows) {
    constexpr double Step = 1.5e-8;
    // Each free value is stepped through the map, so parameters tied to it move along with it.
    const Eigen::MatrixXd map = layout.ShapeMap();
    const Eigen::VectorXd x = layout.Pack(full);
    const geometry::Shape shape = ShapeOf(full);
    for (Eigen::Index j = 0; j < map.cols(); ++j) {
        const double h = Step * std::max(1.0, std::fabs(x[j]));
        Full moved = full;
        for (int p = 0; p < ParameterCount; ++p)
            moved.geometry[size_t(p)] += map(p, j) * h;
        const geometry::Shape step = ShapeOf(moved);
        for (size_t m = 0; m < data.misses.size(); ++m)
            rows(Eigen::Index(m), j) =
                (MissViolation(data, step, m) - MissViolation(data, shape, m)) / h / data.missSigma[m];
    }
}

} // namespace

// A negative clockOf marks an end without a clock; a clock without ends keeps an empty list.
std::vector<std::vector<int>> EndsOfClocks(const Data& data) {
    std::vector<std::vector<int>> ends(data.clocks.size());
    for (size_t i = 0; i < data.ends.size(); ++i)
        if (data.clockOf[i] >= 0)
            ends[size_t(data.clockOf[i])].push_back(int(i));
    return ends;
}

// With the ellipse fixed, no end or prior involves two clocks, so each offset can be minimised
// alone. clockEnds must come from EndsOfClocks on the same data, and full.clocks must already have
// one entry per clock.
void SolveClocks(const Data& data, const std::vector<std::vector<int>>& clockEnds, Full& full) {
    const geometry::Shape shape = ShapeOf(full);
    for (size_t c = 0; c < data.clocks.size(); ++c)
        full.clocks[c] = SolveClock(data, shape, clockEnds[c], data.clocks[c].prior);
}

JacobianParts Jacobian(const Data& data, const Layout& layout, const Full& full, MissSlopes misses) {
    const geometry::Shape shape = ShapeOf(full);
    const ShapeMap map = MapOf(layout);
    const Eigen::Index free = layout.geometryFree();
    JacobianParts parts;
    parts.clocks = int(data.clocks.size());
    parts.shape = Eigen::MatrixXd::Zero(data.rows(), layout.geometryFree());
    parts.clock = Eigen::VectorXd::Zero(data.rows());
    parts.clockOf.assign(size_t(data.rows()), -1);
    Eigen::Index k = 0;
    for (size_t i = 0; i < data.ends.size(); ++i, ++k) {
        const End& e = data.ends[i];
        const Point p = Moved(data, full, i);
        const Gradient g =
            data.mode == ResidualMode::Track
                ? geometry::TrackResidualGradient(shape, p.x, p.y, e.dirX, e.dirY, e.disappearance)
                : geometry::RadialResidualGradient(shape, p.x, p.y, e.dirX, e.dirY);
        parts.shape.row(k) = ByFreeValues(g, shape, map, 1.0 / data.sigma[i]).head(free);
        parts.clockOf[size_t(k)] = data.clockOf[i];
        parts.clock[k] = data.clockOf[i] >= 0 ? g[geometry::ByMove] * e.speed / data.sigma[i] : 0.0;
    }
    // A clock without a prior keeps its row, filled with zeros, so the misses' rows start at the
    // same place either way.
    for (size_t c = 0; c < data.clocks.size(); ++c, ++k) {
        parts.clockOf[size_t(k)] = int(c);
        parts.clock[k] = data.clocks[c].prior ? 1.0 / *data.clocks[c].prior : 0.0;
    }
    if (misses == MissSlopes::Secant) {
        // The misses are the last rows, and the block is written in place.
        MissSecants(data, layout, full, parts.shape.bottomRows(Eigen::Index(data.misses.size())));
        return parts;
    }
    // A miss within its threshold leaves its row 0, as the constraint acts on one side only.
    for (size_t m = 0; m < data.misses.size(); ++m, ++k)
        if (MissViolation(data, shape, m) > 0.0)
            parts.shape.row(k) = ByFreeValues(geometry::InsideLengthGradient(shape, data.misses[m].track),
                                              shape, map, 1.0 / data.missSigma[m])
                                     .head(free);
    return parts;
}

// Makes each ellipse column orthogonal to every clock's column and keeps in response how far each
// offset follows a unit change of a free value. With clock slopes 2, 2 and ellipse slopes 1, 3,
// the norm and cross are both 8, the response is -1 and the rows become -1, 1. It overwrites
// shape, so a second call would find nearly nothing left and lose the response.
void Project(JacobianParts& parts) {
    const Eigen::Index clocks = parts.clocks;
    parts.norms.assign(size_t(clocks), 0.0);
    Eigen::MatrixXd cross = Eigen::MatrixXd::Zero(parts.shape.cols(), clocks);
    for (Eigen::Index k = 0; k < parts.shape.rows(); ++k)
        if (const int c = parts.clockOf[size_t(k)]; c >= 0) {
            parts.norms[size_t(c)] += parts.clock[k] * parts.clock[k];
            cross.col(c) += parts.clock[k] * parts.shape.row(k).transpose();
        }
    // A clock whose column is 0 (ends of speed 0) follows nothing and takes nothing out.
    parts.response = Eigen::MatrixXd::Zero(parts.shape.cols(), clocks);
    for (Eigen::Index c = 0; c < clocks; ++c)
        if (parts.norms[size_t(c)] > 0.0)
            parts.response.col(c) = -cross.col(c) / parts.norms[size_t(c)];
    for (Eigen::Index k = 0; k < parts.shape.rows(); ++k)
        if (const int c = parts.clockOf[size_t(k)]; c >= 0)
            parts.shape.row(k) += parts.clock[k] * parts.response.col(c).transpose();
}

// Spreads the compact form into one column per free parameter, clocks included; it uses the parts
// before Project, so the ellipse's columns still hold the slopes at fixed offsets.
Eigen::MatrixXd DenseJacobian(const Data& data, const Layout& layout, const Full& full) {
    const JacobianParts parts = Jacobian(data, layout, full);
    Eigen::MatrixXd jac = Eigen::MatrixXd::Zero(data.rows(), layout.size());
    jac.leftCols(layout.geometryFree()) = parts.shape;
    for (Eigen::Index k = 0; k < jac.rows(); ++k)
        if (const int c = parts.clockOf[size_t(k)]; c >= 0)
            jac(k, layout.clockIndex(c)) = parts.clock[k];
    return jac;
}

} // namespace fit::model
