// Cost of one reduction's astronomy: the apparent place with a cold cache (both series files
// read and summed) and with a warm one, and the two series routines alone.
#include "astro/astro.h"
#include "benchdata.h"

#include <benchmark/benchmark.h>

namespace {

using benchdata::UseBuildDataRoot;

void ApparentPlaceColdCache(benchmark::State& state) {
    UseBuildDataRoot();
    for (auto _ : state) {
        astro::ApparentPlaceCache = {};
        double ra = 1.77, dec = -0.29;
        float pmRA = 0.0f, pmDec = 0.0f;
        astro::ApparentPlace(ra, dec, pmRA, pmDec, 2000.0f, 2452640.5);
        benchmark::DoNotOptimize(ra);
        benchmark::DoNotOptimize(dec);
    }
}
BENCHMARK(ApparentPlaceColdCache);

void ApparentPlaceWarmCache(benchmark::State& state) {
    UseBuildDataRoot();
    astro::ApparentPlaceCache = {};
    for (auto _ : state) {
        double ra = 1.77, dec = -0.29;
        float pmRA = 0.0f, pmDec = 0.0f;
        astro::ApparentPlace(ra, dec, pmRA, pmDec, 2000.0f, 2452640.5);
        benchmark::DoNotOptimize(ra);
        benchmark::DoNotOptimize(dec);
    }
}
BENCHMARK(ApparentPlaceWarmCache);

void NutationSeries(benchmark::State& state) {
    UseBuildDataRoot();
    float dPsi, dEps;
    double eps;
    for (auto _ : state) {
        astro::Nutation(2452640.5, dPsi, dEps, eps);
        benchmark::DoNotOptimize(eps);
    }
}
BENCHMARK(NutationSeries);

void EarthVelocitySeries(benchmark::State& state) {
    UseBuildDataRoot();
    float C, D;
    for (auto _ : state) {
        astro::AberrationDayNumbers(2452640.5, C, D);
        benchmark::DoNotOptimize(C);
        benchmark::DoNotOptimize(D);
    }
}
BENCHMARK(EarthVelocitySeries);

} // namespace

BENCHMARK_MAIN();
