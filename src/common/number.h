#pragma once

#include <QStringView>

#include <cstdint>
#include <optional>

namespace common {

/// Reads a number from text by the program's leading-number rule.
///
/// Leading blanks (spaces and tabs) are skipped; then the longest prefix of the form
/// [sign] digits [. digits] [e|E [sign] digits] is read, skipping blanks inside it. The
/// decimal separator is always the period, whatever the locale. An exponent counts only when
/// at least one digit follows it ("2e" reads as 2). Only ASCII digits count.
///
/// Returns the value as a 64-bit float, correctly rounded. Text that does not begin with a
/// number reads as 0 ("abc", "", "-", ".", "--5", "nan", "inf"). A value outside the range of a
/// 64-bit float ("1e999", or "1e-999" below the smallest denormal) also reads as 0, so a
/// computation never receives inf or NaN from text.
double LeadingNumber(QStringView text);

/// Rounds a 64-bit float to the nearest whole number, halves to even, into a 16-bit signed
/// integer. Returns nothing when the value does not fit (or is not finite), so the caller decides
/// instead of meeting undefined behaviour.
std::optional<int16_t> RoundToInt16(double value);

} // namespace common
