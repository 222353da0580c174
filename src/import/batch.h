#pragma once

#include "obsfile/records.h"

#include <QString>
#include <QStringList>

#include <vector>

// What an import has read before anything is added: one record per report or table row, and
// every problem and warning by file and line. Reading never changes an event; the caller shows
// the lists and then chooses what to add (see import/plan.h).
namespace import {

/// Something the user should know about one file.
struct Problem {
    QString file;            ///< the file as given to the reader
    int line = 0;            ///< 1-based line of the file; 0: the file as a whole
    QString text;            ///< one sentence, without the file and line
    int record = -1;         ///< index into ImportBatch::records of the record it concerns; -1: none
    bool unreadable = false; ///< the file could not be read at all: no choice imports past it
};

/// "file:line: text", or "file: text" for line 0.
QString ProblemText(const Problem& problem);

/// What a report says about the event (empty: not given), with the lines it was read from.
struct EventFields {
    int year = 0, month = 0, day = 0; ///< all 0 when the report gives no date that reads
    int dateLine = 0;
    QString star;
    int starLine = 0;
    QString asteroid;
    int asteroidLine = 0;
};

/// One record as it will be added: fields that fit their columns and the detail items.
struct ImportedRecord {
    QString file;
    int line = 0;   ///< the line the record was read from (a table row, a report's observer line)
    QString number; ///< record number text of a table's `no` column; empty: numbered when added
    obsfile::ObservationRecord record; ///< every field already fits its width
    QStringList details;               ///< `key=value` items, in the order they are written
    EventFields event;
    bool hasProblem = false; ///< some problem names this record
    /// The file a relative lightcurve= among `details` starts from (a report's own); empty: the
    /// item names its file from the event's folder already (a table's cell).
    QString curveBase;
};

struct ImportBatch {
    std::vector<ImportedRecord> records;
    std::vector<Problem> problems; ///< each one keeps its record (if any) out unless all are added
    std::vector<Problem> warnings; ///< told, but they keep nothing out

    /// Appends a problem and marks the record it names (when that record is already read; a
    /// reader that adds problems of the record it is building marks that record itself).
    void AddProblem(Problem problem);
    /// Whether some problem names record `index` (its mark: no search of the problems).
    bool HasProblem(int index) const { return records[size_t(index)].hasProblem; }
    /// Whether some file could not be read at all.
    bool AnyUnreadable() const;
    /// Appends another file's batch, moving its record indices along.
    void Append(ImportBatch other);
};

/// The list line of a record: the record number text of `number` (trimmed, right-justified in
/// 3 columns), the 57-character record text, and when there are items `|` and the items joined
/// by single spaces.
QString ListLine(const QString& number, const obsfile::ObservationRecord& record, const QStringList& items);

} // namespace import
