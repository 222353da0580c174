#pragma once

#include "cli/options.h"
#include "cli/reducedevent.h"
#include "fit/fit.h"
#include "plot/viewstate.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QCoreApplication;

// tessarc-reduce --png, --bmp, --svg, --pdf: the plot window's plot of the reduced event drawn
// into files, with the window's view options as command-line flags.
namespace cli {

/// What the plot options select. The defaults are the plot window's start values.
struct PlotSettings {
    struct Output {
        plot::FileFormat format;
        QString fileName;
    };
    std::vector<Output> outputs; ///< in the order given
    int size = 800;              ///< width and height of PNG, BMP and SVG files, pixels
    plot::ViewState view;        ///< colours, the five view flags and PlotScale
    plot::EllipseTexts ellipse;  ///< the five box texts, read by the leading-number rule
    bool fitView = false;        ///< the view fitted to the used chords (FitView)
    bool ellipseFromFit = false; ///< --ellipse fit: the fitted ellipse is drawn
    bool envelope = false;       ///< --envelope: with the fitted ellipse, its ±1σ envelope
    /// The fit whose ellipse is drawn (--ellipse fit), for the marks it adds: the misses' closest
    /// points, and the envelope with --envelope.
    std::optional<fit::Result> fit;
    bool ellipseGiven = false; ///< --ellipse was given; else the header's ellipse= is drawn
};

/// Sizes --size accepts, pixels a side.
constexpr int SmallestPlotSize = 16;
constexpr int LargestPlotSize = 20000;

std::vector<Option> PlotOptions(PlotSettings& settings);

/// Checks of the plot options against the rest of the command line.
std::optional<QString> CheckPlotSettings(const Settings& settings, const PlotSettings& plots);

/// The program that draws plot files, in the folder of tessarc-reduce: the same program with
/// the plot writers. tessarc-reduce itself loads Qt Core only.
inline constexpr char PlotProgramName[] = "tessarc-reduce-plot";

/// In tessarc-reduce, asked for plot files: runs PlotProgramName on the same arguments (the
/// program name left out), its output and errors going straight to this program's, and
/// returns its exit status (1 with a message when it cannot be run). Otherwise, and always in
/// PlotProgramName itself: nothing, and the command is carried out here.
std::optional<int> HandOverPlots(const PlotSettings& plots, const QStringList& args);

/// The application object: a QGuiApplication when plot files are to be drawn (fonts need it),
/// else a QCoreApplication, which needs no platform at all. Drawing never needs a display: when
/// no platform is named in QT_QPA_PLATFORM, the offscreen one is used.
std::unique_ptr<QCoreApplication> MakeApplication(int& argc, char** argv, const PlotSettings& plots);

/// Draws every requested file, in order (in PlotProgramName: tessarc-reduce has handed plot
/// commands over before and refuses here); the first failure stops and is returned (a message
/// naming the file and the reason).
std::optional<QString> WritePlots(const PlotSettings& plots, const ReducedEvent& event);

} // namespace cli
