#include "astro/astro.h"
#include "astro/precession.h"
#include "astro/series.h"
#include "common/constants.h"

#include <cmath>

namespace astro {

namespace {

// Nutation in right ascension and declination (Meeus Equ. 23.1), in place.
void ApplyNutation(const ApparentPlaceCacheState& c, double& RA, double& Dec) {
    const double eps = c.TrueObliquity;
    const double dPsi = c.DeltaPsi;
    const double dEps = c.DeltaEpsilon;
    RA = ((std::cos(eps) + std::sin(eps) * std::sin(RA) * std::tan(Dec)) * dPsi -
          std::cos(RA) * std::tan(Dec) * dEps) /
             3600 / common::DegreesPerRadian +
         RA;
    Dec = (dPsi * std::sin(eps) * std::cos(RA) + dEps * std::sin(RA)) / 3600 / common::DegreesPerRadian + Dec;
}

// Annual aberration from the day numbers C and D, in place.
void ApplyAberration(const ApparentPlaceCacheState& c, double& RA, double& Dec) {
    const double C = c.AberrationC;
    const double D = c.AberrationD;
    const double eps = c.TrueObliquity;
    RA = (D * std::sin(RA) + C * std::cos(RA)) / std::cos(Dec) + RA;
    const double tanDec = std::tan(Dec);
    if (tanDec != 0.0)
        Dec = ((std::tan(eps) / tanDec - std::sin(RA)) * C + D * std::cos(RA)) * std::sin(Dec) + Dec;
    else // on the equator the form above divides 0 by 0; this is its limit
        Dec = C * (std::tan(eps) * std::cos(Dec) - std::sin(RA) * std::sin(Dec)) +
              D * std::cos(RA) * std::sin(Dec) + Dec;
}

} // namespace

void ApparentPlace(DataSet& data, double& RA, double& Dec, float& PmRA, float& PmDec, float Epoch,
                   double JD) {
    PrecessToDate(data, RoundEpoch(Epoch), JD, RA, Dec, PmRA, PmDec);
    ApparentPlaceCacheState& c = data.Cache;
    // The series hold for a day and for the files they were read from: another root, or a file
    // written since, is other data however alike the day. The stamps are taken before the reads,
    // so a file written meanwhile is read again next time.
    const FileStamp nutationFile = StampOf(NutationFilePath(data));
    const FileStamp earthFile = StampOf(EarthFilePath(data));
    if (JD != c.NutationDate || data.Root != c.NutationRoot || nutationFile != c.NutationFileStamp ||
        earthFile != c.EarthFileStamp) {
        data.Status.NutationFile = Nutation(data, JD, c.DeltaPsi, c.DeltaEpsilon, c.TrueObliquity);
        data.Status.EarthFile = AberrationDayNumbers(data, JD, c.AberrationC, c.AberrationD);
        data.Status.NutationFileMissing = data.Status.NutationFile != DataFileState::Found;
        data.Status.EarthFileMissing = data.Status.EarthFile != DataFileState::Found;
        c.NutationDate = JD;
        c.NutationRoot = data.Root;
        c.NutationFileStamp = nutationFile;
        c.EarthFileStamp = earthFile;
    }
    ApplyNutation(c, RA, Dec);
    ApplyAberration(c, RA, Dec);
}

} // namespace astro
