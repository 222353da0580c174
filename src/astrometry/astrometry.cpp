/*
 * Turns a fitted shadow centre into a sky offset with its uncertainty and the body's direction.
 * Locate drives the work: ShadowCentre gives the centre in Earth radii, the parallax scales it to
 * arcseconds, NorthTurn and TurnOffsets carry it onto ICRF axes, and FromTangentPlane applies it
 * to the star. MeanInstant and IsoTime stand apart from that chain, and no state is kept between
 * calls.
 */
#include "astrometry/astrometry.h"

#include "astrometry/frames.h"
#include "common/constants.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace astrometry {

namespace {

constexpr double ArcsecPerRadian = 3600 * common::DegreesPerRadian;
constexpr double SecondsPerDay = 86400.0;
// Julian day of 1970 January 1, 0h UT: the start of std::chrono's system clock.
constexpr double UnixEpochJD = 2440587.5;

} // namespace

void ShadowCentre(const Shadow& s, const Centre& c, double hours, double& x, double& y) {
    x = s.refX + (hours - s.refTime) * s.motionX - c.x0 / common::KmPerEarthRadius;
    y = s.refY + (hours - s.refTime) * s.motionY - c.y0 / common::KmPerEarthRadius;
}

Position Locate(const astro::DataSet& data, const Shadow& s, const Centre& c, const StarSigma& star,
                double hours) {
    Position p;
    p.hours = hours;
    double ax = 0.0, ay = 0.0;
    ShadowCentre(s, c, hours, ax, ay);
    // The parallax is the angle one Earth radius spans at the body, so 0.35 Earth radii at 4"
    // gives 1.4".
    p.dateDeltaRA = s.parallax * ax;
    p.dateDeltaDec = s.parallax * ay;
    const double turn = NorthTurn(data, s.starRA, s.starDec, s.eventJD);
    p.turn = turn * common::DegreesPerRadian;
    TurnOffsets(turn, p.dateDeltaRA, p.dateDeltaDec, p.deltaRA, p.deltaDec);
    // The covariance in arcsec², turned: R C Rᵀ with R = [[cos, -sin], [sin, cos]].
    const double k = s.parallax / common::KmPerEarthRadius;
    const double cs = std::cos(turn), sn = std::sin(turn);
    const double xx = k * k * c.xx, xy = k * k * c.xy, yy = k * k * c.yy;
    double ee = cs * cs * xx - 2 * cs * sn * xy + sn * sn * yy;
    double nn = sn * sn * xx + 2 * cs * sn * xy + cs * cs * yy;
    const double en = cs * sn * (xx - yy) + (cs * cs - sn * sn) * xy;
    // The star's σ is already on ICRF axes, so it joins after the turn: 30 mas and 40 mas combine
    // to 50 mas. The covariance en stays as it is, which weakens the correlation.
    if (star.ra)
        ee += (*star.ra / 1000) * (*star.ra / 1000);
    if (star.dec)
        nn += (*star.dec / 1000) * (*star.dec / 1000);
    // Rounding can leave a variance just below zero, whose root would be NaN.
    p.rmsRA = std::sqrt(std::max(ee, 0.0));
    p.rmsDec = std::sqrt(std::max(nn, 0.0));
    p.rmsCorr = p.rmsRA > 0 && p.rmsDec > 0 ? en / (p.rmsRA * p.rmsDec) : 0.0;
    p.raStar = s.starRA * common::DegreesPerRadian;
    p.decStar = s.starDec * common::DegreesPerRadian;
    double ra = 0.0, dec = 0.0;
    FromTangentPlane(p.deltaRA / ArcsecPerRadian, p.deltaDec / ArcsecPerRadian, s.starRA, s.starDec, ra, dec);
    p.ra = ra * common::DegreesPerRadian;
    p.dec = dec * common::DegreesPerRadian;
    return p;
}

std::optional<double> MeanInstant(const std::vector<double>& times) {
    if (times.empty())
        return std::nullopt;
    const double mean = std::accumulate(times.begin(), times.end(), 0.0) / double(times.size());
    // A mean of 12.00025 h is 43200.9 s and becomes 43201 s, still returned in hours.
    return std::round(mean * 3600) / 3600;
}

std::string IsoTime(double eventJD, double hours) {
    using namespace std::chrono;
    // Whole milliseconds from 1970 January 1, 0h UT; the day and the time are counted together,
    // so 25 h is 1 h of the next day.
    const double dayCount = std::round(eventJD - UnixEpochJD);
    // Rounding before the split lets 59.9996 s carry into the next minute instead of printing as
    // 60.000.
    const auto ms = std::llround(dayCount * SecondsPerDay * 1000 + hours * 3600 * 1000);
    const sys_time<milliseconds> t{milliseconds{ms}};
    // Flooring, unlike truncation, keeps the time of day non-negative before 1970.
    const sys_days day = floor<days>(t);
    const year_month_day ymd{day};
    const hh_mm_ss<milliseconds> hms{t - day};
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02lld:%02lld:%02lld.%03lldZ", int(ymd.year()),
                  unsigned(ymd.month()), unsigned(ymd.day()), (long long)hms.hours().count(),
                  (long long)hms.minutes().count(), (long long)hms.seconds().count(),
                  (long long)hms.subseconds().count());
    return text;
}

} // namespace astrometry
