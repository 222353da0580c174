#pragma once

#include "lightcurve/eventfit.h"
#include "lightcurve/lightcurve.h"
#include "obsfile/curvepaths.h"
#include "obsfile/details.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <vector>

// A record's light curve as the file names it (lightcurve=, lccolumn=, lctime=, lcdelay=,
// lcraw=) and as the light-curve reader takes it; the paths themselves: obsfile/curvepaths.h.
namespace document {

/// What the light-curve reader needs for one record.
struct RecordCurve {
    QString typed; ///< lightcurve= as written, blanks decoded ("curves/Jane Doe.csv")
    QString path;  ///< the file it names: absolute and clean, '/' separators
    /// lccolumn=, lcraw=, lctime= (mid when absent), lcdelay= (0) and the record's exposure=
    /// (0, the frame spacing, when absent); no fps, start.
    lightcurve::ReadOptions read;
};

/// The record's light curve, a relative path taken from the folder of `obsFile` (empty: the
/// working folder); nothing when its details have no lightcurve= that reads.
std::optional<RecordCurve> RecordCurveOf(const obsfile::RecordDetails& details, const QString& obsFile);
/// The same for a list line.
std::optional<RecordCurve> RecordCurveOf(QStringView line, const QString& obsFile);

/// The record's typed times as its fixed columns hold them, s after 0h UT (the clock correction
/// offset= not added: a light curve's times are the observer's too). Nothing for a time whose
/// three fields are not all filled.
struct TypedTimes {
    std::optional<double> D, R;
};
TypedTimes TypedTimesOf(QStringView line);

/// (typed − fitted) / σ of the fitted edge, the difference taken to the nearest day's worth (a
/// curve's times go past 24 h after midnight, a typed time starts again at 0). Nothing without
/// a typed time or for a σ that is not above 0.
std::optional<double> DifferenceInSigma(const std::optional<double>& typed, const lightcurve::Edge& fitted);

/// A record whose light curve is not a readable file.
struct MissingCurve {
    int line = 0;  ///< in the file: the header is line 1
    QString typed; ///< lightcurve= as written, decoded
    QString path;  ///< the file looked for
    QString why;   ///< "no such file", "it is a folder", "not readable", ...
};

/// The records of `lines` whose light curve is not a regular file that can be read. Only the
/// file system is asked: the curves are not parsed here.
std::vector<MissingCurve> MissingCurves(const QStringList& lines, const QString& obsFile);

/// One sentence for each: "Line 3: the light curve curves/a.csv (/data/ev/curves/a.csv) cannot
/// be read (no such file); the record is kept as it is." Empty for none.
QStringList MissingCurveTexts(const std::vector<MissingCurve>& missing);

} // namespace document
