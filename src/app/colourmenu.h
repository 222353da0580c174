#pragma once

#include "plot/viewstate.h"

#include <QObject>

#include <functional>

class QAction;
class QMenuBar;

// The plot window's Colour menu (object name mnuColour): the screen plot and the printout each in
// colour or in black and white. Either item of a pair switches that pair, as the designed menu
// does; the one in force shows its mark. Only the screen's pair redraws.
class ColourMenu : public QObject {
    Q_OBJECT

public:
    /// Adds the menu to `bar`; its items set the colours of `view`.
    ColourMenu(QMenuBar& bar, plot::ViewState& view, std::function<void()> redraw, QObject* parent);

    /// The marks as `view` holds its colours.
    void showState();

private:
    void switchPlot();
    void switchPrint();

    plot::ViewState& view_;
    std::function<void()> redraw_;
    QAction* plotInColour_ = nullptr;
    QAction* plotInBlackWhite_ = nullptr;
    QAction* printInColour_ = nullptr;
    QAction* printInBlackWhite_ = nullptr;
};
