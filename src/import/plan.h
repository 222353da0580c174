#pragma once

#include "import/batch.h"

#include "obsfile/records.h"

#include <QString>
#include <QStringList>

// Putting what was read into an event: the checks that need the event (duplicate observers, a
// date, star or asteroid that disagrees), then the lines and the event fields to add for the
// user's choice.
namespace import {

enum class Choice {
    All,             ///< every record read, problems and all
    WithoutProblems, ///< only the records that no problem names
};

struct Plan {
    ImportBatch batch;          ///< what was read, with the checks below added
    obsfile::EventHeader event; ///< the event as it was before the import
    qsizetype existingLines = 0;
    QString obsFile; ///< the file the lines go into: a report's light curve is named from its folder
};

/// Adds to the batch a problem for each record whose observer (the name without regard to case
/// and runs of blanks) is already a record of `lines` or an earlier record of the batch, and a
/// warning for each report whose date, star or asteroid disagrees with the event's (the event as
/// the import fills it from the records without problems). Nothing is changed.
/// `obsFile` is the file the lines will be saved in (empty: none yet, the working folder).
Plan PlanImport(ImportBatch batch, const obsfile::EventHeader& event, const QStringList& lines,
                const QString& obsFile = {});

struct ImportResult {
    obsfile::EventHeader event; ///< empty date, star and asteroid filled from the first chosen report
                                ///< that gives them, reports without problems first
    bool eventChanged = false;
    QStringList lines; ///< the list lines to append, in order
    int left = 0;      ///< records not added because of a problem
};

/// The lines and the event for a choice. A record keeps its table number; a record without one
/// is numbered one more than the lines before it, as Add numbers a record. A report's relative
/// lightcurve= is rewritten to name its file from the folder of the plan's obsFile.
ImportResult ApplyPlan(const Plan& plan, Choice choice);

/// A header line with the fields of `event`, keeping whatever follows its 76 columns.
QString HeaderWithEvent(const QString& headerLine, const obsfile::EventHeader& event);

} // namespace import
