#pragma once

#include "fit/model.h"

#include <functional>
#include <optional>

// Profile intervals: where the χ², minimised over every other parameter, has risen by a given
// amount above its minimum.
namespace fit::profile {

/// Whether a refit lies past the edge of the search (an ellipse the data cannot be taken to
/// say anything about).
using Edge = std::function<bool(const model::Full&)>;

/// The interval of parameter `p` (P in radians) around its value in `best` (a minimum of
/// `layout` with χ² `chi2`) on which the profile χ² stays within `delta` of the minimum.
/// `step` is the quadratic estimate of the half-width (the covariance's 1σ times √delta): the
/// search starts there and widens by doubling when the χ² has not yet risen enough. A side on
/// which the χ² never rises by `delta` (within 12 doublings, a quarter turn for P, before an
/// axis reaches 0, or before a refit lies past `edge`) is open, and its reach is the last value
/// tried below the threshold.
Interval ProfileInterval(const model::Data& data, const model::Layout& layout, const model::Full& best,
                         double chi2, double delta, int p, double step, const Edge& edge = {});

} // namespace fit::profile
