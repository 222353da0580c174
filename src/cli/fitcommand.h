#pragma once

#include "cli/options.h"
#include "cli/reducedevent.h"

#include "common/jsonwriter.h"
#include "fit/fit.h"
#include "plot/plot.h"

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

/// A fit of one reduced event, with what its reports need besides the result.
struct FitReport {
    fit::Result result;
    fit::ResidualMode mode = fit::ResidualMode::Radial;
    QStringList labels;    ///< ChordLabel of every row
    QStringList observers; ///< the name of every row
    double centreX = 0.0, centreY = 0.0;
    fit::Boxes boxes; ///< of result.ellipse; zero when there is no fit
};

/// Fits the event's chords: the header's limb= (or --limb), fit=no of the records and
/// --exclude. An --exclude item that names no record is an error text.
std::optional<QString> RunFit(const ReducedEvent& event, const FitSettings& settings, FitReport& report);

/// The "fit" object of the JSON, as the open object's next member.
void WriteFitJson(common::JsonWriter& w, const FitReport& report);

/// The fit's section of the table.
QString FitTable(const FitReport& report);

/// The five box texts of the fitted ellipse, each the shortest text that reads back to its
/// 32-bit value (what the plot reads from the boxes).
QStringList BoxTexts(const fit::Boxes& boxes);
/// The same as the plot's box texts.
plot::EllipseTexts EllipseTextsOf(const fit::Boxes& boxes);

} // namespace cli
