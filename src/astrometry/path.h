#pragma once

#include "astrometry/astrometry.h"

#include <array>
#include <optional>
#include <vector>

// The shadow's path on the Earth from the fitted profile: ground points of the WGS84 ellipsoid
// at sea level found as the exact inverse of the reduction's observer place on the fundamental
// plane. Standard C++ only, 64-bit.
namespace astrometry {

/// The fundamental plane of one reduction: the star's apparent place and the sidereal time.
struct Plane {
    double starRA = 0.0, starDec = 0.0; ///< apparent place at the event date, radians
    double theta0 = 0.0;                ///< Greenwich sidereal time at 0h UT, radians
};

struct GroundPoint {
    double longitude = 0.0, latitude = 0.0; ///< degrees, east positive, geodetic (WGS84)
};

/// The point at sea level whose place on the fundamental plane at `hours` (UT from 0h of the
/// event date) is (x, y) Earth radii, as the reduction computes an observer's place: on the
/// side of the Earth facing the star. None when (x, y) lies off the Earth's outline or the star
/// is below the horizon there.
std::optional<GroundPoint> GroundPointAt(const Plane& plane, double hours, double x, double y);

/// A covariance of the fit's five parameters x0, y0, a, b, P (km, P in degrees), in that order.
using ProfileCovariance = std::array<std::array<double, 5>, 5>;

/// The ellipse of the fitted profile in the chord frame: semi-axes and position angle, and the
/// fit's covariance of its centre and shape for the 1σ limits.
struct Profile {
    double a = 0.0, b = 0.0;                     ///< km
    double P = 0.0;                              ///< degrees from north towards east
    std::optional<ProfileCovariance> covariance; ///< none: no 1σ limits
};

/// One line of the path: its vertices in time order, each with its UT.
struct PathLine {
    enum class Kind { Centre, Limit, Sigma } kind = Kind::Centre;
    int side = 0;  ///< for limits: +1 on the left of the motion, -1 on the right; 0 for the centre
    int shift = 0; ///< for 1σ limits: +1 the limit moved outwards by its 1σ, -1 inwards
    std::vector<GroundPoint> points;
    std::vector<double> hours;
};

/// The cross-track extent of a limit and its 1σ, km: how far the limit lies from the shadow's
/// reference track along the unit normal (mx, my) of the relative motion on its side,
/// m·(-x0, -y0) + H(m) with H the profile's half width across the motion, and the 1σ of that
/// from the covariance by first-order propagation, √(gᵀ C g) with g its gradient in x0, y0,
/// a, b and P (degrees). 0 without a covariance.
double LimitSigma(const Profile& profile, double mx, double my);

/// The centre line (the ground track of the shadow's centre) and the two limits (where the
/// track of a ground point relative to the shadow, the point's own motion with the Earth's
/// rotation taken off, just touches the profile), every `step` seconds from `from` to `to`
/// hours; an instant where a point is not on the Earth or has the star below the horizon is
/// left out of its line. With the profile's covariance, four 1σ limits follow: each limit with
/// its cross-track extent grown and shrunk by its 1σ (LimitSigma), left side first, the grown
/// one first. The lines come in that order: centre, left limit, right limit, 1σ limits.
std::vector<PathLine> PathLines(const Shadow& shadow, const Centre& centre, const Profile& profile,
                                const Plane& plane, double from, double to, double step = 10.0);

} // namespace astrometry
