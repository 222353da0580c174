// The observation list: selecting, adding, replacing, deleting, renumbering and sorting its
// lines, and the Plot command's checks.
#include "app/recordwindow.h"

#include "app/detailcontrols.h"

#include "common/columns.h"
#include "document/eventdocument.h"
#include "document/precondition.h"
#include "obsfile/fields.h"

#include <QLineEdit>
#include <QListView>
#include <QPushButton>

namespace {

const QString CrLf = QStringLiteral("\r\n");

QString RecordNumberField(const QString& line) {
    return obsfile::RecordNumberField(line).toString();
}

// Marks a command of the window that changes the list, so that the moves of the current line
// it causes do not run the selection handler.
class ListEdit {
public:
    explicit ListEdit(bool& flag) : flag_(flag), before_(flag) { flag_ = true; }
    ~ListEdit() { flag_ = before_; }

private:
    bool& flag_;
    bool before_;
};

} // namespace

Dialogs::Button RecordWindow::ask(Dialogs::Icon icon, const QString& text, int buttons,
                                  Dialogs::Button defaultButton) {
    return dialogs_.message(this, icon, text, buttons, defaultButton);
}

void RecordWindow::refuse(const QString& text) {
    ask(Dialogs::Icon::Stop, text, Dialogs::Ok, Dialogs::Ok);
}

int RecordWindow::currentRow() const {
    const QModelIndex current = list_->currentIndex();
    return current.isValid() ? current.row() : -1;
}

// Shows the selected line in the observer boxes and names it on the editing buttons.
void RecordWindow::selectionChanged() {
    const int row = currentRow();
    if (row < 0)
        return;
    const QString line = document_.lines()[row];
    loaded_ = QPersistentModelIndex(list_->currentIndex());
    setObserverTexts(obsfile::DecodeObservation(line));
    details_->showLine(line);
    showButtonCaptions();
}

// The editing buttons name the selected line and the number a new record takes. They follow
// every change of the list (an undo or redo too), not only a click; with no line selected they
// say what they act on.
void RecordWindow::showButtonCaptions() {
    const int row = currentRow();
    if (row < 0) {
        addButton_->setText(tr("Add as new record"));
        replaceButton_->setText(tr("Replace selected record"));
        deleteButton_->setText(tr("Delete selected record"));
        return;
    }
    const QString number = common::TrimSpaces(RecordNumberField(document_.lines()[row])).toString();
    replaceButton_->setText(tr("Replace Record #") + number);
    deleteButton_->setText(tr("Delete Record #") + number);
    addButton_->setText(tr("Add as Record #") + QString::number(document_.lineCount() + 1));
}

// Selects a line from the program's side; the selection handler runs once, after the change.
void RecordWindow::selectRow(int row) {
    {
        const ListEdit edit(editingList_);
        list_->setCurrentIndex(document_.linesModel()->index(row, 0));
    }
    selectionChanged();
}

// The file format cannot hold more than a field's width; an entry whose cut form would say
// something else is stored only when the user agrees. "No" (the default) goes back to the first
// such box.
bool RecordWindow::confirmCuts(const std::vector<obsfile::FieldCut>& cuts, bool header) {
    if (ConfirmCuts(this, dialogs_, cuts))
        return true;
    QLineEdit* first =
        header ? eventBoxes_[size_t(cuts.front().field)] : recordBoxes_[size_t(cuts.front().field)];
    first->setFocus();
    first->selectAll();
    return false;
}

// The line of the fixed columns with the details of the controls: `previous` is the line they
// replace, whose tail stays (details or other text); `fresh` (Add) writes every control that is
// not at its default. Nothing, after a message, when a detail does not read or the line cannot
// take details.
std::optional<QString> RecordWindow::withDetails(const QString& fixedColumns, const QString& previous,
                                                 bool fresh) {
    QString refusal;
    QWidget* control = nullptr;
    const auto edits = details_->edits(&refusal, &control, fresh);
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

void RecordWindow::addRecord() {
    commitTyping();
    const obsfile::ObservationRecord record = observerTexts();
    if (!confirmCuts(obsfile::RecordCuts(record), false))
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
        const ListEdit edit(editingList_);
        row = document_.addLine(*line);
    }
    selectRow(row);
    // The next observer starts from the details' defaults: a ±D, an interval or a datum of this
    // record carried over to the next would be easy to miss. The observer's boxes keep what was
    // typed, since observers often share a site; the new line keeps its details (Replace on it
    // changes only the controls that are then changed).
    details_->showLine(QString());
    QLineEdit* name = box(obsfile::RecordField::Name);
    name->setFocus();
    name->selectAll();
}

// Replaces the line the observer boxes were loaded from, wherever a sort has moved it; when that
// line is gone there is nothing to replace.
void RecordWindow::replaceRecord() {
    commitTyping();
    if (!loaded_.isValid())
        return;
    const obsfile::ObservationRecord record = observerTexts();
    if (!confirmCuts(obsfile::RecordCuts(record), false) || !loaded_.isValid())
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
    if (dialogs_.recordMessage(this, Dialogs::Icon::Question,
                               tr("Do you want to replace observation #") + number, lines,
                               Dialogs::Yes | Dialogs::No, Dialogs::No) != Dialogs::Yes ||
        !loaded_.isValid())
        return;
    document_.replaceLine(loaded_.row(), *replacement);
    list_->setFocus();
}

// With an empty list there is nothing to delete and nothing changes.
void RecordWindow::deleteRecord() {
    commitTyping();
    if (document_.lineCount() > 0) {
        const int p = currentRow();
        if (p < 0)
            return;
        if (dialogs_.recordMessage(this, Dialogs::Icon::Exclamation, tr("Do you want to delete"),
                                   MessageText(document_.lines()[p]), Dialogs::Ok | Dialogs::Cancel,
                                   Dialogs::Cancel) != Dialogs::Ok)
            return;
        {
            const ListEdit edit(editingList_);
            document_.deleteLine(p);
        }
        if (document_.lineCount() > 0)
            selectRow(p > 0 ? p - 1 : 0);
    }
    list_->setFocus();
}

void RecordWindow::renumberRecords() {
    commitTyping();
    if (ask(Dialogs::Icon::Question, tr("Do you want to renumber all the observations"),
            Dialogs::Yes | Dialogs::No, Dialogs::No) != Dialogs::Yes)
        return;
    const ListEdit edit(editingList_);
    document_.renumber();
}

void RecordWindow::sortByNumber() {
    commitTyping();
    const ListEdit edit(editingList_);
    document_.sortByNumber();
}

void RecordWindow::sortByName() {
    commitTyping();
    const ListEdit edit(editingList_);
    document_.sortByName();
}

// The reduction behind the distances divides by the parallax, so the sort asks for it as the
// Plot command does.
void RecordWindow::sortByDistance() {
    commitTyping();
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
    const ListEdit edit(editingList_);
    document_.sortByDistance();
}

void RecordWindow::plotObservations() {
    commitTyping();
    if (const auto refusal = document::CheckReduction(document::ReductionUse::Plot, document_.eventTexts(),
                                                      document_.lineCount())) {
        refuse(refusal->text());
        return;
    }
    document_.reduce();
    if (const auto refusal =
            document::CheckReduced(document::ReductionUse::Plot, document_.reduction().Problems)) {
        refuse(refusal->text());
        return;
    }
    emit plotRequested();
}
