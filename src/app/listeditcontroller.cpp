#include "app/listeditcontroller.h"

#include "app/detailcontrols.h"

#include "common/columns.h"
#include "document/eventdocument.h"
#include "document/precondition.h"
#include "obsfile/fields.h"

#include <QItemSelectionModel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QUndoStack>
#include <QWidget>

namespace {

const QString CrLf = QStringLiteral("\r\n");

QString RecordNumberField(const QString& line) {
    return obsfile::RecordNumberField(line).toString();
}

// Marks a command that changes the list, so that the moves of the current line it causes do not
// load another record into the boxes.
using ListEdit = QScopedValueRollback<bool>;

} // namespace

ListEditController::ListEditController(EventDocument& document, Dialogs& dialogs, const RecordBoxes& boxes,
                                       DetailControls& details, QWidget* window)
    : QObject(window), document_(document), dialogs_(dialogs), boxes_(boxes), details_(details),
      window_(window) {
    // A line the user (or the plot window) makes current is loaded; a sort moves the current
    // line with its record and loads nothing.
    connect(document_.lineSelection(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid() && !editing_)
                    loadCurrent();
            });
    connect(&document_, &EventDocument::linesChanged, this, &ListEditController::captionsChanged);
    // Another event has taken the document's place: the boxes were loaded from none of its lines.
    connect(&document_, &EventDocument::replaced, this, [this] { loaded_ = QPersistentModelIndex(); });
}

Dialogs::Button ListEditController::ask(Dialogs::Icon icon, const QString& text, int buttons,
                                        Dialogs::Button defaultButton) {
    return dialogs_.message(window_, icon, text, buttons, defaultButton);
}

void ListEditController::refuse(const QString& text) {
    ask(Dialogs::Icon::Stop, text, Dialogs::Ok, Dialogs::Ok);
}

int ListEditController::currentRow() const {
    const QModelIndex current = document_.lineSelection()->currentIndex();
    return current.isValid() ? current.row() : -1;
}

// The line goes into the boxes, and the editing buttons name it.
void ListEditController::loadCurrent() {
    const int row = currentRow();
    if (row < 0)
        return;
    const QString line = document_.lines()[row];
    loaded_ = QPersistentModelIndex(document_.lineSelection()->currentIndex());
    setObserverTexts(obsfile::DecodeObservation(line));
    details_.showLine(line);
    emit captionsChanged();
}

obsfile::ObservationRecord ListEditController::observerTexts() const {
    obsfile::ObservationRecord record;
    for (size_t i = 0; i < boxes_.size(); ++i)
        record.*(obsfile::RecordFields()[i].member) = boxes_[i]->text();
    return record;
}

void ListEditController::setObserverTexts(const obsfile::ObservationRecord& record) {
    for (size_t i = 0; i < boxes_.size(); ++i)
        boxes_[i]->setText(record.*(obsfile::RecordFields()[i].member));
}

// The captions follow every change of the list (an undo or redo too), not only a click.
ListEditController::Captions ListEditController::captions() const {
    const int row = currentRow();
    if (row < 0)
        return {tr("Add as new record"), tr("Replace selected record"), tr("Delete selected record")};
    const QString number = common::TrimSpaces(RecordNumberField(document_.lines()[row])).toString();
    return {tr("Add as Record #") + QString::number(document_.lineCount() + 1),
            tr("Replace Record #") + number, tr("Delete Record #") + number};
}

// The line is loaded once, after the selection has changed.
void ListEditController::selectRow(int row) {
    {
        const ListEdit edit(editing_, true);
        document_.lineSelection()->setCurrentIndex(document_.linesModel()->index(row, 0),
                                                   QItemSelectionModel::ClearAndSelect);
    }
    loadCurrent();
}

// The file format cannot hold more than a field's width; an entry whose cut form would say
// something else is stored only when the user agrees. "No" (the default) goes back to the first
// such box.
bool ListEditController::confirmCuts(const std::vector<obsfile::FieldCut>& cuts) {
    if (ConfirmCuts(window_, dialogs_, cuts))
        return true;
    QLineEdit* first = boxes_[size_t(cuts.front().field)];
    first->setFocus();
    first->selectAll();
    return false;
}

// The line of the fixed columns with the details of the controls: `previous` is the line they
// replace, whose tail stays (details or other text); `fresh` (Add) writes every control that is
// not at its default. Nothing, after a message, when a detail does not read or the line cannot
// take details.
std::optional<QString> ListEditController::withDetails(const QString& fixedColumns, const QString& previous,
                                                       bool fresh) {
    QString refusal;
    QWidget* control = nullptr;
    const auto edits = details_.edits(&refusal, &control, fresh);
    if (!edits) {
        refuse(refusal);
        if (control)
            control->setFocus();
        return std::nullopt;
    }
    QString error;
    std::optional<QString> line = obsfile::EditRecordDetails(
        obsfile::WithTail(fixedColumns, previous, obsfile::RecordDetailColumn), *edits, &error);
    if (!line)
        refuse(error);
    return line;
}

