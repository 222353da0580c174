// Cost of one full refit (every start, the covariance and the profile intervals) of synthetic
// chords with timing noise: a small event, a large one with misses, and the most list lines the
// windows once held, without and with 101 free clocks (each wrong by up to 2 s), whose pair gives
// the clocks' share as a ratio.
#include "../tests/fit/synthetic.h"

#include "fit/fit.h"

#include <benchmark/benchmark.h>

namespace {

fit::Input Event(int chords, int misses, int clocks) {
    const fit::Ellipse truth{3, -4, 100, 60, 30};
    synthetic::Tracks t{80, 5, {}, 0.2};
    for (int k = 0; k < chords; ++k)
        t.offsets.push_back(-55 + 110.0 * (k + 0.5) / chords);
    fit::Input in = synthetic::Chords(truth, t);
    std::mt19937 random(1);
    synthetic::AddTimingNoise(in, random);
    // Misses on both sides, 1 to 20 km off the limb, tracks of 61 points.
    for (int k = 0; k < misses; ++k) {
        const double side = k % 2 ? 1 : -1;
        in.misses.push_back(synthetic::Miss(truth, t, side * (95 + k), 1000 + k));
        in.misses.back().exposure = 0.5;
    }
    // Every k-th record's clock free and off by up to 2 s.
    std::uniform_real_distribution<double> error(-2.0, 2.0);
    for (int c = 0; c < clocks; ++c) {
        const int row = c * (chords / clocks);
        const double offset = error(random);
        for (fit::End& e : in.ends)
            if (e.row == row) {
                e.x += offset * e.speed * e.dirX;
                e.y += offset * e.speed * e.dirY;
            }
        in.clocks.push_back({row, std::nullopt});
    }
    return in;
}

void Refit(benchmark::State& state) {
    const fit::Input in = Event(int(state.range(0)), int(state.range(1)), int(state.range(2)));
    for (auto _ : state) {
        const fit::Result r = fit::Fit(in);
        if (!r.ok || !r.converged)
            state.SkipWithError("the fit failed");
        benchmark::DoNotOptimize(r.chi2);
    }
}

} // namespace

BENCHMARK(Refit)
    ->ArgNames({"chords", "misses", "freeClocks"})
    ->Args({10, 0, 0})
    ->Args({100, 20, 0})
    ->Args({901, 0, 0})
    ->Args({901, 0, 101})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
