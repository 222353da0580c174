#pragma once

#include <cstdint>
#include <string>

// Astronomical routines: calendar and sidereal time, observer coordinates on a geodetic datum,
// and the apparent place of a star with the nutation and Earth-velocity series read from the
// data files below DataRoot. Standard C++ only. Widths are part of the results: float is a
// 32-bit, double a 64-bit float, int16_t a 16-bit integer.
namespace astro {

/// The folder below which moon/nutation.dat and planets/earth.dat lie. Set at start-up.
extern std::string DataRoot;

/// The last nutation, aberration and precession values and the Julian days they belong to.
/// All 0 at start; reset by assigning {}.
struct ApparentPlaceCacheState {
    double NutationDate = 0.0;    ///< Julian day for which the next five fields hold
    float DeltaPsi = 0.0f;        ///< nutation in longitude, arcseconds
    float DeltaEpsilon = 0.0f;    ///< nutation in obliquity, arcseconds
    double TrueObliquity = 0.0;   ///< true obliquity of the ecliptic, radians
    float AberrationC = 0.0f;     ///< aberration day number C, radians
    float AberrationD = 0.0f;     ///< aberration day number D, radians
    double PrecessionDate = 0.0;  ///< Julian day for which the next four fields hold
    float PrecessionT = 0.0f;     ///< Julian centuries from J2000.0
    float PrecessionZeta = 0.0f;  ///< radians
    float PrecessionZ = 0.0f;     ///< radians
    float PrecessionTheta = 0.0f; ///< radians
};
extern ApparentPlaceCacheState ApparentPlaceCache;

/// Whether the last read of each series file found it missing (it then reads as empty).
struct SeriesFileStatus {
    bool NutationFileMissing = false;
    bool EarthFileMissing = false;
};
extern SeriesFileStatus DataFileStatus;

void JulianDay(int16_t Year, int16_t Month, float Day, double& Result);
double SiderealTime(const double& JD);
void DatumParameters(int16_t Datum, float& dX, float& dY, float& dZ, float& f, float& a, std::string& Name);
void MolodenskyShift(int16_t Datum, double Longitude, double Latitude, float& LongitudeShift,
                     float& LatitudeShift);
void ObserverGeocentric(double& Latitude, float Height, double& RhoCos, double& RhoSin, int16_t Datum,
                        double& Longitude);
void Nutation(double JD, float& DeltaPsi, float& DeltaEpsilon, double& Epsilon);
void AberrationDayNumbers(double JD, float& C, float& D);
void PrecessToDate(int16_t Epoch, double JD, double& RA, double& Dec, float& PmRA, float& PmDec);
void ApparentPlace(double& RA, double& Dec, float& PmRA, float& PmDec, float Epoch, double JD);

} // namespace astro
