// The recording window: its construction, actions and menus, tab order and key preview,
// activation and closing, Help, Plot, and the wiring of the list-editing controller.
#include "app/recordwindow.h"
#include "app/astrometrycommands.h"

#include "app/detailcontrols.h"
#include "app/eventtyping.h"
#include "app/filechooser.h"
#include "app/filecontroller.h"
#include "app/helpwindow.h"
#include "app/lightcurvecommands.h"
#include "app/listeditcontroller.h"
#include "document/eventdocument.h"
#include "document/precondition.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QUndoStack>

#include <algorithm>

namespace {

// A scroll area that asks for the whole size of its contents, and can be made smaller than them.
class FittingScrollArea : public QScrollArea {
public:
    FittingScrollArea() {
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
    }
    QSize sizeHint() const override { return widget() ? widget()->sizeHint() : QScrollArea::sizeHint(); }
    QSize minimumSizeHint() const override { return QSize(200, 150); }
};

// The width the plot window needs beside this one to show a useful plot.
constexpr int RoomForThePlot = 800;

} // namespace

RecordWindow::RecordWindow(EventDocument& document, Dialogs& dialogs, FileChooser& chooser, QWidget* parent)
    : QMainWindow(parent), document_(document), dialogs_(dialogs),
      files_(new FileController(document, dialogs, chooser, this)) {
    setObjectName(QStringLiteral("frmRecordObservation"));
    // No close, minimize or maximize button: Exit is the window's own way out. Where the desktop
    // shows a close button anyway, closeEvent runs Exit.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    createBoxes();
    auto* central = new QWidget;
    auto* grid = new QGridLayout(central);
    grid->setContentsMargins(6, 4, 6, 4); // closer than the style's: a 200 % screen is low
    grid->addWidget(createEventDetails(), 0, 0);
    grid->addWidget(createAddEdit(), 0, 1);
    grid->addWidget(createObservationList(), 1, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);
    // On a small screen (or at a large scale) the window may be smaller than its controls; it
    // scrolls them then. Where the screen is large enough it opens at the size of its controls.
    auto* scroll = new FittingScrollArea;
    scroll->setObjectName(QStringLiteral("recordScrollArea"));
    scroll->setWidget(central);
    setCentralWidget(scroll);
    listEditing_ = new ListEditController(document_, dialogs_, recordBoxes_, *details_, this);

    createActions();
    createMenus();
    setTabOrderOfControls();
    installKeyPreview();
    typing_ = std::make_unique<EventTyping>(document_, eventBoxes_);
    connectListEditing();
    connectDocument();
    connectFiles();
    showTitle(QString());
    box(obsfile::EventField::Year)->setFocus();
}

// The controls are destroyed after this window's members; a box that loses the focus on the way
// would still signal editingFinished. No signal of theirs, nor of the document, may reach the
// half-destroyed window.
RecordWindow::~RecordWindow() {
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
    document_.disconnect(this);
    document_.undoStack()->disconnect(this);
    // The controllers outlive the boxes they were handed by a little: nothing reaches them either.
    for (QObject* controller : std::initializer_list<QObject*>{files_, listEditing_, lightCurves_}) {
        document_.disconnect(controller);
        document_.lineSelection()->disconnect(controller);
    }
}

