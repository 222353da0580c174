#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The three sorts of the observation list, on top of OrderList (listsort.h). Each moves whole
// lines and never changes a line's text.
namespace listsort {

/// The number sort's key: the leading number of the line's first three characters (0 when
/// they do not begin with a number or the line is shorter).
double NumberKey(const QString& line);

/// The name sort's key: the line from its 4th character (empty when shorter), compared by
/// character code (common::CompareByCode).
QString NameKey(const QString& line);

void SortByNumber(QStringList& lines);
void SortByName(QStringList& lines);

/// Orders the lines by `distances` (one per line, in the same order), exchanging each pair of
/// distances together with its lines. Does nothing when the sizes differ.
void SortByDistance(QStringList& lines, std::vector<float>& distances);

} // namespace listsort
