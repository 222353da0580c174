/*
 * Runs the fit of a single light curve from the command line: option callbacks fill a
 * LightCurveSettings, a check refuses what does not go with it, and RunLightCurve reads the curve,
 * fits it, draws the plots and prints the result. Option callbacks and checks report an error as a
 * text and success as an empty optional, while RunLightCurve prints its own messages and returns
 * an exit status. The check must come first, since RunLightCurve does not repeat it.
 */
#include "cli/lightcurvecommand.h"

#include "cli/safeoutput.h"

#include "common/jsonwriter.h"
#include "lightcurve/times.h"

#include <cstdio>

namespace cli {

namespace {

void Say(const QString& line) {
    std::fprintf(stderr, "tessarc-reduce: %s\n", qUtf8Printable(line));
}

// Stores the value only when it passes, so `into` keeps its old value on an error. With `positive`
// set, 0 is refused as well as negative numbers; without it "-0.5" is accepted, which --delay
// needs for a shift the other way.
std::optional<QString> Number(const QString& option, const QString& value, double& into, bool positive) {
    bool ok = false;
    // The conversion also accepts "inf" and "nan" as numbers, so `ok` alone is not enough and the
    // finite test is needed. A decimal comma as in "0,5" is not accepted.
    const double v = value.toDouble(&ok);
    if (!ok || !std::isfinite(v) || (positive && v <= 0))
        return QString("%1 takes %2 number of seconds or frames, not \"%3\"")
            .arg(option, positive ? "a positive" : "a", value);
    into = v;
    return std::nullopt;
}

// The words are compared exactly, so "Mid" is refused, and `into` is left alone in that case.
std::optional<QString> Stamp(const QString& value, lightcurve::Stamp& into) {
    if (value == u"start")
        into = lightcurve::Stamp::Start;
    else if (value == u"mid")
        into = lightcurve::Stamp::Mid;
    else if (value == u"end")
        into = lightcurve::Stamp::End;
    else
        return QString("--timestamps takes start, mid or end, not \"%1\"").arg(value);
    return std::nullopt;
}

// A line number of 0 or less marks a message about the whole file and is left out: "a.csv:12:
// text" against "a.csv: text".
QString FileText(const QString& file, const lightcurve::Message& m) {
    return m.line > 0 ? QString("%1:%2: %3").arg(file).arg(m.line).arg(m.text)
                      : QString("%1: %2").arg(file, m.text);
}

} // namespace

std::vector<Option> LightCurveOptions(LightCurveSettings& s) {
    // `r` is another name for s.read, so the callbacks that capture it refer to the caller's
    // object and stay valid after this function returns, for as long as that object lives.
    lightcurve::ReadOptions& r = s.read;
    return {
        {"--lightcurve", "FILE.csv",
         "Read a photometry tool's light curve, fit a square wave to it and print\n"
         "D and R with their 1 sigma, the levels, the signal-to-noise ratio and the\n"
         "false-positive probability (with --json as one object). Takes no FILE.OBS.",
         [&s](const QString& v) -> std::optional<QString> {
             // An empty name would look like an option that was not given, because wanted() tests
             // for an empty `file`; the run would then go on as an ordinary reduction.
             if (v.isEmpty())
                 return QString("--lightcurve needs a file name");
             s.file = v;
             return std::nullopt;
         }},
        {"--lightcurves", "",
         "Fit the light curve of every record of FILE.OBS (its lightcurve=, lccolumn=,\n"
         "lctime=, lcdelay=, lcraw=) and print, per record, the typed and the fitted\n"
         "D and R and their difference in sigma of the fit. A curve that cannot be read\n"
         "is told for its record; the others are fitted all the same (exit status 1).",
         [&s](const QString&) {
             s.records = true;
             return std::optional<QString>();
         }},
        {"--column", "NAME", "The light curve's signal column (default: the first named signal...).",
         [&r](const QString& v) {
             r.column = v;
             return std::optional<QString>();
         }},
        {"--raw-signal", "", "The signal is a raw sum: its background column is a full disappearance.",
         [&r](const QString&) {
             r.rawSignal = true;
             return std::optional<QString>();
         }},
        {"--fps", "N", "Frames per second, for a light curve without times (with --start).",
         [&r](const QString& v) { return Number("--fps", v, r.fps, true); }},
        {"--start", "H:M:S", "UT of the first frame, with --fps.",
         [&r](const QString& v) -> std::optional<QString> {
             // A time that does not parse leaves `start` empty, and the error returned here ends
             // the parsing before that can matter.
             r.start = lightcurve::detail::ReadTime(v);
             if (!r.start)
                 return QString("--start takes a time H:M:S, not \"%1\"").arg(v);
             return std::nullopt;
         }},
        {"--timestamps", "WHEN", "What a light curve's times mark: start, mid (default) or end of exposure.",
         [&r](const QString& v) { return Stamp(v, r.stamp); }},
        {"--delay", "S", "Camera delay in seconds, taken off the light curve's times.",
         [&r](const QString& v) { return Number("--delay", v, r.delay, false); }},
    };
}

// Applies to --lightcurve alone; without it the function accepts whatever is set and leaves the
// judgement to the other checks.
std::optional<QString> CheckLightCurveSettings(const Settings& settings, const PlotSettings& plots,
                                               const LightCurveSettings& curves) {
    if (!curves.wanted())
        return std::nullopt;
    if (!settings.files.isEmpty())
        return QString("--lightcurve takes no observation file");
    if (!settings.sortKey.isEmpty() || !settings.output.isEmpty())
        return QString("--lightcurve cannot be combined with --sort or --output");
    // One output of another format is enough to refuse the run, even beside valid PNG files.
    for (const PlotSettings::Output& o : plots.outputs)
        if (o.format != plot::FileFormat::Png)
            return QString("with --lightcurve only --png draws a file");
    // Number lets no --fps of 0 or less through, so a given one passes the first test. With --fps
    // 25 and no --start the two sides are true and false, which differ and give the error; both or
    // neither agree.
    if ((curves.read.fps > 0) != curves.read.start.has_value())
        return QString("--fps and --start go together");
    return std::nullopt;
}

int RunLightCurve(const Settings& settings, const PlotSettings& plots, const LightCurveSettings& curves) {
    const QString shown = common::FilePath(curves.file).shown();
    const lightcurve::ReadResult read = lightcurve::ReadLightCurveFile(curves.file, curves.read);
    // Warnings are printed before the curve is judged, so they also appear when the reading fails.
    for (const lightcurve::Message& m : read.warnings)
        Say("warning: " + FileText(shown, m));
    // The curve may be used only past this point; on failure the problems are listed and no fit is
    // tried.
    if (!read.ok()) {
        Say(QString("cannot fit %1:").arg(shown));
        for (const lightcurve::Message& m : read.problems)
            Say(FileText(shown, m));
        return 1;
    }
    // A negative verdict is a valid result, not a failure: it is printed like the others and the
    // status stays 0.
    const lightcurve::EventFit fit = lightcurve::FitLightCurve(read.curve);
    for (const QString& warning : fit.warnings)
        Say(QString("warning: %1: %2").arg(shown, warning));
    // Plots come before the printed result, so a plot that cannot be written ends the run with
    // nothing on standard output. Plots finished before it remain.
    for (const PlotSettings::Output& o : plots.outputs)
        if (const auto error = WriteLightCurvePlot(o.fileName, plots.size, read.curve, fit)) {
            Say(*error);
            return 1;
        }
    const QByteArray out =
        settings.json ? LightCurveJson(read, fit) : LightCurveTable(shown, read, fit).toUtf8();
    // A failed write to standard output, such as to a full disk, also has to give status 1, or a
    // script would take a cut-off result for a complete one.
    if (const auto error = WriteStandardOutput(out)) {
        Say(*error);
        return 1;
    }
    return 0;
}

} // namespace cli
