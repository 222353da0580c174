// The recording window's way to the light-curve window: the "Light curve…" button of the detail
// row and its Edit menu item, which follow the selected record, and the marks of the list.
#include "app/lightcurvechecks.h"
#include "app/lightcurvewindow.h"
#include "app/listeditcontroller.h"
#include "app/recordwindow.h"

#include "document/eventdocument.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace {

const char* const NoCurveTip = QT_TRANSLATE_NOOP(
    "RecordWindow", "The selected record names no light curve (lightcurve= in its details)");

} // namespace

QPushButton* RecordWindow::createLightCurveButton() {
    lightCurveButton_ = new QPushButton(tr("Light curve\u2026"));
    lightCurveButton_->setObjectName(QStringLiteral("cmdLightCurve"));
    connect(lightCurveButton_, &QPushButton::clicked, this,
            [this] { RunCommand(this, dialogs_, lightCurveButton_->text(), [this] { showLightCurve(); }); });
    return lightCurveButton_;
}

void RecordWindow::addLightCurveItems() {
    lightCurveAction_ = editMenu_->addAction(tr("&Light curve\u2026"));
    lightCurveAction_->setObjectName(QStringLiteral("mnuLightCurve"));
    connect(lightCurveAction_, &QAction::triggered, this,
            [this] { RunCommand(this, dialogs_, lightCurveAction_->text(), [this] { showLightCurve(); }); });
    lightCurveChecks_ = new LightCurveChecks(document_, this);
    list_->setItemDelegate(new LightCurveMarks(*lightCurveChecks_, list_));
    connect(lightCurveChecks_, &LightCurveChecks::updated, list_->viewport(), qOverload<>(&QWidget::update));
    connect(document_.lineSelection(), &QItemSelectionModel::currentRowChanged, this,
            &RecordWindow::showLightCurveItems);
    connect(&document_, &EventDocument::linesChanged, this, &RecordWindow::showLightCurveItems);
    connect(&document_, &EventDocument::fileChanged, this, &RecordWindow::showLightCurveItems);
    showLightCurveItems();
}

// Both are usable only for a record that names a light curve; the tool tip says why not.
void RecordWindow::showLightCurveItems() {
    const int row = listEditing_->currentRow();
    const bool named = row >= 0 && lightcurvetimes::SourceOf(document_.filePath(), document_.lines()[row]);
    lightCurveButton_->setEnabled(named);
    lightCurveAction_->setEnabled(named);
    const QString tip = named ? tr("Show the selected record's light curve and its fit") : tr(NoCurveTip);
    lightCurveButton_->setToolTip(tip);
    lightCurveAction_->setStatusTip(tip);
}

void RecordWindow::showLightCurve() {
    if (!lightCurveWindow_) {
        lightCurveWindow_ = new LightCurveWindow(document_, this);
        // First over the middle of this window, within its screen.
        QRect frame(QPoint(0, 0), lightCurveWindow_->size());
        frame.moveCenter(geometry().center());
        if (const QScreen* s = screen()) {
            const QRect area = s->availableGeometry();
            frame.moveRight(std::min(frame.right(), area.right()));
            frame.moveBottom(std::min(frame.bottom(), area.bottom() - 40)); // room for the title bar
            frame.moveLeft(std::max(frame.left(), area.left()));
            frame.moveTop(std::max(frame.top(), area.top()));
        }
        lightCurveWindow_->move(frame.topLeft());
        // The observer boxes show the record the times went into.
        connect(lightCurveWindow_, &LightCurveWindow::timesUsed, this, [this](int row) {
            if (row == listEditing_->currentRow())
                listEditing_->loadCurrent();
        });
    }
    QString why;
    if (!lightCurveWindow_->showRecord(listEditing_->currentRow(), &why)) {
        refuse(why);
        return;
    }
    lightCurveWindow_->show();
    lightCurveWindow_->raise();
    lightCurveWindow_->activateWindow();
}
