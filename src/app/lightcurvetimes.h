#pragma once

#include "lightcurve/eventfit.h"
#include "lightcurve/lightcurve.h"

#include <QString>

#include <optional>

// Between a record line and the fit of its light curve: where the curve is and how it is read,
// the fit of the file (what a worker runs), the line that takes the fit's times, and how the
// typed times compare with the fit's.
namespace lightcurvetimes {

/// A record's light curve: the file and how to read it.
struct Source {
    QString path; ///< absolute, or as typed when the observation file has no folder yet
    lightcurve::ReadOptions options;
    bool operator==(const Source& other) const;
};

/// The light curve that `line` names with lightcurve= (and lccolumn=, lctime=, lcdelay=,
/// lcraw=), its path taken from the folder of `obsFilePath` when it is relative; nothing when
/// the line names none.
std::optional<Source> SourceOf(const QString& obsFilePath, const QString& line);

/// A light curve read and fitted.
struct Outcome {
    lightcurve::ReadResult read;
    std::optional<lightcurve::EventFit> fit; ///< none when the curve did not read
};

/// Reads and fits the file of `source`: a function of values, for a worker thread.
Outcome FitSource(const Source& source);

/// The file holds times to this many seconds (the seconds field "SS.ss").
inline constexpr double TimeStep = 0.01;

/// The σ written for an end: the fit's σ with the error of rounding the time to TimeStep
/// (TimeStep / √12) added in quadrature, rounded up to the next 0.001 s.
double WrittenSigma(double fitSigma);

/// The detectable= written for the shortest detectable event: rounded up to the next 0.001 s.
double WrittenDetectable(double seconds);

/// The hour, minute and seconds field texts ("21", "6", "5.80") of `seconds` after 0h UT, rounded
/// to TimeStep; a time past midnight is of the next day (86405.8: "0", "0", "5.80").
struct TimeFields {
    QString hours, minutes, seconds;
};
TimeFields FieldsOf(double seconds);

/// `line` with the fit's times: for a positive or unsure fit D and R (to TimeStep), sigmaD and
/// sigmaR (WrittenSigma) and result=; for a negative the times and their σ cleared, result=negative,
/// and detectable= set to the shortest detectable event (rounded up to 0.001 s) or cleared when
/// the curve would show none. Nothing, with the sentence in *error, when the line cannot take
/// details (other text after its columns).
std::optional<QString> LineWithFit(const QString& line, const lightcurve::EventFit& fit, QString* error);

/// How a record's typed times stand to its light curve's fit.
struct Comparison {
    enum class Kind {
        FromCurve, ///< the line holds what LineWithFit writes for the fit's times and result
        Agrees,    ///< every typed end within 3σ of the fit's
        Differs,   ///< an end beyond 3σ, or an event on one side only
    };
    Kind kind = Kind::Agrees;
    std::optional<double> sigmasD, sigmasR; ///< (typed − fit) / σ, for an end both have
    QString text;                           ///< one line for a tool tip
};

/// Compares the typed times of `line` with `fit`. σ is the fit's σ with the rounding of the
/// typed time (as WrittenSigma, not rounded up). A positive or unsure fit against a record without
/// times, and a negative one against a record with a time, differ.
Comparison Compare(const QString& line, const lightcurve::EventFit& fit);

} // namespace lightcurvetimes
