#include "astro/astro.h"
#include "common/constants.h"

#include <cmath>

namespace astro {

double SiderealTime(const double& JD) {
    // The 0h UT with -0.5 <= JD - d0 < 0.5.
    const double d0 = std::floor(JD) + 0.5;
    const double T = (d0 - common::J2000) / 36525;
    // Mean sidereal time at 0h UT (Meeus Equ. 12.3, to T squared), then the sidereal rate.
    const double theta0 = 0.00038793 * (T * T) + (36000.770053608 * T + 100.46061837);
    const double theta = (JD - d0) * 360.985647 + theta0;
    return theta - std::floor(theta / 360) * 360;
}

} // namespace astro
