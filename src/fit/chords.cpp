/*
 * Builds the input of a fit from a reduction. A positive record gives its chord ends with
 * position, direction of motion, speed and time uncertainty, and perhaps a clock to solve for; a
 * negative one gives the track that the outline should miss. InputFrom picks the records, drops
 * those Implausible objects to, and hands the rest to AddEnds or AddMiss by outcome. The same
 * selection can be turned round to collect the ends of the records left out.
 */
#include "fit/chords.h"

#include "common/constants.h"

#include <cmath>

namespace fit {

namespace {

bool Excluded(const Selection& s, qsizetype k) {
    // The list may be shorter than the reduction: rows past its end count as not excluded.
    return size_t(k) < s.excluded.size() && s.excluded[size_t(k)];
}

// Adds none, one or two ends: one without a velocity, or with a speed that is not finite, is
// skipped while the other still counts. A velocity of (3, 4) gives speed 5 and direction (0.6,
// 0.8).
void AddEnds(const reduce::Reduction& r, qsizetype k, const obsfile::RecordDetails& d, Input& in) {
    for (int end = 0; end < 2; ++end) {
        const auto v = reduce::EndVelocity(r, k, end);
        if (!v)
            continue;
        const double speed = std::sqrt((*v)[0] * (*v)[0] + (*v)[1] * (*v)[1]);
        if (!std::isfinite(speed))
            continue;
        End e;
        e.row = int(k);
        e.disappearance = end == 0;
        e.x = r.ChordX[size_t(k)][size_t(end)];
        e.y = r.ChordY[size_t(k)][size_t(end)];
        // A star path without motion has no direction: any will do, it moves nothing.
        e.dirX = speed > 0.0 ? (*v)[0] / speed : 0.0;
        e.dirY = speed > 0.0 ? (*v)[1] / speed : 1.0;
        e.speed = speed;
        e.sigmaT = end == 0 ? d.sigmaD : d.sigmaR;
        in.ends.push_back(e);
    }
}

// The track's points, and its mean speed: its length over its duration.
void AddMiss(const reduce::Track& t, qsizetype k, const obsfile::RecordDetails& d, Input& in) {
    Miss m;
    m.row = int(k);
    // The shortest event the record's light curve could have missed stands for its exposure.
    m.exposure = d.detectable ? d.detectable : d.exposure;
    double length = 0.0;
    for (size_t i = 0; i < t.X.size() && i < t.Y.size(); ++i) {
        m.track.push_back({t.X[i], t.Y[i]});
        if (i > 0)
            length += std::hypot(double(t.X[i]) - t.X[i - 1], double(t.Y[i]) - t.Y[i - 1]);
    }
    if (m.track.empty())
        return;
    // Track times are in hours. A length of 720 over 0.01 h, which is 36 s, gives a speed of 20
    // per second. A single point, or times that do not advance, give speed 0 and the miss is still
    // kept.
    const double seconds = t.Time.size() > 1 ? (double(t.Time.back()) - t.Time.front()) * 3600.0 : 0.0;
    m.speed = seconds > 0.0 && std::isfinite(length / seconds) ? length / seconds : 0.0;
    in.misses.push_back(m);
}

} // namespace

Input InputFrom(const reduce::Reduction& r, const Selection& selection, const Options& options) {
    Input in;
    in.options = options;
    in.sigmaLimb = selection.sigmaLimb;
    for (qsizetype k = 0; k < qsizetype(r.ChordX.size()); ++k) {
        const obsfile::RecordDetails& d = reduce::DetailsOf(r, k);
        // A record is left out by fit=no or by the selection, and is taken when that agrees with
        // `unused`: a fit=no record is skipped for the fit and kept for the unused ends.
        // Implausible records go into neither.
        if ((!d.useInFit || Excluded(selection, k)) != selection.unused || Implausible(r, k))
            continue;
        if (selection.unused) {
            if (reduce::OutcomeOf(r, k) == reduce::Outcome::Positive)
                AddEnds(r, k, d, in);
            continue;
        }
        switch (reduce::OutcomeOf(r, k)) {
        case reduce::Outcome::Positive: {
            // The clock is added only if the record gave an end, since without one no observation
            // would bear on it. A free clock carries no sigma, a prior one does.
            const size_t before = in.ends.size();
            AddEnds(r, k, d, in);
            if (d.clock && in.ends.size() > before)
                in.clocks.push_back(
                    {int(k), d.clock->free ? std::nullopt : std::optional<double>(d.clock->sigma)});
            break;
        }
        case reduce::Outcome::Negative:
            if (!reduce::TrackOf(r, k).X.empty())
                AddMiss(reduce::TrackOf(r, k), k, d, in);
            break;
        default:
            break;
        }
    }
    return in;
}

std::optional<QString> Implausible(const reduce::Reduction& r, qsizetype k) {
    constexpr double Day = 86400.0; // s
    const obsfile::RecordDetails& d = reduce::DetailsOf(r, k);
    // The negated comparisons here and below also catch NaN, which a plain "greater than" would
    // let through.
    if (d.offset && !(std::fabs(*d.offset) <= Day))
        return QString("its clock correction offset=%1 s is beyond a day").arg(*d.offset);
    if (d.clock && !d.clock->free && !(d.clock->sigma <= Day))
        return QString("its clock prior clock=%1 s is beyond a day").arg(d.clock->sigma);
    const reduce::ChordRow& x = r.ChordX[size_t(k)];
    const reduce::ChordRow& y = r.ChordY[size_t(k)];
    // Has to come before the length: a placeholder taken as a coordinate would give a meaningless
    // chord. Such a record has no chord to object to.
    if (x[0] == reduce::NoValue || x[1] == reduce::NoValue || y[0] == reduce::NoValue ||
        y[1] == reduce::NoValue)
        return std::nullopt;
    const double length = std::hypot(double(x[1]) - x[0], double(y[1]) - y[0]);
    if (!(length <= 2.0 * common::KmPerEarthRadius))
        return QString("its chord of %1 km is longer than the Earth's diameter").arg(length, 0, 'g', 3);
    return std::nullopt;
}

} // namespace fit
