// tessarc-reduce itself loads Qt Core only: asked for plot files, it runs tessarc-reduce-plot,
// the same program with the plot writers, on the same command line.
#include "cli/plotoptions.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>

namespace cli {

namespace {

constexpr int Failure = 1;

int Fail(const QString& message) {
    std::fprintf(stderr, "tessarc-reduce: %s\n", qUtf8Printable(message));
    return Failure;
}

} // namespace

std::optional<int> HandOverPlots(const PlotSettings& plots, const QStringList& args) {
    if (plots.outputs.empty())
        return std::nullopt;
    // Beside this program, as built and as installed; never looked up on the PATH.
    const QString program =
        QStandardPaths::findExecutable(PlotProgramName, {QCoreApplication::applicationDirPath()});
    if (program.isEmpty())
        return Fail(QString("cannot draw plot files: %1 is not installed beside %2")
                        .arg(PlotProgramName, QCoreApplication::applicationFilePath()));
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    process.start(program, args);
    if (!process.waitForStarted(-1))
        return Fail(QString("cannot start %1: %2").arg(program, process.errorString()));
    process.waitForFinished(-1);
    if (process.exitStatus() != QProcess::NormalExit)
        return Fail(QString("%1 ended abnormally").arg(program));
    return process.exitCode();
}

std::unique_ptr<QCoreApplication> MakeApplication(int& argc, char** argv, const PlotSettings&) {
    return std::make_unique<QCoreApplication>(argc, argv);
}

std::optional<QString> WritePlots(const PlotSettings& plots, const ReducedEvent&) {
    if (plots.outputs.empty())
        return std::nullopt;
    return QString("plot files are drawn by %1").arg(PlotProgramName);
}

} // namespace cli
