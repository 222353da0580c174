#pragma once

#include "astro/astro.h"
#include "obsfile/details.h"
#include "obsfile/records.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// Reduction of the observations of one event to chord end points on the fundamental plane.
// Everything here is a function of values: the event texts and the list lines in, the results
// out. The plot window, the distance sort and tessarc-reduce all call these.
namespace reduce {

/// Marks an end without a time, in ChordX and ChordY.
inline constexpr float NoValue = 10000.0f;

/// Column order of ChordX and ChordY.
enum Column { Disappearance = 0, Reappearance = 1, MinuteBefore = 2, MinuteAfter = 3 };

using ChordRow = std::array<float, 4>;

/// What the reduction could not do properly; the windows and tessarc-reduce tell the user.
struct Problems {
    /// The parallax reads as 0 or less, or is so small that a motion does not fit a 32-bit
    /// float: both motions are set to 0, so every end point stays finite (each observer's own
    /// track, without the asteroid's motion).
    bool unusableParallax = false;
    /// The year or month number does not fit a 16-bit integer: no Julian day exists, nothing
    /// is reduced (see Reduce).
    bool unusableDate = false;
    /// The star's position texts, or the event date with them, give no finite apparent place
    /// (numbers far beyond any real position or date): nothing is reduced (see Reduce).
    bool unusableStarPlace = false;
    /// At least one end's position did not come out as a finite number of kilometres within
    /// half the float range (a time, height or motion far beyond any real one): such an end holds
    /// NoValue in its four places, like an end without a time.
    bool unusableEndPoints = false;
    /// With unusableParallax: the parallax reads above 0 but is so small that a motion does not
    /// fit a float (rather than 0 or less).
    bool parallaxTooSmall = false;
    bool missingNutationFile = false; ///< moon/nutation.dat was not usable: no nutation applied
    bool missingEarthFile = false;    ///< planets/earth.dat was not usable: no aberration applied
    astro::DataFileState nutationFile = astro::DataFileState::Found; ///< why, when not usable
    astro::DataFileState earthFile = astro::DataFileState::Found;
    /// The observing intervals of the records together would give more track points than one
    /// reduction keeps: the tracks beyond that were left empty (their records reduced as usual).
    bool tracksLeftOut = false;
    bool any() const {
        return unusableParallax || unusableDate || unusableStarPlace || unusableEndPoints ||
               missingNutationFile || missingEarthFile || tracksLeftOut;
    }
};

/// The reference position of the shadow, carried from one reduction to the next (the plot
/// window keeps one): when no list line has a time, the previous values stay.
struct Reference {
    float RefX = 0.0f;    ///< Earth radii
    float RefY = 0.0f;    ///< Earth radii
    float RefTime = 0.0f; ///< UT hours of the end that set RefX and RefY
};

/// An observer's track on the fundamental plane over the observing interval (start= to end=):
/// the positions at the start, at the end and at equal steps of at most 10 s between, each
/// computed as a chord end is, in the frame and the units of ChordX and ChordY.
struct Track {
    std::vector<float> X, Y; ///< km
    std::vector<float> Time; ///< UT hours of each point, the clock correction applied; an end
                             ///< earlier than the start lies 24 h later
    bool operator==(const Track&) const = default;
};

/// What a record observed, as the plot draws it: its result= when that reads; else positive
/// when it has a time, negative when it has an observing interval, and nothing otherwise.
enum class Outcome { None, Positive, Negative, Unsure };

/// The results of one reduction. Row k belongs to list line k, in list order.
struct Reduction {
    std::vector<ChordRow> ChordX; ///< fundamental-plane x of the end points, km
    std::vector<ChordRow> ChordY; ///< fundamental-plane y of the end points, km
    QStringList ChordLabel;       ///< record number of each row, blanks trimmed
    double StarRA = 0.0;          ///< apparent right ascension at EventJD, radians
    double StarDec = 0.0;         ///< apparent declination at EventJD, radians
    double EventJD = 0.0;         ///< Julian day of 0h UT of the event date
    float MotionX = 0.0f;         ///< Earth radii per hour
    float MotionY = 0.0f;         ///< Earth radii per hour
    float RefX = 0.0f;            ///< Earth radii
    float RefY = 0.0f;            ///< Earth radii
    float RefTime = 0.0f;         ///< UT hours at which the shadow's reference is (RefX, RefY)
    QString EventTitle;           ///< asteroid and date, ends in three blanks
    QStringList Observers;        ///< lstObservers lines, in list order (see SortedObservers)
    /// The details of every row when some line has details, else empty (see DetailsOf).
    std::vector<obsfile::RecordDetails> Details;
    /// The track of every row when some line has an observing interval, else empty; a row
    /// without an interval has an empty track (see TrackOf).
    std::vector<Track> Tracks;
    reduce::Problems Problems;
};

namespace detail {
/// A row's observer place as a reduction worked it out, with the bit patterns of what it was
/// worked out from (so that a NaN or a negative zero compares as what it is).
struct RememberedPlace {
    uint64_t lambdaIn = 0, phiIn = 0;
    uint32_t heightIn = 0;
    int16_t datumIn = 0;
    double lambda = 0.0, rhoCos = 0.0, rhoSin = 0.0;
};
} // namespace detail

/// What a reduction reads beside its texts, and what it leaves for the next given the same
/// context: the series files with their cache (see astro::DataSet), and the observer place of
/// every row. The geocentric place is a chain of libm calls and dependent divisions, a third of a
/// reduction's time, and the window reduces the same lines again at every activation and edit;
/// a row whose inputs are unchanged takes the place the same call gave last time, so every
/// result is the same to the bit. A context is used by one thread at a time; a reduction on
/// another thread takes a context of its own (a copy will do).
struct Context {
    Context() = default;
    explicit Context(astro::DataSet data) : dataSet(std::move(data)) {}

