#pragma once

#include "obsfile/detailkeys.h"
#include "obsfile/obsfile.h"
#include "obsfile/records.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <optional>
#include <span>
#include <utility>
#include <vector>

// Details of an observation beyond the fixed columns: after column 60 of a record line and after
// column 76 of the header line, a '|' and then items "key=value" separated by spaces. Programs
// that read only the fixed columns never see them. A tail that does not begin with '|' is other
// text: kept as it stands, and it holds no details.
namespace obsfile {

/// Column of the '|' that opens the details of a record line and of the header line (1-based).
inline constexpr int RecordDetailColumn = ListLineLength + 1;
inline constexpr int HeaderDetailColumn = HeaderLength + 1;

/// The key as written in a file ("sigmaD").
QString KeyName(RecordKey key);
QString KeyName(HeaderKey key);

/// One item of a tail, as it stands in the line.
struct DetailItem {
    QString text;  ///< the whole item ("sigmaD=0.2", or "note" for an item that is not key=value)
    QString key;   ///< the text before the first '='; empty when the item is not key=value
    QString value; ///< the text after the first '='
    bool operator==(const DetailItem&) const = default;
};

/// What follows the fixed columns of a line.
enum class TailKind {
    None,    ///< the line ends at or before the fixed columns
    Details, ///< a '|' in the detail column: the items follow
    Other,   ///< other text: kept as it stands, no details
};

/// The tail of `line` from `detailColumn` (a column counts characters): its kind and, for
/// details, the items in order. Several spaces between items, spaces after the '|' and at the
/// end are allowed; only the space separates items.
struct DetailTail {
    TailKind kind = TailKind::None;
    std::vector<DetailItem> items;
};
DetailTail ReadTail(QStringView line, int detailColumn);

/// A key of the line that is not used as it stands.
struct DetailProblem {
    enum class Kind {
        BadValue,  ///< the value does not read: kept as text, counts as absent
        Duplicate, ///< the key is given more than once: the last one holds
        Unknown,   ///< not a key of the line (told once per key): kept as text, not used
    };
    Kind kind = Kind::BadValue;
    QString key;
    QString value;      ///< BadValue: the value as written
    QString suggestion; ///< Unknown: the known key it resembles (see ResemblingKey), or empty
    bool operator==(const DetailProblem&) const = default;
};

enum class Result { Positive, Negative, Unsure };

/// A time of the event date, H:M:S with H 0-23 and M, S below 60 (decimals in S only).
struct TimeOfDay {
    int hours = 0;
    int minutes = 0;
    double seconds = 0.0;
    QString text; ///< the value as written
    bool operator==(const TimeOfDay&) const = default;
};

/// The fit's freedom for a record's clock: free, or a 1-sigma prior of `sigma` seconds.
struct ClockPrior {
    bool free = false;
    double sigma = 0.0;
    bool operator==(const ClockPrior&) const = default;
};

/// What moment of its exposure a light curve's time stamps mark (lctime=).
enum class CurveStamp { Start, Mid, End };

/// The details of one record line. Keys whose value does not read are absent here (and listed in
/// `problems`); for a key given twice the last occurrence holds.
struct RecordDetails {
    TailKind tail = TailKind::None;
    std::optional<Result> result;    ///< result=positive|negative|unsure
    std::optional<double> sigmaD;    ///< 1-sigma of the disappearance, s, above 0
    std::optional<double> sigmaR;    ///< 1-sigma of the reappearance, s, above 0
    std::optional<TimeOfDay> start;  ///< start of observing, UT of the event date
    std::optional<TimeOfDay> end;    ///< end of observing; earlier than start: the next day
    std::optional<double> exposure;  ///< exposure (integration) time, s, above 0
    std::optional<int> datum;        ///< geodetic datum 0-20 (0: WGS84)
    std::optional<double> offset;    ///< clock correction added to every time, s
    bool useInFit = true;            ///< false for fit=no
    std::optional<ClockPrior> clock; ///< clock=free or clock=S (S above 0)
    /// lightcurve=PATH: the record's light curve, relative to the observation file's folder (or
    /// absolute), '/' between folders; DetailText decoded. Empty when absent.
    QString lightCurve;
    QString lcColumn;                 ///< lccolumn=NAME: its signal column, decoded; empty: the default
    std::optional<CurveStamp> lcTime; ///< lctime=start|mid|end
    std::optional<double> lcDelay;    ///< lcdelay=S: camera delay taken off its times, s
    bool lcRaw = false;               ///< lcraw=yes: its signal is a raw sum over the background
    std::optional<double> detectable; ///< detectable=S: the shortest event it could have missed, s, above 0
    std::vector<std::pair<QString, QString>> unknown; ///< other keys and their last values, in
                                                      ///< the order of their first occurrence
    std::vector<DetailProblem> problems;

