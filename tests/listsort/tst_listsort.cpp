#include "common/columns.h"
#include "common/number.h"
#include "listsort/listsort.h"
#include "listsort/sortkeys.h"

#include <QTest>

#include <algorithm>
#include <vector>

class TestListSort : public QObject {
    Q_OBJECT
private slots:
    void byNumber_data();
    void byNumber();
    void byName_data();
    void byName();
    void byDistance_data();
    void byDistance();
    void equalKeysAsTheProcedureLeavesThem_data();
    void equalKeysAsTheProcedureLeavesThem();
};

namespace {

// A 60-character list line: number field, name, and a tag in the longitude columns so that a
// test can tell lines with equal keys apart.
QString Line(const QString& number, const QString& name, const QString& tag = {}) {
    return (number + common::LeftField(name, 16) + common::RightField(tag, 4)).leftJustified(60, u' ');
}

// Positions of the sorted lines in the original list (lines are made unique by their tag).
std::vector<int> OrderOf(const QStringList& sorted, const QStringList& original) {
    std::vector<int> order;
    for (const QString& line : sorted)
        order.push_back(int(original.indexOf(line)));
    return order;
}

} // namespace

// The examples of the list sorts, and lines too short for their fields.
void TestListSort::byNumber_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("tags");
    QTest::newRow("empty list") << QStringList() << QStringList();
    QTest::newRow("one line") << QStringList{Line("  5", "Ames", "a")} << QStringList{"a"};
    QTest::newRow("2 and 1 exchanged")
        << QStringList{Line("  2", "X", "a"), Line("  1", "Y", "b")} << QStringList{"b", "a"};
    QTest::newRow("numeric, not text order")
        << QStringList{Line(" 10", "X", "a"), Line("  2", "X", "b"), Line(" 33", "X", "c")}
        << QStringList{"b", "a", "c"};
    // Equal keys change their order: the second 3 (B) ends before the first (A).
    QTest::newRow("4 3 3 2 1") << QStringList{Line("  4", "X", "e"), Line("  3", "X", "A"),
                                              Line("  3", "X", "B"), Line("  2", "X", "d"),
                                              Line("  1", "X", "c")}
                               << QStringList{"c", "d", "B", "A", "e"};
    QTest::newRow("blank number before 1")
        << QStringList{Line("  1", "X", "a"), Line("   ", "X", "b")} << QStringList{"b", "a"};
    QTest::newRow("text reads as 0") << QStringList{Line("  1", "X", "a"), Line("abc", "X", "b")}
                                     << QStringList{"b", "a"};
}

void TestListSort::byNumber() {
    QFETCH(QStringList, lines);
    QFETCH(QStringList, tags);
    listsort::SortByNumber(lines);
    QStringList got;
    for (const QString& line : lines)
        got << common::TrimSpaces(common::Columns(line, 20, 4)).toString();
    QCOMPARE(got, tags);
}

void TestListSort::byName_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("expected");
    const QString adams = Line("  1", "adams"), brown = Line("  2", "Brown");
    QTest::newRow("upper case before lower case") << QStringList{adams, brown} << QStringList{brown, adams};
    const QString east = Line("  1", "Smith", "12"), west = Line("  2", "Smith", "-70");
    QTest::newRow("equal names by the record's rest") << QStringList{west, east} << QStringList{east, west};
    QTest::newRow("blanks before digits") << QStringList{Line("  1", "Ann9"), Line("  2", "Ann")}
                                          << QStringList{Line("  2", "Ann"), Line("  1", "Ann9")};
    QTest::newRow("prefix first") << QStringList{"  1Annabel", "  2Ann"}
                                  << QStringList{"  2Ann", "  1Annabel"};
    // Columns count characters: the name of the first line starts at "Z".
    const QString wide = QString::fromUcs4(U"\U0001F52D") + "12Zed";
    QTest::newRow("character outside the BMP") << QStringList{wide, "  3Abe"} << QStringList{"  3Abe", wide};
    QTest::newRow("short lines") << QStringList{"  1B", "7", ""} << QStringList{"7", "", "  1B"};
    QTest::newRow("one line") << QStringList{adams} << QStringList{adams};
}

