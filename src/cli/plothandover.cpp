// tessarc-reduce itself loads Qt Core only: asked for plot files, it runs tessarc-reduce-plot,
// the same program with the plot writers, on the same command line.
#include "cli/plotoptions.h"

#include "common/platformfile.h"
#include "common/terminaltext.h"

#include <QCoreApplication>
#include <QStandardPaths>

#include <cstdio>

namespace cli {

namespace {

constexpr int Failure = 1;

int Fail(const QString& message) {
    std::fprintf(stderr, "tessarc-reduce: %s\n", common::TerminalBytes(message).constData());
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
    // The arguments go on as the bytes they came as, so a file name that is not UTF-8 still
    // names its file there.
    QList<QByteArray> bytes;
    for (const QString& arg : args)
        bytes << common::FilePath(arg).native();
    QString error;
    const int status = common::platform::RunProgram(program, bytes, &error);
    if (status < 0)
        return Fail(QString("cannot run %1: %2").arg(program, error));
    return status;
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
