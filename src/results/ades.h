#pragma once

#include "results/astrometryreport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

// The body's astrometry as one ADES occultation record (the IAU's Astrometry Data Exchange
// Standard, 2022): mode OCC at the geocentric station 244, in the XML of the submission schema or
// in the pipe-separated form.
namespace results {

/// Who submits, measured and observed with what: the obsContext beyond the observatory.
struct AdesContext {
    QString submitter;     ///< a name, required
    QString institution;   ///< optional
    QStringList measurers; ///< at least one name
    QString design;        ///< of the telescope, required ("Reflector", "multiple")
    QString aperture;      ///< m, a positive decimal of at most 6 characters, required
    QString detector;      ///< required ("CMOS", "CCD", "Video")
};

/// Why the context cannot go into a record, one sentence per fault (a required entry empty, an
/// entry of more characters than ADES allows or with a '|', an aperture that is no positive
/// decimal); empty when it can.
QStringList ContextProblems(const AdesContext& context);

/// The body's MPC identifier from the header's asteroid text: permID for a number ("(174567)
/// Varda", "433 Eros", "433"), provID for a provisional designation ("2002 MS4"). Nothing, with
/// the sentence in *error, for a text that holds neither.
std::optional<std::pair<QString, QString>> AdesIdentifier(const QString& asteroid, QString* error);

/// The record's fields in the schema's order, as name and text: permID or provID, mode, stn,
/// obsTime, raStar, decStar, deltaRA, deltaDec, rmsRA, rmsDec, rmsCorr, astCat, remarks; each
/// within the field widths of the schema. Nothing, with the sentence in *error, without an
/// astrometry, without a catalogue= or without a usable identifier.
std::optional<std::vector<std::pair<QString, QString>>> AdesFields(const AstrometryReport& report,
                                                                   const QString& asteroid, QString* error);

/// The whole submission, XML or PSV, with the obsContext (the observers are the records' names,
/// in list order, each once). Nothing, with the sentence in *error, as AdesFields, or when
/// ContextProblems finds a fault.
std::optional<QByteArray> AdesXml(const AstrometryReport& report, const QString& asteroid,
                                  const AdesContext& context, const QStringList& observers, QString* error);
std::optional<QByteArray> AdesPsv(const AstrometryReport& report, const QString& asteroid,
                                  const AdesContext& context, const QStringList& observers, QString* error);

} // namespace results
