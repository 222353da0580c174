#pragma once

#include "astro/astro.h"

// The turn between the axes of the true equator of date and those of the ICRF at a star, from
// the program's own IAU 1976 precession and 1980 nutation. Standard C++ only, 64-bit.
namespace astrometry {

/// The position angle of the ICRF's north at a star, measured on the axes of the true equator
/// and equinox of date from their north towards their east.
/// Given: ra, dec, the star's ICRF (J2000.0) direction, radians; jd, the Julian day (taken as
/// dynamical time) of the date, as the reduction builds its fundamental plane for it.
/// Returned: radians, a fraction of a degree for dates near J2000.0. The nutation series is read
/// from data.Root as the reduction reads it (none when the file is unusable); data is not changed.
/// Notes: the aberration of the apparent place bends the frame by far less than this turn
/// (below 1e-4 of the offset) and is left out.
double NorthTurn(const astro::DataSet& data, double ra, double dec, double jd);

/// Offsets on the axes of date (east, north) turned onto the axes whose north lies at position
/// angle `turn` (radians, see NorthTurn): east' = east cos turn - north sin turn,
/// north' = east sin turn + north cos turn. Any unit.
void TurnOffsets(double turn, double east, double north, double& turnedEast, double& turnedNorth);

/// The direction of the point at tangent-plane offsets (xi towards east, eta towards north,
/// radians) from (ra0, dec0) (radians): the gnomonic projection's inverse. ra comes back in
/// [0, 2 pi).
void FromTangentPlane(double xi, double eta, double ra0, double dec0, double& ra, double& dec);

} // namespace astrometry
