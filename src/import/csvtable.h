#pragma once

#include "import/batch.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Tables of records as comma-separated values: a header row naming the columns, then one row per
// record. Columns: no, name, longitude, latitude, altitude, D, R (the record's columns), sigmaD,
// sigmaR, result, start, end, exposure, datum, offset, fit, clock, lightcurve, lccolumn,
// lctime, lcdelay, lcraw, detectable (the details of those keys, as written) and other (the remaining detail
// items, verbatim, separated by blanks).
namespace import {

/// The column names, in the order a table is written.
const QStringList& TableColumns();

/// Reads a table (UTF-8 or Windows-1252, a byte-order mark allowed). The header row names the
/// columns in any order and case; columns it does not name are empty, unknown ones are left out
/// with a warning. A first line `sep=X` makes X the separator; with `;` a decimal comma is read
/// as the point. A cell of an apostrophe and a formula-like text (as WriteTable writes one) is
/// read as that text. Angles are decimal degrees or "d m s", times "h:m:s"; the texts of the columns
/// are kept as written. A value that does not read or does not fit is a problem of its row.
ImportBatch ReadTable(const QByteArray& bytes, const QString& file);

/// Reads the file at `path` as above; a file that cannot be read is a problem.
ImportBatch ReadTableFile(const QString& path);

/// Whether a spreadsheet would take the cell for a formula: it begins with =, +, -, @, a tab or
/// a CR and is not a number, an angle "d m s" or a time "h:m:s".
bool FormulaLike(const QString& cell);

/// Whether WriteTable puts an apostrophe before the cell: a formula-like one, or one of an
/// apostrophe and a formula-like text (which ReadTable would otherwise take the apostrophe off).
/// ReadTable takes off the first apostrophe of a cell whose rest needs one.
bool NeedsApostrophe(const QString& cell);

/// The table of list lines, each column holding its field's own text (trimmed), so that reading
/// it back gives the same lines. UTF-8 with a byte-order mark, rows ended by CR LF, fields
/// quoted only where they must be. A formula-like cell is written quoted, behind an apostrophe
/// ("'=HYPERLINK(...)"), which ReadTable takes off again.
QByteArray WriteTable(const QStringList& lines);

/// Saves the table with common::SaveWholeFile (only onto a regular file, atomic, metadata kept);
/// false and the reason in *error on failure (the old file stays).
bool WriteTableFile(const QString& path, const QStringList& lines, QString* error);

} // namespace import
