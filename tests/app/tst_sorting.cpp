// The three sorts of the observation list and the Plot command's checks, with a plot link that
// records what the window asks of it.
#include "recordwindowfixture.h"

#include "app/plotlink.h"

#include <QTest>

using L = RecordWindowFixture;

namespace {

struct FakePlotLink : PlotLink {
    int shown = 0;
    int sorted = 0;
    std::vector<float> distances;
    void showPlot() override { ++shown; }
    std::vector<float> sortDistances() override {
        ++sorted;
        return distances;
    }
};

} // namespace

class TestSorting : public QObject {
    Q_OBJECT

private slots:
    void byNumber_data();
    void byNumber();
    void byName();
    void sortsChangeNothingElse();
    void byDistance();
    void byDistanceNeedsAParallax_data();
    void byDistanceNeedsAParallax();
    void plotRefusals_data();
    void plotRefusals();
};

// Number fields in, number fields out (each line's name names its place in the input).
void TestSorting::byNumber_data() {
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("empty list") << QStringList{} << QStringList{};
    QTest::newRow("one line") << QStringList{"  5"} << QStringList{"  5#0"};
    QTest::newRow("two exchanged") << QStringList{"  2", "  1"} << QStringList{"  1#1", "  2#0"};
    QTest::newRow("numeric, not text order")
        << QStringList{" 10", "  2", " 33"} << QStringList{"  2#1", " 10#0", " 33#2"};
    // Equal keys are exchanged with each other in the phase of gap 2: the second 3 comes first.
    QTest::newRow("not stable") << QStringList{"  4", "  3", "  3", "  2", "  1"}
                                << QStringList{"  1#4", "  2#3", "  3#2", "  3#1", "  4#0"};
    QTest::newRow("blank sorts as 0")
        << QStringList{"  1", "   ", "abc"} << QStringList{"   #1", "abc#2", "  1#0"};
}

void TestSorting::byNumber() {
    QFETCH(QStringList, numbers);
    QFETCH(QStringList, expected);
    RecordWindowFixture f;
    QStringList lines;
    for (int i = 0; i < numbers.size(); ++i)
        lines << L::line(numbers[i], QString("#%1").arg(i));
    if (!lines.isEmpty())
        f.open(lines);
    f.window->sortByNumber();
    QStringList got;
    for (const QString& line : f.lines())
        got << line.left(3) + obsfile::DecodeObservation(line).Name.trimmed();
    QCOMPARE(got, expected);
}

void TestSorting::byName() {
    RecordWindowFixture f;
    f.open({L::line("  1", "adams"), L::line("  2", "Brown", "20"), L::line("  3", "Brown", "-5"),
            L::line("  4", "1st"), L::line("  5", " ")});
    f.window->sortByName();
    // Blank before digits before capitals before small letters; equal names go by the fields after.
    QCOMPARE(f.lines(),
             (QStringList{L::line("  5", " "), L::line("  4", "1st"), L::line("  3", "Brown", "-5"),
                          L::line("  2", "Brown", "20"), L::line("  1", "adams")}));
}

// A sort moves lines only: the selected position, the boxes, the captions, the focus and
// DataChanged stay as they were.
void TestSorting::sortsChangeNothingElse() {
    RecordWindowFixture f;
    QVERIFY(f.showActive());
    f.open({L::line("  3", "C"), L::line("  1", "A"), L::line("  2", "B")});
    f.list()->setCurrentRow(1);
    f.type("txtName", "typed");
    f.box("txtYear")->setFocus();
    f.window->sortByNumber();
    QCOMPARE(f.lines(), (QStringList{L::line("  1", "A"), L::line("  2", "B"), L::line("  3", "C")}));
    QCOMPARE(f.list()->currentRow(), 1);
    QVERIFY(f.list()->currentItem()->isSelected());
    QCOMPARE(f.box("txtName")->text(), QString("typed"));
    QCOMPARE(f.button("cmdEdit")->text(), QString("Replace Record #1"));
    QCOMPARE(QApplication::focusWidget(), f.box("txtYear"));
    QVERIFY(!f.window->dataChanged());
    QVERIFY(f.dialogs.messages.isEmpty());
}

