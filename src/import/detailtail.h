#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// The record details after column 60 of a list line: `|` at column 61, then `key=value` items
// separated by spaces.
namespace import {

/// The items of a line's details in their order; none when column 61 is not `|`. Runs of
/// spaces, spaces after `|` and at the end are allowed.
QStringList DetailItems(QStringView line);

/// The 60-column line followed, when there are items, by `|` and the items joined by single
/// spaces. A line shorter than 60 columns is filled with blanks first.
QString WithDetails(const QString& line60, const QStringList& items);

/// The key of an item ("sigmaD" for "sigmaD=0.04"); empty for an item without `=`.
QString ItemKey(QStringView item);

/// The value of an item (all after the first `=`).
QString ItemValue(QStringView item);

} // namespace import
