// The three sorts of the observation list and the Plot command's checks.
#include "recordwindowfixture.h"
#include "support/datasets.h"

#include <QAction>
#include <QTest>
#include <QUndoStack>

#include <algorithm>

using L = RecordWindowFixture;

class TestSorting : public QObject {
    Q_OBJECT

private slots:
    void byNumber_data();
    void byNumber();
    void byName();
    void sortsChangeNothingElse();
    void replaceAfterASortActsOnTheLoadedRecord();
    void undoOfASortRestoresTheOrder();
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
    RecordWindowFixture f(testsupport::BuildData());
    QStringList lines;
    for (int i = 0; i < numbers.size(); ++i)
        lines << L::line(numbers[i], QString("#%1").arg(i));
    if (!lines.isEmpty())
        f.open(lines);
    f.window->listEditing()->sortByNumber();
    QStringList got;
    for (const QString& line : f.lines())
        got << line.left(3) + obsfile::DecodeObservation(line).Name.trimmed();
    QCOMPARE(got, expected);
}

void TestSorting::byName() {
    RecordWindowFixture f(testsupport::BuildData());
    f.open({L::line("  1", "adams"), L::line("  2", "Brown", "20"), L::line("  3", "Brown", "-5"),
            L::line("  4", "1st"), L::line("  5", " ")});
    f.window->listEditing()->sortByName();
    // Blank before digits before capitals before small letters; equal names go by the fields after.
    QCOMPARE(f.lines(),
             (QStringList{L::line("  5", " "), L::line("  4", "1st"), L::line("  3", "Brown", "-5"),
                          L::line("  2", "Brown", "20"), L::line("  1", "adams")}));
}

// A sort moves lines only: the selection follows the record it held, and the boxes, the
// captions and the focus stay as they were. It is a change of the document.
void TestSorting::sortsChangeNothingElse() {
    RecordWindowFixture f(testsupport::BuildData());
    QVERIFY(f.showActive());
    f.open({L::line("  3", "C"), L::line("  1", "A"), L::line("  2", "B")});
    f.selectRow(1);
    f.type("txtName", "typed");
    f.box("txtYear")->setFocus();
    f.window->listEditing()->sortByNumber();
    QCOMPARE(f.lines(), (QStringList{L::line("  1", "A"), L::line("  2", "B"), L::line("  3", "C")}));
    QCOMPARE(f.currentRow(), 0); // record 1, "A", wherever it went
    QVERIFY(f.isSelected(f.currentRow()));
    QCOMPARE(f.box("txtName")->text(), QString("typed"));
    QCOMPARE(f.button("cmdEdit")->text(), QString("Replace Record #1"));
    QCOMPARE(QApplication::focusWidget(), f.box("txtYear"));
    QVERIFY(f.document.isModified());
    QVERIFY(f.dialogs.messages.isEmpty());
}

// The first build replaced the line at the selected position, which after a sort held another
// record.
void TestSorting::replaceAfterASortActsOnTheLoadedRecord() {
    RecordWindowFixture f(testsupport::BuildData());
    f.open({L::line("  1", "Zoe"), L::line("  2", "Anna"), L::line("  3", "Mia")});
    QCOMPARE(f.box("txtName")->text().trimmed(), QString("Zoe"));
    f.window->listEditing()->sortByName();
    f.type("txtName", "Zoe Quist");
    f.dialogs.answer(Dialogs::Yes);
    f.window->listEditing()->replaceRecord();
    QCOMPARE(f.dialogs.messages.first().text, QString("Do you want to replace observation #  1"));
    QVERIFY(f.dialogs.messages.first().record.startsWith("Old: " + L::line("  1", "Zoe") + "\r\n"));
    QCOMPARE(f.lines(),
             (QStringList{L::line("  2", "Anna"), L::line("  3", "Mia"), L::line("  1", "Zoe Quist")}));
}

