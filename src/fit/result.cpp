#include "fit/result.h"
#include "common/constants.h"

#include "fit/geometry.h"
#include "fit/profile.h"

#include <Eigen/Dense>

#include <cmath>

namespace fit::result {

namespace {

using common::DegreesPerRadian;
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

// The covariance of the free values from the Jacobian of the weighted residuals, as the
// pseudo-inverse of JᵀJ; directions the data do not fix are marked so that no σ is made of them.
struct FreeCovariance {
    Eigen::MatrixXd c;
    Eigen::MatrixXd undetermined; // columns: directions of no information

    FreeCovariance(const model::Data& data, const model::Layout& layout, const model::Full& full) {
        c = Eigen::MatrixXd::Zero(layout.size(), layout.size());
        if (layout.size() == 0)
            return;
        const Eigen::MatrixXd j = model::Jacobian(data, layout, full);
        const Eigen::JacobiSVD<Eigen::MatrixXd> svd(j, Eigen::ComputeThinV);
        const Eigen::VectorXd s = svd.singularValues();
        const Eigen::MatrixXd& v = svd.matrixV();
        const double tolerance = 1e-9 * (s.size() ? s[0] : 0.0);
        std::vector<Eigen::Index> none;
        for (Eigen::Index k = 0; k < s.size(); ++k) {
            if (s[k] > tolerance && std::isfinite(s[k]))
                c += v.col(k) * v.col(k).transpose() / (s[k] * s[k]);
            else
                none.push_back(k);
        }
        undetermined.resize(layout.size(), Eigen::Index(none.size()));
        for (size_t k = 0; k < none.size(); ++k)
            undetermined.col(Eigen::Index(k)) = v.col(none[k]);
    }

    /// Whether the data fix the linear function of gradient g.
    bool Determined(const Eigen::VectorXd& g) const {
        return !undetermined.cols() || (undetermined.transpose() * g).cwiseAbs().maxCoeff() <= 1e-6;
    }

