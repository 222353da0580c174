/*
 * Runs the imports and the table export as sequences of chooser, reader, review and change. The
 * three import commands differ in what they ask for and in the reader they call; each passes its
 * batch to ReviewAndApply, which plans it against the document, shows the review and hands the
 * same plan to ApplyImport. Until that last call the document is only read, so a cancelled chooser
 * or review leaves it as it was. ExportTable goes the other way and writes the document's lines to
 * a file.
 */
#include "app/importcommands.h"

#include "document/documentcommands.h"
#include "document/eventdocument.h"
#include "import/csvtable.h"
#include "import/reportform.h"
#include "obsfile/fields.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QUndoStack>

namespace importcommands {

namespace {

// Adds a blank line, a counted heading such as "Problems (2):" and one indented line per entry. An
// empty list adds nothing, so callers pass their lists without testing them first.
void appendList(QString& text, const QString& title, const std::vector<import::Problem>& list) {
    if (list.empty())
        return;
    text += QString("\r\n%1 (%2):\r\n").arg(title, QString::number(list.size()));
    for (const import::Problem& p : list)
        text += "  " + import::ProblemText(p) + "\r\n";
}

QString reportFilter() {
    return QCoreApplication::translate("importcommands", "Report forms (*.txt);;All files (*.*)");
}
QString tableFilter() {
    return QCoreApplication::translate("importcommands", "CSV table (*.csv);;All files (*.*)");
}

} // namespace

QString ReviewText(const import::Plan& plan) {
    const import::ImportBatch& b = plan.batch;
    QString text = QCoreApplication::translate("importcommands", "Records to add (%1; * has a problem):\r\n")
                       .arg(b.records.size());
    // The lines shown come from the same ApplyPlan call that ApplyImport makes for Choice::All, so
    // the review and the import cannot drift apart.
    const import::ImportResult all = import::ApplyPlan(plan, import::Choice::All);
    // Line i is taken to belong to record i of the batch: HasProblem is asked with the line's
    // index. ApplyPlan must therefore keep the batch's order and give one line per record for
    // Choice::All, or the stars land on the wrong lines.
    for (qsizetype i = 0; i < all.lines.size(); ++i)
        text += QString(b.HasProblem(int(i)) ? u'*' : u' ') + u' ' + all.lines[i] + "\r\n";
    appendList(text, QCoreApplication::translate("importcommands", "Problems"), b.problems);
    appendList(text, QCoreApplication::translate("importcommands", "Warnings"), b.warnings);
    return text;
}

bool ApplyImport(EventDocument& doc, const import::Plan& plan, import::Choice choice) {
    const import::ImportResult r = import::ApplyPlan(plan, choice);
    // Must come before beginMacro: a macro opened and closed with nothing in it would still leave
    // a step on the undo stack.
    if (r.lines.isEmpty() && !r.eventChanged)
        return false;
    QUndoStack* undo = doc.undoStack();
    // What is pushed up to endMacro becomes one step for the user. A return added in between would
    // leave the macro open and swallow later edits.
    undo->beginMacro(QCoreApplication::translate("importcommands", "Import %1 records").arg(r.lines.size()));
    const auto& fields = obsfile::EventFields();
    for (int i = 0; i < int(fields.size()); ++i) {
        const QString& after = r.event.*(fields[size_t(i)].member);
        // Only texts that differ are set, so fields the import leaves alone cause no edit. The
        // index i is the field's position in EventFields, which is how setEventText is told the
        // field.
        if (after != doc.eventTexts().*(fields[size_t(i)].member))
            doc.setEventText(i, after);
    }
    // The edit gets the whole list before and after; imported lines go behind the existing ones,
    // whose row numbers stay valid.
    if (!r.lines.isEmpty())
        undo->push(DocumentEdits::setLines(&doc, doc.lines(), doc.lines() + r.lines,
                                           QCoreApplication::translate("importcommands", "Import records")));
    undo->endMacro();
    return true;
}

bool ReviewAndApply(QWidget* parent, Dialogs& dialogs, EventDocument& doc, import::ImportBatch batch) {
    const import::Plan plan =
        import::PlanImport(std::move(batch), doc.eventTexts(), doc.lines(), doc.filePath());
    // Without records there is nothing to choose, so a plain message takes the review's place and
    // the document stays untouched.
    if (plan.batch.records.empty()) {
        QString text = QCoreApplication::translate("importcommands", "Nothing can be imported.\r\n");
        appendList(text, QCoreApplication::translate("importcommands", "Problems"), plan.batch.problems);
        appendList(text, QCoreApplication::translate("importcommands", "Warnings"), plan.batch.warnings);
        dialogs.message(parent, Dialogs::Icon::Exclamation, text, Dialogs::Ok, Dialogs::Ok);
        return false;
    }
    switch (dialogs.reviewImport(parent, ReviewText(plan))) {
    case Dialogs::ImportChoice::All:
        return ApplyImport(doc, plan, import::Choice::All);
    case Dialogs::ImportChoice::WithoutProblems:
        return ApplyImport(doc, plan, import::Choice::WithoutProblems);
    case Dialogs::ImportChoice::Cancel:
        break;
    }
    return false;
}

bool ImportReports(QWidget* parent, Dialogs& dialogs, EventDocument& doc, const QString& folder) {
    const QStringList files = dialogs.chooseFiles(
        parent, Dialogs::FileRequest::ToOpen(
                    QCoreApplication::translate("importcommands", "Specify report forms to import"),
                    reportFilter(), folder));
    if (files.isEmpty())
        return false;
    return ReviewAndApply(parent, dialogs, doc, import::ReadReportFiles(files));
}

bool ImportReportFolder(QWidget* parent, Dialogs& dialogs, EventDocument& doc, const QString& folder) {
    const std::optional<QString> chosen = dialogs.chooseFolder(
        parent,
        Dialogs::FileRequest::ToOpen(
            QCoreApplication::translate("importcommands", "Specify a folder of report forms to import"), {},
            folder));
    if (!chosen)
        return false;
    // The folder goes as a list of one to the reader that also takes single files, so the reader
    // has to tell the two apart.
    return ReviewAndApply(parent, dialogs, doc, import::ReadReportFiles({*chosen}));
}

bool ImportTable(QWidget* parent, Dialogs& dialogs, EventDocument& doc, const QString& folder) {
    const std::optional<QString> path = dialogs.chooseFile(
        parent,
        Dialogs::FileRequest::ToOpen(QCoreApplication::translate("importcommands", "Specify table to import"),
                                     tableFilter(), folder));
    if (!path)
        return false;
    return ReviewAndApply(parent, dialogs, doc, import::ReadTableFile(*path));
}

std::optional<QString> ExportTable(QWidget* parent, Dialogs& dialogs, const EventDocument& doc,
                                   const QString& folder) {
    std::optional<QString> path = dialogs.chooseFile(
        parent, Dialogs::FileRequest::ToSave(
                    QCoreApplication::translate("importcommands", "Specify file to write the table"),
                    tableFilter(), folder));
    if (!path)
        return std::nullopt;
    // "table" becomes "table.csv", while "table.txt" keeps its ending. This is done before
    // writing, so the message and the returned path both carry the full name.
    if (QFileInfo(*path).suffix().isEmpty())
        *path += QStringLiteral(".csv");
    QString error;
    if (!import::WriteTableFile(*path, doc.lines(), &error)) {
        // Path and error are filled in by one arg call; with two calls, a "%2" inside the path
        // would be taken for the error's place.
        dialogs.message(
            parent, Dialogs::Icon::Exclamation,
            QCoreApplication::translate("importcommands", "The table could not be written to %1: %2")
                .arg(*path, error),
            Dialogs::Ok, Dialogs::Ok);
        return std::nullopt;
    }
    return path;
}

} // namespace importcommands
