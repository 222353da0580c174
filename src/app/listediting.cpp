// The observation list: selecting, adding, replacing, deleting, renumbering and sorting its
// lines, and the Plot command's checks.
#include "app/plotlink.h"
#include "app/recordwindow.h"

#include "common/columns.h"
#include "common/number.h"
#include "listsort/sortkeys.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

const QString CrLf = QStringLiteral("\r\n");
const QString NoDistanceSort = QStringLiteral("A sort by distance is not possible");
const QString NoPlot = QStringLiteral("A plot is not possible");
// The arcsecond sign and a blank end the line.
const QString ParallaxLine = QStringLiteral("The asteroid must have a parallax >0.0\" ");

// The distance sort has a distance for list positions 0 to 900 only.
constexpr int MaxDistanceLines = 901;

// A text as a message box shows it: a line read from a file can be megabytes long, and a box
// that lays it all out freezes the window for minutes. Longer texts show their beginning.
QString Shown(const QString& text) {
    constexpr qsizetype Longest = 500, Kept = 200;
    const qsizetype n = common::CharCount(text);
    if (n <= Longest)
        return text;
    return common::Columns(text, 1, Kept) + QStringLiteral("... (%1 characters in all)").arg(n);
}

QString RecordNumberField(const QString& line) {
    return common::Columns(line, 1, 3);
}

} // namespace

Dialogs::Button frmRecordObservation::ask(Dialogs::Icon icon, const QString& text, int buttons,
                                          Dialogs::Button defaultButton) {
    return dialogs_.message(this, icon, text, buttons, defaultButton);
}

void frmRecordObservation::refuse(const QString& text) {
    ask(Dialogs::Icon::Stop, text, Dialogs::Ok, Dialogs::Ok);
}

// Shows the selected line in the observer boxes and names it on the editing buttons.
void frmRecordObservation::selectionChanged() {
    const int row = lstObs->currentRow();
    if (row < 0)
        return;
    const QString line = lstObs->item(row)->text();
    setObserverTexts(obsfile::DecodeObservation(line));
    const QString number = common::TrimSpaces(RecordNumberField(line)).toString();
    cmdEdit->setText(QStringLiteral("Replace Record #") + number);
    cmdDelete->setText(QStringLiteral("Delete Record #") + number);
    cmdAdd->setText(QStringLiteral("Add as Record #") + QString::number(lstObs->count() + 1));
}

// Selects a line from the program's side; the selection handler runs once, after the change.
void frmRecordObservation::selectRow(int row) {
    {
        const QSignalBlocker block(lstObs);
        lstObs->setCurrentRow(row);
    }
    selectionChanged();
}

// Rewrites the lines' texts in place: the selected position stays selected and the selection
// handler does not run.
void frmRecordObservation::setLines(const QStringList& lines) {
    const QSignalBlocker block(lstObs);
    for (int i = 0; i < lstObs->count() && i < lines.size(); ++i) {
        if (lstObs->item(i)->text() != lines[i])
            lstObs->item(i)->setText(lines[i]);
    }
}

// The file format cannot hold more than a field's width; an entry whose cut form would say
// something else is stored only when the user agrees. "No" (the default) goes back to the first
// such box.
bool frmRecordObservation::confirmCuts(const std::vector<obsfile::FieldCut>& cuts) {
    if (cuts.empty())
        return true;
    QString text = QStringLiteral("These entries do not fit their fields and would be stored cut:") + CrLf;
    for (const obsfile::FieldCut& cut : cuts) {
        text +=
            CrLf +
            QStringLiteral("%1: typed \"%2\", stored \"%3\"").arg(cut.label, Shown(cut.typed), cut.stored);
    }
    text += CrLf + CrLf + QStringLiteral("Store them cut anyway? Choose No to go back and edit them.");
    if (ask(Dialogs::Icon::Exclamation, text, Dialogs::Yes | Dialogs::No, Dialogs::No) == Dialogs::Yes)
        return true;
    if (auto* box = findChild<QLineEdit*>(cuts.front().box)) {
        box->setFocus();
        box->selectAll();
    }
    return false;
}

