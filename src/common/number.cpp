#include "common/number.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace common {

namespace {

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Walks the text, skipping blanks, and copies the characters of the numeric prefix into an
// ASCII buffer that std::from_chars can read.
class PrefixScanner {
public:
    explicit PrefixScanner(QStringView text) : text_(text) {}

    QChar peek() {
        while (pos_ < text_.size() && detail::IsBlank(text_[pos_].unicode()))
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

} // namespace

namespace detail {

double ScanPrefix(QStringView text) {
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

} // namespace detail

std::optional<int16_t> RoundToInt16(double value) {
    if (!std::isfinite(value))
        return std::nullopt;
    const double r = std::nearbyint(value); // the default rounding mode: halves to even
    if (r < -32768.0 || r > 32767.0)
        return std::nullopt;
    return static_cast<int16_t>(r);
}

} // namespace common
