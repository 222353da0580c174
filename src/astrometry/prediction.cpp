#include "astrometry/prediction.h"

#include "astrometry/frames.h"
#include "common/constants.h"

#include <cmath>
#include <cstdio>

namespace astrometry {

PredictionOffset OffsetFromPrediction(const astro::DataSet& data, const Shadow& s, const Centre& c,
                                      const Predicted& predicted) {
    PredictionOffset out;
    const Position observed = Locate(data, s, c, StarSigma{}, predicted.hours);
    const double dRA = observed.deltaRA - predicted.deltaRA, dDec = observed.deltaDec - predicted.deltaDec;
    out.deltaRA = dRA * 1000;
    out.deltaDec = dDec * 1000;
    // Back onto the axes of date, then arcseconds over the parallax are Earth radii.
    double east = 0.0, north = 0.0;
    TurnOffsets(-observed.turn / common::DegreesPerRadian, dRA, dDec, east, north);
    const double kmPerArcsec = common::KmPerEarthRadius / s.parallax;
    east *= kmPerArcsec;
    north *= kmPerArcsec;
    const double speed = std::hypot(s.motionX, s.motionY); // Earth radii per hour
    if (speed == 0.0) {
        out.acrossKm = std::hypot(east, north);
        out.side = north >= 0 ? "north" : "south";
        return out;
    }
    const double ux = s.motionX / speed, uy = s.motionY / speed;
    // The cross-track unit vector with a north part >= 0 (east for a motion due north or south).
    double nx = -uy, ny = ux;
    if (ny < 0 || (ny == 0 && nx < 0))
        nx = -nx, ny = -ny;
    out.alongKm = east * ux + north * uy;
    out.acrossKm = east * nx + north * ny;
    const bool northward = ny > 0;
    out.side = northward ? (out.acrossKm >= 0 ? "north" : "south") : (out.acrossKm >= 0 ? "east" : "west");
    out.acrossKm = std::fabs(out.acrossKm);
    // Behind the prediction along the motion: the shadow reaches a place later.
    const double kmPerSecond = speed * common::KmPerEarthRadius / 3600;
    out.lateSeconds = -out.alongKm / kmPerSecond;
    return out;
}

std::string PredictionSentence(const PredictionOffset& o) {
    char text[160];
    if (!o.lateSeconds) {
        std::snprintf(text, sizeof text, "the shadow passed %.1f km %s of the prediction", o.acrossKm,
                      o.side.c_str());
        return text;
    }
    const double t = *o.lateSeconds;
    std::snprintf(text, sizeof text, "the shadow passed %.1f km %s of the prediction and %.2f s %s",
                  o.acrossKm, o.side.c_str(), std::fabs(t), t < 0 ? "early" : "late");
    return text;
}

} // namespace astrometry
