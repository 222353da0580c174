#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// Reading the values of report forms and tables into the texts of the record's columns and
// details. Every reader is strict: the whole text must read, or nothing is returned.
namespace import {

/// The text of a report or table file, decoded as Open decodes an observation file (Latin-1
/// should this Qt have no Windows-1252 codec, so that something can still be shown).
QString DecodeText(const QByteArray& bytes);

/// A number by the details' rule: an optional sign, digits, optionally a period and digits, no
/// exponent, no blanks. With `decimalComma` a comma may stand for the period. Returns the text
/// with a period as its decimal point.
std::optional<QString> StrictNumberText(QStringView text, bool decimalComma = false);

/// A whole number of digits only (no sign, no point).
std::optional<int> Digits(QStringView text);

/// A time "H:M:S" (H 0-23, M 0-59 whole, S from 0 to below 60 with decimals allowed), each part
/// kept as written apart from the decimal comma.
struct TimeText {
    QString h, m, s;
};
std::optional<TimeText> ReadTime(QStringView text, bool decimalComma = false);

/// A part of a time as the record's columns keep a typed one, without its leading zeros ("05.3"
/// gives "5.3", "00" gives "0"): the exported table writes every part in two digits, so both
/// imports take a part this way and 20:2:5.3 and 20:02:05.3 give one line.
QString WithoutLeadingZeros(const QString& part);

/// An angle: "d m s" (one to three numbers separated by blanks, colons or the marks ° ' ",
/// a sign before the degrees), or decimal degrees (one number with a point), which becomes
/// degrees, minutes and seconds of arc to 0.01". Minutes and seconds must be below 60. The parts
/// are kept as written (a leading "+" dropped); `degrees` is the signed value.
struct AngleText {
    QString d, m, s;
    double degrees = 0;
};
std::optional<AngleText> ReadAngle(QStringView text, bool decimalComma = false);

/// Numeric text made to fit `width` columns: unchanged when it fits; else without leading zeros;
/// else rounded to fewer decimals; else cut to its last `width` characters as the record's
/// columns cut it.
QString FitNumber(const QString& text, int width);

/// Text of a left-justified field of `width` columns: its first `width` characters.
QString FitText(const QString& text, int width);

} // namespace import
