// Cost of one reduction's astronomy: the apparent place with a cold cache (both series files
// read and summed) and with a warm one (the two files only looked up, to tell that they are the
// ones the cache was read from), and the two series routines alone.
#include "astro/astro.h"
#include "benchdata.h"

#include <benchmark/benchmark.h>

namespace {

using benchdata::BuildData;

void ApparentPlaceColdCache(benchmark::State& state) {
    astro::DataSet data = BuildData();
    for (auto _ : state) {
        data.Cache = {};
        double ra = 1.77, dec = -0.29;
        float pmRA = 0.0f, pmDec = 0.0f;
        astro::ApparentPlace(data, ra, dec, pmRA, pmDec, 2000.0f, 2452640.5);
        benchmark::DoNotOptimize(ra);
        benchmark::DoNotOptimize(dec);
    }
}
BENCHMARK(ApparentPlaceColdCache);

void ApparentPlaceWarmCache(benchmark::State& state) {
    astro::DataSet data = BuildData();
    for (auto _ : state) {
        double ra = 1.77, dec = -0.29;
        float pmRA = 0.0f, pmDec = 0.0f;
        astro::ApparentPlace(data, ra, dec, pmRA, pmDec, 2000.0f, 2452640.5);
        benchmark::DoNotOptimize(ra);
        benchmark::DoNotOptimize(dec);
    }
}
BENCHMARK(ApparentPlaceWarmCache);

void NutationSeries(benchmark::State& state) {
    const astro::DataSet data = BuildData();
    float dPsi, dEps;
    double eps;
    for (auto _ : state) {
        astro::Nutation(data, 2452640.5, dPsi, dEps, eps);
        benchmark::DoNotOptimize(eps);
    }
}
BENCHMARK(NutationSeries);

void EarthVelocitySeries(benchmark::State& state) {
    const astro::DataSet data = BuildData();
    float C, D;
    for (auto _ : state) {
        astro::AberrationDayNumbers(data, 2452640.5, C, D);
        benchmark::DoNotOptimize(C);
        benchmark::DoNotOptimize(D);
    }
}
BENCHMARK(EarthVelocitySeries);

} // namespace

BENCHMARK_MAIN();
