/*
 * Builds a menu of two pairs of checkable items and keeps their marks in line with the two colour
 * flags of the view state. A click flips the flag of its pair, sets the marks anew and, for the
 * screen pair, calls the redraw callback. The view is held by reference and must outlive the menu
 * object.
 */
#include "app/colourmenu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

ColourMenu::ColourMenu(QMenuBar& bar, plot::ViewState& view, std::function<void()> redraw, QObject* parent)
    : QObject(parent), view_(view), redraw_(std::move(redraw)) {
    QMenu* menu = bar.addMenu(tr("&Colour...     "));
    menu->setObjectName(QStringLiteral("mnuColour"));
    const auto item = [&](const char* name, const QString& caption, void (ColourMenu::*handler)()) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(true);
        // setChecked does not emit triggered, so showState can set the marks without calling the
        // handlers again.
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    plotInColour_ = item("mnuPlotColour", tr("&1  Plot in Colour"), &ColourMenu::switchPlot);
    plotInBlackWhite_ = item("mnuPlotBW", tr("&2  Plot in B&&W"), &ColourMenu::switchPlot);
    menu->addSeparator()->setObjectName(QStringLiteral("mnuSpace1"));
    printInColour_ = item("mnuPrintColour", tr("&3  Print in colour"), &ColourMenu::switchPrint);
    printInBlackWhite_ = item("mnuPrintBW", tr("&4  Print in B&&W"), &ColourMenu::switchPrint);
    showState();
}

void ColourMenu::showState() {
    plotInColour_->setChecked(view_.PlotInColour);
    plotInBlackWhite_->setChecked(!view_.PlotInColour);
    printInColour_->setChecked(view_.PrintInColour);
    printInBlackWhite_->setChecked(!view_.PrintInColour);
}

void ColourMenu::switchPlot() {
    view_.PlotInColour = !view_.PlotInColour;
    // Qt has already toggled the clicked item by itself; this sets both marks of the pair from the
    // flag.
    showState();
    redraw_();
}

// The printed plot; the screen is not redrawn.
void ColourMenu::switchPrint() {
    view_.PrintInColour = !view_.PrintInColour;
    showState();
}
