/*
 * Checks helpers that pad, cut and compare text by whole characters, so that a character taking
 * two UTF-16 units still counts as one. A method ending in _data fills a table, and Qt Test runs
 * the method of the same name once for each of its rows; the other tests hold their cases in the
 * code. The tests share no state, so each can run alone.
 */
#include "common/columns.h"

#include <QTest>

class TestColumns : public QObject {
    Q_OBJECT
private slots:
    void fields_data();
    void fields();
    void columnsCountCharacters();
    void surrogatesFoundAtEveryPlace();
    void compareByCode_data();
    void compareByCode();
};

void TestColumns::fields_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::newRow("empty") << "" << 3 << "   "
                           << "   ";
    QTest::newRow("trimmed first") << "  7 " << 3 << "7  "
                                   << "  7";
    QTest::newRow("exact") << "abc" << 3 << "abc"
                           << "abc";
    // Each field drops the end away from its alignment: of six characters the left field keeps the
    // first five, the right field the last five.
    QTest::newRow("cut") << "12.345" << 5 << "12.34"
                         << "2.345";
    QTest::newRow("tab is kept") << "\t5" << 3 << "\t5 "
                                 << " \t5";
    QTest::newRow("umlaut") << QString::fromUtf8("Müller") << 8 << QString::fromUtf8("Müller  ")
                            << QString::fromUtf8("  Müller");
    QTest::newRow("astral character")
        << QString::fromUtf8("a\U0001F600b") << 4 << QString::fromUtf8("a\U0001F600b ")
        << QString::fromUtf8(" a\U0001F600b");
    // Three characters in four UTF-16 units: width 2 keeps the whole pair and x on the left, which
    // is three units.
    QTest::newRow("astral cut") << QString::fromUtf8("\U0001F600xy") << 2 << QString::fromUtf8("\U0001F600x")
                                << "xy";
}

void TestColumns::fields() {
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, left);
    QFETCH(QString, right);
    QCOMPARE(common::LeftField(text, width), left);
    QCOMPARE(common::RightField(text, width), right);
    QCOMPARE(common::CharCount(common::LeftField(text, width)), width);
}

void TestColumns::columnsCountCharacters() {
    // Columns count from 1: the name fills 1 to 7, the emoji is 8, and x, y, z are 9 to 11.
    const QString line = QString::fromUtf8("Ødegård\U0001F600xyz");
    QCOMPARE(common::Columns(line, 1, 7), QString::fromUtf8("Ødegård"));
    QCOMPARE(common::Columns(line, 8, 2), QString::fromUtf8("\U0001F600x"));
    // Only two characters are left from column 10, so asking for five gives a shorter text without
    // padding.
    QCOMPARE(common::Columns(line, 10, 5), "yz");
    QCOMPARE(common::Columns(line, 20, 3), "");
    QCOMPARE(common::FromColumn(line, 9), "xyz");
    QCOMPARE(common::FromColumn(u"ab", 4), "");
    // The views are slices of the line itself.
    QCOMPARE(common::ColumnsView(line, 8, 2).data(), line.constData() + 7);
    // Column 9 lies at index 9, not 8, because the emoji before it fills units 7 and 8.
    QCOMPARE(common::FromColumnView(line, 9).data(), line.constData() + 9);
}

// HasSurrogates tests several units at once: a surrogate (either end of its range) is found at
// every place of texts of every length up to five words, and the units just
// outside the range are not taken for one.
void TestColumns::surrogatesFoundAtEveryPlace() {
    for (qsizetype n = 1; n <= 20; ++n)
        for (qsizetype at = 0; at < n; ++at)
            for (const char16_t unit : {u'\xD800', u'\xDBFF', u'\xDC00', u'\xDFFF', u'\xD7FF', u'\xE000'}) {
                QString text(n, u'x');
                text[at] = QChar(unit);
                const bool surrogate = unit >= 0xD800 && unit <= 0xDFFF;
                if (common::HasSurrogates(text) != surrogate)
                    QFAIL(qPrintable(QString("U+%1 at %2 of %3").arg(uint(unit), 0, 16).arg(at).arg(n)));
            }
    QVERIFY(!common::HasSurrogates(u""));
}

void TestColumns::compareByCode_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("sign");
    QTest::newRow("upper before lower") << "Brown"
                                        << "adams" << -1;
    QTest::newRow("blank before digit") << " 1"
                                        << "01" << -1;
    QTest::newRow("digit before upper") << "9"
                                        << "A" << -1;
    QTest::newRow("prefix first") << "Smith"
                                  << "Smith " << -1;
    QTest::newRow("equal") << "x"
                           << "x" << 0;
    // The emoji begins with unit 0xD83D, below 0xE000, so comparing unit by unit would give -1; by
    // code point 0x1F600 is the larger.
    QTest::newRow("astral after private use")
        << QString::fromUtf8("\U0001F600") << QString::fromUtf8("\uE000") << 1;
}

void TestColumns::compareByCode() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, sign);
    const int r = common::CompareByCode(a, b);
    // Only the sign is compared, so the size of the result is free; swapping the texts must flip
    // it.
    QCOMPARE((r > 0) - (r < 0), sign);
    QCOMPARE((common::CompareByCode(b, a) > 0) - (common::CompareByCode(b, a) < 0), -sign);
}

QTEST_APPLESS_MAIN(TestColumns)
#include "tst_columns.moc"
