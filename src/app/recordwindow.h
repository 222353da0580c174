#pragma once

#include "app/dialogs.h"
#include "obsfile/fields.h"

#include <QMainWindow>

#include <array>
#include <memory>

class DetailControls;
class EventTyping;
class EventDocument;
class FileChooser;
class FileController;
class HelpWindow;
class LightCurveCommands;
class ListEditController;
class QGroupBox;
class QKeyEvent;
class QLineEdit;
class QListView;
class QMenu;
class QPushButton;

// The start-up and main window (object name frmRecordObservation): the event details, one
// observer record, the list of recorded observations, the editing and sort buttons, and the
// File, Plot, Help and Exit commands. It edits the EventDocument that main owns; the event boxes
// show the document's texts, the list shows its lines, and the observer boxes are this window's
// own: the record being entered or edited. The window is the view: it builds the controls and
// wires them to the controllers that do the work, FileController for the file commands,
// ListEditController for the list's, EventTyping for the event boxes' typing. It lives for the
// whole run.
class RecordWindow : public QMainWindow {
    Q_OBJECT

public:
    RecordWindow(EventDocument& document, Dialogs& dialogs, FileChooser& chooser, QWidget* parent = nullptr);
    ~RecordWindow() override;

    EventDocument& document() const { return document_; }

    /// New, Open, Open Recent, Save, Save As and Exit, the data root and the recent files.
    FileController* files() const { return files_; }
    /// Add, Replace, Delete, Re-Number, the sorts, Undo and Redo, and the record being edited.
    ListEditController* listEditing() const { return listEditing_; }

    /// The box of an event or observer field.
    QLineEdit* box(obsfile::EventField field) const { return eventBoxes_[size_t(field)]; }
    QLineEdit* box(obsfile::RecordField field) const { return recordBoxes_[size_t(field)]; }
    /// The row of the record's detail controls.
    DetailControls* detailControls() const { return details_; }

    /// Makes what was typed into the event boxes and not yet given to the document a document
    /// command (one per box visit). Every command runs this first; so does leaving a box.
    void commitTyping();

    /// New, Open, Save and Save As, with their shortcuts: the plot window offers them too, so
    /// that Ctrl+S saves the event whichever window has the focus.
    QList<QAction*> eventFileActions() const { return {newAction_, openAction_, saveAction_, saveAsAction_}; }

    /// Plot: the plot window is requested once the event reduces, else a message says why not.
    void plotObservations();
    /// Help: the help of the control that has the focus.
    void help();
    /// The light-curve button and menu item, the list's marks and the light-curve window.
    LightCurveCommands* lightCurves() const { return lightCurves_; }

signals:
    /// The Plot command passed its checks: the plot window is to be shown.
    void plotRequested();
    /// Exit has passed its question and hidden the window: the program ends.
    void exited();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Building the window (recordlayout.cpp).
    void createBoxes();
    QGroupBox* createEventDetails();
    QGroupBox* createObserverLocation();
    QGroupBox* createEventTimes();
    QGroupBox* createAddEdit();
    QGroupBox* createSortButtons();
    QWidget* createObservationList();
    QWidget* createListHeader();

    // Actions, menus, tab order and key preview (recordwindow.cpp).
    void createActions();
    void createMenus();
    // The File menu (filemenu.cpp).
    void addImportItems();
    void connectFiles();
    void fillRecentMenu();
    void setTabOrderOfControls();
    void installKeyPreview();
    void connectDocument();
    void showTitle(const QString& fileTitle);
    bool boxTakesUndoKey(QLineEdit* box, const QKeyEvent* key) const;
    void boxEntered(QLineEdit* box);
    void moveFocusOnEnter(QWidget* from);
    bool keyPreview(QObject* watched, const QKeyEvent* key);

    void connectListEditing();
    void refuse(const QString& text);

    EventDocument& document_;
    Dialogs& dialogs_;
    FileController* files_ = nullptr;
    ListEditController* listEditing_ = nullptr;
    HelpWindow* helpWindow_ = nullptr;

    bool centred_ = false;
    QLineEdit* selectOnRelease_ = nullptr; ///< the box the focus entered, until a key or a click

    std::array<QLineEdit*, obsfile::EventFieldCount> eventBoxes_{};
    std::array<QLineEdit*, obsfile::RecordFieldCount> recordBoxes_{};
    DetailControls* details_ = nullptr;
    /// The event boxes' typing to the undo stack; destroyed before the boxes, which may still
    /// signal on their way out.
    std::unique_ptr<EventTyping> typing_;
    QListView* list_ = nullptr;
    QPushButton *addButton_ = nullptr, *replaceButton_ = nullptr, *deleteButton_ = nullptr,
                *renumberButton_ = nullptr;
    QPushButton *sortByNumberButton_ = nullptr, *sortByNameButton_ = nullptr,
                *sortByDistanceButton_ = nullptr;
    QMenu* fileMenu_ = nullptr;
    QMenu* editMenu_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    QAction *undoAction_ = nullptr, *redoAction_ = nullptr;
    QAction* newAction_ = nullptr;
    QAction *openAction_ = nullptr, *saveAction_ = nullptr, *saveAsAction_ = nullptr;
    QAction *plotAction_ = nullptr, *helpAction_ = nullptr, *exitAction_ = nullptr;
    LightCurveCommands* lightCurves_ = nullptr;
};
