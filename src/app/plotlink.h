#pragma once

#include <vector>

// How the recording window reaches the plot window without knowing it: the plot window is
// created on first use, and a distance sort runs its reduction without showing it.
class PlotLink {
public:
    virtual ~PlotLink() = default;

    /// Shows the plot window (creating it on first use) or brings it to the front; it then
    /// reduces and draws on its own activation.
    virtual void showPlot() = 0;

    /// Runs the plot window's reduction in sort mode (creating the window hidden when needed)
    /// and returns the cross-track distance of every list line, in list order.
    virtual std::vector<float> sortDistances() = 0;
};
