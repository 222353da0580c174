/*
 * Adds to a reduction what the record details hold: the observer's path on the plane during the
 * observing interval, and whether a record counts as positive, negative or unsure. ReadDetails
 * gives a vector parallel to the lines or an empty one, and DetailsOf and TrackOf answer an index
 * outside their vector with a shared empty object. OutcomeOf builds on DetailsOf, so it also works
 * for files without details.
 */
#include "reduce/tracks.h"

#include <algorithm>
#include <cmath>

namespace reduce {

namespace {

constexpr double LongestStep = 10.0; // seconds between two points of a track

// UT hours of a time of the event date with the clock correction, worked in 64 bits and stored
// as a 32-bit float, as the times of the fixed columns are; `nextDay` adds 24 hours.
float TrackHours(const obsfile::TimeOfDay& t, const std::optional<double>& offset, bool nextDay) {
    const double hours = t.hours + (nextDay ? 24.0 : 0.0);
    // The result is not wrapped, so the offset can carry it below 0 or past 24. Near 24 h
    // neighbouring floats lie about 7 ms apart.
    return float(hours + t.minutes / 60.0 + (t.seconds + offset.value_or(0.0)) / 3600);
}

// Equal times are not earlier, so an interval whose end equals its start has length 0, not a whole
// day.
bool Earlier(const obsfile::TimeOfDay& a, const obsfile::TimeOfDay& b) {
    if (a.hours != b.hours)
        return a.hours < b.hours;
    if (a.minutes != b.minutes)
        return a.minutes < b.minutes;
    return a.seconds < b.seconds;
}

const obsfile::RecordDetails& NoDetails() {
    static const obsfile::RecordDetails none;
    return none;
}

const Track& NoTrack() {
    static const Track none;
    return none;
}

} // namespace

std::vector<obsfile::RecordDetails> ReadDetails(const QStringList& lines) {
    std::vector<obsfile::RecordDetails> details;
    for (qsizetype k = 0; k < lines.size(); ++k) {
        // Only a line longer than the fixed columns can hold details.
        if (lines[k].size() <= obsfile::ListLineLength)
            continue;
        obsfile::RecordDetails d = obsfile::ParseRecordDetails(lines[k]);
        if (!d.hasDetails())
            continue;
        // Sized to the full line count at the first line with details, so that k stays the line's
        // index.
        if (details.empty())
            details.resize(size_t(lines.size()));
        details[size_t(k)] = std::move(d);
    }
    return details;
}

TrackResult ReduceTrack(const plane::EventGeometry& ev, const plane::ObserverPlace& place,
                        const plane::RefState& ref, const obsfile::RecordDetails& details, Track& track,
                        qsizetype& pointsLeft) {
    // Both times are dereferenced unchecked, so details must hold them. An end with an earlier
    // clock time falls on the next day: 23:59:50 to 00:00:15 spans 25 s.
    const float start = TrackHours(*details.start, details.offset, false);
    const float end = TrackHours(*details.end, details.offset, Earlier(*details.end, *details.start));
    const double span = double(end) - double(start);
    // 25 s gives ceil(2.5) = 3 steps and so 4 points; a span of 0 still gives 1 step.
    const double steps = std::max(1.0, std::ceil(span * 3600 / LongestStep));
    // A whole day is 8640 steps, and the 1 leaves room for rounding. Testing before int(steps)
    // keeps that conversion in range.
    if (!std::isfinite(span) || steps > 86400.0 / LongestStep + 1)
        return TrackResult::Unusable;
    const int n = int(steps);
    if (n + 1 > pointsLeft)
        return TrackResult::TooLong;
    pointsLeft -= n + 1;
    track.X.resize(size_t(n) + 1);
    track.Y.resize(size_t(n) + 1);
    track.Time.resize(size_t(n) + 1);
    for (int i = 0; i <= n; ++i) {
        // The last point is the end itself: start + span is exact for two floats.
        const float t = i == n ? end : float(double(start) + span * i / n);
        float obsX = 0.0f, obsY = 0.0f;
        plane::ObserverAt(ev, place, t, obsX, obsY);
        const float dt = t - ref.time;
        track.Time[size_t(i)] = t;
        track.X[size_t(i)] = plane::PlaneKm(dt, ev.motionX, ref.x, obsX);
        track.Y[size_t(i)] = plane::PlaneKm(dt, ev.motionY, ref.y, obsY);
        // One bad point discards the whole track, so none is left half filled.
        if (!plane::UsableEndPoint(track.X[size_t(i)], track.Y[size_t(i)])) {
            track = {};
            return TrackResult::Unusable;
        }
    }
    return TrackResult::Done;
}

const obsfile::RecordDetails& DetailsOf(const Reduction& reduction, qsizetype k) {
    if (k < 0 || size_t(k) >= reduction.Details.size())
        return NoDetails();
    return reduction.Details[size_t(k)];
}

const Track& TrackOf(const Reduction& reduction, qsizetype k) {
    if (k < 0 || size_t(k) >= reduction.Tracks.size())
        return NoTrack();
    return reduction.Tracks[size_t(k)];
}

// A result stated in the details outranks the times. Without one, a value at either end of the
// chord means positive, and an interval without any means negative.
Outcome OutcomeOf(const Reduction& reduction, qsizetype k) {
    const obsfile::RecordDetails& d = DetailsOf(reduction, k);
    if (d.result) {
        switch (*d.result) {
        case obsfile::Result::Positive:
            return Outcome::Positive;
        case obsfile::Result::Negative:
            return Outcome::Negative;
        case obsfile::Result::Unsure:
            return Outcome::Unsure;
        }
    }
    const bool timed =
        k >= 0 && size_t(k) < reduction.ChordX.size() &&
        (reduction.ChordX[size_t(k)][0] != NoValue || reduction.ChordX[size_t(k)][1] != NoValue);
    if (timed)
        return Outcome::Positive;
    return d.hasInterval() ? Outcome::Negative : Outcome::None;
}

std::optional<std::array<double, 2>> EndVelocity(const Reduction& reduction, qsizetype k, int end) {
    if (k < 0 || size_t(k) >= reduction.ChordX.size() || size_t(k) >= reduction.ChordY.size() ||
        (end != 0 && end != 1))
        return std::nullopt;
    const ChordRow& x = reduction.ChordX[size_t(k)];
    const ChordRow& y = reduction.ChordY[size_t(k)];
    if (x[size_t(end)] == NoValue)
        return std::nullopt;
    // Column 2 is a minute before the disappearance, column 3 a minute after the reappearance.
    const size_t from = end == 0 ? 2 : 1, to = end == 0 ? 0 : 3;
    // Both ends subtract the earlier point from the later: an x of 100 km a minute before and 1300
    // km at the disappearance gives 20 km/s.
    return std::array<double, 2>{(double(x[to]) - x[from]) / 60.0, (double(y[to]) - y[from]) / 60.0};
}

} // namespace reduce
