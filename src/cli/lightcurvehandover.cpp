// tessarc-reduce itself draws no light curve: it has handed --png over before this is reached.
#include "cli/lightcurvecommand.h"

namespace cli {

std::optional<QString> WriteLightCurvePlot(const QString&, int, const lightcurve::LightCurve&,
                                           const lightcurve::EventFit&) {
    return QString("plot files are drawn by %1").arg(PlotProgramName);
}

} // namespace cli
