#pragma once

#include "common/platformfile.h"
#include "common/wholefile.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// Light curves as photometry tools write them: CSV with optional `#` comment lines, a header
// row of column names, then one row per frame. What is read is the curve the fit needs: the
// middle of each frame's exposure in seconds of UT, and a signal whose full disappearance is 0.
namespace lightcurve {

/// Which moment of its exposure a frame's timestamp marks.
enum class Stamp { Start, Mid, End };

struct ReadOptions {
    QString column;              ///< the signal column by name; empty: the first named "signal…"
    bool rawSignal = false;      ///< the signal is a raw sum: its background column is the zero
    double fps = 0.0;            ///< frames per second for curves without a time column; 0: none
    std::optional<double> start; ///< UT of the first frame, s after 0h, with fps
    Stamp stamp = Stamp::Mid;
    double delay = 0.0;    ///< camera delay, s, taken off every time
    double exposure = 0.0; ///< s; 0: the frame spacing
};

/// Something the user should know, by line of the file (0: the file as a whole).
struct Message {
    int line = 0;
    QString text; ///< one sentence without the line
};

/// "line N: text", or the text alone for line 0.
QString MessageText(const Message& message);

struct LightCurve {
    std::vector<double> times;  ///< exposure middles, s after 0h UT of the first frame's date
    std::vector<double> signal; ///< 0 is a full disappearance
    std::vector<int> lines;     ///< the file line of each frame
    double spacing = 0.0;       ///< median frame spacing, s
    double exposure = 0.0;      ///< s
    QString timeColumn;         ///< empty: times from frame numbers
    QString signalColumn;
};

struct ReadResult {
    LightCurve curve;
    std::vector<Message> problems; ///< any problem: the curve is not to be fitted
    std::vector<Message> warnings; ///< told, but the curve is read
    bool ok() const { return problems.empty(); }
};

/// Reads a light curve from the bytes of a CSV file (UTF-8, a byte-order mark allowed).
/// - Time column: the first whose name contains "time", or "UT" as a word (case-insensitive),
///   holding H:M:S with a fraction (in square brackets or not) or seconds after 0h UT (less
///   than a year). Without
///   one, or when options.fps is given, the frame numbered n (in the first column whose name
///   starts with "frame", else the row's count from 0) lies at start + (n − n₀) / fps, n₀ the
///   first frame's number.
/// - Signal column: options.column, else the first whose name starts with "signal".
/// - Times that pass midnight go on into the next day (a warning); a gap of 1.5 frame spacings
///   or more is a dropped frame (a warning); a time that does not advance, a signal or time that
///   does not read, a signal beyond ±1e15 and a row too short are problems of their lines.
ReadResult ReadLightCurve(const QByteArray& bytes, const ReadOptions& options);

/// Reads the regular file `path` as above, if it holds at most `maxBytes`; a file that cannot be
/// read (a FIFO, a device, a folder, too large) is a problem of line 0.
ReadResult ReadLightCurveFile(const common::FilePath& path, const ReadOptions& options,
                              std::int64_t maxBytes = common::LargestReadableFile);

} // namespace lightcurve
