#pragma once

#include "fit/fit.h"
#include "fit/model.h"

#include <vector>

// What the minimum rests on beyond its own valley: misses that contradict the chords, and a
// second minimum that fits as well.
namespace fit::solutions {

/// For every miss whose track the profile at `best` reaches into: the χ² of the fit without it,
/// and when that is lower by more than 4 the miss is in conflict with the chords and the fit
/// without it is given; a warning names each conflict.
void Conflicts(const model::Data& data, const model::Layout& layout, const Options& options,
               const model::Minimum& best, Result& result);

/// result.solutions: `best` and the first other of `minima` (sorted by χ²) that lies within
/// Δχ² = 1 of it, is a different ellipse, and is parted from it by a barrier of Δχ² > 1 (the
/// highest χ² of the refits along the way between them, the parameter that differs most held at
/// each step); with a warning. Nothing when there is no such minimum.
void Solutions(const model::Data& data, const model::Layout& layout, const Options& options,
               const model::Minimum& best, const std::vector<model::Minimum>& minima, Result& result);

} // namespace fit::solutions
