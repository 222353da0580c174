#include "common/columns.h"

namespace common {

namespace {

bool hasSurrogates(QStringView text) {
    for (QChar c : text)
        if (c.isSurrogate())
            return true;
    return false;
}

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

qsizetype CharCount(QStringView text) {
    if (!hasSurrogates(text))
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

QString Columns(QStringView line, qsizetype first, qsizetype width) {
    if (first < 1 || width <= 0)
        return {};
    const qsizetype b = offsetOf(line, first - 1);
    const qsizetype e = offsetOf(line, first - 1 + width);
    return line.sliced(b, e - b).toString();
}

QString FromColumn(QStringView line, qsizetype first) {
    if (first < 1)
        first = 1;
    return line.sliced(offsetOf(line, first - 1)).toString();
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
