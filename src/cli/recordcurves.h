#pragma once

#include "cli/lightcurvecommand.h"
#include "cli/options.h"
#include "cli/plotoptions.h"

#include "document/recordcurve.h"
#include "lightcurve/eventfit.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// tessarc-reduce --lightcurves FILE.OBS: every record's light curve (lightcurve= and the keys
// beside it) read and fitted, and its D and R set beside the times the record holds.
namespace cli {

/// One record of the file and what became of its light curve.
struct RecordCurveRow {
    int line = 0;                               ///< in the file: the header is line 1
    QString number;                             ///< the record number as written, trimmed
    QString name;                               ///< the observer, trimmed
    std::optional<document::RecordCurve> curve; ///< none: the record names no light curve
    QStringList problems;                       ///< why the curve was not fitted
    QStringList warnings;                       ///< of its reading and its fit
    std::optional<lightcurve::EventFit> fit;
    document::TypedTimes typed;
};

/// Reads and fits the light curve of each of `lines` (relative paths from the folder of
/// `obsFile`). A curve that cannot be read or fitted is a problem of its row only.
std::vector<RecordCurveRow> FitRecordCurves(const QStringList& lines, const QString& obsFile);

/// The rows as text: per record its number, observer and light curve, then its result and, for
/// D and R, the typed and the fitted time, the fit's 1σ and (typed − fitted) in σ.
QString RecordCurvesTable(const QString& obsFile, const std::vector<RecordCurveRow>& rows);

/// Checks of --lightcurves against the other options: each record's curve is read with its own
/// details, so the reading options of --lightcurve are refused with it.
std::optional<QString> CheckRecordCurves(const Settings& settings, const PlotSettings& plots,
                                         const LightCurveSettings& curves);

/// Reads the file, fits and prints. Problems of a record's curve go to standard error. Returns 0,
/// or 1 when the file cannot be read, a curve could not be fitted, or the output fails.
int RunRecordCurves(const Settings& settings);

} // namespace cli
