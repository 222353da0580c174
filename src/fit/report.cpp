/*
 * Gathers a finished fit into a Report and prints it in two forms, a JSON object and a plain text
 * section. ReportOf comes first: it pairs the result with the record labels, the observers' names
 * and the box values, and WriteJson and Table then only read that Report. Both forms test ok
 * before they show fitted values, turn semi-axes into full axes with a factor of 2, and find a
 * row's label by its index. Text and members from other modules go in last, after the fit's own.
 */
#include "fit/report.h"

#include "common/columns.h"
#include "obsfile/fields.h"

#include <array>
#include <charconv>

namespace fit {

namespace {

using common::JsonWriter;

// A missing value is still written, as null, because a key has already been put out and needs its
// value.
void Optional(JsonWriter& w, const std::optional<double>& v) {
    if (v)
        w.number(*v);
    else
        w.null();
}

// The five parameters in the reports' terms: full axes for a and b.
constexpr std::array<const char*, ParameterCount> Keys = {"x0", "y0", "major", "minor", "pa"};
// The fit works in semi-axes, the reports in full ones. The factor applies to σ and interval ends
// as well as values: a = 100 with σ 1.5 is reported as 200 with σ 3. The centre and P pass
// unchanged.
double Factor(int p) {
    return p == SemiMajor || p == SemiMinor ? 2.0 : 1.0;
}

// Keeps an absent value absent, so that an unknown σ or an open end never becomes a number.
std::optional<double> Times(const std::optional<double>& v, double f) {
    return v ? std::optional<double>(*v * f) : std::nullopt;
}

// The keys of the σ objects: the five parameters, then the derived values.
constexpr std::array<const char*, 2> DerivedKeys = {"equivalentDiameter", "oblateness"};

// One of the σ objects: `pick` chooses the stated or the headline σ of a parameter or a value.
template <typename Parameter, typename Derived>
void SigmaObject(JsonWriter& w, const Result& r, Parameter parameter, Derived derived) {
    // `parameter` is called with a parameter index and `derived` with a Value. Neither is called
    // for a refused fit, where each key gets null. Only the five parameters go through Factor; the
    // derived values are already in their reported terms.
    w.beginObject();
    for (int p = 0; p < ParameterCount; ++p) {
        w.key(Keys[size_t(p)]);
        Optional(w, r.ok ? Times(parameter(p), Factor(p)) : std::nullopt);
    }
    w.key(DerivedKeys[0]);
    Optional(w, r.ok ? derived(r.equivalentDiameter) : std::nullopt);
    w.key(DerivedKeys[1]);
    Optional(w, r.ok ? derived(r.oblateness) : std::nullopt);
    w.endObject();
}

// Writes keys as well as values, so it must be called inside an open object with no key pending,
// unlike Profiles, which writes only a value.
void Sigmas(JsonWriter& w, const Result& r) {
    w.key("sigma");
    SigmaObject(
        w, r, [&r](int p) { return r.sigma[size_t(p)]; }, [](const Value& v) { return v.sigma; });
    w.key("sigmaStated");
    SigmaObject(
        w, r, [&r](int p) { return r.sigmaStated[size_t(p)]; }, [](const Value& v) { return v.sigmaStated; });
    w.key("determined");
    w.beginObject();
    for (int p = 0; p < ParameterCount; ++p) {
        w.key(Keys[size_t(p)]);
        w.boolean(r.ok && r.determined[size_t(p)]);
    }
    w.key(DerivedKeys[0]);
    w.boolean(r.ok && r.equivalentDiameter.determined);
    w.key(DerivedKeys[1]);
    w.boolean(r.ok && r.oblateness.determined);
    w.endObject();
}

// Writes one value, so the caller puts out its key first.
void Profiles(JsonWriter& w, const Result& r) {
    w.beginObject();
    for (int p = 0; p < ParameterCount; ++p) {
        w.key(Keys[size_t(p)]);
        const auto& i = r.profile[size_t(p)];
        // Null in place of the pair means that no interval was worked out, while a null inside the
        // pair means that the interval is open on that side.
        if (!r.ok || !i) {
            w.null();
            continue;
        }
        w.beginArray();
        // The ends are already in the reported unit but for the axis factor; those of P were
        // turned into degrees when the result was filled, and its high end may exceed 180.
        Optional(w, Times(i->low, Factor(p)));
        Optional(w, Times(i->high, Factor(p)));
        w.endArray();
    }
    w.endObject();
}

void RowAndLabel(JsonWriter& w, const Report& f, int row) {
    w.key("row");
    w.integer(row);
    w.key("label");
    // A row past the end of the labels gets an empty label; only the upper bound is tested, so
    // `row` must not be negative.
    w.string(row < f.labels.size() ? f.labels[row] : QString());
}

// {x0, y0, major, minor, pa} of an ellipse, and its χ² when given.
void EllipseObject(JsonWriter& w, const Ellipse& e, std::optional<double> chi2) {
    w.beginObject();
    // The order must match Keys and the parameter indices, since one index picks the key, the
    // value and the factor.
    const std::array<double, ParameterCount> values = {e.x0, e.y0, e.a, e.b, e.P};
    for (int p = 0; p < ParameterCount; ++p) {
        w.key(Keys[size_t(p)]);
        w.number(values[size_t(p)] * Factor(p));
    }
    // Left out entirely when not given, rather than null: the ellipse of a miss has its χ² beside
    // it under chi2Without.
    if (chi2) {
        w.key("chi2");
        w.number(*chi2);
    }
    w.endObject();
}

void Lists(JsonWriter& w, const Report& f) {
    const Result& r = f.result;
    w.key("residuals");
    w.beginArray(JsonWriter::Layout::Lines);
    for (const Residual& e : r.residuals) {
        w.beginObject();
        RowAndLabel(w, f, e.row);
        w.key("end");
        w.string(e.disappearance ? u"D" : u"R");
        w.key("km");
        w.number(e.km);
        w.key("seconds");
        // Null where the end has no positive speed, as kilometres then cannot be turned into
        // seconds.
        Optional(w, e.seconds);
        w.endObject();
    }
    w.endArray();
    w.key("negatives");
    w.beginArray(JsonWriter::Layout::Lines);
    for (const MissResult& m : r.misses) {
        w.beginObject();
        RowAndLabel(w, f, m.row);
        w.key("distance");
        w.number(m.distance);
        w.key("violation");
        w.number(m.violation);
        w.key("threshold");
        w.number(m.threshold);
        w.key("conflict");
        w.boolean(m.conflict);
        // chi2Without can be present without a conflict. It is set whenever the refit without the
        // miss has a finite χ², but a conflict needs a drop of more than 4: from 12 to 9 gives
        // chi2Without 9, conflict false and a null ellipse.
        w.key("chi2Without");
        Optional(w, m.chi2Without);
        w.key("without");
        if (m.without)
            EllipseObject(w, *m.without, std::nullopt);
        else
            w.null();
        w.endObject();
    }
    w.endArray();
    w.key("clocks");
    w.beginArray(JsonWriter::Layout::Lines);
    for (const ClockResult& c : r.clocks) {
        w.beginObject();
        RowAndLabel(w, f, c.row);
        w.key("offset");
        w.number(c.offset);
        w.key("sigma");
        Optional(w, c.sigma);
        w.endObject();
    }
    w.endArray();
}

// The caller works out `value` even when `ok` is false, so the fields behind it must be readable
// in a refused result too.
template <typename T> void Member(JsonWriter& w, const char* key, const T& value, bool ok) {
    w.key(key);
    if (ok)
        w.number(double(value));
    else
        w.null();
}

} // namespace

void WriteJson(JsonWriter& w, const Report& f) {
    const Result& r = f.result;
    const bool ok = r.ok;
    w.beginObject(JsonWriter::Layout::Lines);
    w.key("frame");
    w.string(QString::fromLatin1(FrameText));
    w.key("converged");
    w.boolean(ok && r.converged);
    Member(w, "x0", r.ellipse.x0, ok);
    Member(w, "y0", r.ellipse.y0, ok);
    Member(w, "major", 2.0 * r.ellipse.a, ok);
    Member(w, "minor", 2.0 * r.ellipse.b, ok);
    Member(w, "pa", r.ellipse.P, ok);
    Member(w, "orientation", f.boxes.Orientation, ok);
    Member(w, "boxX", f.boxes.X, ok);
    Member(w, "boxY", f.boxes.Y, ok);
    Member(w, "oblateness", r.oblateness.value, ok);
    Member(w, "equivalentDiameter", r.equivalentDiameter.value, ok);
    w.key("residualMode");
    w.string(r.mode == ResidualMode::Track ? u"track" : u"radial");
    Sigmas(w, r);
    w.key("profile");
    Profiles(w, r);
    Member(w, "chi2", r.chi2, ok);
    w.key("dof");
    // Not through Member, which would write the count as a double.
    if (ok)
        w.integer(r.dof);
    else
        w.null();
    w.key("chi2PerDof");
    Optional(w, ok ? r.chi2PerDof : std::nullopt);
    w.key("chi2Probability");
    Optional(w, ok ? r.chi2Probability : std::nullopt);
    w.key("points");
    // From here on the points, warnings, solutions and lists are written whatever `ok` says; a
    // refused fit shows whatever its result holds in them.
    w.integer(r.points);
    w.key("warnings");
    w.beginArray();
    for (const QString& warning : r.warnings)
        w.string(warning);
    w.endArray();
    w.key("solutions");
    w.beginArray();
    for (const Solution& s : r.solutions)
        EllipseObject(w, s.ellipse, s.chi2);
    w.endArray();
    Lists(w, f);
    // An empty function must not be called, as std::function would throw. The callback runs with
    // the object still open, so it has to write complete key and value pairs and close whatever it
    // opens.
    if (f.moreJson)
        f.moreJson(w);
    w.endObject();
}

namespace {

QString Fixed(double v, int decimals = 3) {
    return QString::number(v, 'f', decimals);
}

// Three cases: a found end as a number, an open side with the furthest value reached, and an open
// side without one. With a reach of 120 and a factor of 2 the text is "open past 240.000".
QString Side(const std::optional<double>& end, const std::optional<double>& reach, double factor) {
    if (end)
        return Fixed(*end * factor);
    return reach ? QString("open past %1").arg(Fixed(*reach * factor)) : QString("open");
}

// The Δχ² interval, as far as it was found.
QString IntervalText(const Result& r, const Interval& i, double factor) {
    // The intervals were searched with a χ² rise of scale², so that they match the headline σ: a
    // scale of 1.5 is shown as Δχ² = 2.25.
    return QString("   Δχ² = %1: [%2, %3]")
        .arg(QString::number(r.scale * r.scale, 'g', 3), Side(i.low, i.lowReach, factor),
             Side(i.high, i.highReach, factor));
}

// "value ± σ" (with the stated σ beside a scaled one) and the profile interval; "(held)", "not
// applicable" (a circle's P) or "not determined" where that is what the fit says.
QString ValueLine(const char* name, const Result& r, int p, double value, double factor, const char* unit) {
    const QString head = QString("  %1 ").arg(QString(name).leftJustified(22));
    // Of the parameters neither fitted nor held, only P is treated this way: a circle clears its
    // held flag. A minor axis tied to the major one is also neither, and goes on to the cases
    // below.
    if (!r.fitted[p] && !r.held[p] && p == PositionAngle)
        return head + "not applicable\n";
    QString line = head + Fixed(value * factor).rightJustified(10);
    // The second condition lets a tied minor axis through when it is determined, so that it gets
    // its ± like a fitted one.
    if (r.held[p] || (!r.fitted[p] && !r.determined[p]))
        return line + QString(" %1 (held)\n").arg(unit);
    if (!r.determined[p])
        line += QString(" %1 not determined").arg(unit);
    else
        line += QString(" ± %1 %2").arg(r.sigma[p] ? Fixed(*r.sigma[p] * factor) : QString("?"), unit);
    // At a scale of 1 both σ are equal and one is enough. With a stated σ of 2 and a scale of 1.5
    // the line reads "± 3.000", then "(stated ± 2.000)" for a parameter with factor 1.
    if (r.determined[p] && r.sigmaStated[p] && r.scale != 1.0)
        line += QString(" (stated ± %1)").arg(Fixed(*r.sigmaStated[p] * factor));
    // Shown even for a parameter that is not determined, where the open side tells why.
    if (r.profile[p])
        line += IntervalText(r, *r.profile[p], factor);
    return line + '\n';
}

QString EllipseText(const Ellipse& e) {
    return QString("x0 %1, y0 %2, major %3, minor %4, P %5")
        .arg(Fixed(e.x0), Fixed(e.y0), Fixed(2.0 * e.a), Fixed(2.0 * e.b), Fixed(e.P));
}

QString Label(const Report& f, int row) {
    return (row < f.labels.size() ? f.labels[row] : QString()).rightJustified(4);
}

QString Observer(const Report& f, int row) {
    return (row < f.observers.size() ? f.observers[row] : QString()).leftJustified(16);
}

// The residuals table is always headed; the misses, solutions and clocks appear only when there
// are some.
QString Residuals(const Report& f) {
    QString out = "\n  No  Observer         End   Residual km  Residual s     Sigma km\n";
    for (const Residual& e : f.result.residuals)
        out += Label(f, e.row) + "  " + Observer(f, e.row) + (e.disappearance ? "  D " : "  R ") +
               Fixed(e.km).rightJustified(14) +
               (e.seconds ? Fixed(*e.seconds).rightJustified(12) : QString("-").rightJustified(12)) +
               Fixed(e.sigma).rightJustified(13) + '\n';
    if (!f.result.misses.empty()) {
        out +=
            "\n  No  Observer         Negative records: closest distance to the limb, km; violated by, km\n";
        for (const MissResult& m : f.result.misses) {
            out += Label(f, m.row) + "  " + Observer(f, m.row) + Fixed(m.distance).rightJustified(14) +
                   Fixed(m.violation).rightJustified(12) +
                   (m.constraintNotMet ? "  constraint not met" : "") + '\n';
            // All three are needed because two optionals are dereferenced below.
            if (m.conflict && m.without && m.chi2Without)
                out += QString("        in conflict with the chords; without it: chi2 %1, %2\n")
                           .arg(Fixed(*m.chi2Without), EllipseText(*m.without));
        }
    }
    if (f.result.solutions.size() == 2)
        for (const Solution& s : f.result.solutions)
            out += QString("  Solution: chi2 %1, %2\n").arg(Fixed(s.chi2), EllipseText(s.ellipse));
    if (!f.result.clocks.empty()) {
        out += "\n  No  Observer         Clock correction, s\n";
        for (const ClockResult& c : f.result.clocks)
            out += Label(f, c.row) + "  " + Observer(f, c.row) + Fixed(c.offset).rightJustified(14) + " ± " +
                   (c.sigma ? Fixed(*c.sigma) : QString("?")) + '\n';
    }
    return out;
}

} // namespace

QString Table(const Report& f) {
    const Result& r = f.result;
    QString out = QString("\nEllipse fit (%1 residuals)\n")
                      .arg(r.mode == ResidualMode::Radial ? "radial" : "along-the-track");
    // A refused fit ends here with its message, before any fitted value is read; the text of other
    // modules still follows.
    if (!r.ok)
        return out + "  No fit: " + r.message + '\n' + f.moreText;
    if (!r.converged)
        out += "  The fit did not converge.\n";
    const Ellipse& e = r.ellipse;
    out += QString("  Frame: %1\n").arg(QLatin1String(FrameText));
    out += ValueLine("Centre x0", r, CentreXParam, e.x0, 1, "km");
    out += ValueLine("Centre y0", r, CentreYParam, e.y0, 1, "km");
    out += ValueLine("Major axis", r, SemiMajor, e.a, 2, "km");
    out += ValueLine("Minor axis", r, SemiMinor, e.b, 2, "km");
    out += ValueLine("Position angle P", r, PositionAngle, e.P, 1, "deg");
    // The counterpart of ValueLine for values computed from the axes: the same column widths, but
    // four decimals and no held case or interval.
    auto derived = [&r](const char* name, const Value& v, const char* unit) {
        QString line =
            QString("  %1 %2").arg(QString(name).leftJustified(22), Fixed(v.value, 4).rightJustified(10));
        if (!v.determined)
            return line + QString(" %1 not determined\n").arg(unit);
        line += QString(" ± %1 %2").arg(v.sigma ? Fixed(*v.sigma, 4) : QString("?"), unit);
        if (v.sigmaStated && r.scale != 1.0)
            line += QString(" (stated ± %1)").arg(Fixed(*v.sigmaStated, 4));
        return line + '\n';
    };
    out += derived("Oblateness", r.oblateness, "");
    out += derived("Equivalent diameter", r.equivalentDiameter, "km");
    // Indexed below in the order BoxTexts builds them: X, Y, major, minor, orientation.
    const QStringList boxes = BoxTexts(f.boxes);
    out += QString("  Boxes: Center X %1, Center Y %2, Major Axis %3, Minor Axis %4, Orientation %5\n")
               .arg(boxes[0], boxes[1], boxes[2], boxes[3], boxes[4]);
    out += QString("  chi2 %1, dof %2, chi2/dof %3, p(chi2) %4, %5 ends used\n")
               .arg(Fixed(r.chi2), QString::number(r.dof), r.chi2PerDof ? Fixed(*r.chi2PerDof) : QString("-"),
                    r.chi2Probability ? QString::number(*r.chi2Probability, 'g', 3) : QString("-"),
                    QString::number(r.points));
    // With unit σ there are no stated accuracies, so the sentence about them would refer to
    // nothing.
    if (r.scale != 1.0 && !r.unitSigmas)
        out +=
            QString(
                "  The σ are scaled by √(chi2/dof) = %1; \"stated\" gives them from the accuracies alone.\n")
                .arg(Fixed(r.scale));
    for (const QString& warning : r.warnings)
        out += "  Warning: " + warning + ".\n";
    if (r.medianSigmaEnds > 0)
        out += QString("  %1 ends without a timing accuracy took the median of the others, %2 s.\n")
                   .arg(r.medianSigmaEnds)
                   .arg(r.medianSigmaT);
    return out + Residuals(f) + f.moreText;
}

Report ReportOf(Result result, const reduce::Reduction& reduction, const reduce::Centre& centre,
                const QStringList& lines) {
    Report report;
    report.labels = reduction.ChordLabel;
    // One name per list line, in order, so the lines must run parallel to the rows of the
    // reduction for Observer to find the right one.
    for (const QString& line : lines)
        report.observers << common::TrimSpaces(obsfile::NameField(line)).toString();
    report.centreX = centre.CentreX;
    report.centreY = centre.CentreY;
    report.boxes = result.ok ? BoxValues(result.ellipse, centre.CentreX, centre.CentreY) : Boxes{};
    // Moved last, because the boxes above are worked out from `result`.
    report.result = std::move(result);
    return report;
}

QStringList BoxTexts(const Boxes& b) {
    QStringList texts;
    for (const double v : {b.X, b.Y, b.Major, b.Minor, b.Orientation}) {
        // The shortest text without an exponent that reads back to the float the plot will hold.
        char text[64];
        // Narrowing to float first is what keeps the text short: 12.1 gives "12.1", whereas the
        // same float widened to double would need many more digits. The buffer holds any finite
        // float in fixed form, as the longest take about 50 characters.
        const auto end = std::to_chars(text, text + sizeof text, float(v), std::chars_format::fixed);
        // to_chars writes no terminating zero, so the length comes from the end pointer; a failure
        // gives an empty text and keeps the list at five entries.
        texts << QString::fromLatin1(text, end.ec == std::errc() ? end.ptr - text : 0);
    }
    return texts;
}

} // namespace fit
