#include "cli/safeoutput.h"

#include "common/wholefile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace cli {

std::optional<QString> WriteStandardOutput(const QByteArray& bytes) {
    errno = 0;
    const std::size_t written = std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
    if (written == std::size_t(bytes.size()) && std::fflush(stdout) == 0 && !std::ferror(stdout))
        return std::nullopt;
    const int error = errno ? errno : EIO;
    return QString("cannot write to standard output: %1").arg(QString::fromLocal8Bit(std::strerror(error)));
}

std::optional<QString> CheckOutputsAreNotInputs(const Settings& settings, const PlotSettings& plots) {
    if (settings.files.isEmpty())
        return std::nullopt;
    const common::FileIdentity input = common::IdentityOf(settings.files.first());
    for (const PlotSettings::Output& o : plots.outputs)
        if (common::IdentityOf(o.fileName).sameFile(input))
            return QString("the plot file %1 is the observation file %2: it is not overwritten")
                .arg(common::FilePath(o.fileName).shown(), common::FilePath(settings.files.first()).shown());
    return std::nullopt;
}

} // namespace cli