void TestSorting::undoOfASortRestoresTheOrder() {
    RecordWindowFixture f(testsupport::BuildData());
    const QStringList before{L::line("  3", "C"), L::line("  1", "A"), L::line("  2", "B")};
    f.open(before);
    f.window->listEditing()->sortByName();
    QVERIFY(f.document.isModified());
    f.type("txtName", "typed");
    f.window->findChild<QAction*>("mnuUndo")->trigger();
    QCOMPARE(f.lines(), before);
    QCOMPARE(f.currentRow(), 0); // record 3, "C", back in its place
    QVERIFY(!f.document.isModified());
    QCOMPARE(f.box("txtName")->text(), QString("typed")); // the boxes are the user's
}

// The distance sort reduces the document (no plot window is made or shown) and orders the
// lines from one side of the track to the other.
void TestSorting::byDistance() {
    RecordWindowFixture f(testsupport::BuildData());
    QString error;
    const auto file = obsfile::ReadObservationFile(testsupport::TestData("reduce/event4.OBS"), &error);
    QVERIFY2(file, qPrintable(error));
    QStringList shuffled = file->lines;
    std::reverse(shuffled.begin(), shuffled.end());
    f.open(shuffled, file->headerLine);
    f.window->listEditing()->sortByDistance();
    QCOMPARE(f.plotRequests, 0);
    QVERIFY(f.dialogs.messages.isEmpty());
    QStringList sorted = f.lines();
    QVERIFY(sorted != shuffled);
    f.document.reduce();
    const std::vector<float> d = f.document.sortDistances();
    QVERIFY(std::is_sorted(d.begin(), d.end()));
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(sorted, file->lines);
}

void TestSorting::byDistanceNeedsAParallax_data() {
    QTest::addColumn<QString>("parallax");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("refusal"); // empty: the sort runs
    const QString noSort = "A sort by distance is not possible\r\n";
    const QString parallax = noSort + "The asteroid must have a parallax >0.0\" ";
    QTest::newRow("empty") << ""
                           << "2002" << parallax;
    QTest::newRow("0") << "0"
                       << "2002" << parallax;
    QTest::newRow("-1") << "-1"
                        << "2002" << parallax;
    QTest::newRow("abc") << "abc"
                         << "2002" << parallax;
    QTest::newRow("5abc") << "5abc"
                          << "2002"
                          << "";
    // Reads above 0, yet the motions do not fit a float.
    QTest::newRow("1e-40") << "1e-40"
                           << "2002"
                           << noSort + "The parallax is too small: the asteroid's motion cannot be computed.";
    QTest::newRow("year beyond 16 bits") << "5"
                                         << "40000" << noSort + "The event date cannot be used.";
}

void TestSorting::byDistanceNeedsAParallax() {
    QFETCH(QString, parallax);
    QFETCH(QString, year);
    QFETCH(QString, refusal);
    RecordWindowFixture f(testsupport::BuildData());
    f.open({L::line("  1", "A"), L::line("  2", "B")});
    f.type("txtDRA", "2.345");
    f.type("txtParallax", parallax);
    f.type("txtYear", year);
    if (!refusal.isEmpty())
        f.dialogs.answer(Dialogs::Ok);
    f.window->listEditing()->sortByDistance();
    QVERIFY(f.dialogs.allAnswersUsed());
    if (!refusal.isEmpty()) {
        const auto m = f.dialogs.messages.first();
        QCOMPARE(m.icon, Dialogs::Icon::Stop);
        QCOMPARE(m.buttons, int(Dialogs::Ok));
        QCOMPARE(m.text, refusal);
    } else {
        QVERIFY(f.dialogs.messages.isEmpty());
    }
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
    QTest::newRow("parallax 1e-40")
        << true << "1e-40"
        << "A plot is not possible\r\nThe parallax is too small: the asteroid's motion cannot be computed.";
}

void TestSorting::plotRefusals() {
    QFETCH(bool, withLines);
    QFETCH(QString, parallax);
    QFETCH(QString, message);
    RecordWindowFixture f(testsupport::BuildData());
    if (withLines)
        f.addObserver("A");
    f.type("txtDRA", "2.345");
    f.type("txtParallax", parallax);
    if (!message.isEmpty())
        f.dialogs.answer(Dialogs::Ok);
    f.window->plotObservations();
    QVERIFY(f.dialogs.allAnswersUsed());
    QCOMPARE(f.plotRequests, message.isEmpty() ? 1 : 0);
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
