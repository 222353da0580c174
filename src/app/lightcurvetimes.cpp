/*
 * Turns light-curve fits into record text and judges typed times against a fit. SourceOf finds the
 * curve a line names, FitSource reads and fits it, and LineWithFit writes the result into the
 * line's time fields and details. Compare goes back the other way: it first asks whether the line
 * already holds what LineWithFit would write, and otherwise measures the typed times in σ. Times
 * are seconds after 0h, taken modulo one day. The functions keep no state between calls, so
 * FitSource can run in a worker.
 */
#include "app/lightcurvetimes.h"

#include "common/number.h"
#include "document/recordcurve.h"
#include "obsfile/details.h"
#include "obsfile/records.h"

#include <QCoreApplication>
#include <cmath>

namespace lightcurvetimes {

namespace {

constexpr double Day = 86400.0;

// The error of a time rounded to TimeStep: uniform over one step.
double RoundingSigma() {
    return TimeStep / std::sqrt(12.0);
}

// Rounds up to a whole millisecond, at least 0.001. The 1e-6 absorbs floating-point noise, so a
// product a hair above 12 stays 12 and does not become 13; 0.0121 still gives 0.013.
double UpToMillisecond(double seconds) {
    return std::max(0.001, std::ceil(seconds * 1000.0 - 1e-6) / 1000.0);
}

// The typed time of one end, s after 0h, when its three fields are filled.
std::optional<double> TypedTime(const QString& h, const QString& m, const QString& s) {
    // One blank field leaves the whole time unknown, as counting it as 0 would invent a time. 1, 2
    // and 3.5 give 3600 + 120 + 3.5 = 3723.5.
    if (h.trimmed().isEmpty() || m.trimmed().isEmpty() || s.trimmed().isEmpty())
        return std::nullopt;
    return common::LeadingNumber(h) * 3600.0 + common::LeadingNumber(m) * 60.0 + common::LeadingNumber(s);
}

// typed − fitted, both times of a day, the other day's midnight taken into account.
double Difference(double typed, double fitted) {
    // The result lies within half a day either way. Typed 86399 (23:59:59) against fitted 1 gives
    // 86398, which remainder turns into -2: typed two seconds early.
    return std::remainder(typed - fitted, Day);
}

struct Ends {
    std::optional<double> D, R;
};

Ends TypedEnds(const QString& line) {
    const obsfile::ObservationRecord r = obsfile::DecodeObservation(line);
    return {TypedTime(r.TdH, r.TdM, r.TdS), TypedTime(r.TrH, r.TrM, r.TrS)};
}

// Every verdict but Negative counts, so an unsure event is written and compared with its times
// too.
bool IsEvent(const lightcurve::EventFit& fit) {
    return fit.verdict != lightcurve::Verdict::Negative;
}

// Gives for example "D +1.2σ"; a negative number brings its own sign.
QString Sigmas(const char* end, double sigmas) {
    return QStringLiteral("%1 %2%3\u03c3")
        .arg(QLatin1String(end), sigmas >= 0 ? "+" : "")
        .arg(sigmas, 0, 'f', 1);
}

} // namespace

bool Source::operator==(const Source& o) const {
    const lightcurve::ReadOptions &a = options, &b = o.options;
    return path == o.path && a.column == b.column && a.rawSignal == b.rawSignal && a.fps == b.fps &&
           a.start == b.start && a.stamp == b.stamp && a.delay == b.delay && a.exposure == b.exposure;
}

std::optional<Source> SourceOf(const QString& obsFilePath, const QString& line) {
    const std::optional<document::RecordCurve> curve = document::RecordCurveOf(line, obsFilePath);
    if (!curve)
        return std::nullopt;
    return Source{curve->path, curve->read};
}

// The fit stays empty when the file does not read; the problems are then in outcome.read, where
// the caller finds the reason.
Outcome FitSource(const Source& source) {
    Outcome outcome;
    outcome.read = lightcurve::ReadLightCurveFile(source.path, source.options);
    if (outcome.read.ok())
        outcome.fit = lightcurve::FitLightCurve(outcome.read.curve);
    return outcome;
}

// The fit's error and the rounding of the written time are independent, so they add in squares.
// With a step of 0.01 s, a fit error of 0.02 gives 0.0202 and is written as 0.021; even a fit
// error of 0 is written as 0.003.
double WrittenSigma(double fitSigma) {
    return UpToMillisecond(std::hypot(fitSigma, RoundingSigma()));
}

// Rounded up, so the written limit is not shorter than the one found: 1.2341 becomes 1.235.
double WrittenDetectable(double seconds) {
    return UpToMillisecond(seconds);
}

TimeFields FieldsOf(double seconds) {
    // The second fmod brings negative times into the day: -1 becomes 86399, that is 23 59 59.00.
    const double day = std::fmod(std::fmod(seconds, Day) + Day, Day);
    // Rounding comes before splitting, so the seconds cannot read 60.00, and the remainder catches
    // a time rounded up to midnight: 86399.996 gives 8640000 and so 0 0 0.00. The constants here
    // and below count hundredths of a second and have to change together with TimeStep.
    const long long cs = std::llround(day / TimeStep) % 8640000LL;
    return {QString::number(cs / 360000), QString::number(cs / 6000 % 60),
            QString::number(double(cs % 6000) / 100.0, 'f', 2)};
}

std::optional<QString> LineWithFit(const QString& line, const lightcurve::EventFit& fit, QString* error) {
    obsfile::ObservationRecord r = obsfile::DecodeObservation(line);
    const bool event = IsEvent(fit);
    // Without an event the empty fields blank the times, so a negative record does not keep
    // earlier ones.
    const TimeFields d = event ? FieldsOf(fit.D.time) : TimeFields{};
    const TimeFields e = event ? FieldsOf(fit.R.time) : TimeFields{};
    r.TdH = d.hours, r.TdM = d.minutes, r.TdS = d.seconds;
    r.TrH = e.hours, r.TrM = e.minutes, r.TrS = e.seconds;
    // The first three characters come from the old line, padded if it is shorter, so the encoded
    // fields start at their column. The old line's details are put back behind them before they
    // are edited.
    const QString fixed = line.left(3).leftJustified(3, u' ') + obsfile::EncodeObservation(r);
    const QString timed = obsfile::WithTail(fixed, line, obsfile::RecordDetailColumn);
    const auto number = [](double v) { return std::optional<QString>(obsfile::PlainNumber(v)); };
    // Both branches name the same four keys, so a record that changes between event and negative
    // has the other kind's values dealt with as well. A key that does not apply is passed without
    // a value.
    std::vector<obsfile::DetailEdit> edits;
    if (event) {
        const auto result = fit.verdict == lightcurve::Verdict::Positive ? obsfile::Result::Positive
                                                                         : obsfile::Result::Unsure;
        edits = {{QStringLiteral("result"), obsfile::ResultText(result)},
                 {QStringLiteral("sigmaD"), number(WrittenSigma(fit.D.sigma))},
                 {QStringLiteral("sigmaR"), number(WrittenSigma(fit.R.sigma))},
                 {QStringLiteral("detectable"), std::nullopt}};
    } else {
        edits = {{QStringLiteral("result"), obsfile::ResultText(obsfile::Result::Negative)},
                 {QStringLiteral("sigmaD"), std::nullopt},
                 {QStringLiteral("sigmaR"), std::nullopt},
                 {QStringLiteral("detectable"), fit.shortestDetectable
                                                    ? number(WrittenDetectable(*fit.shortestDetectable))
                                                    : std::nullopt}};
    }
    return obsfile::EditRecordDetails(timed, edits, error);
}

namespace {

// The line holds what LineWithFit writes for the fit: its times, its result and, for a
// negative, its detectable=.
bool HoldsFit(const QString& line, const lightcurve::EventFit& fit) {
    QString unused;
    const std::optional<QString> written = LineWithFit(line, fit, &unused);
    if (!written)
        return false;
    // Both sides are read back from text, so the fit has gone through the same rounding and exact
    // comparison works: a fitted 3723.496 is written as 1 2 3.50 and equals a typed 3.5. The
    // sigmas are not compared, so editing those alone does not matter here.
    const Ends typed = TypedEnds(line), fitted = TypedEnds(*written);
    if (typed.D != fitted.D || typed.R != fitted.R)
        return false;
    const obsfile::RecordDetails now = obsfile::ParseRecordDetails(line);
    const obsfile::RecordDetails then = obsfile::ParseRecordDetails(*written);
    return now.result == then.result && (IsEvent(fit) || now.detectable == then.detectable);
}

// Both show an event: each typed end against the fit's, in σ.
Comparison CompareEnds(const Ends& typed, const lightcurve::EventFit& fit) {
    Comparison c;
    QStringList parts;
    bool beyond = false;
    const auto compare = [&](const std::optional<double>& t, const lightcurve::Edge& edge,
                             std::optional<double>& into, const char* name) {
        // An end without a typed time is left out of the text and the verdict; the caller makes
        // sure that at least one is there.
        if (!t)
            return;
        // Positive when typed later than fitted. The typed time is rounded as well, so its
        // rounding error joins the fit's. A difference of 0.35 s with a fit error of 0.1 gives
        // about 3.5 and differs; exactly 3 still agrees.
        into = Difference(*t, edge.time) / std::hypot(edge.sigma, RoundingSigma());
        beyond = beyond || std::abs(*into) > 3.0;
        parts << Sigmas(name, *into);
    };
    compare(typed.D, fit.D, c.sigmasD, "D");
    compare(typed.R, fit.R, c.sigmasR, "R");
    c.kind = beyond ? Comparison::Kind::Differs : Comparison::Kind::Agrees;
    const QString ends = parts.join(QStringLiteral(", "));
    c.text =
        beyond ? QCoreApplication::translate("lightcurvetimes", "Differs from the light curve: %1").arg(ends)
               : QCoreApplication::translate("lightcurvetimes", "Agrees with the light curve: %1").arg(ends);
    return c;
}

} // namespace

Comparison Compare(const QString& line, const lightcurve::EventFit& fit) {
    Comparison c;
    // Asked first, since a line filled from the fit would otherwise be reported as merely agreeing
    // with it.
    if (HoldsFit(line, fit)) {
        c.kind = Comparison::Kind::FromCurve;
        c.text = QCoreApplication::translate("lightcurvetimes", "Times from the light curve's fit (%1)")
                     .arg(lightcurve::VerdictName(fit.verdict));
        return c;
    }
    const Ends typed = TypedEnds(line);
    const bool typedEvent = typed.D || typed.R;
    if (IsEvent(fit) && typedEvent)
        return CompareEnds(typed, fit);
    // An event on both sides has returned above, so what is left is one on a single side, which
    // differs, or on neither, which agrees. A typed event here therefore means that the fit shows
    // none.
    c.kind = typedEvent != IsEvent(fit) ? Comparison::Kind::Differs : Comparison::Kind::Agrees;
    if (typedEvent)
        c.text =
            QCoreApplication::translate("lightcurvetimes", "Differs from the light curve: it shows no event");
    else if (IsEvent(fit))
        c.text = QCoreApplication::translate("lightcurvetimes",
                                             "Differs from the light curve: it shows an event (%1)")
                     .arg(lightcurve::VerdictName(fit.verdict));
    else
        c.text = QCoreApplication::translate("lightcurvetimes", "Agrees with the light curve: no event");
    return c;
}

} // namespace lightcurvetimes
