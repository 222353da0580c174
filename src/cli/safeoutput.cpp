/*
 * Writes output bytes and, ahead of that, compares the file names of a run to find an output that
 * would overwrite an input or another output. The comparisons go by file identity, not by
 * spelling, so a link or a second path to a file counts as that file. Each public function returns
 * nothing on success and a text for the user on failure. The two checks only look at names and
 * write nothing, so they must run before the first output is written.
 */
#include "cli/safeoutput.h"

#include "common/wholefile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace cli {

std::optional<QString> WriteStandardOutput(const QByteArray& bytes) {
    // Cleared so that an error left by an earlier call is not reported as the reason here.
    errno = 0;
    const std::size_t written = std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
    // fwrite may only have filled the buffer, so a full disk can show up as late as the flush.
    // ferror also catches a failure of an earlier write to stdout.
    if (written == std::size_t(bytes.size()) && std::fflush(stdout) == 0 && !std::ferror(stdout))
        return std::nullopt;
    // A failure that set no errno is reported as a general I/O error instead of as "Success".
    const int error = errno ? errno : EIO;
    return QString("cannot write to standard output: %1").arg(QString::fromLocal8Bit(std::strerror(error)));
}

namespace {

// An input's name, for the message, beside its identity, which is looked up once and then compared
// with each output.
struct Named {
    QString name;
    common::FileIdentity identity;
};

Named Identify(const QString& name) {
    return {name, common::IdentityOf(name)};
}

// A report file or folder given to --import, and when a folder, every file in it: each of them
// may be read.
void IdentifyReports(const QString& name, std::vector<Named>& into) {
    // The name itself is listed even when it is a folder; its entries follow as inputs of their
    // own.
    into.push_back(Identify(name));
    if (common::platform::Stat(name).kind != common::FileKind::Folder)
        return;
    int error = 0;
    for (const common::FilePath& entry : common::platform::FolderEntries(name, &error))
        into.push_back({common::ArgumentText(entry.native()), common::IdentityOf(entry)});
}

// Whether two output names are one file: the same file when it exists, else the same name in
// the same folder.
bool SameOutput(const QString& a, const QString& b) {
    const common::FilePath pa(a), pb(b);
    const common::FileIdentity ia = common::IdentityOf(pa), ib = common::IdentityOf(pb);
    // Once either file is known, identity alone decides. The name comparison below is for two
    // files that are both yet to be created.
    if (ia.known || ib.known)
        return ia.sameFile(ib);
    // For example "out/a.svg" and "./out/a.svg", neither existing: the last parts are equal and
    // both folders are the same one, so the second write would replace the first.
    return pa.fileNameBytes() == pb.fileNameBytes() &&
           common::IdentityOf(pa.folder()).sameFile(common::IdentityOf(pb.folder()));
}

// Stops at the first input that matches and names it in the message.
std::optional<QString> Clash(const QString& what, const QString& output, const std::vector<Named>& inputs) {
    const common::FileIdentity out = common::IdentityOf(output);
    for (const Named& in : inputs)
        if (out.sameFile(in.identity))
            return QString("the %1 %2 is the input file %3: it is not overwritten")
                .arg(what, common::FilePath(output).shown(), common::FilePath(in.name).shown());
    return std::nullopt;
}

} // namespace

std::optional<QString> CheckOutputsAreNotInputs(const Settings& settings, const PlotSettings& plots,
                                                const ImportSettings& imports) {
    std::vector<Named> forms; // report forms and tables: never overwritten by the event written
    std::vector<Named> inputs;
    if (imports.importing()) {
        for (const QString& f : settings.files)
            IdentifyReports(f, forms);
        for (const QString& f : imports.tables)
            forms.push_back(Identify(f));
        // Tested before the --into file joins the inputs, since the event may be written back to
        // that file but not over a form or table.
        if (auto clash = Clash("output file", settings.output, forms))
            return clash;
        inputs = forms;
        if (!imports.into.isEmpty())
            inputs.push_back(Identify(imports.into));
    } else if (!settings.files.isEmpty()) {
        // Without an import only the first file counts as an input, and settings.output is not
        // compared with it, so a sorted file may replace its own source.
        inputs.push_back(Identify(settings.files.first()));
    }
    for (const PlotSettings::Output& o : plots.outputs)
        if (auto clash = Clash("plot file", o.fileName, inputs))
            return clash;
    if (!imports.exportTable.isEmpty())
        if (auto clash = Clash("table file", imports.exportTable, inputs))
            return clash;
    if (!imports.resultsReport.isEmpty())
        if (auto clash = Clash("report file", imports.resultsReport, inputs))
            return clash;
    return std::nullopt;
}

std::optional<QString> CheckOutputsAreDistinct(const Settings& settings, const PlotSettings& plots,
                                               const ImportSettings& imports) {
    std::vector<std::pair<QString, QString>> outputs; // the option, the file
    if (!settings.output.isEmpty())
        outputs.push_back({"--output", settings.output});
    for (const PlotSettings::Output& o : plots.outputs)
        outputs.push_back({"a plot option", o.fileName});
    if (!imports.exportTable.isEmpty())
        outputs.push_back({"--export-table", imports.exportTable});
    if (!imports.resultsReport.isEmpty())
        outputs.push_back({"--report", imports.resultsReport});
    // Each pair is compared once: with three outputs (1,0), (2,0), (2,1). As j is below i, the
    // message names the options in the order they were collected.
    for (size_t i = 0; i < outputs.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (SameOutput(outputs[i].second, outputs[j].second))
                return QString("%1 and %2 both write %3: give each output a file of its own")
                    .arg(outputs[j].first, outputs[i].first, common::FilePath(outputs[i].second).shown());
    return std::nullopt;
}

std::optional<QString> SaveOutputFile(const QString& path, const QByteArray& bytes) {
    const common::SaveResult result = common::SaveWholeFile(path, bytes);
    // Turns the result into this file's convention, where a returned text means failure.
    if (!result.saved())
        return result.error;
    return std::nullopt;
}

} // namespace cli
