#pragma once

#include "obsfile/records.h"
#include "reduce/reduce.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The results of an event as plain text a person reads, or pastes into an e-mail: the program and
// its version, the event, the observer table and the chord ends on the fundamental plane.
namespace import {

struct ResultsInput {
    obsfile::EventHeader event;
    QStringList lines; ///< the list lines, in list order
    const reduce::Reduction* reduction = nullptr;
    const reduce::Centre* centre = nullptr;
    QStringList fitSection; ///< lines of the fit and its residuals, when there is a fit
};

/// The report, lines ended by LF. Columns are padded with blanks for a fixed-pitch font; a
/// number of km has three decimals; an end without a time shows "-".
QString ResultsReport(const ResultsInput& input);

/// The same as one JSON object (UTF-8): "producer" (the program and its version), the event, each
/// observer with its fields as written, its result, its detail items as texts and its chord ends
/// [x, y] in km (null without a time), and the centre. Numbers are written so that they read back to the same
/// float.
QByteArray ResultsJson(const ResultsInput& input);

/// The result of a record as the report shows it: its result= key, else "positive" when it has a
/// time, "negative" when it has an observing interval, else "-".
QString RecordResult(const QString& line);

} // namespace import
