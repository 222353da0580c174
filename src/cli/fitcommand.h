#pragma once

#include "cli/options.h"
#include "cli/reducedevent.h"

#include "fit/fit.h"
#include "fit/report.h"
#include "plot/viewstate.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// tessarc-reduce --fit: the ellipse fit of the chords, in the JSON (an object "fit") and in the
// table, with the fit panel's choices as options.
namespace cli {

struct FitSettings {
    bool fit = false;           ///< --fit: report the fit
    bool forPlot = false;       ///< --ellipse fit: draw the fitted ellipse in plot files
    fit::Options options;       ///< --residuals, --hold, --circle
    std::optional<double> limb; ///< --limb KM, instead of the header's limb=
    QStringList exclude;        ///< --exclude: record numbers, or #ROW
    bool anyFitOption = false;  ///< one of the options that only a fit reads was given
    bool wanted() const { return fit || forPlot; }
};

std::vector<Option> FitOptions(FitSettings& settings);

/// The fit options without --fit or --ellipse fit: an error text.
std::optional<QString> CheckFitSettings(const FitSettings& settings);

/// Fits the event's chords: the header's limb= (or --limb), fit=no of the records and
/// --exclude. An --exclude item that names no record is an error text.
std::optional<QString> RunFit(const ReducedEvent& event, const FitSettings& settings, fit::Report& report);

/// The fitted ellipse's box texts (fit::BoxTexts) as the plot's.
plot::EllipseTexts EllipseTextsOf(const fit::Boxes& boxes);

} // namespace cli
