#include "reduce/reduce.h"

#include "common/constants.h"
#include "reduce/plane.h"
#include "reduce/tracks.h"

#include "astro/astro.h"
#include "common/columns.h"
#include "common/number.h"
#include "obsfile/fields.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace reduce {

namespace {

using plane::EventGeometry;
using plane::ObserverPlace;
using plane::RefState;

constexpr qsizetype NameEnd = 19; // the record number and the name: columns 1 to 19

double Number(QStringView text) {
    return common::LeadingNumber(text);
}

bool FitsFloat(double x) {
    return std::fabs(x) <= double(std::numeric_limits<float>::max());
}

// Degrees, minutes, seconds to radians: the minus sign may stand anywhere in the degrees text,
// so "-0" with 30 minutes is -0.5 degrees and "-5" with 30 minutes -5.5 degrees.
double Angle(QStringView degrees, QStringView minutes, QStringView seconds) {
    const double angle = (std::fabs(Number(degrees)) + Number(minutes) / 60 + Number(seconds) / 3600) /
                         common::DegreesPerRadian;
    const bool minus = std::find(degrees.begin(), degrees.end(), u'-') != degrees.end();
    return minus ? -angle : angle;
}

// An event time counts only when its hour, minute and second columns are all non-blank.
bool Timed(QStringView h, QStringView m, QStringView s) {
    // Non-blank: not empty once trimmed of spaces, that is holding something but spaces.
    auto filled = [](QStringView v) {
        return std::any_of(v.begin(), v.end(), [](QChar c) { return c != u' '; });
    };
    return filled(h) && filled(m) && filled(s);
}

// UT hours, worked in 64 bits and stored as a 32-bit float; a clock correction (seconds) is
// added to the seconds.
float Hours(QStringView h, QStringView m, QStringView s, const std::optional<double>& offset) {
    if (!offset)
        return float(Number(h) + Number(m) / 60 + Number(s) / 3600);
    return float(Number(h) + Number(m) / 60 + (Number(s) + *offset) / 3600);
}

// Columns 1 to `last` of a list line as views into it. Where the line's first `last` UTF-16
// units hold no surrogate (nearly every line), they are its first `last` characters and are
// sliced directly; any other line is walked by character.
class LineColumns {
public:
    LineColumns(const QString& line, qsizetype last)
        : line_(line), plain_(!common::HasSurrogates(QStringView(line).left(last))) {}

