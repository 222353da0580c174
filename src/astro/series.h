#pragma once

#include "astro/astro.h"
#include "astro/seriesrecords.h"

#include <string>
#include <vector>

// Helpers of the nutation and Earth-velocity routines (declared in astro.h), exposed so that
// tests and tools can sum a series without the amplitude cut.
namespace astro {

/// Path of the nutation file: data.Root + "/moon/nutation.dat"; empty for an empty root (no
/// file: it reads as Missing).
std::string NutationFilePath(const DataSet& data);
/// Path of the Earth series file: data.Root + "/planets/earth.dat"; empty for an empty root.
std::string EarthFilePath(const DataSet& data);

/// The stamp of the file at `path` as it is now (looked up, never opened: a FIFO cannot block).
FileStamp StampOf(const std::string& path);

/// Sums minus the time derivative of the heliocentric x and y coordinates over terms, in file
/// order, at Tau Julian millennia from J2000.0.
/// Given: terms (usable records only), Tau, StopAtCut (true: stop after the first term whose
/// amplitude is below 0.00001 AU, as AberrationDayNumbers does; false: sum every term).
/// Returned: V1, V2, minus dx/dt and minus dy/dt in AU per day (ecliptic and equinox J2000.0).
/// Terms of coordinate '3' are not summed but can end the sum by their amplitude.
void SumEarthVelocity(const std::vector<EarthSeriesTerm>& terms, double Tau, bool StopAtCut, double& V1,
                      double& V2);

/// The Earth series file summed as AberrationDayNumbers sums it: usable records (see
/// IsUsableEarthTerm) in file order, at most MaxEarthRecords, up to and including the first
/// whose amplitude is below 0.00001 AU. The file is read in small runs of records only as far
/// as that record, and no record after it is decoded.
/// Given: path, Tau (Julian millennia from J2000.0).
/// Returned: V1, V2 as SumEarthVelocity gives them (0 unless the file is Found), and what the
/// file was: Missing, NotRegular (never opened), Unreadable, or BadData when the records read
/// hold a usable one beyond any term of the series (|A| > 10 AU, |B| > 1000 rad or
/// |nu| > 1e7 rad per millennium), or whole records of which none is usable.
DataFileState SumEarthFile(const std::string& path, double Tau, double& V1, double& V2);

} // namespace astro
