/*
 * Tests document::EventData by itself: the row orders it computes, the reference it keeps between
 * reductions, and what Open and Save do to its lines, path and header. The sort orders have no
 * hand-written results; the listsort functions run on a copy of the same lines and both outcomes
 * must agree. Reduction and file tests start from the event4 fixture, found through an environment
 * variable. The last test leaves the state aside and gives event texts and a line count to
 * document::CheckReduction, comparing the wording of the refusal.
 */
#include "document/eventdata.h"
#include "document/precondition.h"

#include "listsort/sortkeys.h"

#include <QTemporaryDir>
#include <QTest>

#include <bit>

// The event state without windows: its sort orders against the list sorts, the reference it
// carries from one reduction to the next, its file state, and the checks before a reduction.
class TestEventData : public QObject {
    Q_OBJECT
private slots:
    void ordersAreTheListSorts_data();
    void ordersAreTheListSorts();
    void referenceIsCarriedAcrossReductions();
    void failedOpenChangesNothing();
    void saveKeepsPathAndHeader();
    void precondition_data();
    void precondition();

private:
    document::EventData loaded(const QString& name) const;
    QTemporaryDir temp_;
};

namespace {

// With the variable unset the path starts at /reduce/, and a failed open there ends the whole run
// in loaded.
QString Data(const QString& name) {
    return qEnvironmentVariable("TESSARC_TEST_DATA") + "/reduce/" + name;
}

// The number goes in front of the encoded record as it is, so callers pad it to three characters;
// a shorter one would shift the columns after it. The name is read as UTF-8, which Ämma needs.
QString Line(const char* number, const char* name, const char* longD = "") {
    obsfile::ObservationRecord r;
    r.Name = QString::fromUtf8(name);
    r.LongD = QString::fromLatin1(longD);
    return QString::fromLatin1(number) + obsfile::EncodeObservation(r);
}

// The lines of a fixture without any time: no line can set the reference.
QStringList WithoutTimes(QStringList lines) {
    // The list came in by value, so the caller keeps its full lines. A line shorter than 42
    // characters is returned whole by left.
    for (QString& line : lines)
        line = line.left(42);
    return lines;
}

} // namespace

// Returns the state by value, so each test changes its own. A failure ends in qFatal because
// QVERIFY leaves a function with a plain return, which does not fit one that has a result.
document::EventData TestEventData::loaded(const QString& name) const {
    document::EventData data;
    QString error;
    if (!data.open(Data(name), &error))
        qFatal("cannot read %s: %s", qPrintable(name), qPrintable(error));
    return data;
}

void TestEventData::ordersAreTheListSorts_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("empty") << QStringList{};
    QTest::newRow("one line") << QStringList{Line("  1", "Anna")};
    // The two lines numbered 3 differ in name, so the comparison sees which of them comes first
    // after the sort.
    QTest::newRow("equal numbers move") << QStringList{Line("  4", "A"), Line("  3", "A"), Line("  3", "B"),
                                                       Line("  2", "C"), Line("  1", "D")};
    QTest::newRow("numeric, not text order")
        << QStringList{Line(" 10", "x"), Line("  2", "y"), Line(" 33", "z"), Line("   ", "blank")};
    // By code, B (66) and Z (90) stand before a (97), and Ä (196) after all of these. The two
    // Browns tie on name, which leaves their longitudes, 12 and 9, to decide.
    QTest::newRow("names by code, then longitude")
        << QStringList{Line("  1", "adams"), Line("  2", "Brown", "12"), Line("  3", "Brown", " 9"),
                       Line("  4", "Zoe"), Line("  5", "Ämma")};
    QStringList many;
    // The factor 17 modulo 23 scatters the numbers and repeats them after 23 steps: i = 1 and i =
    // 24 both give 17, with the names 1 and 3. So 17 numbers occur twice and 6 once.
    for (int i = 0; i < 40; ++i)
        many << Line(qPrintable(obsfile::RecordNumberText((i * 17) % 23)),
                     qPrintable(QString::number(i % 7)));
    QTest::newRow("forty lines with repeats") << many;
}

// A sort as an order of rows (what undo and the list's selection need) must leave exactly the
// lines the list sort itself leaves, equal keys included.
void TestEventData::ordersAreTheListSorts() {
    QFETCH(QStringList, lines);
    document::EventData data;
    data.setLines(lines);

    QStringList byNumber = lines;
    listsort::SortByNumber(byNumber);
    // The order is taken from data and applied to a copy, so all three sorts start from the same
    // unsorted lines.
    document::EventData n = data;
    n.permuteLines(data.numberOrder());
    QCOMPARE(n.lines(), byNumber);

    QStringList byName = lines;
    listsort::SortByName(byName);
    document::EventData m = data;
    m.permuteLines(data.nameOrder());
    QCOMPARE(m.lines(), byName);

    std::vector<float> distances;
    // Gives -2, 0, 2, -1, 1 and then the same again from the sixth line on, so the forty-line case
    // holds each distance eight times.
    for (int i = 0; i < lines.size(); ++i)
        distances.push_back(float((i * 7) % 5) - 2.0f);
    QStringList byDistance = lines;
    // The list sort gets a copy of the distances, which leaves the originals in line order for
    // DistanceOrder below.
    std::vector<float> exchanged = distances;
    listsort::SortByDistance(byDistance, exchanged);
    document::EventData d = data;
    d.permuteLines(document::DistanceOrder(distances));
    QCOMPARE(d.lines(), byDistance);
}

