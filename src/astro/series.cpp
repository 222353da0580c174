#include "astro/series.h"
#include "common/constants.h"

#include "astro/astro.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace astro {

namespace {

// Records read at a time by SumEarthFile: the generated file reaches the amplitude cut within
// the first run.
constexpr std::size_t EarthRunRecords = 128;

// The running sum of the Earth series: minus the time derivative of coordinates 1 and 2.
class EarthVelocitySum {
public:
    explicit EarthVelocitySum(double Tau) : tau_(Tau) {
        // P_[k + 1] = tau^k for k = -1..5; tau^-1 is taken as 0 so that a power-0 term has no
        // first part in its derivative.
        for (int k = 1; k <= 5; ++k)
            P_[k + 1] = P_[k] * tau_;
    }

    // Adds a usable term; false when its amplitude ends the sum.
    bool add(const EarthSeriesTerm& t) {
        const int j = t.Coordinate - '0';
        const int alpha = t.Power - '0';
        if (j != 3) {
            // d/dtau of A tau^alpha cos(B + nu tau), per day: 365250 days per millennium.
            const double arg = t.Phase + t.Frequency * tau_;
            V_[j] = V_[j] -
                    t.Amplitude *
                        (alpha * P_[alpha] * std::cos(arg) - t.Frequency * P_[alpha + 1] * std::sin(arg)) /
                        365250;
        }
        return !(t.Amplitude < 0.00001);
    }
    double V1() const { return V_[1]; }
    double V2() const { return V_[2]; }

private:
    double tau_;
    double P_[7] = {0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    double V_[3] = {0.0, 0.0, 0.0};
};

// Values no term of the 1980 nutation series comes near: a record beyond them means the file
// holds something else (random bytes give such values almost surely).
bool IsPlausibleNutationTerm(const NutationTerm& t) {
    for (const int multiple : {t.D, t.M, t.MPrime, t.F, t.Omega})
        if (multiple < -100 || multiple > 100)
            return false;
    return std::abs(t.S) <= 1e7 && std::abs(t.K) <= 1e7 && std::abs(t.SRate) <= 1e5f;
}

// The same for a usable term of the Earth series (the largest VSOP87 values are about 1 AU,
// 6.3 rad and 3.4e5 rad per millennium).
bool IsPlausibleEarthTerm(const EarthSeriesTerm& t) {
    return std::abs(t.Amplitude) <= 10.0 && std::abs(t.Phase) <= 1000.0 && std::abs(t.Frequency) <= 1e7;
}

} // namespace

// An empty root is no folder: without the test it would stand for the file system's root.
std::string NutationFilePath(const DataSet& data) {
    return data.Root.empty() ? std::string() : data.Root + "/moon/nutation.dat";
}
std::string EarthFilePath(const DataSet& data) {
    return data.Root.empty() ? std::string() : data.Root + "/planets/earth.dat";
}

FileStamp StampOf(const std::string& path) {
    FileStamp stamp;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!error)
        stamp.Size = size;
    const std::filesystem::file_time_type time = std::filesystem::last_write_time(path, error);
    if (!error)
        stamp.WriteTime = static_cast<int64_t>(time.time_since_epoch().count());
    return stamp;
}

