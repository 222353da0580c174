/*
 * Fits the light curve named by each record of an observation file and prints the results beside
 * the typed times. RunRecordCurves opens the file and gets one RecordCurveRow per record from
 * FitRecordCurves. It sends the rows' warnings and problems to standard error, then the table to
 * standard output. CheckRecordCurves has to pass first, since RunRecordCurves takes the first file
 * name without testing that there is one.
 */
#include "cli/recordcurves.h"

#include "cli/safeoutput.h"

#include "common/platformfile.h"
#include "common/terminaltext.h"
#include "document/eventdata.h"
#include "lightcurve/times.h"
#include "obsfile/fields.h"
#include "obsfile/records.h"

#include <cstdio>

namespace cli {

namespace {

void Say(const QString& line) {
    // The message is passed as an argument, not as the format, so a '%' in a file name is printed
    // as it stands.
    std::fprintf(stderr, "tessarc-reduce: %s\n", common::TerminalBytes(line).constData());
}

// A row ends in one of three states. Without a curve, problems, warnings and fit stay empty; after
// a failed read, fit stays empty; otherwise fit is set. RunRecordCurves relies on the first state
// when it uses r.curve for a message without testing it.
RecordCurveRow RowOf(const QString& line, int fileLine, const QString& obsFile) {
    RecordCurveRow row;
    row.line = fileLine;
    row.number = obsfile::RecordNumberField(line).trimmed().toString();
    row.name = obsfile::DecodeObservation(line).Name.trimmed();
    row.typed = document::TypedTimesOf(line);
    row.curve = document::RecordCurveOf(line, obsFile);
    if (!row.curve)
        return row;
    const lightcurve::ReadResult read = lightcurve::ReadLightCurveFile(row.curve->path, row.curve->read);
    for (const lightcurve::Message& m : read.problems)
        row.problems << lightcurve::MessageText(m);
    // Copied before the test of ok(), so warnings are reported for a failed read too.
    for (const lightcurve::Message& m : read.warnings)
        row.warnings << lightcurve::MessageText(m);
    if (!read.ok())
        return row;
    row.fit = lightcurve::FitLightCurve(read.curve);
    row.warnings << row.fit->warnings;
    return row;
}

QString TimeText(const std::optional<double>& seconds) {
    return seconds ? lightcurve::detail::UtText(*seconds, 2) : QStringLiteral("-");
}

// "D  typed 21:14:05.30  fitted 21:14:05.3123 ± 0.0150 s  -0.8σ"
QString EdgeRow(const char* name, const std::optional<double>& typed, const lightcurve::Edge& edge) {
    // In the example above, 5.30 − 5.3123 = −0.0123 s, and divided by 0.0150 s that is −0.8σ: a
    // negative value means the typed time is the earlier one.
    const std::optional<double> sigmas = document::DifferenceInSigma(typed, edge);
    return QString("    %1  typed %2  fitted %3 ± %4 s  %5\n")
        .arg(QLatin1StringView(name), TimeText(typed).leftJustified(11),
             lightcurve::detail::UtText(edge.time), QString::number(edge.sigma, 'f', 4),
             sigmas ? QString("%1σ").arg(*sigmas, 0, 'f', 1) : QString("(no typed time)"));
}

QString ResultRow(const lightcurve::EventFit& fit) {
    QString text = QString("    %1 (false-positive probability %2, SNR %3)")
                       .arg(lightcurve::VerdictName(fit.verdict))
                       .arg(fit.falsePositive, 0, 'g', 3)
                       .arg(fit.snr, 0, 'f', 1);
    // A negative result has no edges to show, so it says instead how short an event the curve
    // could have revealed, if a limit was found.
    if (fit.verdict == lightcurve::Verdict::Negative)
        text += fit.shortestDetectable
                    ? QString(", shortest detectable %1 s").arg(*fit.shortestDetectable, 0, 'f', 3)
                    : QString(", no event up to half the curve detectable");
    return text + '\n';
}

} // namespace

std::vector<RecordCurveRow> FitRecordCurves(const QStringList& lines, const QString& obsFile) {
    std::vector<RecordCurveRow> rows;
    for (qsizetype i = 0; i < lines.size(); ++i)
        rows.push_back(RowOf(lines[i], int(i + 2), obsFile));
    return rows;
}

QString RecordCurvesTable(const QString& obsFile, const std::vector<RecordCurveRow>& rows) {
    QString text = QString("Light curves of %1\n").arg(obsFile);
    for (const RecordCurveRow& r : rows) {
        text += QString("%1 %2  ").arg(r.number, 3).arg(r.name.leftJustified(16));
        if (!r.curve) {
            text += "no light curve\n";
            continue;
        }
        text += r.curve->typed + '\n';
        if (!r.fit) {
            // The table shows the first problem only; RunRecordCurves prints them all. value(0)
            // gives an empty text for an empty list, where an index would be out of range.
            text += QString("    not fitted: %1\n").arg(r.problems.value(0));
            continue;
        }
        text += ResultRow(*r.fit);
        if (r.fit->verdict != lightcurve::Verdict::Negative) {
            text += EdgeRow("D", r.typed.D, r.fit->D);
            text += EdgeRow("R", r.typed.R, r.fit->R);
        }
    }
    return text;
}

std::optional<QString> CheckRecordCurves(const Settings& settings, const PlotSettings& plots,
                                         const LightCurveSettings& curves) {
    // The reading options are compared with their defaults, so one given with its default value,
    // such as a delay of 0, passes as if it had not been given.
    const lightcurve::ReadOptions& r = curves.read;
    if (curves.wanted() || !r.column.isEmpty() || r.rawSignal || r.fps > 0 || r.start ||
        r.stamp != lightcurve::Stamp::Mid || r.delay != 0.0)
        return QString("--lightcurves reads each record's light curve with its own details; it takes no "
                       "--lightcurve, --column, --raw-signal, --fps, --start, --timestamps or --delay");
    if (settings.files.size() != 1)
        return QString("--lightcurves takes one observation file");
    if (!settings.sortKey.isEmpty() || !settings.output.isEmpty() || settings.json)
        return QString("--lightcurves cannot be combined with --sort, --output or --json");
    if (!plots.outputs.empty())
        return QString("--lightcurves draws no plot files");
    return std::nullopt;
}

int RunRecordCurves(const Settings& settings) {
    const QString path = settings.files.first();
    const QString shown = common::FilePath(path).shown();
    document::EventData data;
    QString error;
    if (!data.open(path, &error)) {
        Say(QString("cannot read %1: %2").arg(shown, error));
        return 1;
    }
    // The path itself goes in here, because relative curve names are resolved from its folder;
    // shown is used for messages and the table heading.
    const std::vector<RecordCurveRow> rows = FitRecordCurves(data.lines(), path);
    bool failed = false;
    for (const RecordCurveRow& r : rows) {
        const QString where = QString("%1:%2: record %3").arg(shown).arg(r.line).arg(r.number);
        for (const QString& w : r.warnings)
            Say(QString("warning: %1: %2: %3").arg(where, r.curve->path, w));
        for (const QString& p : r.problems)
            Say(QString("%1: light curve %2: %3").arg(where, r.curve->path, p));
        // Problems alone make the exit status 1. Warnings do not, nor does a record without a
        // light curve, and the table is still printed for all records.
        failed = failed || !r.problems.isEmpty();
    }
    if (const auto e = WriteStandardOutput(RecordCurvesTable(shown, rows).toUtf8())) {
        Say(*e);
        return 1;
    }
    return failed ? 1 : 0;
}

} // namespace cli
