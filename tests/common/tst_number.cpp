/*
 * Checks how common::LeadingNumber turns typed text into a double and how common::RoundToInt16
 * narrows a double to 16 bits. Qt Test runs each slot ending in _data first, then calls the slot
 * of the same name once per row, which fetches the columns by name. Hand-written rows fix the
 * rules and limits, while a seeded random run holds LeadingNumber to std::from_chars bit for bit.
 */
#include "common/number.h"

#include <QRandomGenerator>
#include <QStringList>
#include <QTest>

#include <bit>
#include <charconv>
#include <string>

#include <cmath>

class TestNumber : public QObject {
    Q_OBJECT
private slots:
    void leadingNumber_data();
    void leadingNumber();
    void negativeZeroKeepsItsSign();
    void correctlyRoundedAsFromChars();
    void roundToInt16_data();
    void roundToInt16();
};

// The leading-number rule: blanks skipped, longest numeric prefix, period as separator,
// anything else 0. Out-of-range values read as 0 too, so no computation meets inf or NaN.
void TestNumber::leadingNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("integer") << "42" << 42.0;
    QTest::newRow("leading blanks") << "   5" << 5.0;
    QTest::newRow("tab then number") << "\t7" << 7.0;
    QTest::newRow("trailing text") << "5abc" << 5.0;
    // Blanks are dropped inside the number as well as before it: "1 2 . 5" reads as "12.5".
    QTest::newRow("blanks inside") << "1 2 . 5" << 12.5;
    QTest::newRow("sign then blank") << "- 5" << -5.0;
    QTest::newRow("plus sign") << "+3.25" << 3.25;
    QTest::newRow("fraction only") << ".00123" << 0.00123;
    QTest::newRow("negative fraction") << "-.5" << -0.5;
    QTest::newRow("second period ends it") << "1.5.3" << 1.5;
    QTest::newRow("comma is not a separator") << "1,5" << 1.0;
    QTest::newRow("exponent") << "1e3" << 1000.0;
    QTest::newRow("exponent with sign") << "2.5E-2" << 0.025;
    // An "e" belongs to the number only when digits follow it, so "2e" and "2e-x" both stop at 2
    // instead of failing.
    QTest::newRow("exponent without digits") << "2e" << 2.0;
    QTest::newRow("exponent sign without digits") << "2e-x" << 2.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("blanks only") << "   " << 0.0;
    QTest::newRow("letters") << "abc" << 0.0;
    QTest::newRow("minus alone") << "-" << 0.0;
    QTest::newRow("period alone") << "." << 0.0;
    QTest::newRow("double minus") << "--5" << 0.0;
    QTest::newRow("nan text") << "nan" << 0.0;
    QTest::newRow("inf text") << "inf" << 0.0;
    QTest::newRow("overflow") << "1e999" << 0.0;
    QTest::newRow("negative overflow") << "-1e999" << 0.0;
    QTest::newRow("underflow") << "1e-999" << 0.0;
    QTest::newRow("non-ASCII digit") << QString::fromUtf8("\u0665") << 0.0;
    // 0.999... with 400 nines lies far closer to 1 than to the next double below it, so correct
    // rounding gives exactly 1.
    QTest::newRow("long digits") << QString(400, u'9').prepend("0.") << 1.0;
}

void TestNumber::leadingNumber() {
    QFETCH(QString, text);
    QFETCH(double, expected);
    const double v = common::LeadingNumber(text);
    // QCOMPARE on doubles is fuzzy, so these rows pin the rule and not the last bit;
    // correctlyRoundedAsFromChars() does that.
    QVERIFY(std::isfinite(v));
    QCOMPARE(v, expected);
}

void TestNumber::negativeZeroKeepsItsSign() {
    // -0.0 == 0.0 holds, so only the sign bit can tell the two apart.
    QVERIFY(std::signbit(common::LeadingNumber(u"-0")));
    QVERIFY(!std::signbit(common::LeadingNumber(u"0")));
}

