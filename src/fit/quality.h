#pragma once

#include "fit/covariance.h"
#include "fit/fit.h"
#include "fit/model.h"

// How far a fit's minimum can be trusted: its degrees of freedom and χ² probability, the scale of
// its uncertainties, which parameters the data determine, and the warnings that say so.
namespace fit::quality {

/// The largest distance between two ends, km: the span of the chords.
double Span(const model::Data& data);

/// Whether `full` lies past the edge of the search: a fitted major axis (2a) beyond 5 times
/// `span`, or an axis ratio below 0.3 where both axes are fitted.
bool PastEdge(const model::Full& full, const model::Layout& layout, double span);

/// dof (the ends, the priors that carry at least half of their clock's information, the misses
/// whose constraint is active at the minimum, less the free parameters), χ²/dof, the χ²
/// probability and the scale of the headline σ.
void Goodness(const model::Data& data, const model::Layout& layout, const model::Full& full,
              const covariance::FreeCovariance& cov, Result& result);

/// Whether the uncertainties have a scale at all: not when no end states an accuracy and no
/// degree of freedom is left for the scatter to set it.
bool ScaleKnown(const Result& result);

/// result.determined: a free parameter with a σ, a closed interval when `profiles` were worked
/// out, and a minimum inside the edge of the search; a tied minor axis as the major axis.
void Determine(const model::Data& data, const model::Layout& layout, const model::Full& full,
               const covariance::FreeCovariance& cov, bool known, bool profiles, Result& result);

/// result.warnings from the rest of the result.
void Warn(Result& result);

} // namespace fit::quality
