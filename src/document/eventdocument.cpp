/*
 * Puts undo, a list model and change signals around one EventData. A public edit compares old and
 * new where it can, then pushes a command; the push runs the command at once, and it calls back
 * into the apply methods, which change the data, tell the model and emit the signals. Calling an
 * apply method directly leaves the undo stack unaware of the change, which saveChecked uses on
 * purpose when it takes back a failed save. Opening a file or starting a new event goes through
 * replaceData instead, which empties the stack.
 */
#include "document/eventdocument.h"

#include "document/documentcommands.h"
#include "document/linelistmodel.h"
#include "document/recordcurve.h"

#include "obsfile/fields.h"

#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QUndoStack>

#include <algorithm>

// The members are built in the order of their declaration: the model needs data_ and the selection
// needs the model, so that order must stay. The model is given the lines here and not again, so
// later changes go into data_ itself.
EventDocument::EventDocument(QObject* parent)
    : QObject(parent), model_(std::make_unique<LineListModel>(data_.lines())),
      selection_(std::make_unique<QItemSelectionModel>(model_.get())), undo_(std::make_unique<QUndoStack>()) {
    connect(undo_.get(), &QUndoStack::cleanChanged, this,
            [this](bool clean) { emit modificationChanged(!clean); });
}

// Defined here because the unique_ptr members need their complete types to delete them, and the
// header only declares those classes.
EventDocument::~EventDocument() = default;

// `field` is not checked; it must be a valid index of EventFields(), whose entries point to the
// members of the header struct.
QString EventDocument::eventText(int field) const {
    return eventTexts().*(obsfile::EventFields()[size_t(field)].member);
}

QAbstractItemModel* EventDocument::linesModel() const {
    return model_.get();
}

QItemSelectionModel* EventDocument::lineSelection() const {
    return selection_.get();
}

bool EventDocument::isModified() const {
    return !undo_->isClean();
}

bool EventDocument::open(const QString& path, QString* error) {
    // Reading into a copy leaves the document as it was when the file cannot be read, and carries
    // the data set and the reference over to the new event.
    document::EventData read = data_;
    if (!read.open(path, error))
        return false;
    replaceData(std::move(read));
    return true;
}

void EventDocument::newEvent() {
    // Starts from nothing rather than from a copy, so the reference begins anew as well; the data
    // set is the one thing handed on.
    document::EventData fresh;
    fresh.setDataSet(data_.dataSet());
    replaceData(std::move(fresh));
}

// The stack is cleared without undoing, since its commands hold rows and texts of the old event.
// The signals wait until all state is new. replaced() must come before headerDetailsChanged():
// FitModel forgets its fit on the first, and would otherwise queue a refit of the old fit on the
// second.
void EventDocument::replaceData(document::EventData data) {
    model_->beginResetModel();
    data_ = std::move(data);
    model_->endResetModel();
    undo_->clear();
    emit replaced();
    emit eventTextsChanged();
    emit linesChanged();
    emit ellipseChanged();
    emit headerDetailsChanged();
    emit fileChanged();
    emit changed();
}

bool EventDocument::save(QString* error) {
    if (data_.filePath().isEmpty()) {
        if (error)
            *error = QCoreApplication::translate("document", "No file has been named yet.");
        return false;
    }
    return saveAs(data_.filePath(), error);
}

bool EventDocument::saveAs(const QString& path, QString* error) {
    const common::SaveResult result = saveChecked(path);
    if (!result.saved() && error)
        *error = result.error;
    return result.saved();
}

