#pragma once

#include "cli/options.h"
#include "cli/plotoptions.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The checks that keep tessarc-reduce from losing data through its outputs.
namespace cli {

/// Writes all of `bytes` to standard output and flushes it; a failed or short write (a full
/// disk, a closed pipe, /dev/full) gives the reason.
std::optional<QString> WriteStandardOutput(const QByteArray& bytes);

/// Refuses a plot file that is the observation file itself, however it is named (a symlink,
/// a hard link, another spelling of the path): writing it would destroy the observations. A
/// sorted .OBS output may be its input (that save is atomic).
std::optional<QString> CheckOutputsAreNotInputs(const Settings& settings, const PlotSettings& plots);

} // namespace cli
