/*
 * Drives the JSON writer through its calls and compares the bytes that take() returns with Qt's
 * own output, with fixed texts, or with the numbers Qt parses back. The string tests share three
 * small helpers, one for building texts from raw units and one for each side of the comparison.
 * Every test makes its own writer, closes each container it opens and calls take() last. The
 * random tests use fixed seeds, so a failure can be repeated.
 */
#include "common/jsonwriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTest>

#include <bit>
#include <cmath>
#include <limits>

using common::JsonWriter;
using Layout = JsonWriter::Layout;

// The writer's strings are held to Qt's own JSON writer, which the reports used before: the same
// bytes for every UTF-16 code unit and for the surrogate cases; its numbers read back to the
// same bits; its layout is the one the reports print.
class TestJsonWriter : public QObject {
    Q_OBJECT
private slots:
    void everyCodeUnitEscapedAsQtDoes();
    void surrogatesAsQtDoes_data();
    void surrogatesAsQtDoes();
    void randomTextsAsQtDoes();
    void numbersReadBackToTheSameBits();
    void notFiniteIsNull();
    void layouts_data();
    void layouts();
    void keysAreEscaped();
};

namespace {

// A QJsonDocument holds an array or an object, not a bare string, so the text is wrapped in an
// array and the brackets are cut off again: ["a"] is five bytes, and the middle three are the
// quoted string.
QByteArray QtString(const QString& text) {
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

// A text of exactly these UTF-16 code units.
QString Units(std::initializer_list<char16_t> units) {
    return QString(reinterpret_cast<const QChar*>(units.begin()), qsizetype(units.size()));
}

QByteArray Written(const QString& text) {
    JsonWriter w;
    w.string(text);
    return w.take();
}

} // namespace

void TestJsonWriter::everyCodeUnitEscapedAsQtDoes() {
    // The counter is wider than 16 bits on purpose: a char16_t would wrap from 0xFFFF to 0 and the
    // loop would never end.
    for (char32_t u = 0; u <= 0xFFFF; ++u) {
        // Each unit alone and between letters, so a surrogate is lone at both ends and inside.
        const QString alone = Units({char16_t(u)});
        const QString inside = Units({u'a', char16_t(u), u'b'});
        if (Written(alone) != QtString(alone) || Written(inside) != QtString(inside))
            QFAIL(qPrintable(
                QString("U+%1: %2, Qt %3")
                    .arg(uint(u), 4, 16, QChar(u'0'))
                    .arg(QString::fromLatin1(Written(inside)), QString::fromLatin1(QtString(inside)))));
    }
}

void TestJsonWriter::surrogatesAsQtDoes_data() {
    QTest::addColumn<QString>("text");
    const char16_t high = 0xD83D, low = 0xDE00;
    QTest::newRow("pair") << Units({high, low});
    QTest::newRow("pair between letters") << Units({u'x', high, low, u'y'});
    QTest::newRow("high at the end") << Units({u'x', high});
    QTest::newRow("two highs then a low") << Units({high, high, low});
    QTest::newRow("low then high") << Units({low, high});
    QTest::newRow("high then a quote") << Units({high, u'"'});
    QTest::newRow("high then a control") << Units({high, u'\x01'});
    // The last and the first code point that need a surrogate pair, DBFF DFFF and D800 DC00, side
    // by side.
    QTest::newRow("last plane") << QString::fromUcs4(U"\U0010FFFF\U00010000");
}

void TestJsonWriter::surrogatesAsQtDoes() {
    QFETCH(QString, text);
    QCOMPARE(Written(text), QtString(text));
}

// Mixed texts drawn from the ranges where the rules change: controls, specials, two- and
// three-byte UTF-8, surrogates.
void TestJsonWriter::randomTextsAsQtDoes() {
    QRandomGenerator random(16);
    const char16_t starts[] = {0x00,  0x20,   0x22,   0x5C,   0x7E,   0x7F,   0x80,   0x7FF,
                               0x800, 0xD7FF, 0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0xE000, 0xFFFF};
    for (int n = 0; n < 2000; ++n) {
        QString text;
        // Adding 0 or 1 lands on both sides of a limit, such as 0x7F and 0x80, where UTF-8 grows
        // from one byte to two. 0xFFFF plus 1 wraps to 0 in the cast. Lengths run from 0 to 11.
        for (int i = int(random.bounded(12)); i > 0; --i)
            text += QChar(char16_t(starts[random.bounded(int(std::size(starts)))] + random.bounded(2)));
        QCOMPARE(Written(text), QtString(text));
    }
}

void TestJsonWriter::numbersReadBackToTheSameBits() {
    QRandomGenerator random(7);
    JsonWriter w;
    w.beginArray();
    // These values must stay first and in this order, since the text checks below spell out how
    // they are written.
    std::vector<float> floats{
        0.1f, -0.0f, 10000.0f, std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max(),
        1e-7f};
    std::vector<double> doubles{2452469.5, std::numeric_limits<double>::denorm_min(),
                                -std::numeric_limits<double>::max(), 5.217183922866056};
    for (int i = 0; i < 500; ++i) {
        // Random bit patterns, rather than random values, spread over all exponents and include
        // subnormals, but they can also give infinities and NaNs.
        floats.push_back(std::bit_cast<float>(quint32(random.generate())));
        doubles.push_back(std::bit_cast<double>(random.generate64()));
    }
    // Values that are not finite are written as null and could not be read back. They have to go
    // before writing, because later floats[i] is matched with element i of the parsed array.
    std::erase_if(floats, [](float v) { return !std::isfinite(v); });
    std::erase_if(doubles, [](double v) { return !std::isfinite(v); });
    for (float v : floats)
        w.number(v);
    for (double v : doubles)
        w.number(v);
    w.endArray();
    const QByteArray text = w.take();
    // Each number takes the shortest digits that still give the same value in its own type: the
    // float 0.1 is not written as 0.10000000149011612, and the smallest float needs just 1e-45.
    QVERIFY(text.startsWith("[0.1, -0, 10000, 1e-45, 3.4028235e+38, 1e-07, "));
    QVERIFY(text.contains(", 2452469.5, 5e-324, -1.7976931348623157e+308, 5.217183922866056, "));
    QJsonParseError error;
    const QJsonArray read = QJsonDocument::fromJson(text, &error).array();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(read.size(), qsizetype(floats.size() + doubles.size()));
    // Qt reads "-0" as the integer 0: the sign of a zero is checked in the text above only.
    for (size_t i = 0; i < floats.size(); ++i)
        if (floats[i] != 0.0f)
            QCOMPARE(std::bit_cast<quint32>(float(read[qsizetype(i)].toDouble())),
                     std::bit_cast<quint32>(floats[i]));
    // The doubles were written after the floats, so their elements start at floats.size().
    // Comparing bits demands an exact match, with no tolerance as in QCOMPARE of two doubles.
    for (size_t i = 0; i < doubles.size(); ++i)
        if (doubles[i] != 0.0)
            QCOMPARE(std::bit_cast<quint64>(read[qsizetype(floats.size() + i)].toDouble()),
                     std::bit_cast<quint64>(doubles[i]));
}

void TestJsonWriter::notFiniteIsNull() {
    JsonWriter w;
    w.beginArray();
    w.number(std::numeric_limits<float>::infinity());
    w.number(-std::numeric_limits<double>::infinity());
    w.number(std::numeric_limits<double>::quiet_NaN());
    // The smallest int64_t has no positive counterpart, so writing it by negating first would
    // overflow.
    w.integer(std::numeric_limits<int64_t>::min());
    w.endArray();
    QCOMPARE(w.take(), QByteArray("[null, null, null, -9223372036854775808]"));
}

void TestJsonWriter::layouts_data() {
    QTest::addColumn<int>("shape");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("empty lines object") << 0 << QByteArray("{}");
    QTest::newRow("report shape") << 1
                                  << QByteArray(
                                         "{\n  \"a\": 1,\n  \"list\": [\"x\", true, null],\n  \"rows\": [\n"
                                         "    {\"k\": [], \"v\": -2.5},\n    {}\n  ]\n}");
    QTest::newRow("empty lines array in lines object") << 2 << QByteArray("{\n  \"rows\": []\n}");
    // Indentation counts every open container, inline ones too: the 2 is inside two arrays and
    // gets four spaces, and the closing bracket goes back to two.
    QTest::newRow("lines inside inline") << 3 << QByteArray("[1, [\n    2\n  ]]");
}

// A table row cannot hold a sequence of calls, so it carries a number that picks one here; a new
// row needs its own case. Layout is chosen for each container as it is opened and is not
// inherited: in shape 1 the list stays on one line inside an object laid out in lines.
void TestJsonWriter::layouts() {
    QFETCH(int, shape);
    QFETCH(QByteArray, expected);
    JsonWriter w;
    switch (shape) {
    case 0:
        w.beginObject(Layout::Lines);
        w.endObject();
        break;
    case 1:
        w.beginObject(Layout::Lines);
        w.key("a");
        w.integer(1);
        w.key("list");
        w.beginArray();
        w.string(u"x");
        w.boolean(true);
        w.null();
        w.endArray();
        w.key("rows");
        w.beginArray(Layout::Lines);
        w.beginObject();
        w.key("k");
        w.beginArray();
        w.endArray();
        w.key("v");
        w.number(-2.5);
        w.endObject();
        w.beginObject();
        w.endObject();
        w.endArray();
        w.endObject();
        break;
    case 2:
        w.beginObject(Layout::Lines);
        w.key("rows");
        w.beginArray(Layout::Lines);
        w.endArray();
        w.endObject();
        break;
    case 3:
        w.beginArray();
        w.integer(1);
        w.beginArray(Layout::Lines);
        w.integer(2);
        w.endArray();
        w.endArray();
        break;
    }
    const QByteArray text = w.take();
    QCOMPARE(text, expected);
    // Parsing also guards the table: an expected text that matches the output but is not valid
    // JSON fails here.
    QJsonParseError error;
    QJsonDocument::fromJson(text, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
}

void TestJsonWriter::keysAreEscaped() {
    JsonWriter w;
    w.beginObject();
    w.key("a\"b\\c\n\x01");
    w.integer(0);
    w.key("M\xc3\xbcller"); // UTF-8 passes as it is
    w.integer(1);
    w.endObject();
    QCOMPARE(w.take(), QByteArray("{\"a\\\"b\\\\c\\n\\u0001\": 0, \"M\xc3\xbcller\": 1}"));
}

QTEST_GUILESS_MAIN(TestJsonWriter)
#include "tst_jsonwriter.moc"
