// The recording window: its construction, actions and menus, tab order and key preview,
// activation and closing, Help, the event boxes over the document, and the texts between the
// observer boxes and the records.
#include "app/recordwindow.h"

#include "app/detailcontrols.h"
#include "app/filechooser.h"
#include "app/helpwindow.h"
#include "document/eventdocument.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

RecordWindow::RecordWindow(EventDocument& document, Dialogs& dialogs, FileChooser& chooser, QWidget* parent)
    : QMainWindow(parent), document_(document), dialogs_(dialogs), chooser_(chooser) {
    setObjectName(QStringLiteral("frmRecordObservation"));
    setWindowTitle(QStringLiteral("Record Observations"));
    // No close, minimize or maximize button: Exit is the window's own way out. Where the desktop
    // shows a close button anyway, closeEvent runs Exit.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    createBoxes();
    auto* central = new QWidget;
    auto* grid = new QGridLayout(central);
    grid->addWidget(createEventDetails(), 0, 0);
    grid->addWidget(createObservationList(), 0, 1);
    grid->addWidget(createAddEdit(), 1, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(0, 1);
    setCentralWidget(central);

    createActions();
    createMenus();
    setTabOrderOfControls();
    installKeyPreview();
    connectDocument();
    showEventTexts();
    box(obsfile::EventField::Year)->setFocus();
}

RecordWindow::~RecordWindow() {
    // A box that still has the focus loses it while the base classes tear the window down, and
    // its editingFinished would then reach a RecordWindow that no longer exists.
    for (QLineEdit* b : findChildren<QLineEdit*>())
        disconnect(b, nullptr, this, nullptr);
}

void RecordWindow::createActions() {
    const auto action = [this](const char* name, const QString& caption, const QKeySequence& shortcut,
                               auto command) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(shortcut);
        connect(a, &QAction::triggered, this, command);
        return a;
    };
    openAction_ = action("mnuOpen", QStringLiteral("&Open"), QKeySequence(Qt::CTRL | Qt::Key_O),
                         [this] { openFile(); });
    saveAction_ = action("mnuSave", QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S),
                         [this] { saveFile(); });
    saveAsAction_ = action("mnuSaveAs", QStringLiteral("Save &As"), QKeySequence(), [this] { saveFileAs(); });
    plotAction_ =
        action("mnuPlot", QStringLiteral("&Plot        "), QKeySequence(), [this] { plotObservations(); });
    helpAction_ = action("mnuHelp", QStringLiteral("&Help     "), QKeySequence(), [this] { help(); });
    exitAction_ = action("mnuExit", QStringLiteral("E&xit"), QKeySequence(), [this] { exitProgram(); });
}

void RecordWindow::createMenus() {
    fileMenu_ = menuBar()->addMenu(QStringLiteral("&File...      "));
    fileMenu_->setObjectName(QStringLiteral("mnuFile"));
    fileMenu_->menuAction()->setObjectName(QStringLiteral("mnuFile"));
    fileMenu_->addAction(openAction_);
    fileMenu_->addAction(saveAction_);
    fileMenu_->addAction(saveAsAction_);
    addImportItems();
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
    order << lstObs;
    order.append(QList<QWidget*>(recordBoxes_.begin(), recordBoxes_.end()));
    order.append(details_->walk());
    order << cmdAdd << cmdEdit << cmdDelete << cmdReNumber << cmdSortNumber << cmdSortName << cmdSortDistance;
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

// The event boxes show the document's texts; what is typed becomes a command when the box is
// left (or a command runs), so that the box's own undo works on typing not yet handed over.
void RecordWindow::connectDocument() {
    connect(&document_, &EventDocument::eventTextsChanged, this, &RecordWindow::showEventTexts);
    for (QLineEdit* b : eventBoxes_)
        connect(b, &QLineEdit::editingFinished, this, &RecordWindow::commitTyping);
}

// A box takes the document's text only where the document changed that field (Open, undo), so
// that typing not yet handed over in another box stays.
void RecordWindow::showEventTexts() {
    for (size_t i = 0; i < eventBoxes_.size(); ++i) {
        const QString text = document_.eventText(int(i));
        if (text == shownTexts_[i])
            continue;
        shownTexts_[i] = text;
        if (eventBoxes_[i]->text() != text)
            eventBoxes_[i]->setText(text);
    }
}

void RecordWindow::commitTyping() {
    for (size_t i = 0; i < eventBoxes_.size(); ++i) {
        QLineEdit* b = eventBoxes_[i];
        if (b->text() == shownTexts_[i])
            continue;
        shownTexts_[i] = b->text();
        // Typing in the box of this visit merges with the visit's earlier command.
        document_.setEventText(int(i), b->text(), b == visitBox_ ? typingVisit_ : 0);
    }
}

// Key preview: the window sees each key before the control that has the focus. Enter moves on
// by a Tab queued behind it, and the Enter itself still reaches the control. F1 opens the help.
bool RecordWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (auto* b = qobject_cast<QLineEdit*>(watched)) {
            if (std::find(eventBoxes_.begin(), eventBoxes_.end(), b) != eventBoxes_.end()) {
                ++typingVisit_;
                visitBox_ = b;
            }
            // Queued, so that a mouse click into the box, which places the cursor after the focus
            // has arrived, still ends with the whole text selected.
            QTimer::singleShot(0, b, &QLineEdit::selectAll);
        }
    } else if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F1) {
            HelpWindow::ShowFor(helpWindow_, this);
            return true;
        }
        // A key a control ignores travels on to its parents; only its first receiver moves on.
        QWidget* focus = focusWidget() ? focusWidget() : this;
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && watched == focus &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            QCoreApplication::postEvent(focus, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool RecordWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate)
        chooser_.setInitialFolder(QDir(dataRoot_).filePath(QStringLiteral("asteroid")));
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
        QRect frame = frameGeometry();
        frame.moveCenter(s->availableGeometry().center());
        move(frame.topLeft());
    }
}

void RecordWindow::closeEvent(QCloseEvent* event) {
    if (exiting_ || exitProgram())
        event->accept();
    else
        event->ignore();
}

// Help sends F1 to the control that has the focus, as if the user had pressed it.
void RecordWindow::help() {
    QWidget* target = focusWidget() ? focusWidget() : this;
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier));
}

obsfile::ObservationRecord RecordWindow::observerTexts() const {
    obsfile::ObservationRecord record;
    for (size_t i = 0; i < recordBoxes_.size(); ++i)
        record.*(obsfile::RecordFields()[i].member) = recordBoxes_[i]->text();
    return record;
}

void RecordWindow::setObserverTexts(const obsfile::ObservationRecord& record) {
    for (size_t i = 0; i < recordBoxes_.size(); ++i)
        recordBoxes_[i]->setText(record.*(obsfile::RecordFields()[i].member));
}
