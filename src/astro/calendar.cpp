#include "astro/astro.h"

#include <cmath>

namespace astro {

void JulianDay(int16_t Year, int16_t Month, float Day, double& Result) {
    // Months counted from March of the year -4800 (Meeus-style day count, with the leap day
    // at the end of each counted year).
    const double m = (Year + 4800) * 12 + Month - 3;
    // m is whole and far inside the 32-bit range for any 16-bit year and month.
    const int32_t r = static_cast<int32_t>(std::nearbyint(m)) % 12;
    double jd = std::floor(m / 48) + (std::floor((365 * m + (2 * r + 7)) / 12) + Day) - 32083.5;
    // The switch looks at the raw arguments: 1582 October 4.5 and the skipped days count as
    // Gregorian.
    const bool gregorian =
        Year > 1582 || (Year == 1582 && Month > 10) || (Year == 1582 && Month == 10 && Day > 4);
    if (gregorian)
        jd = (std::floor(m / 4800) + jd) - std::floor(m / 1200) + 38;
    Result = jd;
}

double SiderealTime(const double& JD) {
    // The 0h UT with -0.5 <= JD - d0 < 0.5.
    const double d0 = std::floor(JD) + 0.5;
    const double T = (d0 - 2451545.0) / 36525;
    // Mean sidereal time at 0h UT (Meeus Equ. 12.3, to T squared), then the sidereal rate.
    const double theta0 = 0.00038793 * (T * T) + (36000.770053608 * T + 100.46061837);
    const double theta = (JD - d0) * 360.985647 + theta0;
    return theta - std::floor(theta / 360) * 360;
}

} // namespace astro
