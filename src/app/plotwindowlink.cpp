#include "app/plotwindowlink.h"

#include "app/plotwindow.h"

PlotWindowLink::PlotWindowLink(ObservationSource& source, FileChooser& chooser, Dialogs& dialogs)
    : source_(source), chooser_(chooser), dialogs_(dialogs) {}

PlotWindowLink::~PlotWindowLink() = default;

frmPlotObservations& PlotWindowLink::window() {
    if (!window_)
        window_ = std::make_unique<frmPlotObservations>(source_, chooser_, dialogs_);
    return *window_;
}

// The first showing opens maximized; later ones show the window as it was when hidden. Its
// activation then reduces and draws.
void PlotWindowLink::showPlot() {
    frmPlotObservations& w = window();
    if (!shown_)
        w.showMaximized();
    else
        w.show();
    shown_ = true;
    w.raise();
    w.activateWindow();
}

std::vector<float> PlotWindowLink::sortDistances() {
    frmPlotObservations& w = window();
    w.InitialPlot(true);
    return w.sortDistances();
}
