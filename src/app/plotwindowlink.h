#pragma once

#include "app/plotlink.h"

#include <memory>

class Dialogs;
class FileChooser;
class ObservationSource;
class frmPlotObservations;

// The recording window's way to the plot window: creates frmPlotObservations on first use (a
// top-level window of its own) and keeps it until the link goes.
class PlotWindowLink : public PlotLink {
public:
    PlotWindowLink(ObservationSource& source, FileChooser& chooser, Dialogs& dialogs);
    ~PlotWindowLink() override;

    void showPlot() override;
    std::vector<float> sortDistances() override;

    /// The plot window, created (hidden) when it does not exist yet.
    frmPlotObservations& window();
    bool hasWindow() const { return window_ != nullptr; }

private:
    ObservationSource& source_;
    FileChooser& chooser_;
    Dialogs& dialogs_;
    std::unique_ptr<frmPlotObservations> window_;
    bool shown_ = false; ///< the first showing opens maximized
};
