#pragma once

#include "common/constants.h"

#include <cmath>
#include <limits>

// The fundamental-plane geometry that the chord ends and the tracks share, so that a track
// point and a chord end at the same instant are the same float values. Internal to reduce.
namespace reduce::plane {

/// UT hours to sidereal hours.
inline constexpr double SiderealPerSolar = 1.002738;

/// What every record of one call shares.
struct EventGeometry {
    double starRA = 0.0, starDec = 0.0, theta0 = 0.0; ///< apparent place, sidereal time; radians
    double cosDec = 0.0, sinDec = 0.0;                ///< of starDec, the same for every instant
    float motionX = 0.0f, motionY = 0.0f;             ///< Earth radii per hour
};

/// The shadow's reference point: set at the first timed end of the call.
struct RefState {
    bool set = false;
    float time = 0.0f, x = 0.0f, y = 0.0f; ///< UT hours; Earth radii
};

/// One observer's place: east longitude (radians) and the geocentric rho cos phi', rho sin phi'
/// (Earth radii).
struct ObserverPlace {
    double lambda = 0.0, rhoCos = 0.0, rhoSin = 0.0;
};

/// The observer's x and y on the fundamental plane at `time` (UT hours), Earth radii, each
/// stored as a 32-bit float.
inline void ObserverAt(const EventGeometry& ev, const ObserverPlace& p, float time, float& obsX,
                       float& obsY) {
    const double h = double(time) * SiderealPerSolar * 15 / common::DegreesPerRadian +
                     ((p.lambda + ev.theta0) - ev.starRA);
    obsX = float(std::sin(h) * p.rhoCos);
    obsY = float(ev.cosDec * p.rhoSin - ev.sinDec * p.rhoCos * std::cos(h));
}

/// One coordinate of a point relative to the reference, km: float arithmetic up to the
/// conversion to kilometres, which is done in 64 bits.
inline float PlaneKm(float dt, float motion, float refPosition, float observer) {
    return float((dt * motion + refPosition - observer) * common::KmPerEarthRadius);
}

/// End points are kept within half the float range, so that the sum or difference of any two
/// (the centre, the half-ranges, the sort distances) is a finite float too. False for NaN.
inline bool UsableEndPoint(float x, float y) {
    constexpr float limit = std::numeric_limits<float>::max() / 2;
    return std::fabs(x) <= limit && std::fabs(y) <= limit;
}

} // namespace reduce::plane
