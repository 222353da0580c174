#pragma once

#include "reduce/plane.h"
#include "reduce/reduce.h"

// The parts of the reduction that the record details add. Internal to reduce.
namespace reduce {

/// The details of every line when some line has details, else nothing (a file without details
/// costs no more than before).
std::vector<obsfile::RecordDetails> ReadDetails(const QStringList& lines);

/// The most track points one reduction keeps (12 bytes each): a file of thousands of records
/// observing for a whole day would otherwise take gigabytes.
inline constexpr qsizetype MaxTrackPoints = 1000000;

enum class TrackResult {
    Done,
    Unusable, ///< a point did not come out as a usable number of km
    TooLong,  ///< the points would exceed what is left of MaxTrackPoints
};

/// The track of a record with an observing interval into `track`: the points at the start, the
/// end and equal steps of at most 10 s between, relative to the call's final reference. The
/// track's points are taken from `pointsLeft`. Anything but Done leaves the track empty.
TrackResult ReduceTrack(const plane::EventGeometry& ev, const plane::ObserverPlace& place,
                        const plane::RefState& ref, const obsfile::RecordDetails& details, Track& track,
                        qsizetype& pointsLeft);

} // namespace reduce