void TestListSort::byName() {
    QFETCH(QStringList, lines);
    listsort::SortByName(lines);
    QTEST(lines, "expected");
}

void TestListSort::byDistance_data() {
    QTest::addColumn<std::vector<float>>("distances");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("10, -10, 0") << std::vector<float>{10, -10, 0} << QStringList{"b", "c", "a"};
    QTest::newRow("empty list") << std::vector<float>{} << QStringList{};
    QTest::newRow("one line") << std::vector<float>{3} << QStringList{"a"};
    QTest::newRow("equal distances stay") << std::vector<float>{1, 1} << QStringList{"a", "b"};
}

// The distances travel with their lines.
void TestListSort::byDistance() {
    QFETCH(std::vector<float>, distances);
    QStringList lines;
    for (size_t i = 0; i < distances.size(); ++i)
        lines << QString(QChar(u'a' + int(i)));
    const std::vector<float> original = distances;
    listsort::SortByDistance(lines, distances);
    QTEST(lines, "expected");
    for (int i = 0; i < lines.size(); ++i)
        QCOMPARE(distances[i], original[lines[i][0].unicode() - u'a']);
    QVERIFY(std::is_sorted(distances.begin(), distances.end()));
}

// Lists with repeated keys: the order of equal keys must be the one the procedure leaves, which
// a stable or library sort would not give. The expected orders were worked out by following the
// procedure step by step (halving gaps from (N-1)/2, passes whose limit shrinks to the last
// exchange, an exchange only on a strictly greater key); each is the original position of the
// line that ends at each place. All three sorts must give it, their keys being in the same order.
void TestListSort::equalKeysAsTheProcedureLeavesThem_data() {
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("4 3 3 2 1: the second 3 comes first")
        << QList<int>{4, 3, 3, 2, 1} << QList<int>{4, 3, 2, 1, 0};
    QList<int> falling;
    for (int i = 0; i < 20; ++i)
        falling << (i * 7 + 3) % 4; // 3 2 1 0 3 2 1 0 ...
    QTest::newRow("20 lines, 4 keys falling")
        << falling << QList<int>{11, 19, 15, 3, 7, 18, 10, 14, 2, 6, 13, 17, 5, 9, 1, 12, 16, 4, 0, 8};
    QList<int> mixed;
    for (int i = 0; i < 13; ++i)
        mixed << (i * 5 + 1) % 3; // 1 0 2 1 0 2 ...
    QTest::newRow("13 lines, 3 keys mixed") << mixed << QList<int>{1, 4, 7, 10, 0, 3, 6, 9, 12, 2, 5, 8, 11};
    QTest::newRow("2 lines, 1 key") << QList<int>{5, 5} << QList<int>{0, 1};
}

void TestListSort::equalKeysAsTheProcedureLeavesThem() {
    QFETCH(QList<int>, keys);
    QFETCH(QList<int>, expected);
    QStringList lines;
    std::vector<float> distances;
    const QStringList people{"adams", "Brown", "Cole", "Dahl", "Eck"};
    for (int i = 0; i < keys.size(); ++i) {
        // Number and name follow the key; the tag tells lines with equal keys apart.
        lines << Line(common::RightField(QString::number(keys[i]), 3), people[keys[i] % people.size()],
                      QString::number(i));
        distances.push_back(float(keys[i]) - 2.0f);
    }
    const std::vector<int> want(expected.begin(), expected.end());

    QStringList byNumber = lines;
    listsort::SortByNumber(byNumber);
    QCOMPARE(OrderOf(byNumber, lines), want);

    // The name sort reads from the 4th character: equal names go by the tag after them, so the
    // names get the record numbers' order as their own here.
    QStringList named;
    for (int i = 0; i < keys.size(); ++i)
        named << Line(common::RightField(QString::number(i), 3), QString(QChar(u'A' + keys[i])));
    QStringList byName = named;
    listsort::SortByName(byName);
    QCOMPARE(OrderOf(byName, named), want);

    QStringList byDistance = lines;
    std::vector<float> d = distances;
    listsort::SortByDistance(byDistance, d);
    QCOMPARE(OrderOf(byDistance, lines), want);
}

QTEST_GUILESS_MAIN(TestListSort)
#include "tst_listsort.moc"