    astro::DataSet dataSet;
    std::vector<detail::RememberedPlace> lastPlaces;
};

/// Whether the event texts give a date the reduction can use: the year and month numbers
/// round into 16-bit integers and the day fits a 32-bit float. Reduce flags unusableDate
/// exactly when this is false.
bool UsableDate(const obsfile::EventHeader& event);

/// The details of row k; none (a plain line's) when the reduction holds no details for it.
const obsfile::RecordDetails& DetailsOf(const Reduction& reduction, qsizetype k);

/// The track of row k; empty when the row has no observing interval.
const Track& TrackOf(const Reduction& reduction, qsizetype k);

/// What row k observed (see Outcome). An end counts as timed when its x is not NoValue.
Outcome OutcomeOf(const Reduction& reduction, qsizetype k);

/// The velocity of the shadow relative to the observer at an end of row k (0 disappearance, 1
/// reappearance), km/s on the fundamental plane: from the end's star path, the minute from
/// column 2 to column 0, or from column 1 to column 3, which lies on the record's track. Nothing
/// when the end has no value.
std::optional<std::array<double, 2>> EndVelocity(const Reduction& reduction, qsizetype k, int end);

/// The star's position as the event texts give it (RA hours, minutes, seconds; Dec degrees with
/// its sign anywhere in the degrees text, minutes, seconds), read as Reduce reads it: radians,
/// taken as J2000.0 (ICRF axes).
std::array<double, 2> TypedStarPosition(const obsfile::EventHeader& event);

/// The UT hours of a list line's disappearance and reappearance as the reduction reads them
/// (32-bit, the clock correction offset= of `details` added); none for an end without a time.
std::array<std::optional<float>, 2> EndTimesOf(const QString& line, const obsfile::RecordDetails& details);

/// Reduces every list line (3-character record number + 57-character record) of the event.
///
/// The event texts are read as the window holds them (raw or trimmed columns, the leading-number
/// rule for every number). Rows are sized to the list, however long. `ref` is read and updated:
/// the reference is the first timed end of the first list line that has one (its disappearance,
/// or its reappearance when it has no disappearance); when no line has a time, `ref` keeps its
/// values and the result carries them. Month names come from `locale`; a month number outside
/// 1..12 gives a title without a month name (the blanks around it stay).
///
/// The details after column 60 of a line take part: datum=N (1..20) shifts the observer's
/// latitude and longitude from that datum to WGS84 (datum 0, absent or unreadable: as a line
/// without details); offset=S adds S seconds to every time of the record before it is reduced;
/// start= and end= give the record's track. A line without details reduces exactly as before.
///
/// Results of the cases flagged in Problems:
/// - unusableDate: ChordLabel, Observers and EventTitle are filled, StarRA and StarDec hold
///   the J2000 position of the event texts, EventJD and both motions are 0, every end point is
///   NoValue, `ref` is not changed, and no data file is read.
/// - unusableStarPlace: the same, except that the data files are read when the J2000 position
///   is finite (it is the apparent place that is not).
/// - unusableEndPoints: the ends concerned hold NoValue and none of them becomes the reference;
///   a track with such a point is left empty.
/// - unusableDate, unusableStarPlace: no track is computed.
/// - unusableParallax: MotionX = MotionY = 0, everything else reduced as usual.
/// - missing*File: reduced as usual with the series of that file reading as empty; the flags
///   copy the status of the context's data set after the apparent place.
Reduction Reduce(Context& context, const obsfile::EventHeader& event, const QStringList& lines,
                 Reference& ref, const QLocale& locale = QLocale::system());

/// Reduce with a context of its own on a copy of `data`: nothing is taken from an earlier
/// reduction, nor left for a later one; the results are the same.
Reduction Reduce(const astro::DataSet& data, const obsfile::EventHeader& event, const QStringList& lines,
                 Reference& ref, const QLocale& locale = QLocale::system());

/// The observer lines in the order a list that keeps its lines sorted as text shows them
/// (by character code).
QStringList SortedObservers(const Reduction& reduction);

/// Centre and extent of all end points (columns 0 and 1) of the reduction. The box starts at
/// ±10000 km, so with no end point the centre is (0, 0) and every half-range -10000.
struct Centre {
    float CentreX = 0.0f, CentreY = 0.0f;
    float HalfRangeX = 0.0f, HalfRangeY = 0.0f, HalfExtent = 0.0f;
};
Centre centreOf(const Reduction& reduction);

/// Signed distance of every row's chord from the centre, across the direction of the first
/// complete chord, km; one entry per row, in list order.
std::vector<float> SortDistances(const Reduction& reduction, const Centre& centre);

} // namespace reduce