    /// 1σ of the linear function of gradient g, or none when it is constant or not determined.
    std::optional<double> Sigma(const Eigen::VectorXd& g, double scale) const {
        if (g.isZero() || !Determined(g))
            return std::nullopt;
        const double var = g.dot(c * g);
        if (!(var >= 0.0) || !std::isfinite(var))
            return std::nullopt;
        return std::sqrt(var) * scale;
    }
};

// The covariance of the five parameters from that of the free values: J C Jᵀ with J how the five
// move with the free values (P in degrees), scaled as the σ are.
std::optional<Covariance> EllipseCovariance(const model::Layout& layout, const FreeCovariance& cov,
                                            double scale) {
    Eigen::MatrixXd j(layout.size(), ParameterCount);
    for (int p = 0; p < ParameterCount; ++p) {
        j.col(p) = layout.Gradient(p, layout.size()) * (p == PositionAngle ? DegreesPerRadian : 1.0);
        if (!cov.Determined(j.col(p)))
            return std::nullopt;
    }
    const Eigen::MatrixXd c = (scale * scale) * (j.transpose() * cov.c * j);
    Covariance out;
    for (int p = 0; p < ParameterCount; ++p)
        for (int q = 0; q < ParameterCount; ++q)
            out[p][q] = c(p, q);
    return out;
}

std::optional<double> InDegrees(std::optional<double> v) {
    return v ? std::optional<double>(*v * DegreesPerRadian) : std::nullopt;
}

Interval Scaled(const Interval& i, double factor) {
    Interval s;
    if (i.low)
        s.low = *i.low * factor;
    if (i.high)
        s.high = *i.high * factor;
    return s;
}

void Profiles(const model::Data& data, const model::Layout& layout, const model::Minimum& best,
              const FreeCovariance& cov, double delta, Result& result) {
    const int n = layout.size();
    for (int p = 0; p < ParameterCount; ++p) {
        if (!layout.isFree(p))
            continue;
        const std::optional<double> sigma = cov.Sigma(layout.Gradient(p, n), 1.0);
        if (!sigma)
            continue;
        Interval i =
            profile::ProfileInterval(data, layout, best.full, best.chi2, delta, p, *sigma * std::sqrt(delta));
        if (p == PositionAngle) {
            i = Scaled(i, DegreesPerRadian);
            // The low end in [0, 180); the high end may then run past 180.
            if (i.low && i.high && *i.low < 0.0)
                i = {*i.low + 180.0, *i.high + 180.0};
        }
        result.profile[p] = i;
    }
    // A tied minor axis follows the major axis.
    if (!layout.isFree(SemiMinor) && result.profile[SemiMajor]) {
        const Eigen::VectorXd g = layout.Gradient(SemiMinor, n);
        if (layout.isFree(SemiMajor) && g[layout.indexOf(SemiMajor)] != 0.0)
            result.profile[SemiMinor] = Scaled(*result.profile[SemiMajor], g[layout.indexOf(SemiMajor)]);
    }
}

void Derived(const model::Full& f, const model::Layout& layout, const FreeCovariance& cov, double scale,
             Result& result) {
    const double a = f.geometry[SemiMajor], b = f.geometry[SemiMinor];
    const Eigen::VectorXd ga = layout.Gradient(SemiMajor, layout.size());
    const Eigen::VectorXd gb = layout.Gradient(SemiMinor, layout.size());
    result.oblateness.value = 1.0 - b / a;
    result.oblateness.sigma = cov.Sigma((b / (a * a)) * ga - (1.0 / a) * gb, scale);
    result.equivalentDiameter.value = 2.0 * std::sqrt(a * b);
    result.equivalentDiameter.sigma = cov.Sigma(std::sqrt(b / a) * ga + std::sqrt(a / b) * gb, scale);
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
    for (const Miss& m : data.misses) {
        const geometry::Approach a = geometry::ClosestApproach(shape, m.track);
        result.misses.push_back({m.row, a.distance, a.distance < -0.01, a.track, a.limb});
    }
    for (size_t c = 0; c < data.clocks.size(); ++c) {
        Eigen::VectorXd g = Eigen::VectorXd::Zero(layout.size());
        g[layout.clockIndex(int(c))] = 1.0;
        result.clocks.push_back({data.clocks[c].row, f.clocks[c], cov.Sigma(g, scale)});
    }
}

} // namespace

void Complete(const model::Data& data, const model::Layout& layout, const Options& options,
              model::Minimum best, Result& result) {
    Standardise(best.full, layout);
    const auto& g = best.full.geometry;
    result.converged = best.converged;
    result.ellipse = {g[CentreXParam], g[CentreYParam], g[SemiMajor], g[SemiMinor],
                      g[PositionAngle] * DegreesPerRadian};
    result.chi2 = best.chi2;
    int priors = 0;
    for (const Clock& c : data.clocks)
        priors += c.prior ? 1 : 0;
    result.dof = int(data.ends.size()) + priors - layout.size();
    if (result.dof > 0)
        result.chi2PerDof = best.chi2 / result.dof;
    // Unknown σ: the scatter of the ends about the fit stands for them.
    const bool scaled = result.unitSigmas && result.dof > 0;
    const double scale = scaled ? std::sqrt(*result.chi2PerDof) : 1.0;
    const double delta = scaled ? *result.chi2PerDof : 1.0;
    const FreeCovariance cov(data, layout, best.full);
    for (int p = 0; p < ParameterCount; ++p) {
        result.sigma[p] = cov.Sigma(layout.Gradient(p, layout.size()), scale);
        if (p == PositionAngle)
            result.sigma[p] = InDegrees(result.sigma[p]);
    }
    result.covariance = EllipseCovariance(layout, cov, scale);
    if (options.profiles)
        Profiles(data, layout, best, cov, delta, result);
    Derived(best.full, layout, cov, scale, result);
    Lists(data, layout, best.full, cov, scale, result);
}

} // namespace fit::result