common::SaveResult EventDocument::saveChecked(const QString& path, bool overwriteChanged) {
    // Taken before the save, which changes the path in data_; both the rebasing and the
    // fileChanged() test need the old one.
    const QString before = data_.filePath();
    // Relative light-curve paths are rewritten for the new folder first, as an edit of its own:
    // the file written and the lines kept then agree, and a save that fails takes it back.
    const QStringList unmoved = lines(), rebased = obsfile::RebasedCurveLines(unmoved, before, path);
    // The stack owns the command once it is pushed. This pointer serves to mark it obsolete after
    // a failed save, and is dead after the undo() that follows.
    QUndoCommand* rebasing = nullptr;
    if (rebased != unmoved) {
        rebasing = DocumentEdits::setLines(
            this, unmoved, rebased,
            QCoreApplication::translate("document", "Light-curve paths for the new folder"));
        undo_->push(rebasing);
    }
    const common::SaveResult result = data_.saveChecked(path, overwriteChanged);
    if (!result.saved()) {
        if (rebasing) {
            // Undo drops an obsolete command from the stack without undoing it: the lines go
            // back by hand.
            rebasing->setObsolete(true);
            undo_->undo();
            applyLines(unmoved);
        }
        return result;
    }
    // The clean state includes the rebasing command, so undoing that command marks the document as
    // changed again.
    undo_->setClean();
    if (path != before) {
        emit fileChanged();
        emit changed();
    }
    return result;
}

// The early return keeps an edit without effect from pushing a command, which would also discard
// the commands waiting for redo.
void EventDocument::setEventText(int field, const QString& text, int visit) {
    const QString before = eventText(field);
    if (text == before)
        return;
    undo_->push(DocumentEdits::eventText(this, field, before, text, visit));
}

void EventDocument::setEllipseText(document::EllipseBox box, const QString& text, int visit) {
    const QString before = document::EllipseText(ellipseTexts(), box);
    if (text == before)
        return;
    undo_->push(DocumentEdits::ellipseText(this, box, before, text, visit));
}

void EventDocument::setEllipseTexts(const document::EllipseTexts& texts, const QString& name) {
    if (texts == ellipseTexts())
        return;
    undo_->push(DocumentEdits::ellipseTexts(this, ellipseTexts(), texts, name));
}

// Three outcomes: a refused edit gives false, an edit that leaves the line as it was gives true
// without a command, and a real change pushes one. The command holds the whole header line before
// and after.
bool EventDocument::setHeaderDetail(obsfile::HeaderKey key, const std::optional<QString>& value,
                                    QString* error) {
    const QString before = data_.headerLine();
    const std::optional<QString> after =
        obsfile::EditHeaderDetails(before, {{obsfile::KeyName(key), value}}, error);
    if (!after)
        return false;
    if (*after != before)
        undo_->push(DocumentEdits::headerDetail(this, key, before, *after, value.has_value()));
    return true;
}

int EventDocument::addLine(const QString& line) {
    // The count before the push is the row the new line gets: with 4 lines it goes to row 4.
    const int row = lineCount();
    undo_->push(DocumentEdits::insertLine(this, row, line));
    return row;
}

// A row outside the list is ignored without a message, as in deleteLine.
void EventDocument::replaceLine(int row, const QString& line, const QString& name) {
    if (row < 0 || row >= lineCount())
        return;
    undo_->push(DocumentEdits::replaceLine(this, row, lines()[row], line, name));
}

void EventDocument::deleteLine(int row) {
    if (row < 0 || row >= lineCount())
        return;
    undo_->push(DocumentEdits::removeLine(this, row, lines()[row]));
}

bool EventDocument::renumber() {
    const QStringList renumbered = data_.renumberedLines();
    if (renumbered == lines())
        return false;
    undo_->push(DocumentEdits::setLines(this, lines(), renumbered,
                                        QCoreApplication::translate("document", "Re-Number the records")));
    return true;
}

// The common end of the three sorts. An order that moves nothing pushes no command, so the clean
// state and the redo steps survive.
bool EventDocument::pushOrder(const std::vector<int>& order, const QString& name) {
    if (!document::MovesLines(order))
        return false;
    undo_->push(DocumentEdits::orderLines(this, order, name));
    return true;
}

bool EventDocument::sortByNumber() {
    return pushOrder(data_.numberOrder(), QCoreApplication::translate("document", "Sort by Number"));
}

