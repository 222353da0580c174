#pragma once

#include "lightcurve/likelihood.h"

// The continuous maximum-likelihood fit of the two edges, and their 1σ from the profile of the
// likelihood.
namespace lightcurve::detail {

struct EdgeFit {
    double D = 0.0, R = 0.0; ///< s
    Mode mode;
    Levels levels;
    double sigmaD = 0.0, sigmaR = 0.0; ///< s; 0 until EdgeSigmas
};

/// The edges D < R of the greatest likelihood near D0 and R0 (within `reach` s of each, and
/// within the curve), the levels free as Mode says for the event's length and frames inside.
EdgeFit FitEdges(const Likelihood& likelihood, double D0, double R0, double reach);

/// Sets sigmaD and sigmaR from the profile of −2 ln L (minimised over the other edge and the
/// levels): the root-mean-square distance from the best edge under the relative likelihood,
/// which is the half-width of the Δ(−2 ln L) = 1 interval where the profile is a parabola, and
/// takes in a second minimum of the likelihood in a neighbouring frame.
void EdgeSigmas(const Likelihood& likelihood, EdgeFit& fit);

} // namespace lightcurve::detail
