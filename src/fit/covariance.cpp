#include "fit/covariance.h"
#include "common/constants.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <vector>

namespace fit::covariance {

namespace {

// The free values' direction of a direction `v` of the ellipse's free values along which the
// reduced Jacobian does not change: the clocks follow it as their best offsets do.
Eigen::VectorXd FullDirection(const model::JacobianParts& parts, const Eigen::VectorXd& v, int size) {
    Eigen::VectorXd d = Eigen::VectorXd::Zero(size);
    d.head(v.size()) = v;
    d.tail(parts.clocks) = parts.response.transpose() * v;
    return d.normalized();
}

} // namespace

// With the clocks taken out of their records' rows (model::Project), the normal matrix of the
// ellipse's values is the Schur complement S of the clocks' diagonal block D; the inverse is then
// S⁻¹ for the ellipse, S⁻¹K beside it and D⁻¹ + KᵀS⁻¹K for the clocks, K how the clocks' best
// offsets follow the ellipse. Without clocks this is the pseudo-inverse of JᵀJ by the SVD of J.
FreeCovariance::FreeCovariance(const model::Data& data, const model::Layout& layout,
                               const model::Full& full) {
    c = Eigen::MatrixXd::Zero(layout.size(), layout.size());
    leverage = Eigen::VectorXd::Zero(data.rows());
    if (layout.size() == 0)
        return;
    model::JacobianParts parts = model::Jacobian(data, layout, full);
    model::Project(parts);
    const int g = layout.geometryFree(), clocks = parts.clocks;
    std::vector<Eigen::VectorXd> none;
    Eigen::MatrixXd shape = Eigen::MatrixXd::Zero(g, g);
    double largest = 0.0;
    for (double n : parts.norms)
        largest = std::max(largest, std::sqrt(n));
    if (g > 0) {
        const Eigen::JacobiSVD<Eigen::MatrixXd> svd(parts.shape, Eigen::ComputeThinU | Eigen::ComputeThinV);
        const Eigen::VectorXd s = svd.singularValues();
        const Eigen::MatrixXd& u = svd.matrixU();
        const Eigen::MatrixXd& v = svd.matrixV();
        largest = std::max(largest, s.size() ? s[0] : 0.0);
        const double tolerance = 1e-9 * (s.size() ? s[0] : 0.0);
        for (Eigen::Index k = 0; k < s.size(); ++k) {
            if (s[k] > tolerance && std::isfinite(s[k])) {
                shape += v.col(k) * v.col(k).transpose() / (s[k] * s[k]);
                leverage += u.col(k).cwiseAbs2();
            } else {
                none.push_back(FullDirection(parts, v.col(k), layout.size()));
            }
        }
    }
    const Eigen::MatrixXd& follow = parts.response;
    c.topLeftCorner(g, g) = shape;
    c.topRightCorner(g, clocks) = shape * follow;
    c.bottomLeftCorner(clocks, g) = follow.transpose() * shape;
    c.bottomRightCorner(clocks, clocks) = follow.transpose() * shape * follow;
    std::vector<bool> fixed(size_t(clocks), false);
    for (int k = 0; k < clocks; ++k) {
        const double n = parts.norms[size_t(k)];
        fixed[size_t(k)] = std::sqrt(n) > 1e-9 * largest && std::isfinite(n);
        if (fixed[size_t(k)])
            c(g + k, g + k) += 1.0 / n;
        else
            none.push_back(Eigen::VectorXd::Unit(layout.size(), g + k));
    }
    for (Eigen::Index k = 0; k < leverage.size(); ++k)
        if (const int clock = parts.clockOf[size_t(k)]; clock >= 0 && fixed[size_t(clock)])
            leverage[k] += parts.clock[k] * parts.clock[k] / parts.norms[size_t(clock)];
    undetermined.resize(layout.size(), Eigen::Index(none.size()));
    for (size_t k = 0; k < none.size(); ++k)
        undetermined.col(Eigen::Index(k)) = none[k];
}

bool FreeCovariance::Determined(const Eigen::VectorXd& g) const {
    return !undetermined.cols() || (undetermined.transpose() * g).cwiseAbs().maxCoeff() <= 1e-6;
}

std::optional<double> FreeCovariance::Sigma(const Eigen::VectorXd& g, double scale) const {
    if (g.isZero() || !Determined(g))
        return std::nullopt;
    const double var = g.dot(c * g);
    if (!(var >= 0.0) || !std::isfinite(var))
        return std::nullopt;
    return std::sqrt(var) * scale;
}

std::optional<Covariance> EllipseCovariance(const model::Layout& layout, const FreeCovariance& cov,
                                            double scale) {
    Eigen::MatrixXd j(layout.size(), ParameterCount);
    for (int p = 0; p < ParameterCount; ++p) {
        j.col(p) = layout.Gradient(p, layout.size()) * (p == PositionAngle ? common::DegreesPerRadian : 1.0);
        if (!cov.Determined(j.col(p)))
            return std::nullopt;
    }
    const Eigen::MatrixXd m = (scale * scale) * (j.transpose() * cov.c * j);
    Covariance out;
    for (int p = 0; p < ParameterCount; ++p)
        for (int q = 0; q < ParameterCount; ++q)
            out[p][q] = m(p, q);
    return out;
}

} // namespace fit::covariance
