#include "fit/covariance.h"
#include "common/constants.h"

#include <Eigen/Dense>

#include <cmath>
#include <vector>

namespace fit::covariance {

FreeCovariance::FreeCovariance(const model::Data& data, const model::Layout& layout,
                               const model::Full& full) {
    c = Eigen::MatrixXd::Zero(layout.size(), layout.size());
    leverage = Eigen::VectorXd::Zero(data.rows());
    if (layout.size() == 0)
        return;
    const Eigen::MatrixXd j = model::Jacobian(data, layout, full);
    const Eigen::JacobiSVD<Eigen::MatrixXd> svd(j, Eigen::ComputeThinU | Eigen::ComputeThinV);
    const Eigen::VectorXd s = svd.singularValues();
    const Eigen::MatrixXd& u = svd.matrixU();
    const Eigen::MatrixXd& v = svd.matrixV();
    const double tolerance = 1e-9 * (s.size() ? s[0] : 0.0);
    std::vector<Eigen::Index> none;
    for (Eigen::Index k = 0; k < s.size(); ++k) {
        if (s[k] > tolerance && std::isfinite(s[k])) {
            c += v.col(k) * v.col(k).transpose() / (s[k] * s[k]);
            leverage += u.col(k).cwiseAbs2();
        } else {
            none.push_back(k);
        }
    }
    undetermined.resize(layout.size(), Eigen::Index(none.size()));
    for (size_t k = 0; k < none.size(); ++k)
        undetermined.col(Eigen::Index(k)) = v.col(none[k]);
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
