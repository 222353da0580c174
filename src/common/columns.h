#pragma once

#include <QString>
#include <QStringView>

// Fixed-column text. Columns are 1-based and count characters (Unicode code points), not
// bytes or UTF-16 units, so a name such as "Müller" or one with a character outside the Basic
// Multilingual Plane keeps every later column in place.
namespace common {

/// True when the text holds a UTF-16 surrogate (paired or lone): only then do its characters
/// and its UTF-16 units differ in number.
bool HasSurrogates(QStringView text);

/// Number of characters (code points) in the text.
qsizetype CharCount(QStringView text);

/// The text without leading and trailing spaces (spaces only: tabs and other blanks stay).
QStringView TrimSpaces(QStringView text);

/// A left-justified field: the text trimmed of spaces, spaces appended, the first `width`
/// characters kept.
QString LeftField(QStringView text, qsizetype width);

/// A right-justified field: the text trimmed of spaces, spaces put in front, the last `width`
/// characters kept.
QString RightField(QStringView text, qsizetype width);

/// The characters of `line` in columns first .. first + width - 1 (1-based). Where the line is
/// shorter, what exists of those columns, possibly nothing. A view into `line`: nothing is
/// copied, and it lives as long as the line's text.
QStringView ColumnsView(QStringView line, qsizetype first, qsizetype width);

/// The characters of `line` from column `first` (1-based) to its end; empty when shorter. A
/// view into `line`.
QStringView FromColumnView(QStringView line, qsizetype first);

/// ColumnsView as a text of its own.
QString Columns(QStringView line, qsizetype first, qsizetype width);

/// FromColumnView as a text of its own.
QString FromColumn(QStringView line, qsizetype first);

/// Compares two texts character by character by code point; a text that is a prefix of the
/// other comes first. Negative, zero or positive like std::strcmp.
int CompareByCode(QStringView a, QStringView b);

} // namespace common
