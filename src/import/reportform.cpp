/*
 * Recognises report forms, collects their `#Key: value` lines and passes them on to MapReport.
 * Each form is read into a batch of its own, which readPath appends to the common one. Naming a
 * file and finding it in a folder differ in one point: the first must be a form or it gives a
 * problem, the second is left out with a warning. The keys are normalised here to the spelling in
 * ReportKeys, on which the later lookups depend.
 */
#include "import/reportform.h"

#include <QCoreApplication>

#include "import/fieldtext.h"
#include "import/formfields.h"
#include "import/readfile.h"
#include "obsfile/obsfile.h"

#include <QFileInfo>

namespace import {

namespace {

// The key of a `#Key: value` line when it is one of the form's keys, else nothing. The key is
// matched without regard to case, and given back as the form spells it.
std::optional<QString> knownKey(QStringView line) {
    if (!line.startsWith(u'#'))
        return std::nullopt;
    const qsizetype colon = line.indexOf(u':');
    if (colon < 0)
        return std::nullopt;
    // The line starts with '#', so the colon is at 1 or later and the length cannot be negative;
    // "#:" gives an empty key, which matches nothing.
    const QStringView key = line.sliced(1, colon - 1).trimmed();
    // Returning the listed spelling lets the exact lookups in the form's hashes work: "#acc_d:
    // 0.1" is stored under "Acc_D".
    for (const QString& k : ReportKeys())
        if (key.compare(k, Qt::CaseInsensitive) == 0)
            return k;
    return std::nullopt;
}

Form readFields(const QStringList& lines, const QString& file, ImportBatch& batch) {
    Form form;
    form.file = file;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const std::optional<QString> key = knownKey(lines[i]);
        if (!key)
            continue;
        const int line = int(i + 1);
        // Tested on keyLines and not on fields, so a first occurrence with an empty value counts
        // as well.
        if (form.keyLines.contains(*key))
            batch.warnings.push_back(
                {file, line,
                 QCoreApplication::translate("import", "%1 is given a second time; this line holds")
                     .arg(*key)});
        form.keyLines[*key] = line;
        // Only the first colon separates, so a value keeps its own: "#D: D20:02:05.3" gives
        // "D20:02:05.3".
        const QString value = lines[i].sliced(lines[i].indexOf(u':') + 1).trimmed();
        // The last line holds even when it is empty, so it takes away a value given earlier.
        if (value.isEmpty())
            form.fields.remove(*key);
        else
            form.fields[*key] = {value, line};
    }
    return form;
}

QString firstNonBlank(const QStringList& lines) {
    for (const QString& l : lines)
        if (!l.trimmed().isEmpty())
            return l;
    return {};
}

// One file given by name or found in a folder. A file of a folder that is no report form is
// only a warning: folders hold other things too.
void readPath(const QString& path, bool fromFolder, ImportBatch& batch) {
    // On failure the problem is already in the batch, so there is nothing more to report.
    const std::optional<QByteArray> bytes = ReadImportFile(path, batch);
    if (!bytes)
        return;
    // Tested ahead of ReadReportForm, which would turn the same finding into a problem. A file
    // given by name skips this test and gets that problem.
    if (fromFolder && !IsReportForm(firstNonBlank(obsfile::SplitLines(DecodeText(*bytes))))) {
        batch.warnings.push_back(
            {path, 0, QCoreApplication::translate("import", "left out: not a report form")});
        return;
    }
    batch.Append(ReadReportForm(*bytes, path));
}

// A CSV file of the same base name as another file of the folder: the light curve beside a
// report, read with the report and not told as a file that is no report form.
bool isCurveOfAReport(const QString& file, const std::vector<QString>& folderFiles) {
    const QFileInfo info(file);
    if (info.suffix().compare(u"csv", Qt::CaseInsensitive) != 0)
        return false;
    // The other file must not be a CSV itself, or "a.csv" and "a.CSV" would vouch for each other.
    // It is not opened; its name alone decides, and the base names must agree in case.
    for (const QString& other : folderFiles) {
        const QFileInfo o(other);
        if (other != file && o.completeBaseName() == info.completeBaseName() &&
            o.suffix().compare(u"csv", Qt::CaseInsensitive) != 0)
            return true;
    }
    return false;
}

} // namespace

const QStringList& ReportKeys() {
    // A key that is not in this list is skipped by knownKey and never reaches the mapper, so a new
    // field needs an entry here as well as its handling there. The spelling must be the one the
    // mapper looks up.
    static const QStringList keys{"Occultation",
                                  "DATE",
                                  "PREDICTTIME",
                                  "STAR",
                                  "ASTEROID",
                                  "Nr",
                                  "Observer1",
                                  "Observer2",
                                  "moreObs",
                                  "E-mail",
                                  "Address",
                                  "NearestCity",
                                  "Countrycode",
                                  "Latitude",
                                  "Longitude",
                                  "Altitude",
                                  "Datum",
                                  "Telescope",
                                  "Aperture",
                                  "FocalLength",
                                  "ObservingMethod",
                                  "StartObs",
                                  "D",
                                  "R",
                                  "Acc_D",
                                  "Acc_R",
                                  "EndObs",
                                  "Duration",
                                  "Exp_Time",
                                  "Timesource",
                                  "Camera",
                                  "Signal/Noise",
                                  "Wind",
                                  "Temperature",
                                  "Transparency",
                                  "Stability",
                                  "Comments",
                                  "LightCurve"};
    return keys;
}

bool IsReportForm(const QString& firstLine) {
    return firstLine.trimmed().startsWith(u'#') &&
           firstLine.contains(QLatin1StringView("ASTEROIDAL OCCULTATION - REPORT FORM"), Qt::CaseInsensitive);
}

ImportBatch ReadReportForm(const QByteArray& bytes, const QString& file) {
    ImportBatch batch;
    const QStringList lines = obsfile::SplitLines(DecodeText(bytes));
    // Without this test, any text would yield a record full of missing fields, since MapReport
    // adds one record whatever the form holds.
    if (!IsReportForm(firstNonBlank(lines))) {
        batch.AddProblem(
            {file, 1,
             QCoreApplication::translate("import", "not a report form: the first line does not name one")});
        return batch;
    }
    const Form form = readFields(lines, file, batch);
    MapReport(form, batch);
    return batch;
}

ImportBatch ReadReportFiles(const QStringList& paths) {
    ImportBatch batch;
    for (const QString& path : paths) {
        // Everything that is not a folder goes to readPath, so a path that does not exist is
        // reported there as unreadable.
        if (!IsFolder(path)) {
            readPath(path, false, batch);
            continue;
        }
        // The whole list is needed before any file is read, because a CSV can only be judged by
        // its neighbours.
        const std::vector<QString> files = FolderFiles(path, batch);
        for (const QString& file : files)
            if (!isCurveOfAReport(file, files))
                readPath(file, true, batch);
    }
    return batch;
}

} // namespace import
