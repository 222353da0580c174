#pragma once

#include "fit/fit.h"
#include "reduce/reduce.h"

#include <QString>

#include <optional>
#include <vector>

// The fit's input from a reduced event: which records take part and how, read from the
// reduction's rows and the records' details.
namespace fit {

/// What the caller adds to the file's own choices.
struct Selection {
    /// Rows left out as if they were marked fit=no, without changing the file; rows past the
    /// end of the list are not left out.
    std::vector<bool> excluded;
    double sigmaLimb = 0.0; ///< km, the header's limb= or what the user set instead
    /// Instead of the records the fit uses, the ends of the positive records it leaves out
    /// (fit=no or excluded), to show them against its ellipse; nothing else.
    bool unused = false;
};

/// The input of the fit from `reduction`:
/// - the ends (columns 0 and 1 with a value) of every positive record not marked fit=no, each
///   with the velocity of its star path (EndVelocity: the minute from column 2 to 0, or 1 to 3)
///   as the direction and speed of its track, and its sigmaD or sigmaR;
/// - the track of every negative record with an observing interval, not marked fit=no, with its
///   detectable= (the shortest event its light curve could have missed), else its exposure, and
///   its mean speed along the track;
/// - the clock= of every record whose ends are used;
/// - `selection.sigmaLimb` and `options` as given.
/// Unsure records and records with neither ends nor a track take no part, nor does a record
/// that Implausible() names. An end whose velocity is not a finite number is left out.
Input InputFrom(const reduce::Reduction& reduction, const Selection& selection, const Options& options);

/// Why record `row` of the reduction is beyond any real observation, or nothing: a clock
/// correction (offset=) or a clock prior (clock=S) beyond a day, or a chord longer than the
/// Earth's diameter. Such a record is left out of the fit; the caller tells the reason.
std::optional<QString> Implausible(const reduce::Reduction& reduction, qsizetype row);

} // namespace fit
