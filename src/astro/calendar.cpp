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

} // namespace astro
