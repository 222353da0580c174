#pragma once

#include "plot/viewstate.h"

#include <QtGlobal>

#include <array>
#include <string_view>

// The switches of the drawing, one table for the plot window's menus and tessarc-reduce's flags:
// each ViewState flag with its menu item (object name, caption, menu, state when the window
// opens) and the command-line flag that sets it, where it has one.
namespace plot {

/// The plot window's menu that holds a toggle.
enum class ToggleMenu { WithPlot, View };

struct ViewToggle {
    bool ViewState::*flag;
    ToggleMenu menu;
    const char* objectName;
    const char* caption;  ///< marked for translation in the context PlotWindow
    bool windowStart;     ///< checked when the window opens
    bool separatorBefore; ///< the item begins a group of its menu
    const char* cliFlag;  ///< nullptr: tessarc-reduce has no flag for it alone
    bool cliValue;        ///< what the flag sets
    const char* cliHelp;
};

// In menu order. The window opens with its reading aids on, though the drawing's defaults (the
// designed plot, which tessarc-reduce draws) have them off.
inline constexpr std::array<ViewToggle, 12> ViewToggles{{
    {&ViewState::ShowEventMarkers, ToggleMenu::WithPlot, "mnuPlotMarkers",
     QT_TRANSLATE_NOOP("PlotWindow", "Show Event markers"), true, false, "--no-markers", false,
     "Leave out the circles at the chord ends."},
    {&ViewState::ShowObserverNumbers, ToggleMenu::WithPlot, "mnuShowObserver",
     QT_TRANSLATE_NOOP("PlotWindow", "Show Observer no."), true, false, "--no-numbers", false,
     "Leave out the record numbers at the chord ends."},
    {&ViewState::ShowStarPaths, ToggleMenu::WithPlot, "mnuStarPath",
     QT_TRANSLATE_NOOP("PlotWindow", "Show star paths"), true, false, "--no-paths", false,
     "Leave out the star paths."},
    {&ViewState::DrawInverse, ToggleMenu::WithPlot, "mnuDrawInverse",
     QT_TRANSLATE_NOOP("PlotWindow", "Show paths as Inverse"), false, false, "--inverse", true,
     "Draw the star paths for the minute outside each chord."},
    {&ViewState::ShowEllipse, ToggleMenu::WithPlot, "mnuShowEllipse",
     QT_TRANSLATE_NOOP("PlotWindow", "Show best-fit ellipse"), true, false, "--no-ellipse", false,
     "Leave out the ellipse."},
    {&ViewState::ShowTracks, ToggleMenu::WithPlot, "mnuShowTracks",
     QT_TRANSLATE_NOOP("PlotWindow", "Show tracks"), true, false, "--no-tracks", false,
     "Leave out the records' tracks over their observing intervals."},
    {&ViewState::ShowErrorBars, ToggleMenu::WithPlot, "mnuShowErrorBars",
     QT_TRANSLATE_NOOP("PlotWindow", "Show error bars"), true, false, "--no-error-bars", false,
     "Leave out the error bars of the timing accuracy."},
    {&ViewState::ShowScaleBar, ToggleMenu::View, "mnuScaleBar",
     QT_TRANSLATE_NOOP("PlotWindow", "Show scale bar"), true, false, "--scale-bar", true,
     "Draw a scale bar of a round length in km (bottom left)."},
    {&ViewState::ShowArrows, ToggleMenu::View, "mnuArrows",
     QT_TRANSLATE_NOOP("PlotWindow", "Show north and east arrows"), true, false, "--arrows", true,
     "Draw the arrows of north and east (bottom right)."},
    // tessarc-reduce's --readable sets these two together.
    {&ViewState::VisibleMarkers, ToggleMenu::View, "mnuVisibleMarkers",
     QT_TRANSLATE_NOOP("PlotWindow", "Visible end markers"), true, false, nullptr, true, nullptr},
    {&ViewState::PlaceNumbers, ToggleMenu::View, "mnuPlaceNumbers",
     QT_TRANSLATE_NOOP("PlotWindow", "Place numbers apart"), true, false, nullptr, true, nullptr},
    {&ViewState::SkyView, ToggleMenu::View, "mnuSkyView",
     QT_TRANSLATE_NOOP("PlotWindow", "As seen on the sky (east left)"), false, true, "--sky-view", true,
     "Mirror the plot left to right, ellipse included: north up and east\n"
     "to the left, as seen on the sky. Without it the plot is the map\n"
     "view: north up and east to the right."},
}};

/// The toggle of tessarc-reduce's flag `name`, or of the ViewState flag `flag`; nullptr when the
/// table has none.
constexpr const ViewToggle* ViewToggleOfFlag(std::string_view name) {
    for (const ViewToggle& t : ViewToggles)
        if (t.cliFlag && name == t.cliFlag)
            return &t;
    return nullptr;
}
constexpr const ViewToggle* ViewToggleOf(bool ViewState::*flag) {
    for (const ViewToggle& t : ViewToggles)
        if (t.flag == flag)
            return &t;
    return nullptr;
}

} // namespace plot
