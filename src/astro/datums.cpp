/*
 * Looks up geodetic datums in one constant table and uses their parameters to carry an observer's
 * position from a local datum to WGS84. Numbers and names are translated through the same table,
 * whose row order is therefore the numbering. ObserverGeocentric takes its shifts in arcseconds
 * from MolodenskyShift, adds them to the coordinates and derives the geocentric components from
 * the shifted latitude. Nothing is kept between calls, so they may come in any order.
 */
#include "astro/astro.h"
#include "common/constants.h"

#include <algorithm>
#include <cmath>

namespace astro {

namespace {

struct DatumEntry {
    const char* Name;
    // Held as 1/f in double; DatumParameters and MolodenskyShift both divide and round to float
    // the same way, so they work with the same f.
    double InverseFlattening;
    float a, dX, dY, dZ;
};

// Local datums: semi-major axis and shift to WGS84 in metres. The last entry serves every
// number outside 0..20.
constexpr DatumEntry Datums[] = {
    {"WGS84", 298.257, 6378137.0f, 0.0f, 0.0f, 0.0f},
    {"AU1966", 298.25, 6378160.0f, -133.0f, -48.0f, 148.0f},
    {"EP1950", 297, 6378388.0f, -87.0f, -98.0f, -121.0f},
    {"NAD1927", 294.9786982, 6378206.5f, -8.0f, 160.0f, 176.0f},
    {"GBSN80", 299.3249646, 6377563.5f, 371.0f, -112.0f, 434.0f},
    {"SAM1969", 298.25, 6378160.0f, -75.0f, -1.0f, -44.0f},
    {"Tokyo", 299.1528128, 6377397.0f, -148.0f, 507.0f, 685.0f},
    {"New Zealand", 297, 6378388.0f, 84.0f, -22.0f, 209.0f},
    {"Cape (South Africa)", 293.465, 6378249.0f, -136.0f, -108.0f, -292.0f},
    {"Pulkovo 1942", 298.3, 6378245.0f, 28.0f, -130.0f, -95.0f},
    {"Indian", 300.8017, 6377301.0f, 295.0f, 736.0f, 257.0f},
    {"Old Hawaiian", 294.9786982, 6378206.5f, 61.0f, -285.0f, -181.0f},
    {"Brazil", 297, 6378388.0f, -206.0f, 172.0f, -6.0f},
    {"Luzon 1911 (Philippines)", 294.9786982, 6378206.5f, -133.0f, -77.0f, -51.0f},
    {"GB1936", 299.3249646, 6377563.5f, 371.0f, -112.0f, 434.0f},
    {"Potsdam", 299.1528128, 6377397.0f, -591.0f, -81.0f, -396.0f},
    {"Argentine", 297, 6378388.0f, -148.0f, 136.0f, 90.0f},
    {"Hermannskogel", 299.1528128, 6377484.0f, 653.0f, -212.0f, 449.0f},
    {"Netherlands 1885", 294.979, 6378206.0f, 0.0f, 0.0f, 0.0f},
    {"Cape Canaveral", 294.9786982, 6378206.5f, -2.0f, 151.0f, 181.0f},
    {"FIJI (Viti Levu 1916)l", 293.465, 6378249.0f, 51.0f, 391.0f, -36.0f},
    {"No datum", 298.257, 6378137.0f, 0.0f, 0.0f, 0.0f},
};
// Index of the last numbered datum. EntryOf reads the "No datum" row at LastDatum + 1, so a new
// datum goes just before that row and raises this by one.
constexpr int16_t LastDatum = 20;

const DatumEntry& EntryOf(int16_t Datum) {
    return (Datum >= 0 && Datum <= LastDatum) ? Datums[Datum] : Datums[LastDatum + 1];
}

} // namespace

void DatumParameters(int16_t Datum, float& dX, float& dY, float& dZ, float& f, float& a, std::string& Name) {
    const DatumEntry& d = EntryOf(Datum);
    dX = d.dX;
    dY = d.dY;
    dZ = d.dZ;
    f = static_cast<float>(1.0 / d.InverseFlattening);
    a = d.a;
    Name = d.Name;
}

std::string DatumName(int16_t Datum) {
    return EntryOf(Datum).Name;
}

int DatumNumber(const std::string& Name) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    // Ends at LastDatum, so the name "No datum" is not matched and gives -1.
    for (int n = 0; n <= LastDatum; ++n) {
        const std::string entry = Datums[n].Name;
        // The sizes are compared first because std::equal reads as many characters of Name as
        // entry has.
        if (entry.size() == Name.size() && std::equal(entry.begin(), entry.end(), Name.begin(),
                                                      [&](char a, char b) { return lower(a) == lower(b); }))
            return n;
    }
    return -1;
}

