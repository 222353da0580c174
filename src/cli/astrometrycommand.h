#pragma once

#include "cli/fitcommand.h"
#include "cli/options.h"
#include "cli/reducedevent.h"

#include "fit/report.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// tessarc-reduce --fit: the body's astrometry in the fit's table and JSON, and --ades FILE, the
// ADES record of it, with the obsContext from options or a settings file (never asked for).
namespace cli {

struct AstrometrySettings {
    QString ades;                                                        ///< --ades FILE.xml | FILE.psv
    QString geojson;                                                     ///< --geojson FILE
    QString kml;                                                         ///< --kml FILE
    QString contextFile;                                                 ///< --ades-context FILE
    std::optional<QString> submitter, institution, measurers, telescope; ///< the options' values
};

std::vector<Option> AstrometryOptions(AstrometrySettings& settings);

/// --ades without --fit, or of another extension than .xml and .psv: an error text.
std::optional<QString> CheckAstrometrySettings(const FitSettings& fits, const AstrometrySettings& settings);

/// Adds the astrometry of the fit to its reports (results::AttachAstrometry).
void AddAstrometry(const ReducedEvent& event, fit::Report& fit);

/// Writes the ADES file when --ades was given: the reason when the record cannot be made (no
/// astrometry, no catalogue, an identifier ADES cannot take, an incomplete context) or written.
std::optional<QString> WriteAdes(const ReducedEvent& event, const fit::Report& fit,
                                 const AstrometrySettings& settings);

/// Writes the shadow's path when --geojson or --kml was given: the reason when there is no astrometry or
/// the file cannot be written.
std::optional<QString> WriteGeoJson(const ReducedEvent& event, const fit::Report& fit,
                                    const AstrometrySettings& settings);

} // namespace cli
