#pragma once

#include "cli/fitcommand.h"
#include "cli/options.h"
#include "cli/reducedevent.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// tessarc-reduce --import and --import-table: observers' reports and tables added to an event;
// --export-table and --report: an event's table, and its results as text or JSON.
namespace cli {

struct ImportSettings {
    bool reports = false;  ///< --import: the positional arguments are report files or folders
    QStringList tables;    ///< --import-table, each one given
    QString into;          ///< --into: the event the records are added to
    bool skipBad = false;  ///< --skip-bad
    QString exportTable;   ///< --export-table
    QString resultsReport; ///< --report
    bool importing() const { return reports || !tables.isEmpty(); }
};

std::vector<Option> ImportOptions(ImportSettings& settings);

/// Checks of an import's command line (`settings` holds the other options).
std::optional<QString> CheckImportSettings(const Settings& settings, const ImportSettings& imports);

/// Reads everything, and writes --output only when nothing is wrong (or with --skip-bad, the
/// records without problems). Problems and warnings go to standard error. Returns the exit status:
/// 0, or 1 for a problem or a file that cannot be read or written.
int RunImport(const Settings& settings, const ImportSettings& imports);

/// Writes --export-table and --report of a reduced event; the first failure is returned.
std::optional<QString> WriteExports(const ImportSettings& imports, const ReducedEvent& event,
                                    const fit::Report* fit = nullptr);

} // namespace cli
