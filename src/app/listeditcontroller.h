#pragma once

#include "app/dialogs.h"
#include "obsfile/fields.h"
#include "obsfile/records.h"

#include <QObject>
#include <QPersistentModelIndex>
#include <QString>

#include <array>
#include <optional>
#include <vector>

class DetailControls;
class EventDocument;
class QLineEdit;
class QWidget;

/// The recording window's observer boxes, one per obsfile::RecordField, in field order.
using RecordBoxes = std::array<QLineEdit*, obsfile::RecordFieldCount>;

// The commands on the observation list (Add, Replace, Delete, Re-Number, the three sorts, and
// Undo and Redo, which move its lines too) and the way from the selected line into the record
// being entered or edited: the observer boxes and the detail controls it is handed. It works on
// the document's lines and its line selection, which the list view and the plot window share;
// the view, the buttons and the focus are the window's, which follows the signals below. Every
// command first emits commandStarted(), so that the event's typing is part of it.
class ListEditController : public QObject {
    Q_OBJECT

public:
    /// `window` is the parent of this object and of the dialogs it shows; it may be null.
    ListEditController(EventDocument& document, Dialogs& dialogs, const RecordBoxes& boxes,
                       DetailControls& details, QWidget* window = nullptr);

    /// The current line of the document's selection; -1 when there is none.
    int currentRow() const;
    /// Makes `row` the current, selected line and loads it, as a click on it does.
    void selectRow(int row);
    /// Loads the current line into the observer boxes and the detail controls.
    void loadCurrent();

    /// The editing buttons' captions: they name the current line and the number a new record
    /// takes, or with no current line what they act on.
    struct Captions {
        QString add, replace, remove;
    };
    Captions captions() const;

    /// Add: the observer boxes and the detail controls as a new line at the end, then selected.
    void addRecord();
    /// Replace, after a question, the line the boxes were loaded from, wherever a sort has moved
    /// it; nothing when that line is gone.
    void replaceRecord();
    /// Delete the current line after a question; the line before it becomes current.
    void deleteRecord();
    void renumberRecords();
    void sortByNumber();
    void sortByName();
    /// Sorts by the distance from the centre line, once the event reduces.
    void sortByDistance();
    /// Undo and Redo move the lines without loading another record into the boxes.
    void undo();
    void redo();

signals:
    /// A command begins: the view hands over its typing now.
    void commandStarted();
    /// captions() may say something else now.
    void captionsChanged();
    /// A command is done with the list: the focus goes there.
    void listFocusWanted();

private:
    obsfile::ObservationRecord observerTexts() const;
    void setObserverTexts(const obsfile::ObservationRecord& record);
    bool confirmCuts(const std::vector<obsfile::FieldCut>& cuts);
    std::optional<QString> withDetails(const QString& fixedColumns, const QString& previous, bool fresh);
    Dialogs::Button ask(Dialogs::Icon icon, const QString& text, int buttons, Dialogs::Button defaultButton);
    void refuse(const QString& text);

    EventDocument& document_;
    Dialogs& dialogs_;
    RecordBoxes boxes_;
    DetailControls& details_;
    QWidget* window_;
    bool editing_ = false;         ///< a command of this controller is changing the list
    QPersistentModelIndex loaded_; ///< the line the observer boxes were loaded from
};