void ListEditController::addRecord() {
    emit commandStarted();
    const obsfile::ObservationRecord record = observerTexts();
    if (!confirmCuts(obsfile::RecordCuts(record)))
        return;
    // The count of a list read from a file can reach 32767 and more after adding; int holds it,
    // and the record number field keeps only the last three digits anyway.
    const std::optional<QString> line =
        withDetails(obsfile::RecordNumberText(document_.lineCount() + 1) + obsfile::EncodeObservation(record),
                    QString(), true);
    if (!line)
        return;
    int row = 0;
    {
        const ListEdit edit(editing_, true);
        row = document_.addLine(*line);
    }
    selectRow(row);
    // The next observer starts from the details' defaults: a ±D, an interval or a datum of this
    // record carried over to the next would be easy to miss. The observer's boxes keep what was
    // typed, since observers often share a site; the new line keeps its details (Replace on it
    // changes only the controls that are then changed).
    details_.showLine(QString());
    QLineEdit* name = boxes_[size_t(obsfile::RecordField::Name)];
    name->setFocus();
    name->selectAll();
}

// Replaces the line the observer boxes were loaded from, wherever a sort has moved it; when that
// line is gone there is nothing to replace.
void ListEditController::replaceRecord() {
    emit commandStarted();
    if (!loaded_.isValid())
        return;
    const obsfile::ObservationRecord record = observerTexts();
    if (!confirmCuts(obsfile::RecordCuts(record)) || !loaded_.isValid())
        return;
    const QString line = document_.lines()[loaded_.row()];
    const QString number = RecordNumberField(line);
    const std::optional<QString> replacement =
        withDetails(number + obsfile::EncodeObservation(record), line, false);
    if (!replacement || !loaded_.isValid())
        return;
    // The question shows the line as it is and as it would be, one over the other, so that
    // what changes stands out in the fixed-pitch font.
    const QString lines = tr("Old: ") + MessageText(line) + CrLf + tr("New: ") + MessageText(*replacement);
    if (dialogs_.recordMessage(window_, Dialogs::Icon::Question,
                               tr("Do you want to replace observation #") + number, lines,
                               Dialogs::Yes | Dialogs::No, Dialogs::No) != Dialogs::Yes ||
        !loaded_.isValid())
        return;
    document_.replaceLine(loaded_.row(), *replacement);
    emit listFocusWanted();
}

// With an empty list there is nothing to delete and nothing changes.
void ListEditController::deleteRecord() {
    emit commandStarted();
    if (document_.lineCount() > 0) {
        const int p = currentRow();
        if (p < 0)
            return;
        if (dialogs_.recordMessage(window_, Dialogs::Icon::Exclamation, tr("Do you want to delete"),
                                   MessageText(document_.lines()[p]), Dialogs::Ok | Dialogs::Cancel,
                                   Dialogs::Cancel) != Dialogs::Ok)
            return;
        {
            const ListEdit edit(editing_, true);
            document_.deleteLine(p);
        }
        if (document_.lineCount() > 0)
            selectRow(p > 0 ? p - 1 : 0);
    }
    emit listFocusWanted();
}

void ListEditController::renumberRecords() {
    emit commandStarted();
    if (ask(Dialogs::Icon::Question, tr("Do you want to renumber all the observations"),
            Dialogs::Yes | Dialogs::No, Dialogs::No) != Dialogs::Yes)
        return;
    const ListEdit edit(editing_, true);
    document_.renumber();
}

void ListEditController::sortByNumber() {
    emit commandStarted();
    const ListEdit edit(editing_, true);
    document_.sortByNumber();
}

void ListEditController::sortByName() {
    emit commandStarted();
    const ListEdit edit(editing_, true);
    document_.sortByName();
}

// The reduction behind the distances divides by the parallax, so the sort asks for it as the
// Plot command does.
void ListEditController::sortByDistance() {
    emit commandStarted();
    if (const auto refusal = document::CheckReduction(document::ReductionUse::DistanceSort,
                                                      document_.eventTexts(), document_.lineCount())) {
        refuse(refusal->text());
        return;
    }
    // A parallax too small for the motions shows only once the event is reduced.
    document_.reduce();
    if (const auto refusal =
            document::CheckReduced(document::ReductionUse::DistanceSort, document_.reduction().Problems)) {
        refuse(refusal->text());
        return;
    }
    const ListEdit edit(editing_, true);
    document_.sortByDistance();
}

// Undo and redo move the list's lines without loading another record into the observer boxes:
// what the user typed there stays.
void ListEditController::undo() {
    emit commandStarted();
    const ListEdit edit(editing_, true);
    document_.undoStack()->undo();
}

void ListEditController::redo() {
    emit commandStarted();
    const ListEdit edit(editing_, true);
    document_.undoStack()->redo();
}
