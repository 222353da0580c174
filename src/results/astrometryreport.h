#pragma once

#include "astrometry/astrometry.h"
#include "astrometry/prediction.h"
#include "common/jsonwriter.h"
#include "fit/fit.h"
#include "fit/report.h"
#include "obsfile/records.h"
#include "reduce/reduce.h"

#include <QString>
#include <QStringList>

#include <optional>

// The body's astrometry of a fitted event, as the reports give it: the offset from the star on
// ICRF axes at the mean time of the positive chords, its σ, the body's direction, and the offset
// from the header's prediction.
namespace results {

struct AstrometryReport {
    /// None when the fit does not give the astrometry; `reason` then says why.
    std::optional<astrometry::Position> position;
    QString reason;
    QString time;      ///< T in ISO 8601 UTC with milliseconds ("2024-03-15T21:05:03.000Z")
    QString catalogue; ///< the header's catalogue=, empty when absent
    std::optional<double> starEpoch;
    int chords = 0; ///< positive chords the fit used
    astrometry::Shadow shadow;
    astrometry::Centre centre;
    /// With the header's predicted=: observed minus predicted at its UT.
    std::optional<astrometry::PredictionOffset> prediction;
    QString predictionTime; ///< the prediction's UT in ISO 8601
};

/// The astrometry of `fit`, a fit of `reduction` (the reduction of `lines` under the event texts
/// `event` and the header line `headerLine`). None with a reason when the fit was refused or did
/// not converge, when it does not determine x0 or y0, when the parallax is not above 0, when the
/// event could not be reduced, or when no positive chord of the fit has a time. The nutation of
/// the frame's turn comes from the series files of `data` (those of the reduction).
AstrometryReport AstrometryOf(const astro::DataSet& data, const QString& headerLine,
                              const obsfile::EventHeader& event, const QStringList& lines,
                              const reduce::Reduction& reduction, const fit::Result& fit);

/// The members "astrometry" (an object, or null with "astrometryMissing" the reason) and
/// "prediction" (an object, or null without a predicted=), for the fit's JSON object.
void WriteAstrometryJson(common::JsonWriter& w, const AstrometryReport& report);

/// The text section: "Astrometry" and its lines (or why there is none), then the prediction's.
QString AstrometryText(const AstrometryReport& report);

/// The short form for a panel: one line of the offsets with their σ at T (or why there is
/// none), and one of the prediction's sentence when there is one.
QStringList AstrometrySummary(const AstrometryReport& report);

/// Puts the report into the fit's reports (fit::Report::moreJson and moreText).
void AttachAstrometry(fit::Report& fit, const AstrometryReport& report);

} // namespace results
