#pragma once

#include <QString>
#include <QStringList>

// The paths of records' light curves (lightcurve=). A relative path starts from the folder of
// the observation file, so that an event's folder and its curves can move as a whole; Save As
// into another folder rewrites such paths so that they still name the same files.
namespace obsfile {

/// The folder a relative lightcurve= starts from: that of the observation file `obsFile`, or the
/// working folder while the event has no file.
QString CurveFolder(const QString& obsFile);

/// The absolute, clean path that `typed` names from the folder of `obsFile` (an absolute
/// `typed` stands as it is).
QString CurvePath(const QString& typed, const QString& obsFile);

/// The lightcurve= value that names the file `path` from the folder of `obsFile`: relative, with
/// '/' separators and blanks as "%20" (DetailValueOf). Absolute when no relative path reaches the
/// file from there (another drive).
QString CurveValue(const QString& path, const QString& obsFile);

/// `lines` with the lightcurve= of each line (the last, which holds), when relative, rewritten
/// so that read from the folder of `toFile` it names the file that it names from the folder of
/// `fromFile` (either empty: the working folder). Absolute paths and lines without a curve stay
/// byte for byte; a rewritten line keeps its other items (EditRecordDetails). The lines are
/// returned as they are when both files lie in the same folder.
QStringList RebasedCurveLines(const QStringList& lines, const QString& fromFile, const QString& toFile);

} // namespace obsfile