std::string DatumNameOfValue(const std::string& Value) {
    // At most two digits pass, so std::stoi below can neither throw nor overflow. "0" and "20"
    // give names, "07" fails the leading zero test, and "21" is refused by the range test at the
    // end.
    const bool digits = !Value.empty() && Value.size() <= 2 &&
                        std::all_of(Value.begin(), Value.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits || (Value.size() > 1 && Value[0] == '0'))
        return {};
    const int n = std::stoi(Value);
    return n <= LastDatum ? Datums[n].Name : std::string();
}

void MolodenskyShift(int16_t Datum, double Longitude, double Latitude, float& LongitudeShift,
                     float& LatitudeShift) {
    // The parameters as DatumParameters gives them, without copying the name for every record.
    const DatumEntry& d = EntryOf(Datum);
    const float dX = d.dX, dY = d.dY, dZ = d.dZ, a = d.a;
    const float f = static_cast<float>(1.0 / d.InverseFlattening);
    // Differences to WGS84 (flattening 1/298.257) and the local eccentricity.
    const float df = static_cast<float>(0.00335281317789691 - f);
    // From e^2 = 2f - f^2; the root is rounded to float before it is squared again below.
    const float e = static_cast<float>(std::sqrt(2.0 * f - static_cast<double>(f) * f));
    const float da = static_cast<float>(6378137.0 - a);
    const double sinPhi = std::sin(Latitude);
    const double cosPhi = std::cos(Latitude);
    const double e2 = static_cast<double>(e) * e;
    // On the equator w is 1, so M becomes a (1 - e2) and N becomes a; towards the poles w shrinks
    // and both radii grow.
    const double w = 1 - e2 * (sinPhi * sinPhi);
    // Radii of curvature in the meridian and in the prime vertical.
    const float M = static_cast<float>(a * (1 - e2) / std::pow(w, 1.5));
    const float N = static_cast<float>(a / std::pow(w, 0.5));
    // Abridged Molodensky formulae, results in arcseconds.
    const double sinLambda = std::sin(Longitude);
    const double cosLambda = std::cos(Longitude);
    // The numerator is a displacement in metres, which M turns into radians and 4.8481e-6 into
    // arcseconds. For datum 3 at longitude 0 and latitude 0 only dZ = 176 m remains, and 176 /
    // 6335035 / 4.8481e-6 is about 5.73 arcseconds.
    LatitudeShift = static_cast<float>(
        (-dX * sinPhi * cosLambda - dY * sinPhi * sinLambda + dZ * cosPhi +
         (static_cast<double>(a) * df + static_cast<double>(f) * da) * std::sin(2 * Latitude)) /
        M / 4.8481e-6);
    // N cos(phi) is the radius of the parallel, so the same metres make a larger angle at higher
    // latitudes. Datum 3 at 0, 0 gives 160 / 6378206.5 / 4.8481e-6, about 5.17 arcseconds.
    LongitudeShift = static_cast<float>((-dX * sinLambda + dY * cosLambda) / N / cosPhi / 4.8481e-6);
}

void ObserverGeocentric(double& Latitude, float Height, double& RhoCos, double& RhoSin, int16_t Datum,
                        double& Longitude) {
    float longitudeShift = 0.0f;
    float latitudeShift = 0.0f;
    // Both shifts are taken from the local coordinates, so this call must come before either one
    // is overwritten.
    MolodenskyShift(Datum, Longitude, Latitude, longitudeShift, latitudeShift);
    Longitude = longitudeShift / 3600.0 / common::DegreesPerRadian + Longitude;
    Latitude = latitudeShift / 3600.0 / common::DegreesPerRadian + Latitude;
    // Geocentric rho cos phi' and rho sin phi' on WGS84 (Meeus ch. 11), in equatorial radii.
    const double cosPhi = std::cos(Latitude);
    const double sinPhi = std::sin(Latitude);
    // The factor is 1 - f for WGS84, and 0.993305615000412 below is its square. At height 0 the
    // equator gives RhoCos = 1, and a pole gives RhoSin = +-0.99664719.
    const double b = 0.9966471868221031 * sinPhi;
    const double C = 1 / std::sqrt(cosPhi * cosPhi + b * b);
    RhoCos = cosPhi * (C + Height / 6378137.0);
    RhoSin = sinPhi * (Height / 6378137.0 + C * 0.993305615000412);
}

} // namespace astro