    /// Columns first .. first + width - 1 of the line (1-based, up to `last`); what exists of them.
    QStringView operator()(qsizetype first, qsizetype width) const {
        if (!plain_)
            return common::ColumnsView(line_, first, width);
        const qsizetype begin = std::min(first - 1, line_.size());
        return QStringView(line_).sliced(begin, std::min(width, line_.size() - begin));
    }

private:
    const QString& line_;
    bool plain_;
};

// The fields of a record the reduction reads, by their columns in the list line (the record's
// columns plus 3).
struct RecordFields {
    QStringView LongD, LongM, LongS, LatD, LatM, LatS, Alt, TdH, TdM, TdS, TrH, TrM, TrS;
    explicit RecordFields(const LineColumns& c)
        : LongD(Field(c, R::LongD)), LongM(Field(c, R::LongM)), LongS(Field(c, R::LongS)),
          LatD(Field(c, R::LatD)), LatM(Field(c, R::LatM)), LatS(Field(c, R::LatS)), Alt(Field(c, R::Alt)),
          TdH(Field(c, R::TdH)), TdM(Field(c, R::TdM)), TdS(Field(c, R::TdS)), TrH(Field(c, R::TrH)),
          TrM(Field(c, R::TrM)), TrS(Field(c, R::TrS)) {}

private:
    using R = obsfile::RecordField;
    static QStringView Field(const LineColumns& c, R field) {
        const obsfile::RecordFieldLayout& layout = obsfile::LayoutOf(field);
        return c(obsfile::ListLineColumn(layout), layout.width);
    }
};

// The four instants of one record, indexed like the columns of ChordX.
struct EndTimes {
    bool valid[2] = {false, false};
    float time[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

EndTimes ReadTimes(const RecordFields& r, const std::optional<double>& offset) {
    EndTimes t;
    if (Timed(r.TdH, r.TdM, r.TdS)) {
        t.valid[0] = true;
        t.time[0] = Hours(r.TdH, r.TdM, r.TdS, offset);
        t.time[2] = float(t.time[0] - 1.0 / 60);
    }
    if (Timed(r.TrH, r.TrM, r.TrS)) {
        t.valid[1] = true;
        t.time[1] = Hours(r.TrH, r.TrM, r.TrS, offset);
        t.time[3] = float(t.time[1] + 1.0 / 60);
    }
    return t;
}

// Returns false when an end was left without a value because its position did not come out as
// a usable number of kilometres (a time, height or motion far beyond any real one); such an end
// is treated like one without a time and does not become the reference.
// The observer's place from the record's columns; a datum (1..20) shifts the latitude and the
// longitude to WGS84 first.
ObserverPlace Place(const RecordFields& r, const obsfile::RecordDetails& details) {
    ObserverPlace p;
    p.lambda = Angle(r.LongD, r.LongM, r.LongS);
    double phi = Angle(r.LatD, r.LatM, r.LatS);
    const float height = float(Number(r.Alt));
    const int16_t datum = int16_t(details.datum.value_or(0));
    if (datum == 0) {
        // Longitude 0, not the observer's: on datum 0 (WGS84) the datum shift is nil, and the
        // observer's longitude enters the hour angle directly, so only the latitude and the
        // geocentric radius are wanted here.
        double longitude = 0.0;
        astro::ObserverGeocentric(phi, height, p.rhoCos, p.rhoSin, 0, longitude);
    } else {
        astro::ObserverGeocentric(phi, height, p.rhoCos, p.rhoSin, datum, p.lambda);
    }
    return p;
}

bool ReduceRecord(const RecordFields& r, const obsfile::RecordDetails& details, const EventGeometry& ev,
                  RefState& ref, ChordRow& chordX, ChordRow& chordY, ObserverPlace& place) {
    place = Place(r, details);
    const EndTimes t = ReadTimes(r, details.offset);
    bool usable = true;
    for (int i = 0; i < 2; ++i) {
        if (t.valid[i]) {
            RefState endRef = ref;
            bool fits = true;
            for (int j : {i, i + 2}) {
                float obsX = 0.0f, obsY = 0.0f;
                plane::ObserverAt(ev, place, t.time[j], obsX, obsY);
                if (!endRef.set && j == i)
                    endRef = {true, t.time[i], obsX, obsY};
                const float dt = t.time[j] - endRef.time;
                chordX[j] = plane::PlaneKm(dt, ev.motionX, endRef.x, obsX);
                chordY[j] = plane::PlaneKm(dt, ev.motionY, endRef.y, obsY);
                fits = fits && plane::UsableEndPoint(chordX[j], chordY[j]);
            }
            if (fits) {
                ref = endRef;
                continue;
            }
            usable = false;
        }
        chordX[i] = chordY[i] = chordX[i + 2] = chordY[i + 2] = NoValue;
    }
    return usable;
}

QString MonthName(const QString& monthText, const QLocale& locale) {
    const std::optional<int16_t> month = common::RoundToInt16(Number(monthText));
    if (!month || *month < 1 || *month > 12)
        return {};
    return locale.monthName(*month, QLocale::ShortFormat);
}

QString Title(const obsfile::EventHeader& e, const QLocale& locale) {
    const QString gap = QStringLiteral("   ");
    auto trimmed = [](const QString& text) { return common::TrimSpaces(text).toString(); };
    return trimmed(e.Asteroid) + gap + trimmed(e.Year) + u' ' + MonthName(e.Month, locale) + u' ' +
           trimmed(e.Day) + gap;
}

// Arcseconds per hour over the parallax give Earth radii per hour. A parallax that reads as 0 or
// less, or one so small that a motion does not fit a float, leaves both motions 0.
void Motions(const obsfile::EventHeader& e, EventGeometry& ev, Problems& problems) {
    const double r = Number(e.DRA), q = Number(e.DDec), p = Number(e.Parallax);
    if (p > 0) {
        const double mx = r * 15 * std::cos(ev.starDec) / p;
        const double my = q / p;
        if (FitsFloat(mx) && FitsFloat(my)) {
            ev.motionX = float(mx);
            ev.motionY = float(my);
            return;
        }
        problems.parallaxTooSmall = true;
    }
    problems.unusableParallax = true;
}

void ListColumns(const QStringList& lines, Reduction& out) {
    out.ChordLabel.reserve(lines.size());
    out.Observers.reserve(lines.size());
    for (const QString& line : lines) {
        LineColumns c(line, NameEnd);
        const QStringView number = c(1, 3);
        out.ChordLabel.append(common::TrimSpaces(number).toString());
        const obsfile::RecordFieldLayout& nameField = obsfile::LayoutOf(obsfile::RecordField::Name);
        const QStringView name = c(obsfile::ListLineColumn(nameField), nameField.width);
        QString observer(number.size() + 1 + name.size(), Qt::Uninitialized);
        QChar* to = std::copy(number.begin(), number.end(), observer.data());
        *to++ = u' ';
        std::copy(name.begin(), name.end(), to);
        out.Observers.append(std::move(observer));
    }
}

// Every record against the event's geometry; the reference starts from the caller's position
// and is set at the first timed end in list order.
// The tracks follow once the reference is known, which may be set by a later line.
void ReduceRows(const QStringList& lines, const EventGeometry& ev, Reference& ref, Reduction& out) {
    RefState rs{false, 0.0f, ref.RefX, ref.RefY};
    std::vector<std::pair<qsizetype, ObserverPlace>> withInterval;
    const obsfile::RecordDetails plain;
    for (qsizetype k = 0; k < lines.size(); ++k) {
        LineColumns columns(lines[k], obsfile::ListLineLength);
        const obsfile::RecordDetails& d = out.details.empty() ? plain : out.details[size_t(k)];
        ObserverPlace place;
        if (!ReduceRecord(RecordFields(columns), d, ev, rs, out.ChordX[k], out.ChordY[k], place))
            out.problems.unusableEndPoints = true;
        if (d.hasInterval())
            withInterval.emplace_back(k, place);
    }
    if (!withInterval.empty())
        out.tracks.resize(size_t(lines.size()));
    qsizetype pointsLeft = MaxTrackPoints;
    for (const auto& [k, place] : withInterval) {
        switch (ReduceTrack(ev, place, rs, out.details[size_t(k)], out.tracks[size_t(k)], pointsLeft)) {
        case TrackResult::Done:
            break;
        case TrackResult::Unusable:
            out.problems.unusableEndPoints = true;
            break;
        case TrackResult::TooLong:
            out.problems.tracksLeftOut = true;
            break;
        }
    }
    ref = {rs.x, rs.y};
    out.RefX = rs.x;
    out.RefY = rs.y;
}

// Every end point NoValue; the star keeps its J2000 position from the texts.
Reduction& NothingReduced(Reduction& out) {
    std::fill(out.ChordX.begin(), out.ChordX.end(), ChordRow{NoValue, NoValue, NoValue, NoValue});
    std::fill(out.ChordY.begin(), out.ChordY.end(), ChordRow{NoValue, NoValue, NoValue, NoValue});
    return out;
}

} // namespace

bool UsableDate(const obsfile::EventHeader& event) {
    return common::RoundToInt16(Number(event.Year)) && common::RoundToInt16(Number(event.Month)) &&
           FitsFloat(Number(event.Day));
}

Reduction Reduce(const obsfile::EventHeader& event, const QStringList& lines, Reference& ref,
                 const QLocale& locale) {
    Reduction out;
    out.ChordX.resize(lines.size());
    out.ChordY.resize(lines.size());
    ListColumns(lines, out);
    out.details = ReadDetails(lines);
    out.EventTitle = Title(event, locale);
    out.RefX = ref.RefX;
    out.RefY = ref.RefY;
    // The J2000 position of the event texts.
    EventGeometry ev;
    ev.starRA = (Number(event.RAH) + Number(event.RAM) / 60 + Number(event.RAS) / 3600) * 15 /
                common::DegreesPerRadian;
    ev.starDec = Angle(event.DD, event.DM, event.DS);
    out.StarRA = ev.starRA;
    out.StarDec = ev.starDec;

    const std::optional<int16_t> year = common::RoundToInt16(Number(event.Year));
    const std::optional<int16_t> month = common::RoundToInt16(Number(event.Month));
    const double day = Number(event.Day);
    out.problems.unusableDate = !UsableDate(event);
    out.problems.unusableStarPlace = !std::isfinite(ev.starRA) || !std::isfinite(ev.starDec);
    if (out.problems.unusableDate || out.problems.unusableStarPlace)
        return NothingReduced(out);
    astro::JulianDay(*year, *month, float(day), out.EventJD);
    double ra = ev.starRA, dec = ev.starDec;
    float pmRA = 0.0f, pmDec = 0.0f;
    astro::ApparentPlace(ra, dec, pmRA, pmDec, 2000.0f, out.EventJD);
    out.problems.missingNutationFile = astro::DataFileStatus.NutationFileMissing;
    out.problems.missingEarthFile = astro::DataFileStatus.EarthFileMissing;
    out.problems.nutationFile = astro::DataFileStatus.NutationFile;
    out.problems.earthFile = astro::DataFileStatus.EarthFile;
    const double theta0 = astro::SiderealTime(out.EventJD) / common::DegreesPerRadian;
    // A day number far beyond any real date (or a data file of absurd coefficients) can take
    // the apparent place out of the finite numbers.
    if (!std::isfinite(ra) || !std::isfinite(dec) || !std::isfinite(theta0)) {
        out.problems.unusableStarPlace = true;
        out.EventJD = 0.0;
        return NothingReduced(out);
    }
    ev.starRA = out.StarRA = ra;
    ev.starDec = out.StarDec = dec;
    ev.theta0 = theta0;
    ev.cosDec = std::cos(ev.starDec);
    ev.sinDec = std::sin(ev.starDec);
    Motions(event, ev, out.problems);
    out.MotionX = ev.motionX;
    out.MotionY = ev.motionY;
    ReduceRows(lines, ev, ref, out);
    return out;
}

QStringList SortedObservers(const Reduction& reduction) {
    QStringList sorted = reduction.Observers;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const QString& a, const QString& b) { return common::CompareByCode(a, b) < 0; });
    return sorted;
}

} // namespace reduce
