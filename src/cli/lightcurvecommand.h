#pragma once

#include "cli/options.h"
#include "cli/plotoptions.h"

#include "lightcurve/eventfit.h"
#include "lightcurve/lightcurve.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// tessarc-reduce --lightcurve: a photometry tool's light curve read, the square wave fitted,
// and D, R with their σ and whether it is an event printed as a table or JSON, drawn with --png.
namespace cli {

struct LightCurveSettings {
    QString file; ///< --lightcurve; empty: not asked for
    lightcurve::ReadOptions read;
    bool records = false; ///< --lightcurves: the light curve of every record of FILE.OBS
    bool wanted() const { return !file.isEmpty(); }
};

std::vector<Option> LightCurveOptions(LightCurveSettings& settings);

/// Checks of a light curve's command line (`settings` and `plots` hold the other options).
std::optional<QString> CheckLightCurveSettings(const Settings& settings, const PlotSettings& plots,
                                               const LightCurveSettings& curves);

/// Reads, fits, draws --png and prints. Problems and warnings go to standard error. Returns the
/// exit status: 0, or 1 when the curve has problems or a file cannot be read or written.
int RunLightCurve(const Settings& settings, const PlotSettings& plots, const LightCurveSettings& curves);

/// The JSON object {"lightcurve": {...}} of a fit, with the reading's warnings.
QByteArray LightCurveJson(const lightcurve::ReadResult& read, const lightcurve::EventFit& fit);

/// The table of a fit.
QString LightCurveTable(const QString& file, const lightcurve::ReadResult& read,
                        const lightcurve::EventFit& fit);

/// Draws the curve, the model and the edges with their 1σ into the PNG file `fileName`,
/// `width` pixels wide (in tessarc-reduce-plot; tessarc-reduce hands plot files over before
/// and refuses here). A message naming the file and the reason on failure.
std::optional<QString> WriteLightCurvePlot(const QString& fileName, int width,
                                           const lightcurve::LightCurve& curve,
                                           const lightcurve::EventFit& fit);

} // namespace cli
