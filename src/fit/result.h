#pragma once

#include "fit/fit.h"
#include "fit/model.h"

// What a fit reports about its minimum: the ellipse in its standard form, the uncertainties,
// the residuals, the misses and the clocks.
namespace fit::result {

/// Fills everything of `result` but ok, message, points and the σ flags from the minimum `best`:
/// the ellipse turned so that b <= a with P in [0, 180), the covariance's σ (scaled by
/// √(χ²/dof) for unit σ), the profile intervals when options.profiles, the derived values and
/// the per-end, per-miss and per-clock lists.
/// The ellipse of `full` as a result gives it: b <= a where both are fitted, P in [0, 180) (a
/// held P as given, a circle's 0).
Ellipse EllipseOf(model::Full full, const model::Layout& layout, const Options& options);

void Complete(const model::Data& data, const model::Layout& layout, const Options& options,
              model::Minimum best, Result& result);

} // namespace fit::result
