#pragma once

#include "cli/importcommand.h"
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

/// Refuses a plot, report or export file that is an input file (the observation file, a report
/// form or table being imported, also one found in a folder given to --import, the --into
/// event), however it is named (a symlink, a hard
/// link, another spelling of the path): writing it would destroy that input. An .OBS output
/// may be its own observation or --into file (that save is atomic), but no report or table.
std::optional<QString> CheckOutputsAreNotInputs(const Settings& settings, const PlotSettings& plots,
                                                const ImportSettings& imports);

/// Refuses two outputs of one run that are one file (the same name, another spelling of it, or
/// a link to it): the second would silently replace the first.
std::optional<QString> CheckOutputsAreDistinct(const Settings& settings, const PlotSettings& plots,
                                               const ImportSettings& imports);

/// Saves a report or table file whole (common::SaveWholeFile); the reason when it fails.
std::optional<QString> SaveOutputFile(const QString& path, const QByteArray& bytes);

} // namespace cli
