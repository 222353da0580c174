// The recording window: its construction, menus, tab order and key preview, activation and
// closing, Help, and the texts between its boxes and the records.
#include "app/recordwindow.h"

#include "app/filechooser.h"
#include "app/helpwindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

frmRecordObservation::frmRecordObservation(Dialogs& dialogs, FileChooser& chooser, QWidget* parent)
    : QMainWindow(parent), dialogs_(dialogs), chooser_(chooser) {
    setObjectName(QStringLiteral("frmRecordObservation"));
    setWindowTitle(QStringLiteral("Record Observations"));
    // No close, minimize or maximize button: Exit is the window's own way out. Where the desktop
    // shows a close button anyway, closeEvent runs Exit.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* central = new QWidget;
    auto* grid = new QGridLayout(central);
    grid->addWidget(createEventDetails(), 0, 0);
    grid->addWidget(createObservationList(), 0, 1);
    grid->addWidget(createAddEdit(), 1, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(0, 1);
    setCentralWidget(central);

    createMenus();
    setTabOrderOfControls();
    installKeyPreview();
    txtYear->setFocus();
}

frmRecordObservation::~frmRecordObservation() = default;

void frmRecordObservation::createMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File...      "));
    file->setObjectName(QStringLiteral("mnuFile"));
    file->menuAction()->setObjectName(QStringLiteral("mnuFile"));
    const auto item = [this](QWidget* owner, const char* name, const QString& caption,
                             const QKeySequence& shortcut, auto command) {
        auto* action = new QAction(caption, this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(shortcut);
        connect(action, &QAction::triggered, this, command);
        owner->addAction(action);
        return action;
    };
    item(file, "mnuOpen", QStringLiteral("&Open"), QKeySequence(Qt::CTRL | Qt::Key_O),
         [this] { openFile(); });
    item(file, "mnuSave", QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S),
         [this] { saveFile(); });
    item(file, "mnuSaveAs", QStringLiteral("Save &As"), QKeySequence(), [this] { saveFileAs(); });
    // Plot, Help and Exit are commands on the menu bar itself.
    item(menuBar(), "mnuPlot", QStringLiteral("&Plot        "), QKeySequence(),
         [this] { plotObservations(); });
    item(menuBar(), "mnuHelp", QStringLiteral("&Help     "), QKeySequence(), [this] { help(); });
    item(menuBar(), "mnuExit", QStringLiteral("E&xit"), QKeySequence(), [this] { exitProgram(); });
}

void frmRecordObservation::setTabOrderOfControls() {
    boxes_ = {txtYear, txtMonth, txtDay,   txtAsteroid, txtDRA,  txtDDec, txtParallax,
              txtStar, txtRAH,   txtRAM,   txtRAS,      txtDD,   txtDM,   txtDS,
              txtName, txtLongD, txtLongM, txtLongS,    txtLatD, txtLatM, txtLatS,
              txtAlt,  txtTdH,   txtTdM,   txtTdS,      txtTrH,  txtTrM,  txtTrS};
    QList<QWidget*> order(boxes_.begin(), boxes_.begin() + 14);
    order << lstObs;
    order.append(QList<QWidget*>(boxes_.begin() + 14, boxes_.end()));
    order << cmdAdd << cmdEdit << cmdDelete << cmdReNumber << cmdSortNumber << cmdSortName << cmdSortDistance;
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void frmRecordObservation::installKeyPreview() {
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>()) {
        if (!qobject_cast<QMenu*>(w))
            w->installEventFilter(this);
    }
}

// Key preview: the window sees each key before the control that has the focus. Enter moves on
// by a Tab queued behind it, and the Enter itself still reaches the control. F1 opens the help.
bool frmRecordObservation::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (auto* box = qobject_cast<QLineEdit*>(watched); box && boxes_.contains(box)) {
            // Queued, so that a mouse click into the box, which places the cursor after the focus
            // has arrived, still ends with the whole text selected.
            QTimer::singleShot(0, box, &QLineEdit::selectAll);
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

bool frmRecordObservation::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate)
        chooser_.setInitialFolder(QDir(dataRoot_).filePath(QStringLiteral("asteroid")));
    return QMainWindow::event(event);
}

void frmRecordObservation::showEvent(QShowEvent* event) {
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

void frmRecordObservation::closeEvent(QCloseEvent* event) {
    if (exiting_ || exitProgram())
        event->accept();
    else
        event->ignore();
}

// Help sends F1 to the control that has the focus, as if the user had pressed it.
void frmRecordObservation::help() {
    QWidget* target = focusWidget() ? focusWidget() : this;
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier));
}

obsfile::EventHeader frmRecordObservation::eventTexts() const {
    return {txtAsteroid->text(), txtYear->text(), txtMonth->text(), txtDay->text(),     txtStar->text(),
            txtRAH->text(),      txtRAM->text(),  txtRAS->text(),   txtDD->text(),      txtDM->text(),
            txtDS->text(),       txtDRA->text(),  txtDDec->text(),  txtParallax->text()};
}

void frmRecordObservation::setEventTexts(const obsfile::EventHeader& h) {
    txtAsteroid->setText(h.Asteroid);
    txtYear->setText(h.Year);
    txtMonth->setText(h.Month);
    txtDay->setText(h.Day);
    txtStar->setText(h.Star);
    txtRAH->setText(h.RAH);
    txtRAM->setText(h.RAM);
    txtRAS->setText(h.RAS);
    txtDD->setText(h.DD);
    txtDM->setText(h.DM);
    txtDS->setText(h.DS);
    txtDRA->setText(h.DRA);
    txtDDec->setText(h.DDec);
    txtParallax->setText(h.Parallax);
}

obsfile::ObservationRecord frmRecordObservation::observerTexts() const {
    return {txtName->text(), txtLongD->text(), txtLongM->text(), txtLongS->text(), txtLatD->text(),
            txtLatM->text(), txtLatS->text(),  txtAlt->text(),   txtTdH->text(),   txtTdM->text(),
            txtTdS->text(),  txtTrH->text(),   txtTrM->text(),   txtTrS->text()};
}

void frmRecordObservation::setObserverTexts(const obsfile::ObservationRecord& r) {
    txtName->setText(r.Name);
    txtLongD->setText(r.LongD);
    txtLongM->setText(r.LongM);
    txtLongS->setText(r.LongS);
    txtLatD->setText(r.LatD);
    txtLatM->setText(r.LatM);
    txtLatS->setText(r.LatS);
    txtAlt->setText(r.Alt);
    txtTdH->setText(r.TdH);
    txtTdM->setText(r.TdM);
    txtTdS->setText(r.TdS);
    txtTrH->setText(r.TrH);
    txtTrM->setText(r.TrM);
    txtTrS->setText(r.TrS);
}

QStringList frmRecordObservation::observationLines() const {
    QStringList lines;
    lines.reserve(lstObs->count());
    for (int i = 0; i < lstObs->count(); ++i)
        lines << lstObs->item(i)->text();
    return lines;
}
