#pragma once

#include "astrometry/astrometry.h"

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

/// The ellipse of the fitted profile in the chord frame: semi-axes and position angle.
struct Profile {
    double a = 0.0, b = 0.0; ///< km
    double P = 0.0;          ///< degrees from north towards east
};

/// One line of the path: its vertices in time order, each with its UT.
struct PathLine {
    enum class Kind { Centre, Limit, Sigma } kind = Kind::Centre;
    int side = 0; ///< for limits: +1 on the left of the motion, -1 on the right; 0 for the centre
    std::vector<GroundPoint> points;
    std::vector<double> hours;
};

/// The centre line (the ground track of the shadow's centre) and the two limits (where the
/// track of a ground point relative to the shadow, the point's own motion with the Earth's
/// rotation taken off, just touches the profile), every `step` seconds from `from` to `to`
/// hours; an instant where a point is not on the Earth or has the star below the horizon is
/// left out of its line.
std::vector<PathLine> PathLines(const Shadow& shadow, const Centre& centre, const Profile& profile,
                                const Plane& plane, double from, double to, double step = 10.0);

} // namespace astrometry
