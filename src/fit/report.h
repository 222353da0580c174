#pragma once

#include "common/jsonwriter.h"
#include "fit/fit.h"
#include "reduce/reduce.h"

#include <QString>
#include <QStringList>

#include <functional>

// The printed forms of a fit, the same wherever a fit is reported (tessarc-reduce's JSON and
// table, the results a window exports): the JSON object of the fit's keys and the text section.
namespace fit {

/// A fit with what its reports show besides the result.
struct Report {
    Result result;
    QStringList labels;    ///< the record number of every row
    QStringList observers; ///< the observer's name of every row, blanks trimmed
    double centreX = 0.0, centreY = 0.0;
    Boxes boxes; ///< of result.ellipse; zero when there is no fit
    /// What other modules add to the fit's reports (the body's astrometry): members written
    /// after the fit's own inside its JSON object, and text after its section.
    std::function<void(common::JsonWriter&)> moreJson;
    QString moreText;
};

/// The report of `result`, a fit of the rows of `reduction` (whose ends have the centre
/// `centre`), the observers named by the list lines `lines`.
Report ReportOf(Result result, const reduce::Reduction& reduction, const reduce::Centre& centre,
                const QStringList& lines);

/// The frame the centre x0, y0 and the residuals are given in, as the results state it.
inline constexpr char FrameText[] =
    "fundamental plane, x east, y north, km; chord ends are the shadow relative to the observer";

/// The object with the keys frame (FrameText), converged, x0, y0, major, minor, pa, orientation,
/// boxX, boxY, oblateness, equivalentDiameter, residualMode ("track" or "radial"), sigma and
/// sigmaStated (the headline and the stated σ of the five and of equivalentDiameter and
/// oblateness), determined (booleans of the same keys), profile, chi2, dof, chi2PerDof,
/// chi2Probability, points, warnings (the texts), solutions (two {x0, y0, major, minor, pa, chi2}
/// when two minima fit equally well, else empty), residuals, negatives (each with its distance,
/// violation and threshold in km, conflict, chi2Without and the ellipse without it) and clocks,
/// as the next value; a refused fit keeps the keys with null values (false for determined, an empty list of
/// warnings).
void WriteJson(common::JsonWriter& w, const Report& report);

/// The text section: a title line after an empty line, the frame, the parameters, the boxes, χ² and the
/// residuals, misses and clocks tables, each line ended by LF.
QString Table(const Report& report);

/// The five box texts of the fitted ellipse, each the shortest text that reads back to its
/// 32-bit value (what the plot reads from the boxes).
QStringList BoxTexts(const Boxes& boxes);

} // namespace fit
