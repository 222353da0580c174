#pragma once

#include <optional>
#include <vector>

// How short an event a curve could have shown: the noise, the frame rate and the boxes
// searched decide it.
namespace lightcurve::detail {

struct Detection {
    double depth = 0.0;           ///< B − A of a full disappearance, signal units
    double sigma = 0.0;           ///< σ_B
    double phi = 0.0;             ///< lag-1 correlation of the noise
    int frames = 0;               ///< frames of the curve
    double trials = 0.0;          ///< boxes searched
    double dof = 1e9;             ///< independent samples behind σ
    double falsePositive = 0.001; ///< the bound an event must come under
    double probability = 0.9;     ///< of coming under it
};

/// The shortest event, in frames, whose best box, at the worst phase of its edges within a
/// frame, reaches the z the false-positive bound needs with the given probability; nothing
/// when no event up to half the curve does.
std::optional<double> ShortestDetectable(const Detection& d);

} // namespace lightcurve::detail
