// tessarc-reduce's option parser on fuzzed command lines: the arguments are the input's bytes cut
// at NUL, turned into text as main() does. Parsing and the checks of the combination give a
// result or an error text and never crash; what they accept holds only values the options allow;
// and every argument's bytes come back exactly from its text, so any file name names its file.
#include "cli/options.h"
#include "cli/plotoptions.h"

#include "common/platformfile.h"

#include <QByteArrayList>

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok) {
    if (!ok)
        std::abort();
}

void checkAccepted(const cli::Settings& s, const cli::PlotSettings& plots) {
    check(s.sortKey.isEmpty() || s.sortKey == u"number" || s.sortKey == u"name" || s.sortKey == u"distance");
    check(plots.size >= cli::SmallestPlotSize && plots.size <= cli::LargestPlotSize);
    check(plots.view.PlotScale >= 0.5f && plots.view.PlotScale <= 2.0f);
    check(s.files.size() == 1);
    for (const cli::PlotSettings::Output& o : plots.outputs)
        check(!o.fileName.isEmpty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayList bytes = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).split('\0');
    QStringList args;
    for (const QByteArray& arg : bytes) {
        args << common::ArgumentText(arg);
        check(common::FilePath(args.last()).native() == arg);
    }
    cli::Settings settings;
    cli::PlotSettings plots;
    std::vector<cli::Option> table = cli::ReduceOptions(settings);
    const std::vector<cli::Option> plotTable = cli::PlotOptions(plots);
    table.insert(table.end() - 2, plotTable.begin(), plotTable.end());
    if (const auto error = cli::ParseArguments(args, table, settings.files)) {
        check(!error->isEmpty());
        return 0;
    }
    if (settings.help || settings.version) {
        check(!cli::HelpText(table).isEmpty());
        return 0;
    }
    const auto error = cli::CheckSettings(settings);
    const auto plotError = error ? error : cli::CheckPlotSettings(settings, plots);
    if (!plotError)
        checkAccepted(settings, plots);
    return 0;
}
