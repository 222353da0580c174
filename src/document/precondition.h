#pragma once

#include "obsfile/records.h"
#include "reduce/reduce.h"

#include <QString>

#include <optional>

// What must hold before the event is reduced for a plot or a distance sort. The recording
// window and tessarc-reduce ask the same function and give the user the same texts.
namespace document {

enum class ReductionUse { Plot, DistanceSort };

/// A refusal: what is not possible, and why.
struct Refusal {
    QString command; ///< "A plot is not possible"
    QString reason;  ///< "No observations have been entered."
    /// As a message box shows it: the two lines with CR LF between.
    QString text() const { return command + QStringLiteral("\r\n") + reason; }
};

/// Checks, in this order:
/// - Plot: the list holds a line; the parallax reads above 0 (leading-number rule).
/// - DistanceSort: the parallax reads above 0; the date is usable (reduce::UsableDate). Any
///   number of lines is sorted.
/// Nothing when the reduction may go ahead.
std::optional<Refusal> CheckReduction(ReductionUse use, const obsfile::EventHeader& event,
                                      qsizetype lineCount);

/// After CheckReduction passed and the event was reduced: a parallax that reads above 0 yet is
/// so small that the motions do not fit a float (reduce::Problems::parallaxTooSmall) leaves no
/// track to plot or to measure across. Nothing when the reduction may be used.
std::optional<Refusal> CheckReduced(ReductionUse use, const reduce::Problems& problems);

} // namespace document
