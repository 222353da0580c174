// The plot window's menus: With plot, Colour and View beside the File menu (plotexportmenu.cpp),
// Help and Exit, and their marks in a new window.
#include "app/colourmenu.h"
#include "app/dialogs.h"
#include "app/plotcontrols.h"
#include "app/plotview.h"
#include "app/plotwindow.h"
#include "app/viewtoggleactions.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

QAction* PlotWindow::toggleAction(bool plot::ViewState::*flag) const {
    const QLatin1StringView name(plot::ViewToggleOf(flag)->objectName);
    for (QAction* a : toggles_)
        if (a->objectName() == name)
            return a;
    return nullptr;
}

QAction* PlotWindow::item(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut,
                          std::function<void()> handler) {
    QAction* action = menu ? menu->addAction(caption) : menuBar()->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(shortcut);
    connect(action, &QAction::triggered, this,
            [this, action, handler] { RunCommand(this, dialogs_, action->text(), handler); });
    return action;
}

void PlotWindow::createMenus() {
    createFileMenu();
    colourMenu_ = new ColourMenu(
        *menuBar(), plotView_->state(), [this] { redraw(); }, this);

    QMenu* with = menuBar()->addMenu(tr("&With plot...     "));
    with->setObjectName(QStringLiteral("mnuWith"));
    toggles_ = AddViewToggles(*with, plotView_->state(), plot::ToggleMenu::WithPlot, [this] { redraw(); });
    item(with, "mnuCopy", tr("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C), [this] { copyPlot(); });
    item(with, "mnuPrint", tr("&Print\u2026"), QKeySequence(Qt::CTRL | Qt::Key_P),
         [this] { printWithDialog(); });
    item(with, "mnuPrintDefault", tr("Print to default printer"), {}, [this] { printPlot(); });
    printFitFigures_ = with->addAction(tr("Print the fit's figures"));
    printFitFigures_->setObjectName(QStringLiteral("mnuPrintFitFigures"));
    printFitFigures_->setToolTip(tr("Under the plot, while a fit stands for the ellipse"));
    printFitFigures_->setCheckable(true);
    printFitFigures_->setChecked(true);
    // Ctrl+S and Ctrl+O are the event's Save and Open, in this window as in the recording window.
    item(with, "mnuSave", tr("&Save"), {}, [this] { savePlot(); });
    with->addSeparator()->setObjectName(QStringLiteral("mnuSpace2"));
    item(with, "mnuCopyList", tr("Copy Observer List"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C),
         [this] { copyObserverList(); });

    createViewMenu();
    item(nullptr, "mnuHelp", tr("&Help    "), {}, [this] { help(); });
    item(nullptr, "mnuExit", tr("E&xit"), {}, [this] { exitWindow(); });

    // The inverse paths are drawn only with the paths.
    connect(toggleAction(&plot::ViewState::ShowStarPaths), &QAction::toggled,
            toggleAction(&plot::ViewState::DrawInverse), &QAction::setEnabled);
}

// Load: the view state and the check marks of a new window.
void PlotWindow::loadDefaults() {
    plotView_->state() = plot::ViewState{};
    colourMenu_->showState(); // the one in force shows its mark
    // The window's reading aids are on from the start (the drawing's defaults are the designed
    // plot, which the plot files keep).
    for (const plot::ViewToggle& t : plot::ViewToggles) {
        plotView_->state().*t.flag = t.windowStart;
        toggleAction(t.flag)->setChecked(t.windowStart);
    }
    viewName_->setText(ViewName(false));
    controls_->resetScale(); // no redraw before the first reduction
}

void PlotWindow::createViewMenu() {
    QMenu* view = menuBar()->addMenu(tr("&View     "));
    view->setObjectName(QStringLiteral("mnuView"));
    item(view, "mnuResetView", tr("Reset view"), QKeySequence(Qt::Key_Home),
         [this] { plotView_->resetView(); });
    item(view, "mnuFitView", tr("Fit view to the used chords"), {}, [this] { plotView_->fitView(); });
    view->addSeparator();
    toggles_ += AddViewToggles(*view, plotView_->state(), plot::ToggleMenu::View, [this] { redraw(); });
    QAction* sky = toggleAction(&plot::ViewState::SkyView);
    sky->setStatusTip(ViewName(true));
    connect(sky, &QAction::toggled, this, [this](bool on) { viewName_->setText(ViewName(on)); });
    view->addSeparator();
    item(view, "mnuPathMap", tr("Path map\u2026"), {}, [this] { showPathMap(); });
}

QString PlotWindow::ViewName(bool skyView) {
    return skyView ? tr("sky view: north up, east left") : tr("map view: north up, east right");
}
