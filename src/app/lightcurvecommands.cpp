/*
 * Connects the recording window with the light-curve window and keeps the button and the menu item
 * in step with the current record. The constructor makes the button and the checks; addTo, called
 * once the menu and list exist, adds the rest and starts the updates. Both controls end in
 * showLightCurve, which makes the window at first use and then uses it again.
 */
#include "app/lightcurvecommands.h"

#include "app/dialogs.h"
#include "app/lightcurvechecks.h"
#include "app/lightcurvewindow.h"

#include "document/eventdocument.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

LightCurveCommands::LightCurveCommands(EventDocument& document, Dialogs& dialogs, QWidget* window)
    : QObject(window), document_(document), dialogs_(dialogs), window_(window),
      button_(new QPushButton(tr("Light curve\u2026"))), checks_(new LightCurveChecks(document, this)) {
    button_->setObjectName(QStringLiteral("cmdLightCurve"));
    connect(button_, &QPushButton::clicked, this,
            [this] { RunCommand(window_, dialogs_, button_->text(), [this] { showLightCurve(); }); });
}

void LightCurveCommands::addTo(QMenu* editMenu, QListView* list) {
    // action_ is null until here, and showItems uses it without a test. The connections to
    // showItems are therefore made below, not in the constructor.
    action_ = editMenu->addAction(tr("&Light curve\u2026"));
    action_->setObjectName(QStringLiteral("mnuLightCurve"));
    connect(action_, &QAction::triggered, this,
            [this] { RunCommand(window_, dialogs_, action_->text(), [this] { showLightCurve(); }); });
    // The view does not own its delegate, so the list is given as its parent to have it deleted
    // with the list.
    list->setItemDelegate(new LightCurveMarks(*checks_, list));
    // The tint is worked out during painting, so a repaint is enough to show a new fit; the model
    // does not change.
    connect(checks_, &LightCurveChecks::updated, list->viewport(), qOverload<>(&QWidget::update));
    connect(document_.lineSelection(), &QItemSelectionModel::currentRowChanged, this,
            &LightCurveCommands::showItems);
    connect(&document_, &EventDocument::linesChanged, this, &LightCurveCommands::showItems);
    connect(&document_, &EventDocument::fileChanged, this, &LightCurveCommands::showItems);
    showItems();
}

int LightCurveCommands::currentRow() const {
    const QModelIndex current = document_.lineSelection()->currentIndex();
    return current.isValid() ? current.row() : -1;
}

// Both are usable only for a record that names a light curve; the tool tip says why not.
void LightCurveCommands::showItems() {
    const int row = currentRow();
    // The row is tested first because currentRow gives -1 without a current record, which must not
    // be used as an index.
    const bool named = row >= 0 && lightcurvetimes::SourceOf(document_.filePath(), document_.lines()[row]);
    button_->setEnabled(named);
    action_->setEnabled(named);
    const QString tip = named ? tr("Show the selected record's light curve and its fit")
                              : tr("The selected record names no light curve (lightcurve= in its details)");
    button_->setToolTip(tip);
    action_->setStatusTip(tip);
}

LightCurveWindow* LightCurveCommands::makeWindow() {
    auto* w = new LightCurveWindow(document_, window_);
    // First over the middle of the recording window, within its screen.
    QRect frame(QPoint(0, 0), w->size());
    frame.moveCenter(window_->geometry().center());
    if (const QScreen* s = window_->screen()) {
        const QRect area = s->availableGeometry();
        // Right and bottom are limited first, left and top last, so a window larger than the
        // screen keeps its top left corner in view. A frame 2000 wide on an area from 0 to 1919
        // first gets its left edge at -80 and is then moved to 0.
        frame.moveRight(std::min(frame.right(), area.right()));
        frame.moveBottom(std::min(frame.bottom(), area.bottom() - 40)); // room for the title bar
        frame.moveLeft(std::max(frame.left(), area.left()));
        frame.moveTop(std::max(frame.top(), area.top()));
    }
    w->move(frame.topLeft());
    // The observer boxes show the record the times went into.
    connect(w, &LightCurveWindow::timesUsed, this, [this](int row) {
        // The user may have moved to another record since the light-curve window was opened; the
        // boxes then show that one and need no refresh.
        if (row == currentRow())
            emit currentRecordChanged();
    });
    return w;
}

void LightCurveCommands::showLightCurve() {
    if (!lightCurveWindow_)
        lightCurveWindow_ = makeWindow();
    QString why;
    // Asked before show, so a record without a usable curve gives a message and a newly made
    // window stays hidden.
    if (!lightCurveWindow_->showRecord(currentRow(), &why)) {
        dialogs_.message(window_, Dialogs::Icon::Stop, why, Dialogs::Ok, Dialogs::Ok);
        return;
    }
    lightCurveWindow_->show();
    lightCurveWindow_->raise();
    lightCurveWindow_->activateWindow();
}
