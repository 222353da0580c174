#pragma once

#include "fit/fit.h"
#include "fit/geometry.h"

#include <Eigen/Core>

#include <array>
#include <optional>
#include <vector>

// The least-squares problem of one fit: which parameters are free, and the vector of weighted
// residuals whose sum of squares is the χ².
namespace fit::model {

/// Every parameter of the model: the five of the ellipse (P in radians) and one clock offset
/// (s) per clock record.
struct Full {
    std::array<double, ParameterCount> geometry{};
    std::vector<double> clocks;
};

/// Which of the full parameters the optimiser moves. A parameter is free, held at a value, or
/// tied (b to a for a circle or a held ratio; P unused for a circle).
class Layout {
public:
    Layout(const Options& options, int clockCount);

    /// The same layout with parameter `p` held at `value` (P in radians).
    Layout Holding(int p, double value) const;

    int size() const { return size_; }
    bool isFree(int p) const { return index_[p] >= 0; }
    int indexOf(int p) const { return index_[p]; }
    int clockIndex(int clock) const { return geometryFree_ + clock; }
    int geometryFree() const { return geometryFree_; }

    /// The free values of `full`; held values of `full` are ignored.
    Eigen::VectorXd Pack(const Full& full) const;
    /// The full parameters of free values `x`.
    Full Unpack(const Eigen::VectorXd& x, int clockCount) const;
    /// How a and b change with the free values (for the derived values' σ).
    Eigen::VectorXd Gradient(int p, int n) const;
    /// How the five parameters change with the free values of the ellipse (the first
    /// geometryFree() of the free values): row p is Gradient(p, geometryFree()).
    Eigen::MatrixXd ShapeMap() const;

private:
    void Index();
    std::array<std::optional<double>, ParameterCount> held_;
    bool circle_ = false;
    std::optional<double> ratio_;
    std::array<int, ParameterCount> index_{};
    int geometryFree_ = 0;
    int size_ = 0;
};

/// The fixed data of the problem, σ worked out.
struct Data {
    std::vector<End> ends;
    std::vector<double> sigma;  ///< σ_i of each end, km
    std::vector<double> timing; ///< the timing share of σ_i, σ_t × speed, km
    double sigmaLimb = 0.0;     ///< the limb allowance, km
    std::vector<int> clockOf;   ///< each end's clock, or -1
    std::vector<Clock> clocks;  ///< only clocks of records with an end
    std::vector<Miss> misses;
    /// Each miss's threshold, km: the length of its track the profile may cover unseen (the
    /// exposure times the speed, at least 0.1 km).
    std::vector<double> missThreshold;
    std::vector<double> missSigma; ///< km: half the threshold, at least 0.1 km, with the limb allowance
    ResidualMode mode = ResidualMode::Track;
    int rows() const { return int(ends.size() + clocks.size() + misses.size()); }
};

/// The position of end i with its clock offset applied.
Point Moved(const Data& data, const Full& full, size_t i);

/// The residual of end i in the data's mode, km.
double EndResidual(const Data& data, const geometry::Shape& shape, const Full& full, size_t i);

geometry::Shape ShapeOf(const Full& full);

/// How much of a limb allowance lies along the track of end i in track mode: 1/|cos| of the angle
/// between the track and the limb's normal where the track meets the limb (where it passes
/// nearest, when it misses), at most 10. 1 in radial mode, whose residuals lie along the normal.
double LimbFactor(const Data& data, const geometry::Shape& shape, const Full& full, size_t i);

/// σ_i = √(timing² + (limb allowance × LimbFactor)²) at `full`; the largest relative change.
double Reweight(Data& data, const Full& full);

/// How far miss m is violated at `shape`: the length of its track inside the profile beyond its
/// threshold, km (0 when it is met).
double MissViolation(const Data& data, const geometry::Shape& shape, size_t m);

/// The weighted residuals: ends over their σ, clock offsets over their priors (0 for a free
/// clock), then each miss's violation over its σ.
void Residuals(const Data& data, const Full& full, Eigen::Ref<Eigen::VectorXd> out);

/// A minimum found by the optimiser from one start.
struct Minimum {
    Full full;
    double chi2 = 0.0;
    bool converged = false;
};

/// Levenberg–Marquardt (MINPACK's, as Eigen carries it) from `start` in `layout`, over the free
/// values of the ellipse alone: at each of them every clock offset takes its own best value
/// (SolveClocks), so the start's clock offsets are not used.
Minimum Minimize(const Data& data, const Layout& layout, const Full& start);

/// The ends of each clock, by the clock's index.
std::vector<std::vector<int>> EndsOfClocks(const Data& data);

/// Sets each clock offset of `full` to the one that minimises the χ² of its record's ends and its
/// prior, the ellipse held (Gauss–Newton from 0 with halved steps where the χ² would rise; one
/// step where the ends' tracks cross the limb, whose residuals are then linear in the offset).
void SolveClocks(const Data& data, const std::vector<std::vector<int>>& clockEnds, Full& full);

/// The Jacobian of the weighted residuals in the structure the clocks give it: each row depends
/// on the free values of the ellipse and on at most one clock offset.
struct JacobianParts {
    Eigen::MatrixXd shape;    ///< rows × the free values of the ellipse
    Eigen::VectorXd clock;    ///< each row's derivative by its clock offset (0 without one)
    std::vector<int> clockOf; ///< each row's clock, or -1
    int clocks = 0;
    std::vector<double> norms; ///< for each clock, the squared norm of its column
    /// For each clock (column), how its best offset follows the free values of the ellipse; set by
    /// Project.
    Eigen::MatrixXd response;
};

/// How the misses' rows are taken. Where a miss's track grazes the limb its violated length grows
/// as the square root of the depth: the exact slope is steep without bound there, and
/// Gauss–Newton steps taken on it stall short of the minimum. The solver takes the secant over a
/// small step instead, which stays finite.
enum class MissSlopes { Exact, Secant };

/// The derivatives of the weighted residuals at `full`: analytic for the track and radial
/// residuals, the clock offsets and priors, and (Exact) the misses' violated lengths.
JacobianParts Jacobian(const Data& data, const Layout& layout, const Full& full,
                       MissSlopes misses = MissSlopes::Exact);

/// Takes each clock's column out of the rows of its record: `parts.shape` becomes the Jacobian of
/// the residuals with every clock offset at its best (the rows less their projection on the
/// clock's column), whose normal matrix is the Schur complement of the clocks' diagonal block;
/// sets `parts.response`.
void Project(JacobianParts& parts);

/// The dense Jacobian by all the free values, clock offsets included (for checks).
Eigen::MatrixXd DenseJacobian(const Data& data, const Layout& layout, const Full& full);

} // namespace fit::model