    bool hasDetails() const { return tail == TailKind::Details; }
    bool hasInterval() const { return start.has_value() && end.has_value(); }
    bool operator==(const RecordDetails&) const = default;
};

/// The details of a list line (3-character number, 57-character record, then '|' in column 61).
/// A line of 60 characters or fewer, or one whose column 61 is not '|', has none.
RecordDetails ParseRecordDetails(QStringView line);

/// predicted=H:M:S,dRA,dDec: a prediction of the body's geocentric offset from the star.
struct Prediction {
    TimeOfDay time;                       ///< UT of the event date
    double deltaRA = 0.0, deltaDec = 0.0; ///< Δα cos δ and Δδ on ICRF axes, arcseconds
    bool operator==(const Prediction&) const = default;
};

/// The details of the header line ('|' in column 77).
struct HeaderDetails {
    TailKind tail = TailKind::None;
    /// ellipse=X,Y,MAJOR,MINOR,ORIENTATION: the five numbers of the plot's ellipse boxes
    std::optional<std::array<double, 5>> ellipse;
    QString ellipseText;        ///< the value of the ellipse= that holds, as written
    std::optional<double> limb; ///< limb=KM, the fit's limb allowance, 0 or more
    /// catalogue=NAME: the star's catalogue as ADES's astCat names it ("Gaia3"): 1 to 8 of
    /// A-Z, a-z, 0-9, '.' and '_'; empty when absent.
    QString catalogue;
    /// starsigma=A,D: the star's 1σ at the event, milliarcseconds (A of Δα cos δ), 0 or more.
    std::optional<std::array<double, 2>> starSigma;
    /// starepoch=YYYY.YY: the epoch of the typed star position (1000 to 3000), when it is the
    /// star's position at the event.
    std::optional<double> starEpoch;
    std::optional<Prediction> predicted;
    std::vector<std::pair<QString, QString>> unknown;
    std::vector<DetailProblem> problems;

