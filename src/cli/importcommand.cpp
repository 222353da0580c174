/*
 * Turns observers' report files and CSV tables into records of an event file, and writes a reduced
 * event out again as a table or as results. ImportOptions fills an ImportSettings through
 * callbacks while the command line is parsed, and CheckImportSettings then refuses combinations
 * that make no sense. RunImport works in memory until its last step: it loads or creates the
 * event, plans the import from what was read, stops on problems unless they may be skipped,
 * applies the plan and writes the output. WriteExports belongs to the other path, a run without an
 * import, and needs an event that is already reduced.
 */
#include "cli/importcommand.h"

#include "cli/safeoutput.h"

#include "obsfile/curvepaths.h"

#include "import/csvtable.h"
#include "import/plan.h"
#include "import/reportform.h"
#include "results/resultsreport.h"

#include "common/terminaltext.h"

#include <QFileInfo>

#include <cstdio>

namespace cli {

namespace {

// Body of the callbacks that store one text. The empty optional means "no error" to the option
// parser, and a second call replaces the first value.
std::optional<QString> Keep(QString& into, const QString& value) {
    into = value;
    return std::nullopt;
}

// Messages go to standard error, which keeps them apart from a report printed on standard output.
// The temporary byte array lives until fprintf returns, so its pointer stays valid for the call.
void Say(const QString& line) {
    std::fprintf(stderr, "tessarc-reduce: %s\n", common::TerminalBytes(line).constData());
}

// The event the records go into: the --into file as Open reads it, or a new one (UTF-8, a header
// of blanks that the reports fill).
std::optional<obsfile::ObservationFile> Target(const QString& into) {
    // The blank header has the full HeaderLength, so RunImport can decode it just as it decodes a
    // header read from a file. Such an event starts with no record lines.
    if (into.isEmpty()) {
        obsfile::ObservationFile file;
        file.headerLine = QString(obsfile::HeaderLength, u' ');
        return file;
    }
    QString error;
    std::optional<obsfile::ObservationFile> file = obsfile::ReadObservationFile(into, &error);
    // The reason is printed here; the caller sees an empty optional and returns 1 without a second
    // message.
    if (!file)
        Say(QString("cannot read %1: %2").arg(into, error));
    return file;
}

import::ImportBatch ReadAll(const Settings& settings,
                            const ImportSettings& imports){import::ImportBatch batch;
// Reports come first, then the tables in the order they were given, so the batch keeps that order.
// Without --import the batch starts empty and the tables alone fill it.
if (imports.reports)
    batch = import::ReadReportFiles(settings.files);
for (const QString& table : imports.tables)
    batch.Append(import::ReadTableFile(table));
return batch;
} // namespace

// Lists the problems; whether the import goes on (with --skip-bad, unless a file did not read).
bool ReportProblems(const std::vector<import::Problem>& problems, const ImportSettings& imports,
                    bool unreadable) {
    // An empty list lets the import go on without a message.
    if (problems.empty())
        return true;
    // An unreadable file overrides --skip-bad, because its records are unknown and could not be
    // listed as left out. With two bad records and --skip-bad the result is true; add one
    // unreadable file and it is false.
    const bool skip = imports.skipBad && !unreadable;
    if (skip)
        Say(QString("%1 problems; the records they concern are left out:").arg(problems.size()));
    else if (unreadable)
        Say(QString("%1 problems; a file could not be read, so nothing was written:").arg(problems.size()));
    else
        Say(QString("%1 problems; nothing was written (--skip-bad writes the records without problems):")
                .arg(problems.size()));
    for (const import::Problem& p : problems)
        std::fprintf(stderr, "  %s\n", common::TerminalBytes(import::ProblemText(p)).constData());
    return skip;
}

} // namespace cli

namespace {

// A text broken at blanks into lines of at most 72 characters (a longer word stands alone).
QString Wrapped(const QString& text) {
    // `line` collects the current line and `out` the finished ones. A line of 68 characters takes
    // a word of 3 (68 + 1 + 3 = 72), but a word of 4 would make 73 and starts a new line.
    QString out, line;
    for (const QString& word : text.split(u' ')) {
        // The test for an empty line keeps a first word longer than 72 characters from putting a
        // blank line before it.
        if (!line.isEmpty() && line.size() + 1 + word.size() > 72) {
            out += line + u'\n';
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    return out + line;
}

} // namespace

// The callbacks hold a reference to `s`, so the caller's settings must outlive the returned table.
// The help of --import-table takes its column names from the import code, so the two cannot drift
// apart.
std::vector<Option> ImportOptions(ImportSettings& s) {
    return {
        {"--import", "",
         "Add the observers' report forms named as FILE arguments (or every report\n"
         "form of a folder) to the event of --into, or to a new event, and write\n"
         "the result to --output. Any problem is listed and nothing is written.",
         [&s](const QString&) {
             s.reports = true;
             return std::optional<QString>();
         }},
        {"--import-table", "FILE.csv",
         Wrapped("Add the records of a CSV table (header row: " + import::TableColumns().join(", ") +
                 ") as --import adds reports. May be repeated."),
         [&s](const QString& v) {
             // Appends where the other options assign, which is what lets the option be repeated.
             s.tables << v;
             return std::optional<QString>();
         }},
        {"--into", "EVENT.OBS",
         "With an import: the event file the records are added to (it is not changed).",
         [&s](const QString& v) { return Keep(s.into, v); }},
        {"--skip-bad", "",
         "With an import: write the records without problems and list the\n"
         "problems on standard error (exit status 0). A file that cannot be\n"
         "read is never skipped: nothing is written and the exit status is 1.",
         [&s](const QString&) {
             s.skipBad = true;
             return std::optional<QString>();
         }},
        {"--export-table", "OUT.csv",
         "Write the file's records as a CSV table (the columns of --import-table).",
         [&s](const QString& v) { return Keep(s.exportTable, v); }},
        {"--report", "FILE",
         "Write the results: the event, the observers, the chord ends and, with\n"
         "--fit, the fit. As JSON when FILE ends in .json, else as plain text.",
         [&s](const QString& v) { return Keep(s.resultsReport, v); }},
    };
}

// Returns the first objection, or nothing when the settings fit together. It also has work to do
// without an import, so it must run for ordinary reductions too.
std::optional<QString> CheckImportSettings(const Settings& s, const ImportSettings& i) {
    if (!i.importing()) {
        // Without an import these two would have no effect, so they are refused rather than
        // ignored.
        if (!i.into.isEmpty() || i.skipBad)
            return QString("--into and --skip-bad are only used with --import or --import-table");
        // A sorting run ends once the sorted file is written and does not reach WriteExports, so
        // the requested files would be missing without a word.
        if (!s.sortKey.isEmpty() && (!i.exportTable.isEmpty() || !i.resultsReport.isEmpty()))
            return QString("--export-table and --report cannot be combined with --sort");
        return std::nullopt;
    }
    if (s.output.isEmpty())
        return QString("an import needs --output OUT.OBS");
    if (i.reports && s.files.isEmpty())
        return QString("--import needs at least one report file or folder");
    // With tables alone nothing reads the positional arguments, since ReadAll looks at them under
    // --import; a stray file name is therefore an error.
    if (!i.reports && !s.files.isEmpty())
        return QString("files are only given with --import (a table comes with --import-table)");
    if (!s.sortKey.isEmpty() || s.json || !i.exportTable.isEmpty() || !i.resultsReport.isEmpty())
        return QString("an import cannot be combined with --sort, --json, --export-table or --report");
    return std::nullopt;
}

// Expects settings that passed CheckImportSettings, which guarantees an output name and something
// to read.
int RunImport(const Settings& settings, const ImportSettings& imports) {
    std::optional<obsfile::ObservationFile> file = Target(imports.into);
    if (!file)
        return 1;
    // The whole batch is planned against the event's present header and lines before either is
    // changed, so a refusal below leaves nothing half done.
    const import::Plan plan = import::PlanImport(
        ReadAll(settings, imports), obsfile::DecodeHeader(file->headerLine), file->lines, settings.output);
    // Warnings are listed before the problems and do not affect the exit status.
    for (const import::Problem& w : plan.batch.warnings)
        Say("warning: " + import::ProblemText(w));
    if (!ReportProblems(plan.batch.problems, imports, plan.batch.AnyUnreadable()))
        return 1;
    // Problems can still be present here when --skip-bad let them pass; this choice leaves their
    // records out of the result.
    const import::ImportResult result = import::ApplyPlan(plan, import::Choice::WithoutProblems);
    if (result.eventChanged)
        file->headerLine = import::HeaderWithEvent(file->headerLine, result.event);
    // The event's own light curves are named from the folder of the file written.
    file->lines = obsfile::RebasedCurveLines(file->lines, imports.into, settings.output) + result.lines;
    // This test has to follow the changes to header and lines, because an added record may be what
    // brings in the character that forces UTF-8.
    if (file->encoding == obsfile::TextEncoding::Windows1252 &&
        obsfile::EncodingForSave(*file) == obsfile::TextEncoding::Utf8)
        Say(QString("warning: %1 holds a character that Windows-1252 cannot hold, so it is written as UTF-8")
                .arg(settings.output));
    QString error;
    if (!obsfile::WriteObservationFile(settings.output, *file, &error)) {
        Say(QString("cannot write %1: %2").arg(settings.output, error));
        return 1;
    }
    return 0;
}

// The table is written before the results. If the results fail, a table already written stays in
// place.
std::optional<QString> WriteExports(const ImportSettings& imports, const ReducedEvent& e,
                                    const fit::Report* fit) {
    QString error;
    if (!imports.exportTable.isEmpty() && !import::WriteTableFile(imports.exportTable, e.file.lines, &error))
        return QString("cannot write %1: %2").arg(imports.exportTable, error);
    if (!imports.resultsReport.isEmpty()) {
        // With --fit the results carry the fit: its section of the table, or its JSON object.
        const results::ResultsInput input{e.event, e.file.lines, &e.reduction, &e.centre, fit};
        // The case of the ending does not matter and the part after the last dot counts:
        // "event.v2.JSON" gives JSON, "event.json.txt" gives plain text.
        const bool json =
            QFileInfo(imports.resultsReport).suffix().compare(u"json", Qt::CaseInsensitive) == 0;
        const QByteArray bytes = json ? results::ResultsJson(input) : results::ResultsReport(input).toUtf8();
        if (const auto failed = SaveOutputFile(imports.resultsReport, bytes))
            return QString("cannot write %1: %2")
                .arg(common::FilePath(imports.resultsReport).shown(), *failed);
    }
    return std::nullopt;
}

} // namespace cli
