#pragma once

#include "astro/astro.h"

#include <optional>
#include <string>
#include <vector>

// What a fitted profile says about where the body was: its geocentric offset from the star on
// ICRF axes at one instant, with its uncertainty, and the body's direction. Standard C++ only;
// everything is worked in 64 bits from the values the reduction and the fit used.
namespace astrometry {

/// The shadow's geometry of one reduction, its 32-bit values widened.
struct Shadow {
    double refX = 0.0, refY = 0.0;       ///< the shadow's reference point, Earth radii
    double refTime = 0.0;                ///< UT hours at which it is there
    double motionX = 0.0, motionY = 0.0; ///< Earth radii per hour
    double parallax = 0.0;               ///< the body's horizontal parallax, arcseconds, > 0
    double starRA = 0.0, starDec = 0.0;  ///< the star as typed, taken as ICRF, radians
    double eventJD = 0.0;                ///< Julian day of 0h UT of the event date
};

/// The fitted centre in the chord frame (x east, y north) and its covariance.
struct Centre {
    double x0 = 0.0, y0 = 0.0;           ///< km
    double xx = 0.0, xy = 0.0, yy = 0.0; ///< km²
};

/// The star's own 1σ at the event, milliarcseconds (A as Δα cos δ); none: not known.
struct StarSigma {
    std::optional<double> ra, dec;
};

/// The body's astrometry at one instant.
struct Position {
    double hours = 0.0;                           ///< UT hours from 0h of the event date
    double deltaRA = 0.0, deltaDec = 0.0;         ///< Δα cos δ, Δδ on ICRF axes, arcseconds
    double dateDeltaRA = 0.0, dateDeltaDec = 0.0; ///< the same on the axes of date
    double rmsRA = 0.0, rmsDec = 0.0;             ///< 1σ, arcseconds, the star's included
    double rmsCorr = 0.0;                         ///< correlation of the two
    double raStar = 0.0, decStar = 0.0;           ///< degrees, the star as typed
    double ra = 0.0, dec = 0.0;                   ///< degrees, ICRF: the body
    double turn = 0.0; ///< degrees, the ICRF's north from that of date, towards east
};

/// The shadow's centre on the fundamental plane at `hours` (UT from 0h of the event date):
/// (refX, refY) + (hours - refTime)(motionX, motionY) - (x0, y0) / 6378.16, Earth radii.
void ShadowCentre(const Shadow& shadow, const Centre& centre, double hours, double& x, double& y);

/// The body's geocentric offset from the star and its direction at `hours`: parallax times the
/// shadow's centre on the axes of the true equator of date at the star, turned onto ICRF axes
/// (NorthTurn), and the body's RA and Dec from the star's by the tangent-plane conversion. The
/// covariance of the centre is turned with it and the star's σ (when given) added, uncorrelated.
/// The nutation comes from the series files of `data`.
Position Locate(const astro::DataSet& data, const Shadow& shadow, const Centre& centre, const StarSigma& star,
                double hours);

/// The mean of `times` (UT hours from 0h of the event date) rounded to a whole second, hours;
/// none for no times.
std::optional<double> MeanInstant(const std::vector<double>& times);

/// The UTC text of `hours` past 0h of the day of `eventJD` (its Julian day at 0h UT), ISO 8601
/// with milliseconds and Z: "2024-03-15T12:00:10.000Z"; a time past 24 h falls on the next day.
/// Gregorian calendar, years 1 to 9999.
std::string IsoTime(double eventJD, double hours);

} // namespace astrometry
