#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <utility>

// Astronomical routines: calendar and sidereal time, observer coordinates on a geodetic datum,
// and the apparent place of a star with the nutation and Earth-velocity series read from the
// data files of a DataSet. Standard C++ only. Widths are part of the results: float is a
// 32-bit, double a 64-bit float, int16_t a 16-bit integer. Values given as float are stored
// at that width; the arithmetic between stores is done in double.
namespace astro {

/// What tells one content of a file from another without reading it: its size and the time it
/// was last written; both 0 when the file cannot be looked up (missing, or no permission).
struct FileStamp {
    uint64_t Size = 0;
    int64_t WriteTime = 0; ///< ticks of the file system's clock
    bool operator==(const FileStamp&) const = default;
};

/// What ApparentPlace last computed, and what for. A fresh cache holds nothing: its days are
/// NaN, equal to no day. Reset by assigning {}.
struct ApparentPlaceCacheState {
    double NutationDate = std::numeric_limits<double>::quiet_NaN(); ///< the next eight fields hold for it
    std::string NutationRoot;    ///< the data root whose files gave the next five fields
    FileStamp NutationFileStamp; ///< its moon/nutation.dat as it was when read
    FileStamp EarthFileStamp;    ///< its planets/earth.dat as it was when read
    float DeltaPsi = 0.0f;       ///< nutation in longitude, arcseconds
    float DeltaEpsilon = 0.0f;   ///< nutation in obliquity, arcseconds
    double TrueObliquity = 0.0;  ///< true obliquity of the ecliptic, radians
    float AberrationC = 0.0f;    ///< aberration day number C, radians
    float AberrationD = 0.0f;    ///< aberration day number D, radians
    double PrecessionDate = std::numeric_limits<double>::quiet_NaN(); ///< the next four fields hold for it
    float PrecessionT = 0.0f;                                         ///< Julian centuries from J2000.0
    float PrecessionZeta = 0.0f;                                      ///< radians
    float PrecessionZ = 0.0f;                                         ///< radians
    float PrecessionTheta = 0.0f;                                     ///< radians
};

/// What a read of a series file found. Anything but Found means the series was not applied
/// (it read as empty).
enum class DataFileState {
    Found,
    Missing,    ///< no such file (or folder on its path)
    NotRegular, ///< a folder, a FIFO, a device...: never opened, so a FIFO cannot block
    Unreadable, ///< it exists but could not be opened or read (no permission, an I/O error)
    BadData,    ///< its records hold values no series of its kind has (random bytes, another file)
};

/// The words for a state after "data file NAME ": "not found", "is not a regular file",
/// "cannot be read", "is not a valid series file (bad data)"; empty for Found.
const char* DataFileStateText(DataFileState state);

/// Whether the series files behind the last apparent place were usable, so the program can
/// tell the user after a reduction. The *Missing flags are true whenever the state is not
/// Found: the series then reads as empty.
struct SeriesFileStatus {
    bool NutationFileMissing = false;
    bool EarthFileMissing = false;
    DataFileState NutationFile = DataFileState::Found;
    DataFileState EarthFile = DataFileState::Found;
};

/// The series files the routines below read, and what was read from them: the folder they lie
/// in, what the last read found, and the apparent place's cache. Each owner keeps its own (the
/// windows' document, tessarc-reduce, a test); one is used by one thread at a time, and a copy
/// is a data set of its own, so a reduction on another thread takes a copy.
struct DataSet {
    DataSet() = default;
    explicit DataSet(std::string root) : Root(std::move(root)) {}

