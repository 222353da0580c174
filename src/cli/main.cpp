/*
 * Decides from the command line which job to do and turns its outcome into the exit status. The
 * settings objects live in Run; the option tables refer to them, parsing fills them, and the
 * checks look at them before an event is loaded. Help and version come first, then the light-curve
 * jobs and the import, which return on their own; what is left is the reduction of one event file,
 * either sorted and written or fitted, plotted, exported and printed. Command-line errors give 2
 * and failures of the work give 1.
 */
#include "cli/astrometrycommand.h"
#include "cli/fitcommand.h"
#include "cli/importcommand.h"
#include "cli/lightcurvecommand.h"
#include "cli/options.h"
#include "cli/plotoptions.h"
#include "cli/recordcurves.h"
#include "cli/reducedevent.h"
#include "cli/report.h"
#include "cli/safeoutput.h"
#include "cli/sortcommand.h"

#include "astro/astro.h"
#include "common/dataroot.h"
#include "common/platformfile.h"
#include "common/terminaltext.h"
#include "common/version.h"

#include <QCoreApplication>

#include <cstdio>
#include <new>

namespace {

// A plain enum, so its values convert to the int that Run and main return.
enum Exit { Success = 0, Failure = 1, Usage = 2 };

// Prints the message and hands the status back, which lets callers report and leave in one return
// statement.
int Fail(const QString& message, int status) {
    std::fprintf(stderr, "tessarc-reduce: %s\n", common::TerminalBytes(message).constData());
    return status;
}

int Print(const QByteArray& bytes) {
    if (const auto error = cli::WriteStandardOutput(bytes))
        return Fail(*error, Failure);
    return Success;
}

int Run(int argc, char* argv[]) {
    // The options are read before the application exists: only plot files need a QGuiApplication.
    // Each argument keeps its bytes, so a file name that is not valid UTF-8 still names its file.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << common::ArgumentText(argv[i]);
    // The option callbacks write into these objects by reference, so they must be declared before
    // the tables are built and stay in place until parsing is done.
    cli::Settings settings;
    cli::PlotSettings plots;
    cli::ImportSettings imports;
    cli::FitSettings fits;
    cli::LightCurveSettings curves;
    cli::AstrometrySettings astrometry;
    std::vector<cli::Option> table = cli::ReduceOptions(settings);
    const std::vector<cli::Option> plotTable = cli::PlotOptions(plots);
    // Inserting two places before the end relies on ReduceOptions returning at least two entries,
    // with those two last. The groups below do the same, so they follow one another in the order
    // they are inserted.
    table.insert(table.end() - 2, plotTable.begin(), plotTable.end()); // --version, --help stay last
    const std::vector<cli::Option> fitTable = cli::FitOptions(fits);
    table.insert(table.end() - 2, fitTable.begin(), fitTable.end());
    const std::vector<cli::Option> astrometryTable = cli::AstrometryOptions(astrometry);
    table.insert(table.end() - 2, astrometryTable.begin(), astrometryTable.end());
    const std::vector<cli::Option> importTable = cli::ImportOptions(imports);
    table.insert(table.end() - 2, importTable.begin(), importTable.end());
    const std::vector<cli::Option> curveTable = cli::LightCurveOptions(curves);
    table.insert(table.end() - 2, curveTable.begin(), curveTable.end());
    // Arguments that belong to no option end up in settings.files, which the modes below read in
    // their own way.
    if (const auto error = cli::ParseArguments(args, table, settings.files))
        return Fail(*error, Usage);
    // Answered before the combinations are checked, so --help also works beside options that do
    // not go together.
    if (settings.help)
        return Print(cli::HelpText(table).toUtf8());
    if (settings.version)
        return Print(QByteArray("tessarc-reduce ") + common::Version + '\n' + common::VersionNotice);
    // Tested before --lightcurve, so this mode wins when both were given, and its own check gets
    // the light-curve settings to judge that.
    if (curves.records) {
        if (const auto error = cli::CheckRecordCurves(settings, plots, curves))
            return Fail(*error, Usage);
        QCoreApplication app(argc, argv);
        return cli::RunRecordCurves(settings);
    }
    if (curves.wanted()) {
        if (const auto error = cli::CheckLightCurveSettings(settings, plots, curves))
            return Fail(*error, Usage);
        const std::unique_ptr<QCoreApplication> app = cli::MakeApplication(argc, argv, plots);
        // A status here means the run was handed over and is finished. Without one, the work goes
        // on in this process.
        if (const std::optional<int> status = cli::HandOverPlots(plots, args))
            return *status;
        return cli::RunLightCurve(settings, plots, curves);
    }
    // Not limited to imports: it also refuses --into without one, and --sort together with the
    // exports.
    if (const auto error = cli::CheckImportSettings(settings, imports))
        return Fail(*error, Usage);
    // File names are compared before the import branch, so an import too is stopped before it
    // could overwrite what it reads.
    if (const auto error = cli::CheckOutputsAreNotInputs(settings, plots, imports))
        return Fail(*error, Usage);
    if (const auto error = cli::CheckOutputsAreDistinct(settings, plots, imports))
        return Fail(*error, Usage);
    // Leaves before CheckSettings, whose rules are for a reduction; an import has had its own
    // check above.
    if (imports.importing()) {
        QCoreApplication app(argc, argv);
        return cli::RunImport(settings, imports);
    }
    if (const auto error = cli::CheckSettings(settings))
        return Fail(*error, Usage);
    if (const auto error = cli::CheckPlotSettings(settings, plots))
        return Fail(*error, Usage);
    // Has to be set before the fit settings are checked and before wanted() is asked, because
    // --ellipse fit calls for a fit even when --fit was not given.
    fits.forPlot = plots.ellipseFromFit;
    if (const auto error = cli::CheckFitSettings(fits))
        return Fail(*error, Usage);
    if (const auto error = cli::CheckAstrometrySettings(fits, astrometry))
        return Fail(*error, Usage);
    const std::unique_ptr<QCoreApplication> app = cli::MakeApplication(argc, argv, plots);
    if (const std::optional<int> status = cli::HandOverPlots(plots, args))
        return *status;

    const common::FilePath root(settings.dataRoot.isEmpty() ? common::ProgramDataRoot() : settings.dataRoot);
    const astro::DataSet data(root.native().toStdString());
    QString error;
    // first() needs at least one file name, so the checks above must have refused an empty list.
    std::optional<cli::ReducedEvent> event = cli::LoadAndReduce(data, settings.files.first(), &error);
    if (!event)
        return Fail(
            QString("cannot read %1: %2").arg(common::FilePath(settings.files.first()).shown(), error),
            Failure);
    // Warnings leave the exit status as it is.
    for (const QString& warning : cli::Warnings(*event))
        std::fprintf(stderr, "tessarc-reduce: warning: %s\n", common::TerminalBytes(warning).constData());

    // A sorting run ends here: it fits, plots and prints nothing.
    if (!settings.sortKey.isEmpty()) {
        if (auto failed = cli::SortEvent(*event, settings.sortKey))
            return Fail(*failed, Failure);
        if (auto failed = cli::WriteSorted(*event, settings.output))
            return Fail(*failed, Failure);
        return Success;
    }
    // Stays empty when no fit is wanted, which is why later code must not read it without asking
    // first.
    std::optional<fit::Report> fit;
    if (fits.wanted()) {
        fit.emplace();
        if (auto failed = cli::RunFit(*event, fits, *fit))
            return Fail(*failed, Failure);
        // A plot of the fitted ellipse without a fit would show another ellipse as the fit's.
        if (!fit->result.ok && plots.ellipseFromFit)
            return Fail(QString("no fit: %1; --ellipse fit draws nothing without one, so nothing was written")
                            .arg(fit->result.message),
                        Failure);
        cli::AddAstrometry(*event, *fit);
        // A refused fit does not stop the run at this point: the reduction is still exported and
        // printed, and the status is settled at the end.
        if (!fit->result.ok)
            std::fprintf(stderr, "tessarc-reduce: no fit: %s\n",
                         common::TerminalBytes(fit->result.message).constData());
        else if (plots.ellipseFromFit) {
            // WritePlots reads the ellipse from `plots`, so the fitted values must replace the
            // given ones before it is called.
            plots.ellipse = cli::EllipseTextsOf(fit->boxes);
            plots.fit = fit->result;
        }
    }
    // The files are written one after another, and the first failure ends the run before the
    // report is printed. Files already finished are kept.
    if (auto failed = cli::WritePlots(plots, *event))
        return Fail(*failed, Failure);
    // A fit made only for the plot is not reported, so this asks for --fit itself. It relies on
    // wanted() being true whenever `fit` is, since `*fit` must hold a value here.
    const fit::Report* reported = fits.fit ? &*fit : nullptr;
    if (auto failed = cli::WriteExports(imports, *event, reported))
        return Fail(*failed, Failure);
    if (reported)
        if (auto failed = cli::WriteAdes(*event, *reported, astrometry))
            return Fail(*failed, Failure);
    if (reported)
        if (auto failed = cli::WriteGeoJson(*event, *reported, astrometry))
            return Fail(*failed, Failure);
    // Both a failed print and a refused fit end in 1: with a good print (0) and a refused fit that
    // was asked for the result is 1, and without --fit the print's own status counts.
    const int printed = Print(settings.json ? cli::JsonReport(*event, reported)
                                            : cli::TableReport(*event, reported).toUtf8());
    // A fit that was asked for and refused is no success, though the reduction is printed.
    return printed == Success && reported && !reported->result.ok ? int(Failure) : printed;
}

} // namespace

// Running out of memory gets a message and status 1 like other failures. Exceptions of other types
// are not caught here.
int main(int argc, char* argv[]) {
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        return Fail(QStringLiteral("not enough memory for this file"), Failure);
    }
}
