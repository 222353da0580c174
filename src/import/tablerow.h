#pragma once

#include "import/batch.h"

#include "obsfile/detailkeys.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// One row of a record table and its cells, both ways (used by csvread.cpp and csvwrite.cpp).
namespace import {

/// For each column of TableColumns(), the index of its cell in a row, or -1.
struct TableHeader {
    std::vector<int> cellOf;
    std::vector<int> moreOther; ///< the cells of further `other` columns, whose items are kept too
    bool duplicated = false;    ///< a column is named twice: every row is marked as a problem
};

/// The header row; unknown names are warnings, a row naming no column is a problem and nothing.
/// A column named twice is a problem of the table, on this line: the first of the two is read
/// (of `other`, every one), and each row is marked, so that none is added unless all are.
std::optional<TableHeader> ReadTableHeader(const QStringList& cells, const QString& file, int line,
                                           ImportBatch& batch);

/// Appends the record of one row and its problems to `batch`.
void ReadTableRow(const TableHeader& header, const QStringList& cells, const QString& file, int line,
                  bool decimalComma, ImportBatch& batch);

/// The cells of a list line in the order of TableColumns().
QStringList TableCells(const QString& line);

/// The detail keys, each with a column of its own, in the order new keys take on a line.
std::vector<obsfile::RecordKey> DetailKeyOrder();

/// The column of TableColumns() that holds the key.
int DetailColumn(obsfile::RecordKey key);

} // namespace import