void frmRecordObservation::addRecord() {
    const obsfile::ObservationRecord record = observerTexts();
    if (!confirmCuts(obsfile::RecordCuts(record)))
        return;
    // The count of a list read from a file can reach 32767 and more after adding; int holds it,
    // and the record number field keeps only the last three digits anyway.
    const int n = lstObs->count() + 1;
    lstObs->addItem(obsfile::RecordNumberText(n) + obsfile::EncodeObservation(record));
    selectRow(lstObs->count() - 1);
    txtName->setFocus();
    txtName->selectAll();
    dataChanged_ = true;
}

void frmRecordObservation::replaceRecord() {
    const int row = lstObs->currentRow();
    if (row < 0)
        return; // no selected line: there is nothing to replace
    const QString number = RecordNumberField(lstObs->item(row)->text());
    if (ask(Dialogs::Icon::Question, QStringLiteral("Do you want to replace observation #") + number,
            Dialogs::Yes | Dialogs::No, Dialogs::No) != Dialogs::Yes)
        return;
    const obsfile::ObservationRecord record = observerTexts();
    if (!confirmCuts(obsfile::RecordCuts(record)))
        return;
    lstObs->item(row)->setText(number + obsfile::EncodeObservation(record));
    lstObs->setFocus();
    dataChanged_ = true;
}

void frmRecordObservation::deleteRecord() {
    if (lstObs->count() > 0) {
        const int p = lstObs->currentRow();
        if (p < 0)
            return;
        const QString text =
            QStringLiteral("Do you want to delete") + CrLf + CrLf + Shown(lstObs->item(p)->text());
        if (ask(Dialogs::Icon::Exclamation, text, Dialogs::Ok | Dialogs::Cancel, Dialogs::Cancel) !=
            Dialogs::Ok)
            return;
        {
            const QSignalBlocker block(lstObs);
            delete lstObs->takeItem(p);
        }
        if (lstObs->count() > 0)
            selectRow(p > 0 ? p - 1 : 0);
    }
    lstObs->setFocus();
    dataChanged_ = true;
}

void frmRecordObservation::renumberRecords() {
    if (ask(Dialogs::Icon::Question, QStringLiteral("Do you want to renumber all the observations"),
            Dialogs::Yes | Dialogs::No, Dialogs::No) != Dialogs::Yes)
        return;
    QStringList lines = observationLines();
    for (int i = 0; i < lines.size(); ++i)
        lines[i] = obsfile::RecordNumberText(i + 1) + common::FromColumn(lines[i], 4);
    setLines(lines);
}

void frmRecordObservation::sortByNumber() {
    QStringList lines = observationLines();
    listsort::SortByNumber(lines);
    setLines(lines);
}

void frmRecordObservation::sortByName() {
    QStringList lines = observationLines();
    listsort::SortByName(lines);
    setLines(lines);
}

bool frmRecordObservation::parallaxIsPositive() const {
    return common::LeadingNumber(txtParallax->text()) > 0.0;
}

// The reduction behind the distances divides by the parallax, so the sort asks for it as the
// Plot command does.
void frmRecordObservation::sortByDistance() {
    if (!parallaxIsPositive()) {
        refuse(NoDistanceSort + CrLf + ParallaxLine);
        return;
    }
    if (!plotLink_)
        return;
    QStringList lines = observationLines();
    if (lines.size() > MaxDistanceLines) {
        refuse(NoDistanceSort + CrLf +
               QStringLiteral("It can order at most %1 observations.").arg(MaxDistanceLines));
        return;
    }
    std::vector<float> distance = plotLink_->sortDistances();
    listsort::SortByDistance(lines, distance);
    setLines(lines);
}

void frmRecordObservation::plotObservations() {
    if (lstObs->count() == 0) {
        refuse(NoPlot + CrLf + QStringLiteral("No observations have been entered."));
        return;
    }
    if (!parallaxIsPositive()) {
        refuse(NoPlot + CrLf + ParallaxLine);
        return;
    }
    if (plotLink_)
        plotLink_->showPlot();
}
