#pragma once

#include "common/jsonwriter.h"
#include "obsfile/details.h"
#include "reduce/reduce.h"

// The record and header details in tessarc-reduce's JSON.
namespace cli {

/// The keys of a row's details that read, each once (the last occurrence of a duplicated key):
/// sigmaD, sigmaR, exposure, datum, offset, a numeric clock, lcdelay and detectable as numbers
/// (datum followed by "datumName", its name in the datum table); result, start, end (as
/// written), fit, clock "free", lightcurve and lccolumn (blanks decoded), lctime and lcraw as
/// strings; then the other keys as strings, in the order
/// of their first occurrence. Written as the value of the member whose key was just given.
void WriteRecordDetails(common::JsonWriter& w, const obsfile::RecordDetails& details);

/// A track as a list of [x, y] in km.
void WriteTrack(common::JsonWriter& w, const reduce::Track& track);

/// The header's details that read: ellipse as the list of its five numbers, limb and starepoch as
/// numbers, catalogue as a string, starsigma as the list of its two numbers, predicted as an
/// object of its time (as written), deltaRA and deltaDec; then the other keys as strings.
void WriteHeaderDetails(common::JsonWriter& w, const obsfile::HeaderDetails& details);

} // namespace cli