// When no line has a time, a reduction keeps the reference of the one before; the distance
// sort reduces with that same reference.
void TestEventData::referenceIsCarriedAcrossReductions() {
    document::EventData data = loaded("event4.OBS");
    data.reduce();
    const reduce::Reference first = data.reference();
    // A reference of zero would make the rest of this test prove nothing, because a fresh state
    // also starts from zero.
    QVERIFY(first.RefX != 0.0f && first.RefY != 0.0f);

    data.setLines(WithoutTimes(data.lines()));
    data.reduce();
    // Compared bit for bit, since QCOMPARE on floats accepts nearly equal values and the reference
    // has to be carried over exactly.
    QCOMPARE(std::bit_cast<uint32_t>(data.reduction().RefX), std::bit_cast<uint32_t>(first.RefX));
    QCOMPARE(std::bit_cast<uint32_t>(data.reduction().RefY), std::bit_cast<uint32_t>(first.RefY));
    // The returned order is not needed here. The call is made for the reduction it runs, which
    // must leave the reference as it was.
    data.distanceOrder();
    QCOMPARE(std::bit_cast<uint32_t>(data.reference().RefX), std::bit_cast<uint32_t>(first.RefX));

    // A fresh state starts from 0: the carried values are not a property of the lines.
    document::EventData fresh;
    // The event texts and lines are those of data, so the only difference left is the reductions
    // that went before.
    fresh.setEventTexts(data.eventTexts());
    fresh.setLines(data.lines());
    fresh.reduce();
    QCOMPARE(fresh.reduction().RefX, 0.0f);
}

void TestEventData::failedOpenChangesNothing() {
    document::EventData data = loaded("event4.OBS");
    const QStringList lines = data.lines();
    QString error;
    // The state already holds event4, so the checks below show that a failed read clears neither
    // the lines nor the path.
    QVERIFY(!data.open(temp_.filePath("missing.OBS"), &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(data.lines(), lines);
    QCOMPARE(data.filePath(), Data("event4.OBS"));
}

// Save encodes the header from the event texts and names the file written.
void TestEventData::saveKeepsPathAndHeader() {
    document::EventData data = loaded("event4.OBS");
    obsfile::EventHeader texts = data.eventTexts();
    texts.Asteroid = "(1) Ceres";
    data.setEventTexts(texts);
    QString error;
    const QString path = temp_.filePath("saved.OBS");
    QVERIFY2(data.save(path, &error), qPrintable(error));
    QCOMPARE(data.filePath(), path);
    QCOMPARE(data.headerLine(), obsfile::EncodeHeader(texts));
    document::EventData back;
    QVERIFY(back.open(path, &error));
    // Compared with the texts after one trip through the columns, not with texts itself, so the
    // test does not ask that encoding gives back each text exactly as typed.
    QCOMPARE(back.eventTexts(), obsfile::DecodeHeader(obsfile::EncodeHeader(texts)));
    QCOMPARE(back.lines(), data.lines());
}

void TestEventData::precondition_data() {
    QTest::addColumn<bool>("plot");
    QTest::addColumn<QString>("parallax");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("refusal"); // empty: allowed
    const QString noPlot = "A plot is not possible\r\n";
    const QString noSort = "A sort by distance is not possible\r\n";
    const QString parallax = "The asteroid must have a parallax >0.0\" ";
    // The leading blank and trailing letters do not keep 5 from counting as a parallax above zero,
    // whereas abc further down is refused.
    QTest::newRow("plot allowed") << true << " 5abc" << 1 << "2002"
                                  << "";
    // Parallax and list are both unusable here. The expected text names the list alone, which
    // fixes the order of the two checks.
    QTest::newRow("plot, empty list before parallax")
        << true << "0" << 0 << "2002" << noPlot + "No observations have been entered.";
    QTest::newRow("plot, parallax 0.0") << true << "0.0" << 3 << "2002" << noPlot + parallax;
    QTest::newRow("plot, parallax abc") << true << "abc" << 3 << "2002" << noPlot + parallax;
    QTest::newRow("plot, unusable date still plots") << true << "4" << 3 << "99999"
                                                     << "";
    QTest::newRow("sort allowed, empty list") << false << "4" << 0 << "2002"
                                              << "";
    QTest::newRow("sort, parallax -1") << false << "-1" << 3 << "2002" << noSort + parallax;
    QTest::newRow("sort, 902 lines") << false << "4" << 902 << "2002"
                                     << "";
    // A signed 16-bit value ends at 32767. An unusable date stops only the sort: the plot row with
    // 99999 above is allowed.
    QTest::newRow("sort, year beyond 16 bits")
        << false << "4" << 3 << "40000" << noSort + "The event date cannot be used.";
}

void TestEventData::precondition() {
    QFETCH(bool, plot);
    QFETCH(QString, parallax);
    QFETCH(int, lines);
    QFETCH(QString, year);
    QFETCH(QString, refusal);
    obsfile::EventHeader event;
    event.Parallax = parallax;
    event.Year = year;
    // Month and day are the same usable values for each row, so the date can fail only through the
    // year.
    event.Month = "7";
    event.Day = "14";
    const auto use = plot ? document::ReductionUse::Plot : document::ReductionUse::DistanceSort;
    const std::optional<document::Refusal> r = document::CheckReduction(use, event, lines);
    // No refusal becomes a null QString, which compares equal to the empty text in the table.
    QCOMPARE(r ? r->text() : QString(), refusal);
}

QTEST_GUILESS_MAIN(TestEventData)
#include "tst_eventdata.moc"
