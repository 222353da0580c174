/*
 * Checks the text of form and table values and shortens texts to column widths. StrictNumberText
 * and Digits decide what counts as a number. ReadTime and ReadAngle split their text and pass the
 * parts to them, so one bad part rejects the whole value. FitNumber and FitText serve the other
 * end, the writing of columns: they may round or cut a text without reporting it, so a caller that
 * cares has to compare the result with what it passed in.
 */
#include "import/fieldtext.h"

#include "common/columns.h"
#include "obsfile/obsfile.h"

#include <QRegularExpression>

#include <cmath>

namespace import {

namespace {

// ASCII digits only; QChar::isDigit would also accept the digits of other scripts.
bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// A number below 60 (minutes and seconds of arc or time).
std::optional<QString> belowSixty(QStringView text, bool decimalComma) {
    std::optional<QString> n = StrictNumberText(text, decimalComma);
    // The signs are refused separately because "-5" is a strict number and is below 60.
    if (!n || n->startsWith(u'-') || n->startsWith(u'+') || n->toDouble() >= 60)
        return std::nullopt;
    return n;
}

// Decimal degrees as whole degrees, minutes and seconds to 0.01" (the seconds rounded once, so
// 59.999" carries into the minutes).
AngleText fromDecimal(double value) {
    // Counting in whole hundredths of a second keeps the three parts consistent: 12.5125 gives
    // 4504500, which splits into 12 degrees, 30 minutes and 45.00 seconds.
    const long long centi = std::llround(std::fabs(value) * 360000.0);
    AngleText a;
    // The sign goes into the text, as a whole number of degrees cannot carry it below one degree:
    // -0.5 gives "-0", "30" and "0.00".
    a.d = (value < 0 ? "-" : "") + QString::number(centi / 360000);
    a.m = QString::number(centi / 6000 % 60);
    a.s = QString::number(double(centi % 6000) / 100.0, 'f', 2);
    a.degrees = value;
    return a;
}

} // namespace

QString DecodeText(const QByteArray& bytes) {
    const std::optional<obsfile::DecodedText> d = obsfile::DecodeText(bytes);
    return d ? d->text : QString::fromLatin1(bytes);
}

std::optional<QString> StrictNumberText(QStringView text, bool decimalComma) {
    QString t = text.toString();
    if (decimalComma)
        t.replace(u',', u'.');
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
        ++i;
    const qsizetype digitsStart = i;
    while (i < t.size() && isDigit(t[i]))
        ++i;
    // A digit is required on both sides of the point, so ".5" and "5." are both refused.
    if (i == digitsStart)
        return std::nullopt;
    if (i < t.size() && t[i] == u'.') {
        const qsizetype fraction = ++i;
        while (i < t.size() && isDigit(t[i]))
            ++i;
        if (i == fraction)
            return std::nullopt;
    }
    // Anything left over rejects the text: "1e5", a trailing blank, or the second point that
    // "1,234.5" has once its comma is replaced.
    if (i != t.size())
        return std::nullopt;
    return t;
}

std::optional<int> Digits(QStringView text) {
    // Nine digits are at most 999999999, which fits an int, so toInt cannot overflow.
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    for (QChar c : text)
        if (!isDigit(c))
            return std::nullopt;
    return text.toInt();
}

std::optional<TimeText> ReadTime(QStringView text, bool decimalComma) {
    const QList<QStringView> parts = text.trimmed().split(u':');
    if (parts.size() != 3)
        return std::nullopt;
    const std::optional<int> h = Digits(parts[0].trimmed());
    const std::optional<int> m = Digits(parts[1].trimmed());
    const std::optional<QString> s = belowSixty(parts[2].trimmed(), decimalComma);
    if (!h || *h > 23 || !m || *m > 59 || !s)
        return std::nullopt;
    return TimeText{parts[0].trimmed().toString(), parts[1].trimmed().toString(), *s};
}

QString WithoutLeadingZeros(const QString& part) {
    qsizetype zeros = 0;
    // The last character stays, and so does a zero before the point: "00.5" gives "0.5".
    while (zeros + 1 < part.size() && part[zeros] == u'0' && part[zeros + 1] != u'.')
        ++zeros;
    return part.sliced(zeros);
}

std::optional<AngleText> ReadAngle(QStringView text, bool decimalComma) {
    static const QRegularExpression separators(QStringLiteral("[\\s:\u00b0'\"]+"));
    QString t = text.trimmed().toString();
    const bool negative = t.startsWith(u'-');
    // The sign is taken off before splitting and applied again at the end, so that "-0 30" keeps
    // it: d is "-0" and degrees is -0.5.
    if (t.startsWith(u'+') || negative)
        t = t.sliced(1).trimmed();
    const QStringList parts = t.split(separators, Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.size() > 3)
        return std::nullopt;
    const std::optional<QString> d = StrictNumberText(parts[0], decimalComma);
    // One sign is already gone, so another one here, as in "--5", is an error.
    if (!d || d->startsWith(u'-') || d->startsWith(u'+'))
        return std::nullopt;
    if (parts.size() == 1 && d->contains(u'.'))
        return fromDecimal(negative ? -d->toDouble() : d->toDouble());
    AngleText a;
    a.d = (negative ? "-" : "") + *d;
    double value = d->toDouble();
    if (parts.size() > 1) {
        const std::optional<QString> m = belowSixty(parts[1], decimalComma);
        if (!m)
            return std::nullopt;
        a.m = *m;
        value += m->toDouble() / 60;
    }
    if (parts.size() > 2) {
        const std::optional<QString> s = belowSixty(parts[2], decimalComma);
        if (!s)
            return std::nullopt;
        a.s = *s;
        value += s->toDouble() / 3600;
    }
    a.degrees = negative ? -value : value;
    return a;
}

QString FitNumber(const QString& text, int width) {
    if (common::CharCount(text) <= width)
        return text;
    // Leading zeros of the whole part go first ("-052" in three columns is "-52").
    static const QRegularExpression leadingZeros(QStringLiteral("^([+-]?)0+(?=\\d)"));
    QString t = text;
    t.replace(leadingZeros, QStringLiteral("\\1"));
    if (t.startsWith(u'+'))
        t.remove(0, 1);
    if (common::CharCount(t) <= width)
        return t;
    const qsizetype point = t.indexOf(u'.');
    if (point >= 0) {
        const double value = t.toDouble();
        // Starts with one decimal fewer than the text has and rounds the full value each time,
        // never an already rounded one: 12.346 in four columns tries "12.35", then takes "12.3".
        for (qsizetype decimals = t.size() - point - 2; decimals >= 0; --decimals) {
            const QString rounded = QString::number(value, 'f', int(decimals));
            if (rounded.size() <= width)
                return rounded;
        }
    }
    return common::RightField(t, width);
}

QString FitText(const QString& text, int width) {
    // Trimmed after the cut, since the cut can fall just behind a blank.
    return common::TrimSpaces(common::LeftField(text, width)).toString();
}

} // namespace import