DataFileState Nutation(const DataSet& data, double JD, float& DeltaPsi, float& DeltaEpsilon,
                       double& Epsilon) {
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

    // The 63 records in one read, into a buffer of the call's own; any after them are ignored.
    unsigned char records[NutationTermCount * NutationRecordSize];
    SeriesFile file(NutationFilePath(data), NutationRecordSize);
    std::size_t count = file.read(records, NutationTermCount);
    DataFileState state = file.state();
    for (std::size_t k = 0; k < count && state == DataFileState::Found; ++k)
        if (!IsPlausibleNutationTerm(DecodeNutationTerm(records + k * NutationRecordSize)))
            state = DataFileState::BadData;
    if (state != DataFileState::Found)
        count = 0;

    // Both sums are 32-bit: each new sum is rounded to float.
    float sumPsi = 0.0f;
    float sumEpsilon = 0.0f;
    for (std::size_t k = 0; k < count; ++k) {
        const NutationTerm t = DecodeNutationTerm(records + k * NutationRecordSize);
        const double arg = t.D * D + t.M * M + t.MPrime * MPrime + t.F * F + t.Omega * Omega;
        sumPsi = static_cast<float>((t.SRate * T + t.S) * std::sin(arg) + sumPsi);
        sumEpsilon = static_cast<float>((t.KRate * T + t.K) * std::cos(arg) + sumEpsilon);
    }
    DeltaPsi = static_cast<float>(sumPsi / 10000.0);
    DeltaEpsilon = static_cast<float>(sumEpsilon / 10000.0);
    // Mean obliquity (IAU 1976, Meeus Equ. 22.2 in degrees) plus the nutation in obliquity.
    Epsilon = (23.4392911 - 0.01300417 * T - 0.000000164 * T2 + 0.0000005036 * T3 + DeltaEpsilon / 3600.0) /
              common::DegreesPerRadian;
    return state;
}

void SumEarthVelocity(const std::vector<EarthSeriesTerm>& terms, double Tau, bool StopAtCut, double& V1,
                      double& V2) {
    EarthVelocitySum sum(Tau);
    for (const EarthSeriesTerm& t : terms)
        if (!sum.add(t) && StopAtCut)
            break;
    V1 = sum.V1();
    V2 = sum.V2();
}

DataFileState SumEarthFile(const std::string& path, double Tau, double& V1, double& V2) {
    V1 = 0.0;
    V2 = 0.0;
    SeriesFile file(path, EarthRecordSize);
    EarthVelocitySum sum(Tau);
    unsigned char run[EarthRunRecords * EarthRecordSize];
    bool more = true, bad = false;
    std::size_t records = 0, usable = 0;
    while (more && !bad && records < MaxEarthRecords) {
        const std::size_t wanted = std::min(EarthRunRecords, MaxEarthRecords - records);
        const std::size_t got = file.read(run, wanted);
        for (std::size_t i = 0; i < got && more && !bad; ++i) {
            const EarthSeriesTerm t = DecodeEarthTerm(run + i * EarthRecordSize);
            if (!IsUsableEarthTerm(t))
                continue;
            ++usable;
            bad = !IsPlausibleEarthTerm(t);
            more = bad || sum.add(t);
        }
        records += got;
        if (got < wanted)
            break;
    }
    if (file.state() != DataFileState::Found)
        return file.state();
    if (bad || (records > 0 && usable == 0))
        return DataFileState::BadData;
    V1 = sum.V1();
    V2 = sum.V2();
    return DataFileState::Found;
}

DataFileState AberrationDayNumbers(const DataSet& data, double JD, float& C, float& D) {
    const double tau = (JD - common::J2000) / 365250;
    // General precession in longitude since J2000.0 and the cosine of the mean obliquity.
    const float p = static_cast<float>((0.03086 * (tau * tau) + 13.96971 * tau) / common::DegreesPerRadian);
    const float c = static_cast<float>(std::cos((23.4392911 - 0.1300417 * tau) / common::DegreesPerRadian));

    double V1 = 0.0;
    double V2 = 0.0;
    const DataFileState state = SumEarthFile(EarthFilePath(data), tau, V1, V2);

    // 1191.28 = arcseconds per radian over the speed of light in AU per day.
    const float X = static_cast<float>(V1 * 1191.28 / common::DegreesPerRadian / 3600);
    const float Y = static_cast<float>(V2 * (-1191.28) * c / common::DegreesPerRadian / 3600);
    // Turn the components from the equinox of J2000.0 to the equinox of date.
    C = static_cast<float>(Y - static_cast<double>(c) * p * X);
    D = static_cast<float>(static_cast<double>(p) / c * Y + X);
    return state;
}

} // namespace astro
