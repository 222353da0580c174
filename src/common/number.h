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
inline double LeadingNumber(QStringView text);

/// Rounds a 64-bit float to the nearest whole number, halves to even, into a 16-bit signed
/// integer. Returns nothing when the value does not fit (or is not finite), so the caller decides
/// instead of meeting undefined behaviour.
std::optional<int16_t> RoundToInt16(double value);

namespace detail {

// Powers of ten that a double holds exactly, as far as PlainDecimal needs them.
inline constexpr double ExactPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
inline constexpr int MaxExactDigits = 15; // any whole number of 15 digits is below 2^53

inline bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

// The common case in one pass with no buffer: [sign] digits [. digits], blanks anywhere, no
// exponent, at most 15 digits; the leading blanks and the sign are taken in the same loop (a
// sign counts only before any digit, period or other sign). The digits then form a whole number
// m below 2^53, and m / 10^k (both exact doubles) is one correctly rounded division: the value
// std::from_chars gives (Clinger's fast path). Returns false for anything else, which ScanPrefix
// reads. Inline, as the reduction reads thirteen numbers from every line.
inline bool PlainDecimal(QStringView text, double& value) {
    uint64_t mantissa = 0; // wraps harmlessly past 15 digits: the text then goes elsewhere
    int digits = 0;
    int digitsBeforePoint = -1; // -1 while no period has been read
    bool sign = false, negative = false;
    const char16_t* const end = text.utf16() + text.size();
    for (const char16_t* p = text.utf16(); p != end; ++p) {
        const char16_t c = *p;
        const unsigned digit = unsigned(c) - u'0';
        if (digit <= 9) {
            mantissa = mantissa * 10 + digit;
            ++digits;
        } else if (IsBlank(c)) {
            continue; // skipped wherever they stand
        } else if (c == u'.' && digitsBeforePoint < 0) {
            digitsBeforePoint = digits;
        } else if ((c == u'+' || c == u'-') && !sign && digits == 0 && digitsBeforePoint < 0) {
            sign = true;
            negative = c == u'-';
        } else if (c == u'e' || c == u'E') {
            return false; // perhaps an exponent: the general scan decides
        } else {
            break;
        }
    }
    if (digits > MaxExactDigits)
        return false;
    const int fractionDigits = digitsBeforePoint < 0 ? 0 : digits - digitsBeforePoint;
    value = digits == 0 ? 0.0 : double(mantissa) / ExactPowersOfTen[fractionDigits];
    if (negative && digits != 0)
        value = -value;
    return true;
}

// The whole rule, for the texts PlainDecimal leaves: exponents, long digit strings.
double ScanPrefix(QStringView text);

} // namespace detail

inline double LeadingNumber(QStringView text) {
    double value;
    return detail::PlainDecimal(text, value) ? value : detail::ScanPrefix(text);
}

} // namespace common
