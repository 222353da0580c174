#pragma once

#include "lightcurve/lightcurve.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The rows of a light-curve file and the columns the reader takes from its header.
namespace lightcurve::detail {

struct Row {
    QStringList cells;
    int line = 0; ///< 1-based line of the file the row begins on
};

struct Table {
    QStringList header; ///< column names, trimmed
    int headerLine = 0;
    std::vector<Row> rows; ///< rows that are not blank, in file order
};

/// The header row and the rows of `text`, comment lines (first non-blank character `#`) and
/// blank lines left out. Nothing, with a problem, when a quoted field does not end or there is
/// no header row.
std::optional<Table> ParseTable(const QString& text, Message* problem);

struct Columns {
    int time = -1;       ///< -1: none
    int signal = -1;     ///< -1: none
    int background = -1; ///< -1: none
    int frame = -1;      ///< the first whose name starts with "frame"; -1: none
};

/// The time, signal and background columns of `header` as ReadLightCurve chooses them; the
/// background column is the signal's own ("signal" replaced by "background", case-insensitive),
/// else the first whose name starts with "background".
Columns ChooseColumns(const QStringList& header, const QString& signalName);

} // namespace lightcurve::detail
