#include "common/timetext.h"

#include "common/columns.h"

namespace common {

namespace {

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The length of the whole part of plain digits [. digits], or -1 for any other text.
qsizetype WholeDigits(QStringView t) {
    qsizetype i = 0;
    while (i < t.size() && IsDigit(t[i]))
        ++i;
    const qsizetype whole = i;
    if (whole == 0)
        return -1;
    if (i < t.size() && t[i] == u'.')
        for (++i; i < t.size() && IsDigit(t[i]);)
            ++i;
    return i == t.size() ? whole : -1;
}

} // namespace

QString TwoDigitPart(QStringView part) {
    const QStringView t = TrimSpaces(part);
    const qsizetype whole = WholeDigits(t);
    if (whole < 0 || whole >= 2)
        return t.toString();
    return u'0' + t.toString();
}

QString TimeOfFields(QStringView h, QStringView m, QStringView s) {
    return TwoDigitPart(h) + u':' + TwoDigitPart(m) + u':' + TwoDigitPart(s);
}

} // namespace common
