// Light curves from outside: any bytes read without harm, and a curve that reads is fitted to
// edges in order inside the curve, σ and probabilities that are numbers in their ranges.
#include "lightcurve/eventfit.h"
#include "lightcurve/lightcurve.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok) {
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    lightcurve::ReadOptions options;
    options.rawSignal = size % 2 == 1;
    const lightcurve::ReadResult read = lightcurve::ReadLightCurve(bytes, options);
    if (!read.ok())
        return 0;
    const lightcurve::LightCurve& c = read.curve;
    for (size_t i = 1; i < c.times.size(); ++i)
        check(c.times[i] > c.times[i - 1]);
    check(c.exposure > 0);
    const lightcurve::EventFit fit = lightcurve::FitLightCurve(c);
    check(fit.falsePositive >= 0 && fit.falsePositive <= 1);
    check(fit.frames == int(c.times.size()));
    if (fit.verdict != lightcurve::Verdict::Negative) {
        const double first = c.times.front() - c.exposure / 2, last = c.times.back() + c.exposure / 2;
        check(first <= fit.D.time && fit.D.time < fit.R.time && fit.R.time <= last);
        check(std::isfinite(fit.D.sigma) && fit.D.sigma >= 0 && std::isfinite(fit.R.sigma) &&
              fit.R.sigma >= 0);
    }
    return 0;
}
