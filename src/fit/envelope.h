#pragma once

#include "fit/fit.h"

#include <optional>
#include <vector>

// The ±1σ envelope of a fitted limb: how far the limb may lie from where the fit puts it, along
// its outward normal, by the covariance of the five parameters.
namespace fit {

/// The limb point of eccentric anomaly t (radians): centre + a cos t u + b sin t w, u along the
/// major axis (P from +y towards +x) and w along the minor axis.
Point LimbPoint(const Ellipse& e, double t);

/// 1σ of the limb's displacement along its outward normal at eccentric anomaly t, km: √(gᵀ C g),
/// g the gradient of the limb point's signed normal distance by the five parameters and C their
/// covariance (P in degrees, as Result::covariance holds it).
double LimbSigma(const Ellipse& e, const Covariance& c, double t);

/// The limb moved along its outward normal by -σ (inner) and +σ (outer), at `points` eccentric
/// anomalies evenly spaced from 0, each curve closed by repeating its first point.
struct Envelope {
    std::vector<Point> inner, outer;
};
Envelope EnvelopeOf(const Ellipse& e, const Covariance& c, int points = 360);

/// The envelope of a fit's ellipse; none without a fit or without its covariance.
std::optional<Envelope> EnvelopeOf(const Result& result, int points = 360);

} // namespace fit
