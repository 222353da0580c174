#pragma once

#include "app/dialogs.h"

#include "import/plan.h"

#include <QString>

#include <optional>

class EventDocument;
class QWidget;

// The recording window's File commands for observers' reports and record tables. Everything is
// read first; the user then sees what will be added and every problem, and chooses to add all,
// those without problems, or nothing. What is added is one undoable step of the document.
namespace importcommands {

/// The review's text: the lines to add (with the file each comes from), then the problems and
/// the warnings by file and line.
QString ReviewText(const import::Plan& plan);

/// Adds the records of the choice (and fills the event's empty date, star and asteroid) as one
/// step of the document's undo stack, named "Import N records". False when nothing changes.
bool ApplyImport(EventDocument& doc, const import::Plan& plan, import::Choice choice);

/// Shows the review of what was read and applies the user's choice; a batch without any
/// record only shows its problems. Returns whether the document changed.
bool ReviewAndApply(QWidget* parent, Dialogs& dialogs, EventDocument& doc, import::ImportBatch batch);

/// File > Import reports... (several files), Import report folder..., Import table...: the
/// chooser starts in `folder`; cancelling it ends the command with nothing changed.
bool ImportReports(QWidget* parent, Dialogs& dialogs, EventDocument& doc, const QString& folder);
bool ImportReportFolder(QWidget* parent, Dialogs& dialogs, EventDocument& doc, const QString& folder);
bool ImportTable(QWidget* parent, Dialogs& dialogs, EventDocument& doc, const QString& folder);

/// File > Export table...: the document's lines as a CSV table (a name typed without an
/// extension gets ".csv"); a failure is told in a message. Returns the file written.
std::optional<QString> ExportTable(QWidget* parent, Dialogs& dialogs, const EventDocument& doc,
                                   const QString& folder);

} // namespace importcommands
