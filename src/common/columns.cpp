#include "common/columns.h"

#include <cstdint>
#include <cstring>

namespace common {

namespace {

// UTF-16 offset of the character with index `chars` (0-based); the text's size when the text
// is shorter. A lone surrogate counts as one character. Walks only as far as it needs to.
qsizetype offsetOf(QStringView text, qsizetype chars) {
    qsizetype i = 0;
    for (qsizetype n = 0; n < chars && i < text.size(); ++n) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            i += 2;
        else
            i += 1;
    }
    return i;
}

} // namespace

bool HasSurrogates(QStringView text) {
    // Four UTF-16 units in each 64-bit word. A surrogate is a unit from 0xD800 to 0xDFFF. First
    // all units are or-ed together: where no lane of that reaches 0xD800, no unit does, which
    // settles nearly every text (all of it below U+D800) in one load and one or a word.
    constexpr uint64_t Ones = 0x0001000100010001u, Highs = 0x8000800080008000u;
    constexpr uint64_t Lows = 0x7FFF7FFF7FFF7FFFu, ToHigh = 0x2800280028002800u; // 0x5800 + 0x2800 = 0x8000
    constexpr uint64_t Top = 0xF800F800F800F800u, Surrogate = 0xD800D800D800D800u;
    const char16_t* p = text.utf16();
    const qsizetype n = text.size();
    uint64_t all = 0;
    qsizetype i = 0;
    for (; i + 4 <= n; i += 4) {
        uint64_t word;
        std::memcpy(&word, p + i, sizeof word);
        all |= word;
    }
    for (; i < n; ++i)
        all |= p[i];
    if ((((all & Lows) + ToHigh) & all & Highs) == 0)
        return false;
    // A unit is a surrogate when its top five bits are 11011, so its lane of x below is zero;
    // the test for a zero lane is exact for "any lane".
    auto zeroLane = [](uint64_t x) { return (x - Ones) & ~x & Highs; };
    for (i = 0; i + 4 <= n; i += 4) {
        uint64_t word;
        std::memcpy(&word, p + i, sizeof word);
        if (zeroLane((word & Top) ^ Surrogate))
            return true;
    }
    for (; i < n; ++i)
        if (QChar::isSurrogate(p[i]))
            return true;
    return false;
}

qsizetype CharCount(QStringView text) {
    if (!HasSurrogates(text))
        return text.size();
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++n) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            i += 2;
        else
            i += 1;
    }
    return n;
}

QStringView TrimSpaces(QStringView text) {
    qsizetype b = 0, e = text.size();
    while (b < e && text[b] == u' ')
        ++b;
    while (e > b && text[e - 1] == u' ')
        --e;
    return text.sliced(b, e - b);
}

QString LeftField(QStringView text, qsizetype width) {
    const QStringView t = TrimSpaces(text);
    const qsizetype n = CharCount(t);
    if (n >= width)
        return t.left(offsetOf(t, width)).toString();
    return t.toString() + QString(width - n, u' ');
}

QString RightField(QStringView text, qsizetype width) {
    const QStringView t = TrimSpaces(text);
    const qsizetype n = CharCount(t);
    if (n >= width)
        return t.sliced(offsetOf(t, n - width)).toString();
    return QString(width - n, u' ') + t.toString();
}

QStringView ColumnsView(QStringView line, qsizetype first, qsizetype width) {
    if (first < 1 || width <= 0)
        return {};
    const qsizetype b = offsetOf(line, first - 1);
    return line.sliced(b, offsetOf(line.sliced(b), width));
}

QStringView FromColumnView(QStringView line, qsizetype first) {
    if (first < 1)
        first = 1;
    return line.sliced(offsetOf(line, first - 1));
}

QString Columns(QStringView line, qsizetype first, qsizetype width) {
    return ColumnsView(line, first, width).toString();
}

QString FromColumn(QStringView line, qsizetype first) {
    return FromColumnView(line, first).toString();
}

int CompareByCode(QStringView a, QStringView b) {
    // UTF-16 order equals code-point order except where a surrogate (U+10000 and above) meets
    // U+E000..U+FFFF; decode only when that can matter.
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        char32_t ca = a[i].unicode(), cb = b[j].unicode();
        if (a[i].isHighSurrogate() && i + 1 < a.size() && a[i + 1].isLowSurrogate())
            ca = QChar::surrogateToUcs4(a[i], a[i + 1]), ++i;
        if (b[j].isHighSurrogate() && j + 1 < b.size() && b[j + 1].isLowSurrogate())
            cb = QChar::surrogateToUcs4(b[j], b[j + 1]), ++j;
        if (ca != cb)
            return ca < cb ? -1 : 1;
        ++i, ++j;
    }
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}

} // namespace common