void RecordWindow::createActions() {
    const auto action = [this](const char* name, const QString& caption, const QKeySequence& shortcut,
                               auto command) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(shortcut);
        connect(a, &QAction::triggered, this,
                [this, a, command] { RunCommand(this, dialogs_, a->text(), command); });
        return a;
    };
    newAction_ =
        action("mnuNew", tr("&New"), QKeySequence(Qt::CTRL | Qt::Key_N), [this] { files_->newFile(); });
    openAction_ =
        action("mnuOpen", tr("&Open"), QKeySequence(Qt::CTRL | Qt::Key_O), [this] { files_->openFile(); });
    saveAction_ =
        action("mnuSave", tr("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S), [this] { files_->saveFile(); });
    saveAsAction_ = action("mnuSaveAs", tr("Save &As"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
                           [this] { files_->saveFileAs(); });
    plotAction_ = action("mnuPlot", tr("&Plot        "), QKeySequence(), [this] { plotObservations(); });
    helpAction_ = action("mnuHelp", tr("&Help     "), QKeySequence(), [this] { help(); });
    exitAction_ = action("mnuExit", tr("E&xit"), QKeySequence(), [this] { files_->exitProgram(); });
    undoAction_ =
        action("mnuUndo", tr("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z), [this] { listEditing_->undo(); });
    redoAction_ = action("mnuRedo", tr("&Redo"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                         [this] { listEditing_->redo(); });
    // The items name the command they would undo or redo ("Undo Delete record 7").
    QUndoStack* stack = document_.undoStack();
    const auto name = [this, stack] {
        undoAction_->setEnabled(stack->canUndo());
        undoAction_->setText(stack->canUndo() ? tr("&Undo ") + stack->undoText() : tr("&Undo"));
        redoAction_->setEnabled(stack->canRedo());
        redoAction_->setText(stack->canRedo() ? tr("&Redo ") + stack->redoText() : tr("&Redo"));
    };
    connect(stack, &QUndoStack::indexChanged, this, name);
    connect(stack, &QUndoStack::cleanChanged, this, name);
    name();
}

void RecordWindow::createMenus() {
    fileMenu_ = menuBar()->addMenu(tr("&File...      "));
    fileMenu_->setObjectName(QStringLiteral("mnuFile"));
    fileMenu_->menuAction()->setObjectName(QStringLiteral("mnuFile"));
    fileMenu_->addAction(newAction_);
    fileMenu_->addAction(openAction_);
    recentMenu_ = fileMenu_->addMenu(tr("Open &Recent"));
    recentMenu_->setObjectName(QStringLiteral("mnuRecent"));
    recentMenu_->menuAction()->setObjectName(QStringLiteral("mnuRecent"));
    connect(recentMenu_, &QMenu::aboutToShow, this, &RecordWindow::fillRecentMenu);
    fileMenu_->addAction(saveAction_);
    fileMenu_->addAction(saveAsAction_);
    addImportItems();
    editMenu_ = menuBar()->addMenu(tr("&Edit...      "));
    editMenu_->setObjectName(QStringLiteral("mnuEdit"));
    editMenu_->menuAction()->setObjectName(QStringLiteral("mnuEdit"));
    editMenu_->addAction(undoAction_);
    editMenu_->addAction(redoAction_);
    editMenu_->addSeparator();
    QAction* astrometry = editMenu_->addAction(tr("&Astrometry\u2026"));
    astrometry->setObjectName(QStringLiteral("mnuAstrometry"));
    connect(astrometry, &QAction::triggered, this, [this, astrometry] {
        RunCommand(this, dialogs_, astrometry->text(), [this] {
            commitTyping();
            astrometrycommands::EditAstrometry(this, dialogs_, document_);
        });
    });
    lightCurves_->addTo(editMenu_, list_);
    // Plot, Help and Exit are commands on the menu bar itself.
    menuBar()->addAction(plotAction_);
    menuBar()->addAction(helpAction_);
    menuBar()->addAction(exitAction_);
}

void RecordWindow::setTabOrderOfControls() {
    // The tab order of the event boxes is not their column order: the date comes first.
    using E = obsfile::EventField;
    QList<QWidget*> order = {box(E::Year), box(E::Month),    box(E::Day),  box(E::Asteroid), box(E::DRA),
                             box(E::DDec), box(E::Parallax), box(E::Star), box(E::RAH),      box(E::RAM),
                             box(E::RAS),  box(E::DD),       box(E::DM),   box(E::DS)};
    order << list_;
    order.append(QList<QWidget*>(recordBoxes_.begin(), recordBoxes_.end()));
    order.append(details_->walk());
    order << lightCurves_->button();
    order << addButton_ << replaceButton_ << deleteButton_ << renumberButton_ << sortByNumberButton_
          << sortByNameButton_ << sortByDistanceButton_;
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void RecordWindow::installKeyPreview() {
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>()) {
        if (!qobject_cast<QMenu*>(w))
            w->installEventFilter(this);
    }
}

void RecordWindow::connectDocument() {
    // The title's [*] shows while the document holds changes that were not saved, and from the
    // first keystroke in an event box, whose typing becomes the document's only when the box is
    // left (one undo step a visit).
    const auto mark = [this] {
        const bool typing =
            typing_ && std::any_of(eventBoxes_.begin(), eventBoxes_.end(),
                                   [this](const QLineEdit* b) { return typing_->holdsTyping(b); });
        setWindowModified(document_.isModified() || typing);
    };
    connect(&document_, &EventDocument::modificationChanged, this, mark);
    for (QLineEdit* b : eventBoxes_)
        connect(b, &QLineEdit::textChanged, this, mark);
}

// Typing in an event box becomes a command when the box is left or a command runs.
void RecordWindow::commitTyping() {
    typing_->commit();
}

void RecordWindow::showTitle(const QString& fileTitle) {
    setWindowTitle(fileTitle.isEmpty() ? tr("Record Observations[*]")
                                       : tr("Record Observations - %1[*]").arg(fileTitle));
    setWindowModified(document_.isModified());
}

// Ctrl+Z and Ctrl+Shift+Z go to a box first while it has typing of its own to undo or redo, as
// Qt's line edits do; otherwise to the document's undo stack. For an event box, typing not yet
// handed over to the document is the box's.
bool RecordWindow::boxTakesUndoKey(QLineEdit* box, const QKeyEvent* key) const {
    if (key->matches(QKeySequence::Undo)) {
        if (std::find(eventBoxes_.begin(), eventBoxes_.end(), box) != eventBoxes_.end())
            return typing_->holdsTyping(box) && box->isUndoAvailable();
        return box->isUndoAvailable();
    }
    return box->isRedoAvailable();
}

// The editing buttons name what they act on, and the list takes the focus after a command on it.
void RecordWindow::connectListEditing() {
    connect(listEditing_, &ListEditController::commandStarted, this, &RecordWindow::commitTyping);
    connect(lightCurves_, &LightCurveCommands::currentRecordChanged, listEditing_,
            &ListEditController::loadCurrent);
    connect(listEditing_, &ListEditController::listFocusWanted, list_, qOverload<>(&QWidget::setFocus));
    connect(listEditing_, &ListEditController::captionsChanged, this, [this] {
        const ListEditController::Captions captions = listEditing_->captions();
        addButton_->setText(captions.add);
        replaceButton_->setText(captions.replace);
        deleteButton_->setText(captions.remove);
    });
}

void RecordWindow::refuse(const QString& text) {
    dialogs_.message(this, Dialogs::Icon::Stop, text, Dialogs::Ok, Dialogs::Ok);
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

// Key preview: the window sees each key before the control that has the focus. Enter moves the
// focus on at once, as a Tab does, so that what is typed next goes to the next control however
// fast it comes; the Enter itself still reaches the control (a push button is pressed instead).
// F1 opens the help.
bool RecordWindow::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::FocusIn:
        if (auto* b = qobject_cast<QLineEdit*>(watched);
            b && (std::find(eventBoxes_.begin(), eventBoxes_.end(), b) != eventBoxes_.end() ||
                  std::find(recordBoxes_.begin(), recordBoxes_.end(), b) != recordBoxes_.end()))
            boxEntered(b);
        break;
    case QEvent::MouseButtonRelease:
        // The click that brought the focus (also into the box that had it when the window was
        // left) ends with the whole text selected, wherever the press put the cursor.
        if (watched == selectOnRelease_) {
            selectOnRelease_->selectAll();
            selectOnRelease_ = nullptr;
        }
        break;
    case QEvent::ShortcutOverride: {
        const auto* key = static_cast<QKeyEvent*>(event);
        auto* b = qobject_cast<QLineEdit*>(watched);
        if (b && (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)) &&
            !boxTakesUndoKey(b, key))
            return true; // not accepted: the shortcut goes to Edit > Undo or Redo
        break;
    }
    case QEvent::KeyPress:
        if (keyPreview(watched, static_cast<QKeyEvent*>(event)))
            return true;
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void RecordWindow::boxEntered(QLineEdit* b) {
    // Queued, so that a mouse click into the box, which places the cursor after the focus has
    // arrived, still ends with the whole text selected.
    QTimer::singleShot(0, b, &QLineEdit::selectAll);
    selectOnRelease_ = b;
}

// Returns true when the key is handled here and goes no further.
bool RecordWindow::keyPreview(QObject* watched, const QKeyEvent* key) {
    if (watched == selectOnRelease_)
        selectOnRelease_ = nullptr; // typing first: a later click places the cursor
    if (key->key() == Qt::Key_F1) {
        HelpWindow::ShowFor(helpWindow_, this);
        return true;
    }
    // The Delete key on the list asks as the Delete button does.
    if (watched == list_ && key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
        RunCommand(this, dialogs_, deleteButton_->text(), [this] { listEditing_->deleteRecord(); });
        return true;
    }
    // A key a control ignores travels on to its parents; only its first receiver moves on.
    QWidget* focus = focusWidget() ? focusWidget() : this;
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && watched == focus &&
        (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // Enter presses a push button, as on the platform the program was designed for; the
        // focus then stays where the button's command puts it.
        if (auto* button = qobject_cast<QPushButton*>(focus)) {
            button->click();
            return true;
        }
        moveFocusOnEnter(focus);
    }
    return false;
}

// The Enter walk is the tab order without the list: Enter in the last event box goes on to the
// observer's name, and the list is reached with Tab or the mouse.
void RecordWindow::moveFocusOnEnter(QWidget* from) {
    for (QWidget* w = from; w;) {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &tab);
        QWidget* now = focusWidget();
        w = now == list_ && now != w ? now : nullptr;
    }
}

bool RecordWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate)
        files_->windowActivated();
    // Going to another window (the plot) hands the typing over, so the plot shows it.
    if (event->type() == QEvent::WindowDeactivate)
        commitTyping();
    return QMainWindow::event(event);
}

void RecordWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (centred_)
        return;
    centred_ = true;
    if (const QScreen* s = screen()) {
        const QRect available = s->availableGeometry();
        // The first size a window takes (its size hint within two thirds of the screen), but at
        // least its controls' minimum as before they could scroll, and no larger than the
        // screen: there the controls scroll instead.
        const QWidget* controls = static_cast<QScrollArea*>(centralWidget())->widget();
        const QSize least = controls->minimumSizeHint() + QSize(0, menuBar()->sizeHint().height());
        const QSize first = sizeHint().boundedTo(s->size() * 2 / 3).expandedTo(least);
        const QSize border = frameGeometry().size() - size();
        const QSize fitting = first.boundedTo(available.size() - border);
        if (fitting != size())
            resize(fitting);
        // At the left where that leaves the plot window a useful width beside it, else centred.
        QRect frame = frameGeometry();
        frame.moveCenter(available.center());
        if (available.width() - frame.width() >= RoomForThePlot)
            frame.moveLeft(available.left());
        move(frame.topLeft());
    }
}

void RecordWindow::closeEvent(QCloseEvent* event) {
    bool gone = files_->hasExited();
    if (!gone)
        RunCommand(this, dialogs_, exitAction_->text(), [this, &gone] { gone = files_->exitProgram(); });
    if (gone)
        event->accept();
    else
        event->ignore();
}

// Help sends F1 to the control that has the focus, as if the user had pressed it.
void RecordWindow::help() {
    QWidget* target = focusWidget() ? focusWidget() : this;
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier));
}
