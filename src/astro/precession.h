#pragma once

#include <cstdint>

// Helpers of PrecessToDate and ApparentPlace (declared in astro.h).
namespace astro {

inline constexpr double Pi = 3.14159265358979;
inline constexpr double TwoPi = 6.28318530717958;

/// The right ascension after a rotation of the sphere: atan(A / B) + Offset, plus Pi when
/// B < 0, where A = cos(dec) sin(ra) and B is the rotated x component.
/// B exactly 0 (of either sign) gives the limit +Pi/2 + Offset for A > 0 and -Pi/2 + Offset for
/// A < 0; A = B = 0 is a pole of the new frame, where the right ascension is undefined, and
/// gives Unrotated (the right ascension before the rotation). No NaN for any finite input.
double RotatedRightAscension(double A, double B, double Offset, double Unrotated);

/// The catalogue epoch in years, rounded to the nearest whole year (halves to even). A value
/// that does not fit a 16-bit integer, or is not finite, gives 2000 (taken as J2000.0).
int16_t RoundEpoch(float Epoch);

/// IAU 1976 precession angles from J2000.0 (Lieske 1977, Meeus Equ. 21.2).
/// Given: T, Julian centuries of dynamical time from J2000.0.
/// Returned: Zeta, Z, Theta in radians, 64-bit. PrecessToDate stores them as floats with a T
/// that was itself stored as a float.
void PrecessionAngles(double T, double& Zeta, double& Z, double& Theta);

/// Carries a B1950.0 mean place and proper motion to J2000.0 (FK4 to FK5, with the
/// E-terms of aberration). RA, Dec in radians; PmRA, PmDec in radians per Julian year, both
/// changed even when 0 on entry. RA comes back in 0..2 Pi.
void ConvertB1950ToJ2000(double& RA, double& Dec, float& PmRA, float& PmDec);

} // namespace astro
