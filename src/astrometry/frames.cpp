#include "astrometry/frames.h"

#include "astro/astro.h"
#include "astro/precession.h"
#include "common/constants.h"

#include <array>
#include <cmath>

namespace astrometry {

namespace {

using Vector = std::array<double, 3>;

constexpr double ArcsecPerRadian = 3600 * common::DegreesPerRadian;
constexpr double TwoPi = 6.283185307179586;

// Rotations of the coordinate axes (not of the vector) about x and z by `angle`.
Vector AboutX(double angle, const Vector& v) {
    const double c = std::cos(angle), s = std::sin(angle);
    return {v[0], c * v[1] + s * v[2], -s * v[1] + c * v[2]};
}

Vector AboutY(double angle, const Vector& v) {
    const double c = std::cos(angle), s = std::sin(angle);
    return {c * v[0] - s * v[2], v[1], s * v[0] + c * v[2]};
}

Vector AboutZ(double angle, const Vector& v) {
    const double c = std::cos(angle), s = std::sin(angle);
    return {c * v[0] + s * v[1], -s * v[0] + c * v[1], v[2]};
}

// A J2000.0 direction on the axes of the true equator and equinox of `jd`: precession
// R3(-z) R2(theta) R3(-zeta), then nutation R1(-eps - deps) R3(-dpsi) R1(eps).
Vector ToDate(const astro::DataSet& data, const Vector& v, double jd) {
    double zeta = 0.0, z = 0.0, theta = 0.0;
    astro::PrecessionAngles((jd - common::J2000) / 36525, zeta, z, theta);
    float dPsi = 0.0f, dEps = 0.0f;
    double trueEps = 0.0;
    astro::Nutation(data, jd, dPsi, dEps, trueEps);
    const double meanEps = trueEps - dEps / ArcsecPerRadian;
    Vector w = AboutZ(-z, AboutY(theta, AboutZ(-zeta, v)));
    return AboutX(-trueEps, AboutZ(-dPsi / ArcsecPerRadian, AboutX(meanEps, w)));
}

double Dot(const Vector& a, const Vector& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

} // namespace

double NorthTurn(const astro::DataSet& data, double ra, double dec, double jd) {
    const Vector star =
        ToDate(data, {std::cos(dec) * std::cos(ra), std::cos(dec) * std::sin(ra), std::sin(dec)}, jd);
    const Vector pole = ToDate(data, {0.0, 0.0, 1.0}, jd);
    // East and north of date at the star: z x u and u x east (unnormalised, same length).
    const Vector east{-star[1], star[0], 0.0};
    const Vector north{-star[2] * star[0], -star[2] * star[1], star[0] * star[0] + star[1] * star[1]};
    return std::atan2(Dot(pole, east), Dot(pole, north));
}

void TurnOffsets(double turn, double east, double north, double& turnedEast, double& turnedNorth) {
    const double c = std::cos(turn), s = std::sin(turn);
    turnedEast = east * c - north * s;
    turnedNorth = east * s + north * c;
}

void FromTangentPlane(double xi, double eta, double ra0, double dec0, double& ra, double& dec) {
    // Gnomonic projection inverted (Green, Spherical Astronomy, Equ. 13.6).
    const double s = std::sin(dec0), c = std::cos(dec0);
    const double denominator = c - eta * s;
    ra = std::atan2(xi, denominator) + ra0;
    ra = std::fmod(ra, TwoPi);
    if (ra < 0)
        ra += TwoPi;
    dec = std::atan2(s + eta * c, std::hypot(xi, denominator));
}

} // namespace astrometry
