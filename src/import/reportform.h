#pragma once

#include "import/batch.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Observers' text report forms (version 2.x: one `#Key: value` line per field). One form gives
// one record; see ReadReportForm for what each field becomes.
namespace import {

/// The keys of the form, in the form's order.
const QStringList& ReportKeys();

/// Whether the first line that is not blank names the report form ("... ASTEROIDAL OCCULTATION
/// - REPORT FORM ...", in any case).
bool IsReportForm(const QString& firstLine);

/// Reads the bytes of one form (UTF-8 or Windows-1252; LF, CR LF or CR; a byte-order mark).
/// A line `#Key: value` with a known key gives that field (a key given twice: the last one holds,
/// with a warning); every other line is skipped. `file` names the form in problems. A text
/// that is not a report form gives a problem and no record.
ImportBatch ReadReportForm(const QByteArray& bytes, const QString& file);

/// Reads every path: a file as one form (a file that cannot be read or is no report form is a
/// problem), a folder as each of its files in name order (files there that are no report form
/// are left out with a warning). Nothing is changed anywhere.
ImportBatch ReadReportFiles(const QStringList& paths);

} // namespace import
