/*
 * Adds the plot options to the command line and fills PlotSettings from them. PlotOptions builds
 * the table, with small helpers for the recurring kinds of entry and Set functions for values that
 * need checking. Each entry's function runs during parsing and either stores its value or returns
 * an error text. CheckPlotSettings then tests what depends on several options, so the order in
 * which they were typed does not matter there.
 */
#include "cli/plotoptions.h"

#include "plot/viewtoggles.h"

#include <QStringList>

#include <cmath>

namespace cli {

namespace {

// The error text in SetScale and the help of --scale spell these limits out, so a change here has
// to be made there too.
constexpr double SmallestScale = 0.5; // the slider's range
constexpr double LargestScale = 2.0;

// Appends rather than replaces, so --png given twice asks for two files, kept in the order typed.
// An empty name from "--png=" is stored as well and refused later by CheckPlotSettings.
Option Output(PlotSettings& s, const char* name, plot::FileFormat format, const char* help) {
    return {name, "FILE", help, [&s, format](const QString& v) {
                s.outputs.push_back({format, v});
                return std::optional<QString>();
            }};
}

// The lambda outlives this call but refers to the caller's bool, not to the parameter, so the
// settings object must live as long as the table. A value of false serves flags that switch
// something off.
Option Flag(const char* name, const char* help, bool& flag, bool value) {
    return {name, "", help, [&flag, value](const QString&) {
                flag = value;
                return std::optional<QString>();
            }};
}

// A flag of the view toggles' table: its name, help and value are the table's.
Option Toggle(plot::ViewState& view, std::string_view name) {
    // Each name given to Toggle must be in that table; in debug builds the assertion stops the
    // program on a misspelt one. The entry's member pointer then picks which bool of view is set.
    const plot::ViewToggle* t = plot::ViewToggleOfFlag(name);
    Q_ASSERT(t);
    return Flag(t->cliFlag, t->cliHelp, view.*(t->flag), t->cliValue);
}

std::optional<QString> SetSize(PlotSettings& s, const QString& v) {
    bool ok = false;
    const int size = v.toInt(&ok);
    // toInt also fails on an empty text, a fraction such as "800.5" and a number too large for
    // int. Both limits are accepted: 16 passes and 15 does not.
    if (!ok || size < SmallestPlotSize || size > LargestPlotSize)
        return QString("--size takes a whole number of pixels from %1 to %2, not \"%3\"")
            .arg(SmallestPlotSize)
            .arg(LargestPlotSize)
            .arg(v);
    s.size = size;
    return std::nullopt;
}

// A scale outside the slider's range is refused rather than clamped: the file would otherwise
// show a zoom other than the one asked for.
std::optional<QString> SetScale(PlotSettings& s, const QString& v) {
    bool ok = false;
    const double scale = v.toDouble(&ok);
    if (!ok || !std::isfinite(scale) || scale < SmallestScale || scale > LargestScale)
        return QString("--scale takes a number from 0.5 to 2, not \"%1\"").arg(v);
    s.view.PlotScale = float(scale);
    return std::nullopt;
}

// The five values stay texts, read later by the leading-number rule as the window's boxes are.
std::optional<QString> SetEllipse(PlotSettings& s, const QString& v) {
    if (v == u"fit") {
        // ellipseGiven is set here too, which makes WritePlots use s.ellipse instead of the
        // header's ellipse.
        s.ellipseFromFit = s.ellipseGiven = true;
        return std::nullopt;
    }
    const QStringList parts = v.split(u',');
    // split keeps empty parts, so "0,0,,120,0" still counts as five and its third text is empty.
    // Only the count is checked here, not whether the parts are numbers.
    if (parts.size() != 5)
        return QString("--ellipse takes five values X,Y,MAJOR,MINOR,PA separated by commas, not \"%1\"")
            .arg(v);
    s.ellipse = {parts[0], parts[1], parts[2], parts[3], parts[4]};
    s.ellipseGiven = true;
    return std::nullopt;
}

} // namespace

// The entries refer to s and to its member view, so s must outlive the table and must not be
// replaced by a copy before parsing.
std::vector<Option> PlotOptions(PlotSettings& s) {
    plot::ViewState& v = s.view;
    return {
        Output(s, "--png", plot::FileFormat::Png,
               "Draw the plot window's plot into a PNG file (several\n"
               "plot files may be given in one run)."),
        Output(s, "--bmp", plot::FileFormat::Bmp, "Draw the plot into a Windows bitmap (BMP) file."),
        Output(s, "--svg", plot::FileFormat::Svg, "Draw the plot into an SVG file."),
        Output(s, "--pdf", plot::FileFormat::Pdf,
               "Draw the plot on one A4 page of a PDF file as Print draws it:\n"
               "black on white (the window starts with Print in B&W), lines\n"
               "2 dots wide at 600 dpi, a 14-point title."),
        {"--size", "PIXELS", "Width and height of the PNG, BMP and SVG plots, 16 to 20000.\nDefault: 800.",
         [&s](const QString& value) { return SetSize(s, value); }},
        {"--ellipse", "X,Y,MAJOR,MINOR,PA",
         "The ellipse as the plot window's five boxes give it: centre X and Y\n"
         "(km), major and minor axis (km), orientation (degrees). Each value\n"
         "is read as the boxes read it. Default: the ellipse= of the file's\n"
         "header, else 0,0,150,120,0. fit: the ellipse of the fit (see --fit).",
         [&s](const QString& value) { return SetEllipse(s, value); }},
        Flag("--envelope",
             "With --ellipse fit: also draw the envelope of the fitted limb, one\n"
             "sigma inside and outside it along its normal (thin, dashed).",
             s.envelope, true),
        {"--scale", "S", "Zoom factor of the plot, 0.5 to 2 as on the slider. Default: 1.",
         [&s](const QString& value) { return SetScale(s, value); }},
        {"--bw", "", "Black and white, for the screen plots and the PDF alike.",
         [&v](const QString&) {
             v.PlotInColour = false;
             v.PrintInColour = false;
             return std::optional<QString>();
         }},
        Toggle(v, "--no-markers"),
        Toggle(v, "--no-numbers"),
        Toggle(v, "--no-paths"),
        Toggle(v, "--inverse"),
        Toggle(v, "--no-ellipse"),
        Toggle(v, "--scale-bar"),
        Toggle(v, "--arrows"),
        {"--readable", "",
         "End markers at least 3 pixels in radius, and record numbers moved\n"
         "aside (with a leader) or left out so that none overlaps another.",
         [&v](const QString&) {
             v.VisibleMarkers = true;
             v.PlaceNumbers = true;
             return std::optional<QString>();
         }},
        Flag("--fit-view",
             "Centre and zoom the plot on the chords used in a fit, as the plot\n"
             "window's \"Fit view to the used chords\" does.",
             s.fitView, true),
        Toggle(v, "--sky-view"),
        // Version 0.2.0 mirrored the plot top to bottom under this name, which showed south up: a
        // script that still asks for it is stopped rather than given a different picture.
        {"--north-up", "", "Refused: north is up in both views (see --sky-view).",
         [](const QString&) {
             // ParseArguments passes this text on as its error. Without the entry the user would
             // read "unknown option" and learn nothing of --sky-view.
             return std::optional<QString>(
                 "--north-up is no longer an option: north is up in both views; "
                 "--sky-view mirrors the plot left to right (east left, as seen on the sky)");
         }},
        Toggle(v, "--no-tracks"),
        Toggle(v, "--no-error-bars"),
    };
}

std::optional<QString> CheckPlotSettings(const Settings& settings, const PlotSettings& plots) {
    if (!plots.outputs.empty() && !settings.sortKey.isEmpty())
        return QString("plot files and --sort cannot be combined");
    // The envelope is drawn around a fitted limb, so five typed values are not enough. Testing
    // here lets --envelope stand before --ellipse fit.
    if (plots.envelope && !plots.ellipseFromFit)
        return QString("--envelope needs --ellipse fit");
    // Names are checked before anything is drawn, so an empty one among several outputs is
    // reported before the first file is written.
    for (const PlotSettings::Output& o : plots.outputs)
        if (o.fileName.isEmpty())
            return QString("a plot file needs a name");
    return std::nullopt;
}

} // namespace cli
