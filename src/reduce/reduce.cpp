#include "reduce/reduce.h"

#include "common/constants.h"
#include "reduce/plane.h"
#include "reduce/tracks.h"

#include "astro/astro.h"
#include "common/columns.h"
#include "common/number.h"
#include "obsfile/fields.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace reduce {

namespace {

using plane::EventGeometry;
using plane::ObserverPlace;
using plane::RefState;

// The last column of the record number and the name (19).
const qsizetype NameEnd = obsfile::ListLineColumn(obsfile::LayoutOf(obsfile::RecordField::Name)) +
                          obsfile::LayoutOf(obsfile::RecordField::Name).width - 1;

double Number(QStringView text) {
    return common::LeadingNumber(text);
}

bool FitsFloat(double x) {
    return std::fabs(x) <= double(std::numeric_limits<float>::max());
}

// Degrees, minutes, seconds to radians: the minus sign may stand anywhere in the degrees text,
// so "-0" with 30 minutes is -0.5 degrees and "-5" with 30 minutes -5.5 degrees.
double Angle(double degrees, double minutes, double seconds, QStringView degreesText) {
    const double angle = (std::fabs(degrees) + minutes / 60 + seconds / 3600) / common::DegreesPerRadian;
    const bool minus = std::find(degreesText.begin(), degreesText.end(), u'-') != degreesText.end();
    return minus ? -angle : angle;
}

double Angle(QStringView degrees, QStringView minutes, QStringView seconds) {
    return Angle(Number(degrees), Number(minutes), Number(seconds), degrees);
}

// An event time counts only when its hour, minute and second columns are all non-blank.
bool Timed(QStringView h, QStringView m, QStringView s) {
    // Non-blank: not empty once trimmed of spaces, that is holding something but spaces.
    auto filled = [](QStringView v) {
        for (QChar c : v)
            if (c != u' ')
                return true;
        return false;
    };
    return filled(h) && filled(m) && filled(s);
}

// UT hours, worked in 64 bits and stored as a 32-bit float; a clock correction (seconds) is
// added to the seconds.
float Hours(double h, double m, double s, const std::optional<double>& offset) {
    if (!offset)
        return float(h + m / 60 + s / 3600);
    return float(h + m / 60 + (s + *offset) / 3600);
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
// columns behind the record number field): the text of each and its number by the leading-number rule, read
// once.
class RecordFields {
public:
    using R = obsfile::RecordField;

    explicit RecordFields(const LineColumns& c) {
        const std::array<FieldPlace, obsfile::RecordFieldCount>& places = Places();
        for (size_t f = size_t(R::LongD); f <= size_t(R::TrS); ++f) {
            text_[f] = c(places[f].column, places[f].width);
            number_[f] = Number(text_[f]);
        }
    }

    QStringView text(R field) const { return text_[size_t(field)]; }
    double number(R field) const { return number_[size_t(field)]; }

private:
    struct FieldPlace {
        qsizetype column, width;
    };
    // The list-line columns of every record field, taken from the field table once.
    static const std::array<FieldPlace, obsfile::RecordFieldCount>& Places() {
        static const std::array<FieldPlace, obsfile::RecordFieldCount> places = [] {
            std::array<FieldPlace, obsfile::RecordFieldCount> s;
            for (size_t i = 0; i < s.size(); ++i)
                s[i] = {obsfile::ListLineColumn(obsfile::RecordFields()[i]),
                        obsfile::RecordFields()[i].width};
            return s;
        }();
        return places;
    }

    std::array<QStringView, obsfile::RecordFieldCount> text_; // Name stays empty
    std::array<double, obsfile::RecordFieldCount> number_{};
};

// The four instants of one record, indexed like the columns of ChordX.
struct EndTimes {
    bool valid[2] = {false, false};
    float time[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

// The instant of one end from the hour, minute and second fields, when all three are filled.
bool EndTime(const RecordFields& r, RecordFields::R h, RecordFields::R m, RecordFields::R s,
             const std::optional<double>& offset, float& time) {
    if (!Timed(r.text(h), r.text(m), r.text(s)))
        return false;
    time = Hours(r.number(h), r.number(m), r.number(s), offset);
    return true;
}

EndTimes ReadTimes(const RecordFields& r, const std::optional<double>& offset) {
    using R = RecordFields::R;
    EndTimes t;
    if (EndTime(r, R::TdH, R::TdM, R::TdS, offset, t.time[0])) {
        t.valid[0] = true;
        t.time[2] = float(t.time[0] - 1.0 / 60);
    }
    if (EndTime(r, R::TrH, R::TrM, R::TrS, offset, t.time[1])) {
        t.valid[1] = true;
        t.time[3] = float(t.time[1] + 1.0 / 60);
    }
    return t;
}

// Rows past the most the windows once held are worked out every time, so a huge file does not
// leave a huge memo in its context.
constexpr size_t RememberedRows = 32767;

// The observer's place from the record's columns; a datum (1..20) shifts the latitude and the
// longitude to WGS84 first.
ObserverPlace Place(const RecordFields& r, const obsfile::RecordDetails& details, qsizetype row,
                    std::vector<detail::RememberedPlace>& memo) {
    using R = RecordFields::R;
    ObserverPlace p;
    p.lambda = Angle(r.number(R::LongD), r.number(R::LongM), r.number(R::LongS), r.text(R::LongD));
    double phi = Angle(r.number(R::LatD), r.number(R::LatM), r.number(R::LatS), r.text(R::LatD));
    const float height = float(r.number(R::Alt));
    const int16_t datum = int16_t(details.datum.value_or(0));
    detail::RememberedPlace in;
    in.lambdaIn = std::bit_cast<uint64_t>(p.lambda);
    in.phiIn = std::bit_cast<uint64_t>(phi);
    in.heightIn = std::bit_cast<uint32_t>(height);
    in.datumIn = datum;
    const auto remembered = size_t(row);
    if (remembered < memo.size()) {
        const detail::RememberedPlace& m = memo[remembered];
        if (m.lambdaIn == in.lambdaIn && m.phiIn == in.phiIn && m.heightIn == in.heightIn &&
            m.datumIn == datum)
            return {m.lambda, m.rhoCos, m.rhoSin};
    }
    if (datum == 0) {
        // Longitude 0, not the observer's: on datum 0 (WGS84) the datum shift is nil, and the
        // observer's longitude enters the hour angle directly, so only the latitude and the
        // geocentric radius are wanted here.
        double longitude = 0.0;
        astro::ObserverGeocentric(phi, height, p.rhoCos, p.rhoSin, 0, longitude);
    } else {
        astro::ObserverGeocentric(phi, height, p.rhoCos, p.rhoSin, datum, p.lambda);
    }
    if (remembered < RememberedRows) {
        if (remembered >= memo.size())
            memo.resize(remembered + 1);
        in.lambda = p.lambda;
        in.rhoCos = p.rhoCos;
        in.rhoSin = p.rhoSin;
        memo[remembered] = in;
    }
    return p;
}

// Returns false when an end was left without a value because its position did not come out as
// a usable number of kilometres (a time, height or motion far beyond any real one); such an end
// is treated like one without a time and does not become the reference.
bool ReduceRecord(const RecordFields& r, const obsfile::RecordDetails& details, qsizetype row,
                  const EventGeometry& ev, RefState& ref, ChordRow& chordX, ChordRow& chordY,
                  ObserverPlace& place, Context& context) {
    place = Place(r, details, row, context.lastPlaces);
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

// The texts of the record numbers that are whole numbers of one to three digits (nearly all),
// each of "000" to "999" with a terminating zero: ChordLabel wraps them (QString::fromRawData)
// rather than allocating a text for every row of every reduction. Static storage outlives every
// copy of a label, and a label that is changed makes its own copy as any shared text does.
constexpr std::array<char16_t, 4000> ThreeDigitTexts = [] {
    std::array<char16_t, 4000> texts{};
    for (int v = 0; v < 1000; ++v) {
        texts[size_t(4 * v)] = char16_t(u'0' + v / 100);
        texts[size_t(4 * v + 1)] = char16_t(u'0' + v / 10 % 10);
        texts[size_t(4 * v + 2)] = char16_t(u'0' + v % 10);
    }
    return texts;
}();

// The record number without blanks.
QString Label(QStringView number) {
    const QStringView text = common::TrimSpaces(number);
    if (text.isEmpty() || text.size() > 3)
        return text.toString();
    int value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return text.toString();
        value = value * 10 + (c.unicode() - u'0');
    }
    // The last text.size() digits of the three of `value`: "7" in "007", "07" too.
    const char16_t* digits = ThreeDigitTexts.data() + 4 * value + 3 - text.size();
    return QString::fromRawData(reinterpret_cast<const QChar*>(digits), text.size());
}

void ListColumns(const QStringList& lines, Reduction& out) {
    // Sized first and filled in place: appending costs a capacity check and a move per line.
    out.ChordLabel.resize(lines.size());
    out.Observers.resize(lines.size());
    QString* label = out.ChordLabel.data();
    QString* observer = out.Observers.data();
    const obsfile::RecordFieldLayout& nameField = obsfile::LayoutOf(obsfile::RecordField::Name);
    for (const QString& line : lines) {
        LineColumns c(line, NameEnd);
        const QStringView number = c(1, obsfile::RecordNumberWidth);
        *label++ = Label(number);
        const QStringView name = c(obsfile::ListLineColumn(nameField), nameField.width);
        QString text(number.size() + 1 + name.size(), Qt::Uninitialized);
        QChar* to = std::copy(number.begin(), number.end(), text.data());
        *to++ = u' ';
        std::copy(name.begin(), name.end(), to);
        *observer++ = std::move(text);
    }
}

// Every record against the event's geometry; the reference starts from the caller's position
// and is set at the first timed end in list order.
// The tracks follow once the reference is known, which may be set by a later line.
void ReduceRows(Context& context, const QStringList& lines, const EventGeometry& ev, Reference& ref,
                Reduction& out) {
    RefState rs{false, ref.RefTime, ref.RefX, ref.RefY};
    std::vector<std::pair<qsizetype, ObserverPlace>> withInterval;
    const obsfile::RecordDetails plain;
    for (qsizetype k = 0; k < lines.size(); ++k) {
        LineColumns columns(lines[k], obsfile::ListLineLength);
        const obsfile::RecordDetails& d = out.Details.empty() ? plain : out.Details[size_t(k)];
        ObserverPlace place;
        if (!ReduceRecord(RecordFields(columns), d, k, ev, rs, out.ChordX[k], out.ChordY[k], place, context))
            out.Problems.unusableEndPoints = true;
        if (d.hasInterval())
            withInterval.emplace_back(k, place);
    }
    if (!withInterval.empty())
        out.Tracks.resize(size_t(lines.size()));
    qsizetype pointsLeft = MaxTrackPoints;
    for (const auto& [k, place] : withInterval) {
        switch (ReduceTrack(ev, place, rs, out.Details[size_t(k)], out.Tracks[size_t(k)], pointsLeft)) {
        case TrackResult::Done:
            break;
        case TrackResult::Unusable:
            out.Problems.unusableEndPoints = true;
            break;
        case TrackResult::TooLong:
            out.Problems.tracksLeftOut = true;
            break;
        }
    }
    ref = {rs.x, rs.y, rs.time};
    out.RefX = rs.x;
    out.RefY = rs.y;
    out.RefTime = rs.time;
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

Reduction Reduce(Context& context, const obsfile::EventHeader& event, const QStringList& lines,
                 Reference& ref, const QLocale& locale) {
    Reduction out;
    out.ChordX.resize(lines.size());
    out.ChordY.resize(lines.size());
    ListColumns(lines, out);
    out.Details = ReadDetails(lines);
    out.EventTitle = Title(event, locale);
    out.RefX = ref.RefX;
    out.RefY = ref.RefY;
    out.RefTime = ref.RefTime;
    // The J2000 position of the event texts.
    EventGeometry ev;
    const std::array<double, 2> typed = TypedStarPosition(event);
    ev.starRA = typed[0];
    ev.starDec = typed[1];
    out.StarRA = ev.starRA;
    out.StarDec = ev.starDec;

    const std::optional<int16_t> year = common::RoundToInt16(Number(event.Year));
    const std::optional<int16_t> month = common::RoundToInt16(Number(event.Month));
    const double day = Number(event.Day);
    out.Problems.unusableDate = !UsableDate(event);
    out.Problems.unusableStarPlace = !std::isfinite(ev.starRA) || !std::isfinite(ev.starDec);
    if (out.Problems.unusableDate || out.Problems.unusableStarPlace)
        return NothingReduced(out);
    astro::JulianDay(*year, *month, float(day), out.EventJD);
    double ra = ev.starRA, dec = ev.starDec;
    float pmRA = 0.0f, pmDec = 0.0f;
    astro::ApparentPlace(context.dataSet, ra, dec, pmRA, pmDec, 2000.0f, out.EventJD);
    const astro::SeriesFileStatus& files = context.dataSet.Status;
    out.Problems.missingNutationFile = files.NutationFileMissing;
    out.Problems.missingEarthFile = files.EarthFileMissing;
    out.Problems.nutationFile = files.NutationFile;
    out.Problems.earthFile = files.EarthFile;
    const double theta0 = astro::SiderealTime(out.EventJD) / common::DegreesPerRadian;
    // A day number far beyond any real date (or a data file of absurd coefficients) can take
    // the apparent place out of the finite numbers.
    if (!std::isfinite(ra) || !std::isfinite(dec) || !std::isfinite(theta0)) {
        out.Problems.unusableStarPlace = true;
        out.EventJD = 0.0;
        return NothingReduced(out);
    }
    ev.starRA = out.StarRA = ra;
    ev.starDec = out.StarDec = dec;
    ev.theta0 = theta0;
    ev.cosDec = std::cos(ev.starDec);
    ev.sinDec = std::sin(ev.starDec);
    Motions(event, ev, out.Problems);
    out.MotionX = ev.motionX;
    out.MotionY = ev.motionY;
    ReduceRows(context, lines, ev, ref, out);
    return out;
}

Reduction Reduce(const astro::DataSet& data, const obsfile::EventHeader& event, const QStringList& lines,
                 Reference& ref, const QLocale& locale) {
    Context context(data);
    return Reduce(context, event, lines, ref, locale);
}

std::array<double, 2> TypedStarPosition(const obsfile::EventHeader& event) {
    return {(Number(event.RAH) + Number(event.RAM) / 60 + Number(event.RAS) / 3600) * 15 /
                common::DegreesPerRadian,
            Angle(event.DD, event.DM, event.DS)};
}

std::array<std::optional<float>, 2> EndTimesOf(const QString& line, const obsfile::RecordDetails& details) {
    const LineColumns columns(line, obsfile::ListLineLength);
    const EndTimes t = ReadTimes(RecordFields(columns), details.offset);
    std::array<std::optional<float>, 2> times;
    for (int i = 0; i < 2; ++i)
        if (t.valid[i])
            times[size_t(i)] = t.time[i];
    return times;
}

QStringList SortedObservers(const Reduction& reduction) {
    QStringList sorted = reduction.Observers;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const QString& a, const QString& b) { return common::CompareByCode(a, b) < 0; });
    return sorted;
}

} // namespace reduce
