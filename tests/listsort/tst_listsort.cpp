#include "common/columns.h"
#include "common/number.h"
#include "listsort/listsort.h"
#include "listsort/sortkeys.h"

#include <QRandomGenerator>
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
    void swapValues();
};

namespace {

// A 60-character list line: number field, name, and a tag in the longitude columns so that a
// test can tell lines with equal keys apart.
QString Line(const QString& number, const QString& name, const QString& tag = {}) {
    return (number + common::LeftField(name, 16) + common::RightField(tag, 4)).leftJustified(60, u' ');
}

// The ordering procedure as the sort's description gives it, written again for the test on an
// array of (key, identity) pairs: halving gaps from (N-1)/2, passes whose limit shrinks to the
// last exchange, an exchange only on a strictly greater key.
template <class Key>
std::vector<int> ReferenceOrder(const std::vector<Key>& keys, bool (*greater)(const Key&, const Key&)) {
    struct Item {
        Key key;
        int id;
    };
    std::vector<Item> a;
    for (size_t i = 0; i < keys.size(); ++i)
        a.push_back({keys[i], int(i)});
    const long m = long(a.size()) - 1;
    long gap = std::max(m / 2, 1L);
    while (gap != 0) {
        long limit = m - gap, last = 1;
        while (last > 0) {
            last = 0;
            for (long i = 0; i <= limit; ++i) {
                if (greater(a[i].key, a[i + gap].key)) {
                    std::swap(a[i], a[i + gap]);
                    last = i;
                }
            }
            limit = last - gap;
        }
        gap /= 2;
    }
    std::vector<int> order;
    for (const Item& item : a)
        order.push_back(item.id);
    return order;
}

bool GreaterNumber(const double& a, const double& b) {
    return a > b;
}
bool GreaterText(const QString& a, const QString& b) {
    return common::CompareByCode(a, b) > 0;
}
bool GreaterFloat(const float& a, const float& b) {
    return a > b;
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

// Lists with many repeated keys, in random order: the order of equal keys must be the one the
// procedure leaves, which a stable or library sort would not give.
void TestListSort::equalKeysAsTheProcedureLeavesThem_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("distinctKeys");
    QTest::newRow("50 lines, 4 keys") << 50 << 4;
    QTest::newRow("61 lines, 7 keys") << 61 << 7;
    QTest::newRow("128 lines, 10 keys") << 128 << 10;
    QTest::newRow("1000 lines, 30 keys") << 1000 << 30;
    QTest::newRow("2 lines, 1 key") << 2 << 1;
}

void TestListSort::equalKeysAsTheProcedureLeavesThem() {
    QFETCH(int, size);
    QFETCH(int, distinctKeys);
    QRandomGenerator random(uint(size * 31 + distinctKeys));
    QStringList lines, nameLines;
    std::vector<double> numbers;
    std::vector<QString> names;
    std::vector<float> distances;
    const QStringList people{"Brown", "adams", "Cole", "Brown ", "Zeta"};
    for (int i = 0; i < size; ++i) {
        const int key = int(random.bounded(distinctKeys));
        const QString number = common::RightField(QString::number(key), 3);
        lines << Line(number, people[key % people.size()], QString::number(i));
        numbers.push_back(listsort::NumberKey(lines.last()));
        nameLines << common::RightField(QString::number(i), 3) +
                         common::LeftField(people[key % people.size()], 16);
        names.push_back(listsort::NameKey(nameLines.last()));
        distances.push_back(float(key % 5) - 2.0f);
    }
    QCOMPARE(numbers[0], common::LeadingNumber(lines[0].left(3)));

    QStringList byNumber = lines;
    listsort::SortByNumber(byNumber);
    QCOMPARE(OrderOf(byNumber, lines), ReferenceOrder(numbers, GreaterNumber));

    // Equal names on lines told apart by their record numbers, which the name sort does not see.
    QStringList byName = nameLines;
    listsort::SortByName(byName);
    QCOMPARE(OrderOf(byName, nameLines), ReferenceOrder(names, GreaterText));

    QStringList byDistance = lines;
    std::vector<float> d = distances;
    listsort::SortByDistance(byDistance, d);
    QCOMPARE(OrderOf(byDistance, lines), ReferenceOrder(distances, GreaterFloat));

    if (size >= 50) { // the test would not see a stable sort otherwise
        std::vector<int> stable(size);
        for (int i = 0; i < size; ++i)
            stable[i] = i;
        std::stable_sort(stable.begin(), stable.end(), [&](int a, int b) { return numbers[a] < numbers[b]; });
        QVERIFY(OrderOf(byNumber, lines) != stable);
    }
}

void TestListSort::swapValues() {
    QString a = "first", b = "second";
    listsort::SwapValues(a, b);
    QCOMPARE(a, QString("second"));
    QCOMPARE(b, QString("first"));
    float x = 1.5f, y = -2.0f;
    listsort::SwapValues(x, y);
    QCOMPARE(x, -2.0f);
    QCOMPARE(y, 1.5f);
}

QTEST_GUILESS_MAIN(TestListSort)
#include "tst_listsort.moc"
