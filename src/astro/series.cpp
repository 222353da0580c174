#include "astro/series.h"
#include "common/constants.h"

#include "astro/astro.h"

#include <cmath>

namespace astro {

std::string DataRoot;
SeriesFileStatus DataFileStatus;

std::string NutationFilePath() {
    return DataRoot + "/moon/nutation.dat";
}
std::string EarthFilePath() {
    return DataRoot + "/planets/earth.dat";
}

void Nutation(double JD, float& DeltaPsi, float& DeltaEpsilon, double& Epsilon) {
    const double T = (JD - common::J2000) / 36525;
    const double T2 = std::pow(T, 2);
    const double T3 = std::pow(T, 3);
    // Fundamental arguments (Meeus, Astronomical Algorithms, ch. 22), degrees into radians.
    const double D =
        (297.8502042 + 445267.1115168 * T - 0.0016335 * T2 + T3 / 546300) / common::DegreesPerRadian;
    const double M =
        (357.5291092 + 35999.0502909 * T - 0.000156 * T2 - T3 / 2280000) / common::DegreesPerRadian;
    const double MPrime =
        (134.9634114 + 477198.8676313 * T + 0.0089937 * T2 + T3 / 73725) / common::DegreesPerRadian;
    const double F =
        (93.2720993 + 483202.0175273 * T - 0.0034064 * T2 - T3 / 6550000) / common::DegreesPerRadian;
    // The Moon's mean longitude minus F gives the node.
    const double Omega =
        (218.3164591 + 481267.88134236 * T - 0.0013298 * T2 + T3 / 546300) / common::DegreesPerRadian - F;

    bool found = false;
    const std::vector<NutationTerm> terms = ReadNutationTerms(NutationFilePath(), found);
    DataFileStatus.NutationFileMissing = !found;

    // Both sums are 32-bit: each new sum is rounded to float.
    float sumPsi = 0.0f;
    float sumEpsilon = 0.0f;
    for (const NutationTerm& t : terms) {
        const double arg = t.D * D + t.M * M + t.MPrime * MPrime + t.F * F + t.Omega * Omega;
        sumPsi = static_cast<float>((t.SRate * T + t.S) * std::sin(arg) + sumPsi);
        sumEpsilon = static_cast<float>((t.KRate * T + t.K) * std::cos(arg) + sumEpsilon);
    }
    DeltaPsi = static_cast<float>(sumPsi / 10000.0);
    DeltaEpsilon = static_cast<float>(sumEpsilon / 10000.0);
    // Mean obliquity (IAU 1976, Meeus Equ. 22.2 in degrees) plus the nutation in obliquity.
    Epsilon = (23.4392911 - 0.01300417 * T - 0.000000164 * T2 + 0.0000005036 * T3 + DeltaEpsilon / 3600.0) /
              common::DegreesPerRadian;
}

void SumEarthVelocity(const std::vector<EarthSeriesTerm>& terms, double Tau, bool StopAtCut, double& V1,
                      double& V2) {
    // P[k + 1] = tau^k for k = -1..5; tau^-1 is taken as 0 so that a power-0 term has no
    // first part in its derivative.
    double P[7] = {0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    for (int k = 1; k <= 5; ++k)
        P[k + 1] = P[k] * Tau;
    double V[3] = {0.0, 0.0, 0.0};
    for (const EarthSeriesTerm& t : terms) {
        const int j = t.Coordinate - '0';
        const int alpha = t.Power - '0';
        if (j != 3) {
            // d/dtau of A tau^alpha cos(B + nu tau), per day: 365250 days per millennium.
            const double arg = t.Phase + t.Frequency * Tau;
            V[j] =
                V[j] - t.Amplitude *
                           (alpha * P[alpha] * std::cos(arg) - t.Frequency * P[alpha + 1] * std::sin(arg)) /
                           365250;
        }
        if (StopAtCut && t.Amplitude < 0.00001)
            break;
    }
    V1 = V[1];
    V2 = V[2];
}

void AberrationDayNumbers(double JD, float& C, float& D) {
    const double tau = (JD - common::J2000) / 365250;
    // General precession in longitude since J2000.0 and the cosine of the mean obliquity.
    const float p = static_cast<float>((0.03086 * (tau * tau) + 13.96971 * tau) / common::DegreesPerRadian);
    const float c = static_cast<float>(std::cos((23.4392911 - 0.1300417 * tau) / common::DegreesPerRadian));

    bool found = false;
    const std::vector<EarthSeriesTerm> terms = ReadEarthTerms(EarthFilePath(), found);
    DataFileStatus.EarthFileMissing = !found;
    double V1 = 0.0;
    double V2 = 0.0;
    SumEarthVelocity(terms, tau, true, V1, V2);

    // 1191.28 = arcseconds per radian over the speed of light in AU per day.
    const float X = static_cast<float>(V1 * 1191.28 / common::DegreesPerRadian / 3600);
    const float Y = static_cast<float>(V2 * (-1191.28) * c / common::DegreesPerRadian / 3600);
    // Turn the components from the equinox of J2000.0 to the equinox of date.
    C = static_cast<float>(Y - static_cast<double>(c) * p * X);
    D = static_cast<float>(static_cast<double>(p) / c * Y + X);
}

} // namespace astro