    bool hasDetails() const { return tail == TailKind::Details; }
    bool operator==(const HeaderDetails&) const = default;
};
HeaderDetails ParseHeaderDetails(QStringView headerLine);

/// Whether `value` reads as a value of the record key (or header key) named `key` by the strict
/// rule: the whole value, an optional sign, digits with an optional period and decimals, no
/// exponent and no blank; sigmaD, sigmaR, exposure and a clock prior above 0; datum a whole
/// number 0-20; H:M:S with H 0-23, M and S below 60; the words exactly as listed, in lower case;
/// detectable above 0; lightcurve and lccolumn any text.
/// A key that is not known reads with any value.
bool DetailValueReads(QStringView key, QStringView value);

/// The value of the last occurrence of `key` among `items` as written (one that does not read
/// included): what a control shows for the key. Empty when the key is absent.
QString LastValue(const std::vector<DetailItem>& items, QStringView key);

/// The value of the last occurrence of each record key on the list line as written (one that does
/// not read included), by RecordKey: what the controls show. Empty where the key is absent. Only
/// these values are copied out of the line, however long its tail.
std::array<QString, RecordKeyCount> LastRecordValues(QStringView line);

/// A text value (a path, a column name) as a detail holds it: every '%' written "%25" and every
/// blank "%20", so that the value is one item; DetailText reads it back. Empty stays empty.
QString DetailValueOf(QStringView text);
/// The text of a value written by DetailValueOf: "%20" a blank, "%25" a '%', any other '%'
/// kept as it stands.
QString DetailText(QStringView value);

/// H:M:S by the strict rule above (H 0-23, M and S below 60); nothing when it does not read.
std::optional<TimeOfDay> StrictTimeOfDay(QStringView text);

/// A number by the strict rule above; nothing when it does not read (or is out of range of a
/// 64-bit float).
std::optional<double> StrictNumber(QStringView text);

/// A detail problem of the file: its line number (the header is line 1) and what is wrong.
struct FileDetailProblem {
    int line = 0;
    DetailProblem problem;
};

/// Every detail problem of the header and of the record lines, in file order.
std::vector<FileDetailProblem> DetailProblems(const ObservationFile& file);

/// The known key that `key` seems a misspelling of, among `names`: the same letters in another
/// case or with blanks or control characters in them, or one letter wrong, missing or extra, or
/// two letters swapped. Empty when it resembles none.
QString ResemblingKey(QStringView key, std::span<const QLatin1StringView> names);

/// One sentence for one problem: "Line 3: the value of sigmaD (abc) does not read; it is kept as
/// written and not used.", "Line 4: sigmaD is given more than once; the last one holds." or
/// "Line 5: sigmad is not a known key (did you mean sigmaD?); it is kept as written and not used."
QString DetailProblemText(const FileDetailProblem& problem);

// ---- Writing ----------------------------------------------------------------------------------

/// A change of one key: set it to `value`, or (no value) put it back to its default, which
/// removes every occurrence.
struct DetailEdit {
    QString key;
    std::optional<QString> value;
};

/// The line with the edits applied to its details. The items that stay keep their text and
/// order; a key that is set replaces its last occurrence in place; keys new to the line go at the
/// end, known keys in the order of RecordKey (HeaderKey for the header), then others in the
/// order given. The items are joined by single spaces after the '|'; when none is left the '|'
/// goes too and the line ends at the fixed columns. A line shorter than the fixed columns is
/// filled with blanks when a key is set on it. A line without details and no key to set is
/// returned as it is.
///
/// Returns nothing, with a sentence in *error, when a key is to be set on a line that has other
/// text after its fixed columns, or when a value is empty or holds a blank (it would not read
/// back as one item). Values are not checked further: see DetailValueReads.
std::optional<QString> EditRecordDetails(QStringView line, const std::vector<DetailEdit>& edits,
                                         QString* error);
std::optional<QString> EditHeaderDetails(QStringView line, const std::vector<DetailEdit>& edits,
                                         QString* error);

/// `fixedColumns` (a freshly encoded line) followed by the tail of `previousLine` from
/// `detailColumn`: details or other text stay with the line when its columns are encoded again.
QString WithTail(QStringView fixedColumns, QStringView previousLine, int detailColumn);

/// A value in the plain form that reads back to the same 64-bit float: the shortest such digits,
/// no exponent, a period as the decimal point whatever the locale ("0.2", "-14", "150"). A value
/// that is not finite gives an empty text.
QString PlainNumber(double value);

/// A time as H:M:S with two-digit minutes and seconds ("21:05:03.5").
QString TimeText(int hours, int minutes, double seconds);

/// "positive", "negative" or "unsure".
QString ResultText(Result result);

/// "start", "mid" or "end".
QString CurveStampText(CurveStamp stamp);

// ---- The header's ellipse ---------------------------------------------------------------------

/// The five texts of the plot's ellipse boxes: Center X, Center Y, Major Axis, Minor Axis,
/// Orientation.
using EllipseBoxTexts = std::array<QString, 5>;

/// The box texts a file opens with: the numbers of its ellipse= as written, or 0, 0, 150, 120
/// and 0 when it has none (or one that does not read).
EllipseBoxTexts EllipseBoxesOf(const HeaderDetails& header);

/// The ellipse= value for the boxes, joined by commas: a box whose text reads by the strict rule
/// as it stands, else the number the plot reads from it (the leading-number rule) as a plain
/// number. So the numbers of an ellipse= that Open put into the boxes are written back as read.
QString EllipseValue(const EllipseBoxTexts& boxes);

/// The edit Save makes to the header for the boxes: none when they hold what Open put into them
/// (so ellipse= stays as read, and a file without it gets none), else ellipse= set to their
/// numbers.
std::optional<DetailEdit> EllipseEdit(const EllipseBoxTexts& atOpen, const EllipseBoxTexts& now);

} // namespace obsfile
