// The search and the fit of a long light curve: 100,000 frames at 25 per second (an hour of
// video), an event of 40 frames with edges inside a frame, signal-to-noise 6.
#include "lightcurve/eventfit.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

namespace {

struct Curve {
    std::vector<double> times, signal;
    double exposure = 0.04;
};

Curve MakeCurve(int frames) {
    Curve c;
    std::mt19937_64 rng(11);
    std::normal_distribution<double> noise(0.0, 100.0 / 6);
    const double D = 1000.0 + 0.3 * c.exposure * frames / 2, R = D + 40.4 * c.exposure;
    for (int i = 0; i < frames; ++i) {
        const double t = 1000.0 + i * c.exposure;
        const double f = std::clamp(
            (std::min(t + c.exposure / 2, R) - std::max(t - c.exposure / 2, D)) / c.exposure, 0.0, 1.0);
        c.times.push_back(t);
        c.signal.push_back(100.0 * (1 - f) + noise(rng));
    }
    return c;
}

void BM_FitLightCurve(benchmark::State& state) {
    const Curve c = MakeCurve(int(state.range(0)));
    for (auto _ : state) {
        const lightcurve::EventFit fit = lightcurve::FitEvent(c.times, c.signal, c.exposure);
        benchmark::DoNotOptimize(fit.D.time);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_FitLightCurve)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