    /// The folder below which moon/nutation.dat and planets/earth.dat lie; empty: no series
    /// files (both read as Missing). May change at any time: the cache holds for the root it
    /// was computed from only.
    std::string Root;
    SeriesFileStatus Status;       ///< set by ApparentPlace whenever it reads the files
    ApparentPlaceCacheState Cache; ///< read and set by PrecessToDate and ApparentPlace
};

/// Julian day of a calendar date (Meeus, Astronomical Algorithms, ch. 7, in a month count from
/// March of -4800).
/// Given: Year (astronomical numbering, year 0 exists), Month (1..12), Day (day of the month with
/// its fraction, UT; a 32-bit float, so about 0.2 s resolution).
/// Returned: Result, the Julian day, in the time scale of Day (UT where the program calls it).
/// Notes: 1. Julian calendar up to 1582 October 4.0, Gregorian after it; the switch tests the
///    raw arguments, so 1582 October 4.5 and the skipped days 5..14 count as Gregorian.
/// 2. Nothing is checked: month 13 is January of the next year, day 0 the last day of the
///    month before.
void JulianDay(int16_t Year, int16_t Month, float Day, double& Result);

/// Greenwich mean sidereal time (Meeus Equ. 12.3 at the nearest 0h UT, to T squared, plus the
/// sidereal rate 360.985647 degrees per day).
/// Given: JD, Julian day (UT), not changed.
/// Returned: the sidereal time in degrees, 0 <= value < 360.
double SiderealTime(const double& JD);

/// The datum table entry for a number.
/// Given: Datum, 0..20; every other number gives the entry "No datum" (the WGS84 values).
/// Returned: dX, dY, dZ (metres, added to local geocentric coordinates give WGS84 ones),
/// f (flattening, 1 / (1/f) in 64 bits stored as float), a (semi-major axis, metres), Name.
void DatumParameters(int16_t Datum, float& dX, float& dY, float& dZ, float& f, float& a, std::string& Name);

/// The name of the datum table's entry for a number, as DatumParameters gives it.
std::string DatumName(int16_t Datum);

/// The number 0..20 of the datum table's entry named Name (as DatumParameters gives it, ASCII
/// letters of either case), or -1 when no entry has that name ("No datum" has no number).
int DatumNumber(const std::string& Name);

/// The datum table's name for a datum number as a record writes it: Value holds 0..20 in plain
/// decimal digits (no sign, blank or leading zero), as the file stores the number; empty for
/// anything else, which is then shown as written.
std::string DatumNameOfValue(const std::string& Value);

/// Shifts from a local datum to WGS84 by the abridged Molodensky formulae.
/// Given: Datum (as for DatumParameters), Longitude (radians, east positive) and Latitude
/// (radians) on the local datum.
/// Returned: LongitudeShift, LatitudeShift in arcseconds (one arcsecond taken as 4.8481e-6 rad).
/// Notes: datum 0 gives shifts below 0.00001" (from storing 1/298.257 as a float). At a pole the
/// longitude shift divides by cos(latitude) and is not finite.
void MolodenskyShift(int16_t Datum, double Longitude, double Latitude, float& LongitudeShift,
                     float& LatitudeShift);

/// Geocentric position of an observer on the WGS84 ellipsoid (a = 6378137 m, f = 1/298.257).
/// Given: Latitude (radians, geodetic, local datum), Height (metres above the ellipsoid, taking
/// no datum shift), Datum, Longitude (radians, east positive, local datum).
/// Returned: Latitude and Longitude replaced by their WGS84 values; RhoCos = rho cos phi' and
/// RhoSin = rho sin phi', in units of the WGS84 equatorial radius (Meeus ch. 11).
void ObserverGeocentric(double& Latitude, float Height, double& RhoCos, double& RhoSin, int16_t Datum,
                        double& Longitude);

/// Nutation from the 63-term series of moon/nutation.dat below data.Root (1980 IAU theory, Meeus
/// ch. 22) and the true obliquity of the ecliptic.
/// Given: JD, Julian day (UT, taken as the theory's dynamical time: the difference of about a
/// minute changes the nutation by far less than a milliarcsecond).
/// Returned: DeltaPsi, DeltaEpsilon (arcseconds); Epsilon, the mean obliquity (IAU 1976) plus
/// DeltaEpsilon, in radians.
/// Notes: 1. The file is read on every call, never written or created. A file that is missing,
///    not a regular file (never opened), unreadable, or bad (a record read with a multiple
///    beyond +-100, or a coefficient not finite or beyond 1e7, a rate beyond 1e5) reads as
///    empty, giving 0, 0 and the mean obliquity. Returns what the file was (Found when usable);
///    data is not changed.
/// 2. Only whole 32-byte records count, at most 63; a shorter file sums the records it has.
DataFileState Nutation(const DataSet& data, double JD, float& DeltaPsi, float& DeltaEpsilon, double& Epsilon);

/// Aberration day numbers from the Earth's velocity, the time derivative of the VSOP87-form
/// series of planets/earth.dat below data.Root, turned to the equinox of date.
/// Given: JD, Julian day (UT, taken as the series' TDB: the difference of about a minute is
/// far below the series' use here).
/// Returned: C (the Earth's equatorial y velocity over the speed of light) and D (minus its x
/// velocity over the speed of light), radians.
/// Notes: 1. Records are summed in file order up to and including the first one whose
///    amplitude is below 0.00001 AU; z records are not summed but can end the reading.
/// 2. At most 32767 records are read. A record with a coordinate digit outside '1'..'3', a power
///    digit outside '0'..'5', or a non-finite amplitude, phase or frequency is skipped, and does
///    not end the reading either.
/// 3. A file that is missing, not a regular file, unreadable, or bad (see SumEarthFile) reads
///    as empty, giving C = D = 0; it is never created. Returns what the file was; data is not
///    changed.
DataFileState AberrationDayNumbers(const DataSet& data, double JD, float& C, float& D);

/// Mean place of date: proper motion and IAU 1976 precession (Meeus Equ. 21.4) from J2000.0,
/// after a B1950.0 to J2000.0 conversion when Epoch is 1950.
/// Given: Epoch (1950 selects B1950.0; any other value is J2000.0), JD (Julian day, UT, taken as
/// the dynamical time of the precession theory).
/// Given and returned: RA, Dec (radians; RA comes back in 0..2 pi), PmRA, PmDec (radians per
/// Julian year, RA rate not multiplied by cos Dec; changed only for epoch 1950).
/// Notes: 1. The precession angles are kept in data.Cache and recomputed unless JD equals its
///    PrecessionDate, which is set to JD at the end. Nothing else of data is read or changed.
/// 2. Where the rotated x component B is exactly 0 the right ascension is the limit +-pi/2 + z
///    (by the sign of A); where A and B are both 0 (a pole of date) it keeps its value from
///    before the rotation. See RotatedRightAscension.
void PrecessToDate(DataSet& data, int16_t Epoch, double JD, double& RA, double& Dec, float& PmRA,
                   float& PmDec);

/// Apparent place: proper motion, precession, nutation (Meeus Equ. 23.1) and annual aberration
/// from the day numbers C and D, in that order.
/// Given: Epoch (years, rounded halves to even: 1950 selects B1950.0; a value that does not fit
/// 16 bits is taken as J2000.0), JD (Julian day, UT, as for PrecessToDate, Nutation and
/// AberrationDayNumbers).
/// Given and returned: RA, Dec (radians, mean place at the epoch in, apparent place out; RA is
/// not brought back into 0..2 pi after nutation and aberration), PmRA, PmDec as for PrecessToDate.
/// Notes: 1. Nutation and the day numbers come from data.Cache while JD equals its NutationDate,
///    data.Root its NutationRoot and the stamps of both files (see StampOf) those they had when
///    read; otherwise both series are read again from data.Root, which sets data.Status, and the
///    cache then holds them for JD, that root and those files. A file replaced by one of the same
///    size with its write time set back is not noticed.
/// 2. At a declination of exactly 0 the aberration in declination uses its finite form
///    C (tan eps cos d - sin a sin d) + D cos a sin d, the limit of the usual one.
void ApparentPlace(DataSet& data, double& RA, double& Dec, float& PmRA, float& PmDec, float Epoch, double JD);

} // namespace astro
