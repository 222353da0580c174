#pragma once

#include "fit/fit.h"
#include "fit/model.h"

#include <Eigen/Core>

#include <optional>

// The covariance of a fit's free values from the Jacobian of its weighted residuals, and what
// each row of the problem contributes to it.
namespace fit::covariance {

/// The pseudo-inverse of JᵀJ at a minimum; directions the data do not fix are marked so that no
/// σ is made of them.
struct FreeCovariance {
    Eigen::MatrixXd c;
    Eigen::MatrixXd undetermined; ///< columns: directions of no information
    /// Each row's leverage, the diagonal of J (JᵀJ)⁺ Jᵀ: the share of the solution's information
    /// that the row carries (0 to 1; they add up to the determined parameters).
    Eigen::VectorXd leverage;

    FreeCovariance(const model::Data& data, const model::Layout& layout, const model::Full& full);

    /// Whether the data fix the linear function of gradient g.
    bool Determined(const Eigen::VectorXd& g) const;

    /// 1σ of the linear function of gradient g times `scale`, or none when it is constant or not
    /// determined.
    std::optional<double> Sigma(const Eigen::VectorXd& g, double scale) const;
};

/// The covariance of the five parameters from that of the free values: J C Jᵀ with J how the five
/// move with the free values (P in degrees), times scale²; none when one is not determined.
std::optional<Covariance> EllipseCovariance(const model::Layout& layout, const FreeCovariance& cov,
                                            double scale);

} // namespace fit::covariance
