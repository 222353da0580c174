#include "common/number.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace common {

namespace {

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}
bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Walks the text, skipping blanks, and copies the characters of the numeric prefix into an
// ASCII buffer that std::from_chars can read.
class PrefixScanner {
public:
    explicit PrefixScanner(QStringView text) : text_(text) {}

    QChar peek() {
        while (pos_ < text_.size() && isBlank(text_[pos_]))
            ++pos_;
        return pos_ < text_.size() ? text_[pos_] : QChar();
    }
    void take(std::string& out) { out += char(text_[pos_++].unicode()); }
    int digits(std::string& out) {
        int n = 0;
        while (isDigit(peek())) {
            take(out);
            ++n;
        }
        return n;
    }
    qsizetype pos() const { return pos_; }
    void rewind(qsizetype pos) { pos_ = pos; }

private:
    QStringView text_;
    qsizetype pos_ = 0;
};

// Powers of ten that a double holds exactly, as far as PlainDecimal needs them.
constexpr double ExactPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
constexpr int MaxExactDigits = 15; // any whole number of 15 digits is below 2^53

// The common case in one pass with no buffer: [sign] digits [. digits], blanks anywhere, no
// exponent, at most 15 digits. The digits then form a whole number m below 2^53, and m / 10^k
// (both exact doubles) is one correctly rounded division: the value std::from_chars gives
// (Clinger's fast path). Returns false for anything else, which the general scan reads.
bool PlainDecimal(QStringView text, double& value) {
    const char16_t* p = text.utf16();
    const char16_t* const end = p + text.size();
    while (p != end && (*p == u' ' || *p == u'\t'))
        ++p;
    bool negative = false;
    if (p != end && (*p == u'+' || *p == u'-'))
        negative = *p++ == u'-';
    uint64_t mantissa = 0; // wraps harmlessly past 15 digits: the text then goes elsewhere
    int digits = 0, fractionDigits = 0;
    bool fraction = false;
    for (; p != end; ++p) {
        const unsigned digit = unsigned(*p) - u'0';
        if (digit <= 9) {
            mantissa = mantissa * 10 + digit;
            ++digits;
            fractionDigits += fraction;
        } else if (*p == u'.' && !fraction) {
            fraction = true;
        } else if (*p == u'e' || *p == u'E') {
            return false; // perhaps an exponent: the general scan decides
        } else if (*p != u' ' && *p != u'\t') {
            break;
        }
    }
    if (digits > MaxExactDigits)
        return false;
    value = digits == 0 ? 0.0 : double(mantissa) / ExactPowersOfTen[fractionDigits];
    if (negative && digits != 0)
        value = -value;
    return true;
}

// The whole rule, for the texts PlainDecimal leaves: exponents, long digit strings. Out of
// line, so that the common path does not pay for the buffer on its way in and out.
Q_NEVER_INLINE double ScanPrefix(QStringView text) {
    PrefixScanner scan(text);
    std::string buf;
    QChar c = scan.peek();
    bool negative = false;
    if (c == u'+' || c == u'-') {
        negative = c == u'-';
        scan.take(buf);
        buf.clear(); // from_chars takes no '+'; the sign is applied at the end
    }
    int mantissaDigits = scan.digits(buf);
    if (scan.peek() == u'.') {
        scan.take(buf);
        mantissaDigits += scan.digits(buf);
    }
    if (mantissaDigits == 0)
        return 0.0;

    QChar e = scan.peek();
    if (e == u'e' || e == u'E') {
        const qsizetype mark = scan.pos();
        const size_t keep = buf.size();
        scan.take(buf);
        QChar s = scan.peek();
        if (s == u'+' || s == u'-')
            scan.take(buf);
        if (scan.digits(buf) == 0) { // "2e", "2e-": the exponent does not count
            buf.resize(keep);
            scan.rewind(mark);
        }
    }

    double value = 0.0;
    const auto [end, ec] = std::from_chars(buf.data(), buf.data() + buf.size(), value);
    (void)end;
    if (ec != std::errc() || !std::isfinite(value))
        return 0.0;
    return negative ? -value : value;
}

} // namespace

double LeadingNumber(QStringView text) {
    double value;
    return PlainDecimal(text, value) ? value : ScanPrefix(text);
}

std::optional<int16_t> RoundToInt16(double value) {
    if (!std::isfinite(value))
        return std::nullopt;
    const double r = std::nearbyint(value); // the default rounding mode: halves to even
    if (r < -32768.0 || r > 32767.0)
        return std::nullopt;
    return static_cast<int16_t>(r);
}

} // namespace common
