/*
 * Turns the bytes of a photometry table into a light curve: the decoded text is parsed into rows,
 * the columns are chosen, and each good row gives a signal, a time and a line number. One
 * ReadResult travels through the steps and gathers their problems and warnings. ReadLightCurve
 * stops between steps once there are problems, so a later step can rely on what the earlier ones
 * checked. Ordering the times and correcting them for exposure and delay come last, because they
 * need the whole sequence.
 */
#include "lightcurve/csvcolumns.h"
#include "lightcurve/lightcurve.h"
#include "lightcurve/times.h"

#include <QCoreApplication>
#include <QStringDecoder>

#include <cmath>

namespace lightcurve {

namespace {

using detail::Columns;
using detail::Row;
using detail::Table;

/// Fewer frames than this hold no edge and its two levels.
constexpr int FewestFrames = 8;
/// No photometry gives more; the squares of larger values would not stay exact enough to sum.
constexpr double LargestSignal = 1e15;

// Latin-1 has a character for every byte, so the second decoding cannot fail and any file yields
// some text for the parser.
QString Decode(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) // a tool of a Windows desk: its code page
        text = QStringDecoder(QStringDecoder::Latin1).decode(bytes);
    // A byte order mark left in place would become part of the first cell of the text.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

// The problems of a header that lacks a column the options need.
bool CheckColumns(const Table& table, const Columns& c, const ReadOptions& options, ReadResult& result) {
    const int line = table.headerLine;
    if (c.signal < 0)
        result.problems.push_back(
            {line, options.column.isEmpty()
                       ? QCoreApplication::translate("lightcurve", "no column name starts with \"signal\"")
                       : QCoreApplication::translate("lightcurve", "there is no column \"%1\"")
                             .arg(options.column)});
    // A missing background is reported only when the signal column was found, so one wrong column
    // choice does not give two messages.
    if (options.rawSignal && c.signal >= 0 && c.background < 0)
        result.problems.push_back(
            {line, QCoreApplication::translate("lightcurve",
                                               "a raw signal needs a background column, and there is none")});
    if (c.time < 0 && options.fps <= 0)
        result.problems.push_back(
            {line, QCoreApplication::translate(
                       "lightcurve", "no column name contains \"time\" or \"UT\": give the frame rate "
                                     "and the time of the first frame")});
    if (options.fps > 0 && !options.start)
        result.problems.push_back(
            {0, QCoreApplication::translate("lightcurve", "a frame rate needs the time of the first frame")});
    // The checks above do not stop at the first failure, so one attempt shows all the problems of
    // the header and the options.
    return result.ok();
}

// One row's signal (background taken off for a raw sum) and time, or its problem.
void ReadRow(const Row& row, const Columns& c, const ReadOptions& options, int index, ReadResult& result,
             std::vector<double>& times) {
    // The highest cell index that will be read, plus 1; a column that is not read counts as -1.
    // With the signal at 3, the background at 5 and the time at 0, a raw sum needs 6 cells and a
    // plain signal needs 4.
    const int needed =
        std::max({c.signal, options.rawSignal ? c.background : -1, options.fps > 0 ? -1 : c.time}) + 1;
    if (row.cells.size() < needed) {
        result.problems.push_back(
            {row.line,
             QCoreApplication::translate("lightcurve", "the row has %1 cells, and the columns read need %2")
                 .arg(row.cells.size())
                 .arg(needed)});
        return;
    }
    std::optional<double> signal = detail::ReadNumber(row.cells[c.signal]);
    if (signal && std::abs(*signal) > LargestSignal) {
        result.problems.push_back(
            {row.line, QCoreApplication::translate("lightcurve", "the signal %1 is out of range")
                           .arg(row.cells[c.signal])});
        return;
    }
    if (!signal) {
        result.problems.push_back(
            {row.line, QCoreApplication::translate("lightcurve", "the signal \"%1\" is not a number")
                           .arg(row.cells[c.signal])});
        return;
    }
    if (options.rawSignal) {
        const std::optional<double> background = detail::ReadNumber(row.cells[c.background]);
        if (!background || std::abs(*background) > LargestSignal) {
            result.problems.push_back(
                {row.line, QCoreApplication::translate("lightcurve", "the background \"%1\" is not a number")
                               .arg(row.cells[c.background])});
            return;
        }
        *signal -= *background;
    }
    std::optional<double> time;
    if (options.fps > 0) {
        // Frame numbers, where the file has them, keep a dropped frame's gap.
        const std::optional<double> frame = c.frame >= 0 && c.frame < row.cells.size()
                                                ? detail::ReadNumber(row.cells[c.frame])
                                                : double(index);
        if (!frame || std::abs(*frame) > LargestSignal) {
            result.problems.push_back(
                {row.line,
                 QCoreApplication::translate("lightcurve", "the frame number \"%1\" is not a number")
                     .arg(c.frame < row.cells.size() ? row.cells[c.frame] : QString())});
            return;
        }
        // Frames 10 and 12 at 25 frames per second give 0.40 s and 0.48 s, so a frame missing
        // between them still shows as a double spacing.
        time = *frame / options.fps; // the first frame is put at options.start when all are read
    } else if (!(time = detail::ReadTime(row.cells[c.time]))) {
        result.problems.push_back(
            {row.line,
             QCoreApplication::translate("lightcurve", "the time \"%1\" does not read as H:M:S or seconds")
                 .arg(row.cells[c.time])});
        return;
    }
    // The three lists grow together, and only after every check of the row has passed: the same
    // index means the same row in each, which the later messages need to name the right line.
    times.push_back(*time);
    result.curve.signal.push_back(*signal);
    result.curve.lines.push_back(row.line);
}

// Orders the times, finds the spacing and the dropped frames, and puts each time at the
// middle of its exposure without the camera's delay.
void FinishTimes(std::vector<double> times, const ReadOptions& options, ReadResult& result) {
    LightCurve& curve = result.curve;
    // On failure the curve's times stay unset; OrderTimes has already added the problems that
    // explain why.
    if (!detail::OrderTimes(times, curve.lines, result.problems, result.warnings))
        return;
    curve.spacing = detail::MedianSpacing(times);
    detail::WarnDroppedFrames(times, curve.lines, curve.spacing, result.warnings);
    // Without a stated exposure the frames are taken to follow each other with no dead time, so
    // one exposure lasts one spacing.
    curve.exposure = options.exposure > 0 ? options.exposure : curve.spacing;
    // With an exposure of 0.04 s and a delay of 0.01 s, a stamp of 100.00 s becomes 100.01 s if it
    // marks the start and 99.97 s if it marks the end. The same shift goes to all times, so the
    // spacing and gaps found above still hold.
    const double shift = options.stamp == Stamp::Start ? curve.exposure / 2
                         : options.stamp == Stamp::End ? -curve.exposure / 2
                                                       : 0.0;
    for (double& t : times)
        t += shift - options.delay;
    curve.times = std::move(times);
}

} // namespace

QString MessageText(const Message& message) {
    return message.line > 0
               ? QCoreApplication::translate("lightcurve", "line %1: %2").arg(message.line).arg(message.text)
               : message.text;
}

ReadResult ReadLightCurve(const QByteArray& bytes, const ReadOptions& options) {
    ReadResult result;
    Message problem;
    const std::optional<Table> table = detail::ParseTable(Decode(bytes), &problem);
    if (!table) {
        result.problems.push_back(problem);
        return result;
    }
    const Columns c = detail::ChooseColumns(table->header, options.column);
    if (!CheckColumns(*table, c, options, result))
        return result;
    result.curve.signalColumn = table->header[c.signal];
    // With a frame rate c.time may be -1, since CheckColumns accepts a missing time column then;
    // the condition keeps that index from being used.
    if (options.fps <= 0)
        result.curve.timeColumn = table->header[c.time];
    std::vector<double> times;
    // Reading goes on after a bad row, so that all bad rows are reported together. The index
    // serves as the frame number where the table has none.
    for (size_t i = 0; i < table->rows.size(); ++i)
        ReadRow(table->rows[i], c, options, int(i), result, times);
    if (!result.ok())
        return result;
    // This check also gives MedianSpacing the two or more times it needs.
    if (times.size() < size_t(FewestFrames)) {
        result.problems.push_back(
            {0, QCoreApplication::translate("lightcurve",
                                            "the light curve has %1 frames; a fit needs at least %2")
                    .arg(times.size())
                    .arg(FewestFrames)});
        return result;
    }
    // CheckColumns has made sure that options.start is set. Subtracting the first time lets the
    // frame numbers begin anywhere: at 25 frames per second, frames 100 and 101 stand at 4.00 s
    // and 4.04 s, and a start of 76445 s moves them to 76445.00 s and 76445.04 s.
    if (options.fps > 0) {
        const double shift = *options.start - times.front();
        for (double& t : times)
            t += shift;
    }
    FinishTimes(std::move(times), options, result);
    return result;
}

// A file that cannot be read comes back as an ordinary problem without a line, so callers handle
// it like a fault in the table.
ReadResult ReadLightCurveFile(const common::FilePath& path, const ReadOptions& options,
                              std::int64_t maxBytes) {
    QString error;
    const std::optional<common::WholeFile> file = common::ReadWholeFile(path, maxBytes, &error);
    if (!file) {
        ReadResult result;
        result.problems.push_back({0, error});
        return result;
    }
    return ReadLightCurve(file->bytes, options);
}

} // namespace lightcurve