bool EventDocument::sortByName() {
    return pushOrder(data_.nameOrder(), QCoreApplication::translate("document", "Sort by Name"));
}

bool EventDocument::sortByDistance() {
    const std::vector<int> order = data_.distanceOrder();
    // Sent even when the order moves nothing, because the reduction is new either way. `order`
    // holds positions in the list just reduced, so a slot on this signal must not add, remove or
    // move lines.
    emit reduced();
    return pushOrder(order, QCoreApplication::translate("document", "Sort by Distance"));
}

void EventDocument::reduce() {
    data_.reduce();
    emit reduced();
}

// The plain operations the commands apply.

void EventDocument::applyEventText(int field, const QString& text) {
    // EventData takes the texts as a whole, so one field is changed in a copy and the copy set.
    obsfile::EventHeader texts = eventTexts();
    texts.*(obsfile::EventFields()[size_t(field)].member) = text;
    data_.setEventTexts(texts);
    emit eventTextsChanged();
    emit changed();
}

void EventDocument::applyEllipseText(document::EllipseBox box, const QString& text) {
    document::EllipseTexts texts = ellipseTexts();
    document::SetEllipseText(texts, box, text);
    data_.setEllipseTexts(texts);
    emit ellipseChanged();
    emit changed();
}

void EventDocument::applyEllipseTexts(const document::EllipseTexts& texts) {
    data_.setEllipseTexts(texts);
    emit ellipseChanged();
    emit changed();
}

void EventDocument::applyHeaderLine(const QString& line) {
    data_.setHeaderLine(line);
    emit headerDetailsChanged();
    emit changed();
}

// Runs after the model has finished its own notice, so slots find model and data in agreement.
void EventDocument::linesEdited() {
    emit linesChanged();
    emit changed();
}

void EventDocument::applyInsert(int row, const QString& line) {
    // The model must announce the row before the data changes and close the notice after it, or
    // views and persistent indexes lose step with the lines.
    model_->beginInsertRows(QModelIndex(), row, row);
    data_.insertLine(row, line);
    model_->endInsertRows();
    linesEdited();
}

void EventDocument::applyRemove(int row) {
    model_->beginRemoveRows(QModelIndex(), row, row);
    data_.removeLine(row);
    model_->endRemoveRows();
    linesEdited();
}

void EventDocument::applyReplace(int row, const QString& line) {
    data_.setLine(row, line);
    const QModelIndex index = model_->index(row);
    emit model_->dataChanged(index, index);
    linesEdited();
}

// Renumbering rewrites texts in place: every row keeps its place. An import adds lines at the
// end and its undo takes them away again; the views hear of every row that comes or goes.
void EventDocument::applyLines(const QStringList& lines) {
    // From 5 lines to 8, rows 5 to 7 are announced as inserted; from 8 back to 5 the same rows are
    // announced as removed. Rows 0 to 4 are then reported as changed, since their texts may differ
    // too. With no row in common there is no index to report, so that signal is skipped.
    const int before = int(data_.lines().size()), after = int(lines.size());
    if (after > before) {
        model_->beginInsertRows(QModelIndex(), before, after - 1);
        data_.setLines(lines);
        model_->endInsertRows();
    } else if (after < before) {
        model_->beginRemoveRows(QModelIndex(), after, before - 1);
        data_.setLines(lines);
        model_->endRemoveRows();
    } else {
        data_.setLines(lines);
    }
    if (const int kept = std::min(before, after); kept > 0)
        emit model_->dataChanged(model_->index(0), model_->index(kept - 1));
    linesEdited();
}

// Persistent indexes have to be moved between the two layout signals and by the same order as the
// lines, so that the selection stays on its line. With {2, 0, 1}, an index on row 2 must end on
// row 0.
void EventDocument::applyOrder(const std::vector<int>& order) {
    emit model_->layoutAboutToBeChanged();
    data_.permuteLines(order);
    model_->movePersistentRows(order);
    emit model_->layoutChanged();
    linesEdited();
}
