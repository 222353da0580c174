/*
 * Translates light curve paths between the form stored in a record and absolute paths, with the
 * observation file's folder as the base. Moving a record to another folder resolves its path from
 * the old folder and then expresses it from the new one.
 */
#include "obsfile/curvepaths.h"

#include "obsfile/details.h"

#include <QDir>
#include <QFileInfo>

namespace obsfile {

namespace {

// The line with its lightcurve= rewritten for the folder of `toFile`; the line itself when it
// has no relative one.
QString Rebased(const QString& line, const QString& fromFile, const QString& toFile) {
    const QString value = LastRecordValues(line)[size_t(RecordKey::LightCurve)];
    const QString typed = DetailText(value);
    if (typed.isEmpty() || QDir::isAbsolutePath(typed))
        return line;
    // With "curves/a.csv" in a file of /obs/one, a save into /obs/two gives "../one/curves/a.csv".
    const QString moved = CurveValue(CurvePath(typed, fromFile), toFile);
    if (moved == value)
        return line;
    // If the edit yields no line, the old one is kept, so no record is lost.
    return EditRecordDetails(line, {{KeyName(RecordKey::LightCurve), moved}}, nullptr).value_or(line);
}

} // namespace

QString CurveFolder(const QString& obsFile) {
    return obsFile.isEmpty() ? QDir::currentPath() : QFileInfo(obsFile).absolutePath();
}

QString CurvePath(const QString& typed, const QString& obsFile) {
    const QString t = QDir::fromNativeSeparators(typed);
    return QDir::cleanPath(QDir::isAbsolutePath(t) ? t : CurveFolder(obsFile) + u'/' + t);
}

QString CurveValue(const QString& path, const QString& obsFile) {
    const QString relative = QDir(CurveFolder(obsFile)).relativeFilePath(QDir::fromNativeSeparators(path));
    // relativeFilePath returns an absolute path when the file is on another Windows drive.
    return DetailValueOf(QDir::isAbsolutePath(relative) ? QDir::cleanPath(path) : relative);
}

QStringList RebasedCurveLines(const QStringList& lines, const QString& fromFile, const QString& toFile) {
    if (CurveFolder(fromFile) == CurveFolder(toFile))
        return lines;
    QStringList out = lines;
    for (QString& line : out)
        line = Rebased(line, fromFile, toFile);
    return out;
}

} // namespace obsfile
