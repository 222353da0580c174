#pragma once

#include <vector>

// The noise of a light curve as the search and the false-positive bound see it: Gaussian, with
// the correlation of consecutive frames of a first-order autoregression (the simplest model of
// the slow scintillation and seeing of real curves).
namespace lightcurve::detail {

/// The robust σ of white noise from the differences of consecutive values (the median absolute
/// deviation, so that the edges of an event do not count); 0 for fewer than 3 values.
double DifferenceSigma(const std::vector<double>& y);

/// The lag-1 correlation of an autoregression from the robust σ of the differences of
/// values one and two frames apart (an event's edges do not count); from 0 to 0.95.
double DifferenceCorrelation(const std::vector<double>& y);

/// How many times the variance of a mean of `frames` consecutive frames exceeds σ² / frames
/// for lag-1 correlation `phi` (0 <= phi < 1): 1 for white noise, (1 + φ)/(1 − φ) for long means.
double VarianceFactor(double phi, double frames);

/// The probability that a standard normal variable exceeds z.
double UpperTail(double z);

/// The standard normal z of the same upper tail as Student's t with `dof` degrees of freedom
/// (a z whose σ comes from `dof` independent samples).
double StudentEquivalent(double t, double dof);

/// The z above which a standard normal variable lies with probability p (0 < p < 1).
double UpperTailInverse(double p);

} // namespace lightcurve::detail
