/*
 * Makes text fit for a terminal: TerminalText copies from the first character needing an escape
 * onward, and TerminalBytes encodes the result.
 */
#include "common/terminaltext.h"

namespace common {

namespace {

bool IsControl(char16_t c) {
    return c < 0x20 || (c >= 0x7f && c <= 0x9f);
}

// ArgumentText's escape of a byte that is not UTF-8: U+DC80 + (byte - 0x80).
bool IsByteEscape(char16_t c) {
    return c >= 0xdc80 && c <= 0xdcff;
}

QString Hex(unsigned value) {
    return QStringLiteral("\\x%1").arg(value, 2, 16, QLatin1Char('0'));
}

} // namespace

QString TerminalText(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && !IsControl(text[i].unicode()) && !IsByteEscape(text[i].unicode()))
        ++i;
    if (i == text.size())
        return text;
    QString out = text.left(i);
    for (; i < text.size(); ++i) {
        // The byte-escape range also holds low halves of real pairs: U+1F480 is D83D DC80 and is
        // copied whole, while a lone U+DCFF gives DCFF - DC80 + 80, so \xff.
        const char16_t c = text[i].unicode();
        if (IsControl(c))
            out += Hex(c);
        else if (IsByteEscape(c) && !(i > 0 && QChar::isHighSurrogate(text[i - 1].unicode())))
            out += Hex(c - 0xdc80 + 0x80);
        else
            out += text[i];
    }
    return out;
}

QByteArray TerminalBytes(const QString& text) {
    return TerminalText(text).toUtf8();
}

} // namespace common
