#pragma once

// Numbers that several modules share. Standard C++ only (no Qt), so the astronomical routines
// can use them too.
namespace common {

/// Degrees per radian. Angles are turned into radians by dividing by this exact decimal (not a
/// value computed from pi), so that results agree to the last bit with other implementations.
inline constexpr double DegreesPerRadian = 57.2957795130825;

/// Julian day of the standard epoch J2000.0 (2000 January 1, 12h).
inline constexpr double J2000 = 2451545.0;

/// Kilometres per Earth radius, the unit of the fundamental-plane coordinates.
inline constexpr double KmPerEarthRadius = 6378.16;

} // namespace common
