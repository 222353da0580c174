/*
 * Carries a star's mean place from its catalogue epoch to a given date by proper motion and
 * rotations of the sphere. A 1950 place first goes through a conversion to J2000.0, after which
 * both epochs share one path. Each rotation forms the direction cosines A, B and C, takes the
 * right ascension from A and B through RotatedRightAscension, and the declination from all three.
 * The precession angles are kept in the data set's cache for the last date used, so a run of stars
 * at one date computes them once.
 */
#include "astro/precession.h"
#include "common/constants.h"

#include "astro/astro.h"

#include <cmath>

namespace astro {

double RotatedRightAscension(double A, double B, double Offset, double Unrotated) {
    if (B == 0.0) {
        if (A == 0.0)
            return Unrotated;
        return (A > 0.0 ? Pi / 2 : -Pi / 2) + Offset;
    }
    // atan covers only -Pi/2 to Pi/2, so B < 0 needs the half turn below. With A = 1, B = -1 and
    // Offset 0, -Pi/4 becomes 3 Pi/4.
    double alpha = std::atan(A / B) + Offset;
    if (B < 0)
        alpha = alpha + Pi;
    return alpha;
}

int16_t RoundEpoch(float Epoch) {
    const double rounded = std::nearbyint(static_cast<double>(Epoch)); // ties to even
    // Written as a negated range test so that NaN, which fails every comparison, also gives 2000.
    if (!(rounded >= -32768.0 && rounded <= 32767.0))
        return 2000;
    return static_cast<int16_t>(rounded);
}

void PrecessionAngles(double T, double& Zeta, double& Z, double& Theta) {
    const double T2 = T * T;
    const double T3 = T2 * T;
    Zeta = (0.640616139 * T + 0.000083856 * T2 + 0.0000049994 * T3) / common::DegreesPerRadian;
    Z = (0.640616139 * T + 0.000304078 * T2 + 0.0000050564 * T3) / common::DegreesPerRadian;
    Theta = (0.556753028 * T - 0.000118514 * T2 - 0.0000116203 * T3) / common::DegreesPerRadian;
}

namespace {

// Adds or takes off one turn at most, which is enough for an angle less than a turn outside the
// circle.
void BringIntoCircle(double& RA) {
    if (RA < 0)
        RA = RA + TwoPi;
    if (RA > TwoPi)
        RA = RA - TwoPi;
}

// The precession angles of the cache, stored as floats with T.
void UpdatePrecessionAngles(ApparentPlaceCacheState& c, double JD) {
    // The angles are computed from T after its rounding to float, so they belong to the same T
    // that PrecessToDate uses for proper motion.
    c.PrecessionT = static_cast<float>((JD - common::J2000) / 36525);
    double zeta = 0.0, z = 0.0, theta = 0.0;
    PrecessionAngles(c.PrecessionT, zeta, z, theta);
    c.PrecessionZeta = static_cast<float>(zeta);
    c.PrecessionZ = static_cast<float>(z);
    c.PrecessionTheta = static_cast<float>(theta);
}

} // namespace

void ConvertB1950ToJ2000(double& RA, double& Dec, float& PmRA, float& PmDec) {
    // Fifty years of proper motion, 1950 to 2000, applied in the old frame before the rotation.
    RA = 50.0 * PmRA + RA;
    Dec = 50.0 * PmDec + Dec;
    const double unrotated = RA;
    RA = RA + 0.0055878714;
    const double theta1 = 0.0048580348;
    const double A = std::cos(Dec) * std::sin(RA);
    const double B = std::cos(theta1) * std::cos(Dec) * std::cos(RA) - std::sin(theta1) * std::sin(Dec);
    const double C = std::cos(theta1) * std::sin(Dec) + std::sin(theta1) * std::cos(Dec) * std::cos(RA);
    RA = RotatedRightAscension(A, B, 0.0055888302, unrotated);
    Dec = std::atan(C / std::sqrt(B * B + A * A));
    // Proper motions turned with the frame, plus the fictitious motion of the FK4 equinox.
    const double cosDec = std::cos(Dec);
    PmRA = static_cast<float>(
        PmRA + 0.0048581 * (PmRA * std::cos(RA) * std::tan(Dec) + PmDec * std::sin(RA) / (cosDec * cosDec)) -
        2.114e-8 * std::sin(RA) * std::tan(Dec) + 6.7e-9);
    PmDec = static_cast<float>(PmDec - 0.0048581 * PmRA * std::sin(RA) - 2.114e-8 * std::cos(RA));
    // Removal of the E-terms of aberration.
    RA = 1.651e-6 * std::sin(RA + 2.945) / std::cos(Dec) + RA + 5.636e-6;
    Dec = 1.653e-6 * std::cos(RA + 2.945) * std::sin(Dec) + Dec + 1.406e-7 * std::cos(Dec);
    BringIntoCircle(RA);
}

void PrecessToDate(DataSet& data, int16_t Epoch, double JD, double& RA, double& Dec, float& PmRA,
                   float& PmDec) {
    if (Epoch == 1950)
        ConvertB1950ToJ2000(RA, Dec, PmRA, PmDec);
    ApparentPlaceCacheState& c = data.Cache;
    // A fresh cache holds NaN, which differs from every JD, so the first call computes the angles.
    if (JD != c.PrecessionDate)
        UpdatePrecessionAngles(c, JD);
    const double T = c.PrecessionT;
    const double theta = c.PrecessionTheta;
    // Proper motion from J2000.0 to the date (per year, T in centuries).
    RA = T * PmRA * 100 + RA;
    Dec = T * PmDec * 100 + Dec;
    // Rigorous precession (Meeus Equ. 21.4).
    const double unrotated = RA;
    // The unrotated value was saved before this line, so at a pole of date the result carries
    // neither Zeta nor Z.
    RA = RA + c.PrecessionZeta;
    const double A = std::cos(Dec) * std::sin(RA);
    const double B = std::cos(theta) * std::cos(Dec) * std::cos(RA) - std::sin(theta) * std::sin(Dec);
    const double C = std::cos(theta) * std::sin(Dec) + std::sin(theta) * std::cos(Dec) * std::cos(RA);
    RA = RotatedRightAscension(A, B, c.PrecessionZ, unrotated);
    BringIntoCircle(RA);
    // Where A and B are both 0 the quotient is infinite and atan gives +-Pi/2, the declination of
    // the pole.
    Dec = std::atan(C / std::sqrt(B * B + A * A));
    c.PrecessionDate = JD;
}

} // namespace astro