void TestSorting::byDistance() {
    RecordWindowFixture f;
    f.open({L::line("  1", "Ten"), L::line("  2", "MinusTen"), L::line("  3", "Zero")});
    f.type("txtParallax", "4.8");
    f.window->sortByDistance(); // no plot link: nothing happens
    QCOMPARE(f.lines().first(), L::line("  1", "Ten"));

    FakePlotLink link;
    link.distances = {10.0f, -10.0f, 0.0f};
    f.window->setPlotLink(&link);
    f.window->sortByDistance();
    QCOMPARE(link.sorted, 1);
    QCOMPARE(f.lines(),
             (QStringList{L::line("  2", "MinusTen"), L::line("  3", "Zero"), L::line("  1", "Ten")}));
    QCOMPARE(link.shown, 0);
    QVERIFY(!f.window->dataChanged());
}

void TestSorting::byDistanceNeedsAParallax_data() {
    QTest::addColumn<QString>("parallax");
    QTest::addColumn<bool>("refused");
    QTest::newRow("empty") << "" << true;
    QTest::newRow("0") << "0" << true;
    QTest::newRow("-1") << "-1" << true;
    QTest::newRow("abc") << "abc" << true;
    QTest::newRow("5abc") << "5abc" << false;
}

void TestSorting::byDistanceNeedsAParallax() {
    QFETCH(QString, parallax);
    QFETCH(bool, refused);
    RecordWindowFixture f;
    FakePlotLink link;
    link.distances = {1.0f, 0.0f};
    f.window->setPlotLink(&link);
    f.open({L::line("  1", "A"), L::line("  2", "B")});
    f.type("txtParallax", parallax);
    if (refused)
        f.dialogs.answer(Dialogs::Ok);
    f.window->sortByDistance();
    QCOMPARE(link.sorted, refused ? 0 : 1);
    if (refused) {
        const auto m = f.dialogs.messages.first();
        QCOMPARE(m.icon, Dialogs::Icon::Stop);
        QCOMPARE(m.buttons, int(Dialogs::Ok));
        QCOMPARE(m.text,
                 QString("A sort by distance is not possible\r\nThe asteroid must have a parallax >0.0\" "));
    }
    QCOMPARE(f.lines().first(), refused ? L::line("  1", "A") : L::line("  2", "B"));
}

void TestSorting::plotRefusals_data() {
    QTest::addColumn<bool>("withLines");
    QTest::addColumn<QString>("parallax");
    QTest::addColumn<QString>("message"); // empty: the plot window is shown
    const QString noLines = "A plot is not possible\r\nNo observations have been entered.";
    const QString noParallax = "A plot is not possible\r\nThe asteroid must have a parallax >0.0\" ";
    // The list is checked first: with no lines the parallax is not looked at.
    QTest::newRow("empty list, parallax 0") << false << "0" << noLines;
    QTest::newRow("empty list, parallax 5") << false << "5" << noLines;
    QTest::newRow("parallax empty") << true << "" << noParallax;
    QTest::newRow("parallax 0") << true << "0" << noParallax;
    QTest::newRow("parallax 0.0") << true << "0.0" << noParallax;
    QTest::newRow("parallax -1") << true << "-1" << noParallax;
    QTest::newRow("parallax abc") << true << "abc" << noParallax;
    QTest::newRow("parallax \" 5\"") << true << " 5"
                                     << "";
    QTest::newRow("parallax 5abc") << true << "5abc"
                                   << "";
}

void TestSorting::plotRefusals() {
    QFETCH(bool, withLines);
    QFETCH(QString, parallax);
    QFETCH(QString, message);
    RecordWindowFixture f;
    FakePlotLink link;
    f.window->setPlotLink(&link);
    if (withLines)
        f.addObserver("A");
    f.type("txtParallax", parallax);
    if (!message.isEmpty())
        f.dialogs.answer(Dialogs::Ok);
    f.window->plotObservations();
    QVERIFY(f.dialogs.allAnswersUsed());
    QCOMPARE(link.shown, message.isEmpty() ? 1 : 0);
    if (!message.isEmpty()) {
        const auto m = f.dialogs.messages.first();
        QCOMPARE(m.text, message);
        QCOMPARE(m.icon, Dialogs::Icon::Stop);
        QCOMPARE(m.buttons, int(Dialogs::Ok));
        QCOMPARE(m.defaultButton, Dialogs::Ok);
    }
}

QTEST_MAIN(TestSorting)
#include "tst_sorting.moc"
