#pragma once

#include "reduce/plane.h"
#include "reduce/reduce.h"

// The parts of the reduction that the record details add. Internal to reduce.
namespace reduce {

/// The details of every line when some line has details, else nothing (a file without details
/// costs no more than before).
std::vector<obsfile::RecordDetails> ReadDetails(const QStringList& lines);

/// The track of a record with an observing interval into `track`: the points at the start, the
/// end and equal steps of at most 10 s between, relative to the call's final reference. Returns
/// false, leaving the track empty, when a point does not come out as a usable number of km.
bool ReduceTrack(const plane::EventGeometry& ev, const plane::ObserverPlace& place,
                 const plane::RefState& ref, const obsfile::RecordDetails& details, Track& track);

} // namespace reduce
