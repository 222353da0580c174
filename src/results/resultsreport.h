#pragma once

#include "fit/report.h"
#include "obsfile/records.h"
#include "reduce/reduce.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The results of an event as plain text a person reads, or pastes into an e-mail: the program and
// its version, the event, the observer table, the chord ends on the fundamental plane and the
// ellipse fit when there is one.
namespace results {

struct ResultsInput {
    obsfile::EventHeader event;
    QStringList lines; ///< the list lines, in list order
    const reduce::Reduction* reduction = nullptr;
    const reduce::Centre* centre = nullptr;
    const fit::Report* fit = nullptr; ///< the fit of this reduction, when there is one
};

/// The report, lines ended by LF. Columns are padded with blanks for a fixed-pitch font; a
/// number of km has three decimals; an end without a time shows "-". With a fit, its section
/// (fit::Table) ends the report.
QString ResultsReport(const ResultsInput& input);

/// The same as one JSON object (UTF-8, ending in a line feed): "producer" (the program and its
/// version), the event, each observer with its fields as written, its result, its detail items as
/// texts and its chord ends [x, y] in km (null without a time), the centre, and last "fit": the
/// fit's object (fit::WriteJson), or null without a fit. Numbers are written so that they read
/// back to the same float or double.
QByteArray ResultsJson(const ResultsInput& input);

/// The observers as Copy Observer List puts them on the clipboard: a header row, then for each
/// line its number, name, longitude, latitude, altitude and the times of disappearance and
/// reappearance ("-" without), in columns as the report's, every row ended by CR LF.
QString ObserverListText(const QStringList& lines);

/// The first cells of a record's row in the observer tables: its number, name, longitude,
/// latitude ("d m s"), altitude and the times of disappearance and reappearance (H:M:S with two
/// digits a part, "-" without a time), blanks trimmed.
QStringList RecordCells(const QString& line);

/// The result of a record as the report shows it: its result= key, else "positive" when it has a
/// time, "negative" when it has an observing interval, else "-".
QString RecordResult(const QString& line);

} // namespace results