// Random decimals of the forms typed into the boxes and columns, with blanks strewn in and text
// after them, read to the same bits as std::from_chars reads the same digits written plainly:
// short ones (read in one pass) and long ones, with and without exponents (read by from_chars).
void TestNumber::correctlyRoundedAsFromChars() {
    // The fixed seed gives the same texts on every run, so a failure can be repeated.
    QRandomGenerator random(2002);
    // The first digit is forced to 0 half of the time, since bounded(1) can only return 0; this
    // makes leading zeros common. With n = 0 the result is empty, which yields forms such as
    // "12.".
    auto digitsOf = [&](int n) {
        std::string d;
        for (int i = 0; i < n; ++i)
            d += char('0' + random.bounded(i == 0 && random.bounded(2) ? 1 : 10));
        return d;
    };
    for (int n = 0; n < 20000; ++n) {
        std::string plain = digitsOf(1 + int(random.bounded(19)));
        if (random.bounded(4))
            plain.append(".").append(digitsOf(int(random.bounded(26))));
        // Up to three exponent digits reach 999, so overflow and underflow both turn up.
        if (random.bounded(5) == 0)
            plain.append(random.bounded(2) ? "e-" : "e").append(digitsOf(1 + int(random.bounded(3))));
        QString text = QString(int(random.bounded(3)), u' ');
        const int sign = int(random.bounded(3)); // none, '-', '+'
        text += sign == 1 ? "-" : sign == 2 ? "+" : "";
        for (char c : plain)
            text += (random.bounded(8) == 0 ? " " : "") + QString(QChar(c));
        // No tail begins with a digit, a period or an "e", which would lengthen the number and
        // make `plain` the wrong reference.
        text += QStringList{"", " ", "x", ",3", "\tabc"}[random.bounded(5)]; // nothing that goes on

        double expected = 0.0;
        // from_chars takes no plus sign, so it gets the unsigned digits and the sign is applied
        // afterwards. An out-of-range value skips that step: "-1e999" must give +0, whereas "-0"
        // gives -0.
        const auto r = std::from_chars(plain.data(), plain.data() + plain.size(), expected);
        if (r.ec != std::errc() || !std::isfinite(expected))
            expected = 0.0;
        else if (sign == 1)
            expected = -expected;
        const double v = common::LeadingNumber(text);
        // Comparing bits catches a difference in the last place and in the sign of zero. The 17
        // digits in the message are enough to tell any two different doubles apart.
        if (std::bit_cast<quint64>(v) != std::bit_cast<quint64>(expected))
            QFAIL(qPrintable(
                QString("\"%1\": %2, expected %3").arg(text).arg(v, 0, 'g', 17).arg(expected, 0, 'g', 17)));
    }
}

void TestNumber::roundToInt16_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("expected");
    QTest::newRow("whole") << 2003.0 << true << 2003;
    QTest::newRow("half to even down") << 2.5 << true << 2;
    QTest::newRow("half to even up") << 3.5 << true << 4;
    QTest::newRow("negative half") << -2.5 << true << -2;
    QTest::newRow("upper limit") << 32767.4 << true << 32767;
    QTest::newRow("lower limit") << -32768.0 << true << -32768;
    // The limit applies to the rounded value: 32767.4 rounds to 32767 and fits, but 32767.5 is a
    // tie that goes to the even 32768, one too many.
    QTest::newRow("too large") << 32767.5 << false << 0;
    QTest::newRow("too small") << -32768.6 << false << 0;
    QTest::newRow("infinite") << HUGE_VAL << false << 0;
    QTest::newRow("not a number") << std::nan("") << false << 0;
}

void TestNumber::roundToInt16() {
    QFETCH(double, value);
    QFETCH(bool, ok);
    QFETCH(int, expected);
    const auto r = common::RoundToInt16(value);
    // A mismatch here leaves the function, so `r` is never dereferenced while empty. The 0 in the
    // rejected rows is only a filler and is not compared.
    QCOMPARE(r.has_value(), ok);
    if (ok)
        QCOMPARE(int(*r), expected);
}

QTEST_APPLESS_MAIN(TestNumber)
#include "tst_number.moc"
