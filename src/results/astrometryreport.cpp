/*
 * Derives the position of the body's centre from a finished fit, with the time it holds for, or
 * gives the reason why there is none. AstrometryOf asks Unusable first, then lets ChordTimes
 * collect a time for each fitted chord, and returns early if either leaves it without a basis. The
 * order matters, since the later steps dereference the covariance and the mean time unchecked.
 * Catalogue and star epoch are set before that return, so a report without a position still has
 * them.
 */
#include "results/astrometryreport.h"

#include "common/number.h"
#include "obsfile/details.h"

#include <algorithm>
#include <set>

namespace results {

namespace {

// Why the fit gives no astrometry; empty when it does.
QString Unusable(const fit::Result& fit, const reduce::Reduction& reduction, double parallax) {
    if (!fit.ok)
        return QStringLiteral("there is no fit (%1)").arg(fit.message);
    if (!fit.converged)
        return QStringLiteral("the fit did not converge");
    const bool x = fit.determined[fit::CentreXParam], y = fit.determined[fit::CentreYParam];
    if (!x || !y)
        return QStringLiteral("the fit does not determine the centre's %1")
            .arg(!x && !y ? QStringLiteral("x0 and y0")
                 : !x     ? QStringLiteral("x0")
                          : QStringLiteral("y0"));
    if (!fit.covariance)
        return QStringLiteral("the fit gives no covariance of its centre");
    // Written as a negation so that a NaN is refused as well.
    if (!(parallax > 0))
        return QStringLiteral("the parallax is not above 0");
    if (reduction.Problems.unusableDate || reduction.Problems.unusableStarPlace ||
        reduction.Problems.unusableParallax)
        return QStringLiteral("the event could not be reduced");
    return {};
}

// The middle of every positive chord the fit used (one end's time when it has only one), UT hours.
std::vector<double> ChordTimes(const QStringList& lines, const reduce::Reduction& reduction,
                               const fit::Result& fit) {
    // Several residuals can name the same row; the set keeps each row once and in list order.
    std::set<int> rows;
    for (const fit::Residual& r : fit.residuals)
        rows.insert(r.row);
    std::vector<double> times;
    for (int row : rows) {
        if (row >= lines.size())
            continue;
        const auto t = reduce::EndTimesOf(lines[row], reduce::DetailsOf(reduction, row));
        // Ends at 3.00 h and 3.02 h put the chord at 3.01 h. A row with neither time adds nothing,
        // so there can be fewer times than rows.
        if (t[0] && t[1])
            times.push_back((double(*t[0]) + double(*t[1])) / 2);
        else if (t[0] || t[1])
            times.push_back(double(t[0] ? *t[0] : *t[1]));
    }
    return times;
}

// Unlike the track times, this stays in double and takes no clock correction.
double Hours(const obsfile::TimeOfDay& t) {
    return t.hours + t.minutes / 60.0 + t.seconds / 3600;
}

} // namespace

AstrometryReport AstrometryOf(const astro::DataSet& data, const QString& headerLine,
                              const obsfile::EventHeader& event, const QStringList& lines,
                              const reduce::Reduction& reduction, const fit::Result& fit) {
    AstrometryReport out;
    const obsfile::HeaderDetails details = obsfile::ParseHeaderDetails(headerLine);
    out.catalogue = details.catalogue;
    out.starEpoch = details.starEpoch;
    const double parallax = common::LeadingNumber(event.Parallax);
    out.reason = Unusable(fit, reduction, parallax);
    const std::vector<double> times =
        out.reason.isEmpty() ? ChordTimes(lines, reduction, fit) : std::vector<double>{};
    // Tested only while reason is empty, so a fault of the fit keeps its own sentence.
    if (out.reason.isEmpty() && times.empty())
        out.reason = QStringLiteral("no positive chord of the fit has a time");
    if (!out.reason.isEmpty())
        return out;
    // Counts the chords with a time, not the residuals; the ADES remark quotes this number.
    out.chords = int(times.size());
    const std::array<double, 2> star = reduce::TypedStarPosition(event);
    out.shadow = {reduction.RefX, reduction.RefY, reduction.RefTime, reduction.MotionX, reduction.MotionY,
                  parallax,       star[0],        star[1],           reduction.EventJD};
    const fit::Covariance& c = *fit.covariance;
    // A covariance is symmetric, so one of its two mixed terms is enough.
    out.centre = {fit.ellipse.x0, fit.ellipse.y0, c[0][0], c[0][1], c[1][1]};
    astrometry::StarSigma sigma;
    if (details.starSigma)
        sigma = {(*details.starSigma)[0], (*details.starSigma)[1]};
    // The return above has taken the case of no times, so the mean is formed from at least one.
    const double T = *astrometry::MeanInstant(times);
    out.position = astrometry::Locate(data, out.shadow, out.centre, sigma, T);
    out.time = QString::fromStdString(astrometry::IsoTime(reduction.EventJD, T));
    if (details.predicted) {
        const astrometry::Predicted p{Hours(details.predicted->time), details.predicted->deltaRA,
                                      details.predicted->deltaDec};
        // The prediction is compared at its own instant, not at T, and so gets its own time text.
        out.prediction = astrometry::OffsetFromPrediction(data, out.shadow, out.centre, p);
        out.predictionTime = QString::fromStdString(astrometry::IsoTime(reduction.EventJD, p.hours));
    }
    return out;
}

} // namespace results
