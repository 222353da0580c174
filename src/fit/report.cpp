#include "fit/report.h"

#include "common/columns.h"

#include <array>
#include <charconv>

namespace fit {

namespace {

using common::JsonWriter;

void Optional(JsonWriter& w, const std::optional<double>& v) {
    if (v)
        w.number(*v);
    else
        w.null();
}

// The five parameters in the reports' terms: full axes for a and b.
constexpr std::array<const char*, ParameterCount> Keys = {"x0", "y0", "major", "minor", "pa"};
double Factor(int p) {
    return p == SemiMajor || p == SemiMinor ? 2.0 : 1.0;
}

std::optional<double> Times(const std::optional<double>& v, double f) {
    return v ? std::optional<double>(*v * f) : std::nullopt;
}

void Sigmas(JsonWriter& w, const Result& r) {
    w.beginObject();
    for (int p = 0; p < ParameterCount; ++p) {
        w.key(Keys[size_t(p)]);
        Optional(w, r.ok ? Times(r.sigma[size_t(p)], Factor(p)) : std::nullopt);
    }
    w.endObject();
}

void Profiles(JsonWriter& w, const Result& r) {
    w.beginObject();
    for (int p = 0; p < ParameterCount; ++p) {
        w.key(Keys[size_t(p)]);
        const auto& i = r.profile[size_t(p)];
        if (!r.ok || !i) {
            w.null();
            continue;
        }
        w.beginArray();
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
    w.string(row < f.labels.size() ? f.labels[row] : QString());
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
    w.key("sigma");
    Sigmas(w, r);
    w.key("profile");
    Profiles(w, r);
    Member(w, "chi2", r.chi2, ok);
    w.key("dof");
    if (ok)
        w.integer(r.dof);
    else
        w.null();
    w.key("chi2PerDof");
    Optional(w, ok ? r.chi2PerDof : std::nullopt);
    w.key("points");
    w.integer(r.points);
    Lists(w, f);
    w.endObject();
}

namespace {

QString Fixed(double v, int decimals = 3) {
    return QString::number(v, 'f', decimals);
}

// "value ± σ" and the profile interval, or "(held)".
QString ValueLine(const char* name, double value, const std::optional<double>& sigma,
                  const std::optional<Interval>& profile, double factor, const char* unit) {
    QString line =
        QString("  %1 %2").arg(QString(name).leftJustified(22), Fixed(value * factor).rightJustified(10));
    if (!sigma && !profile)
        return line + QString(" %1 (held)\n").arg(unit);
    line += QString(" ± %1 %2").arg(sigma ? Fixed(*sigma * factor) : QString("?"), unit);
    if (profile)
        line += QString("   Δχ² = 1: [%1, %2]")
                    .arg(profile->low ? Fixed(*profile->low * factor) : QString("open"),
                         profile->high ? Fixed(*profile->high * factor) : QString("open"));
    return line + '\n';
}

QString Label(const Report& f, int row) {
    return (row < f.labels.size() ? f.labels[row] : QString()).rightJustified(4);
}

QString Observer(const Report& f, int row) {
    return (row < f.observers.size() ? f.observers[row] : QString()).leftJustified(16);
}

QString Residuals(const Report& f) {
    QString out = "\n  No  Observer         End   Residual km  Residual s     Sigma km\n";
    for (const Residual& e : f.result.residuals)
        out += Label(f, e.row) + "  " + Observer(f, e.row) + (e.disappearance ? "  D " : "  R ") +
               Fixed(e.km).rightJustified(14) +
               (e.seconds ? Fixed(*e.seconds).rightJustified(12) : QString("-").rightJustified(12)) +
               Fixed(e.sigma).rightJustified(13) + '\n';
    if (!f.result.misses.empty()) {
        out += "\n  No  Observer         Closest distance to the limb, km (negative records)\n";
        for (const MissResult& m : f.result.misses)
            out += Label(f, m.row) + "  " + Observer(f, m.row) + Fixed(m.distance).rightJustified(14) +
                   (m.constraintNotMet ? "  constraint not met" : "") + '\n';
    }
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
    if (!r.ok)
        return out + "  No fit: " + r.message + '\n';
    if (!r.converged)
        out += "  The fit did not converge.\n";
    const Ellipse& e = r.ellipse;
    out += QString("  Frame: %1\n").arg(QLatin1String(FrameText));
    out += ValueLine("Centre x0", e.x0, r.sigma[0], r.profile[0], 1, "km");
    out += ValueLine("Centre y0", e.y0, r.sigma[1], r.profile[1], 1, "km");
    out += ValueLine("Major axis", e.a, r.sigma[2], r.profile[2], 2, "km");
    out += ValueLine("Minor axis", e.b, r.sigma[3], r.profile[3], 2, "km");
    out += ValueLine("Position angle P", e.P, r.sigma[4], r.profile[4], 1, "deg");
    auto derived = [](const char* name, const Value& v, const char* unit) {
        return QString("  %1 %2 ± %3 %4\n")
            .arg(QString(name).leftJustified(22), Fixed(v.value, 4).rightJustified(10),
                 v.sigma ? Fixed(*v.sigma, 4) : QString("?"), unit);
    };
    out += derived("Oblateness", r.oblateness, "");
    out += derived("Equivalent diameter", r.equivalentDiameter, "km");
    const QStringList boxes = BoxTexts(f.boxes);
    out += QString("  Boxes: Center X %1, Center Y %2, Major Axis %3, Minor Axis %4, Orientation %5\n")
               .arg(boxes[0], boxes[1], boxes[2], boxes[3], boxes[4]);
    out += QString("  chi2 %1, dof %2, chi2/dof %3, %4 ends used\n")
               .arg(Fixed(r.chi2), QString::number(r.dof), r.chi2PerDof ? Fixed(*r.chi2PerDof) : QString("-"),
                    QString::number(r.points));
    if (r.unitSigmas)
        out += "  No end has a timing accuracy and the limb allowance is 0: every end\n"
               "  weighs 1 km and the uncertainties are scaled by the scatter.\n";
    if (r.medianSigmaEnds > 0)
        out += QString("  %1 ends without a timing accuracy took the median of the others, %2 s.\n")
                   .arg(r.medianSigmaEnds)
                   .arg(r.medianSigmaT);
    return out + Residuals(f);
}

Report ReportOf(Result result, const reduce::Reduction& reduction, const reduce::Centre& centre,
                const QStringList& lines) {
    Report report;
    report.labels = reduction.ChordLabel;
    for (const QString& line : lines)
        report.observers << common::TrimSpaces(common::Columns(line, 4, 16)).toString();
    report.centreX = centre.CentreX;
    report.centreY = centre.CentreY;
    report.boxes = result.ok ? BoxValues(result.ellipse, centre.CentreX, centre.CentreY) : Boxes{};
    report.result = std::move(result);
    return report;
}

QStringList BoxTexts(const Boxes& b) {
    QStringList texts;
    for (const double v : {b.X, b.Y, b.Major, b.Minor, b.Orientation}) {
        // The shortest text without an exponent that reads back to the float the plot will hold.
        char text[64];
        const auto end = std::to_chars(text, text + sizeof text, float(v), std::chars_format::fixed);
        texts << QString::fromLatin1(text, end.ec == std::errc() ? end.ptr - text : 0);
    }
    return texts;
}

} // namespace fit
