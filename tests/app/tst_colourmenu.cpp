#include "app/colourmenu.h"

#include <QAction>
#include <QMenuBar>
#include <QTest>

// The Colour menu on its own: either item of a pair switches the pair, and the marks follow.
class TestColourMenu : public QObject {
    Q_OBJECT
private slots:
    void eitherItemSwitchesItsPair_data();
    void eitherItemSwitchesItsPair();
};

void TestColourMenu::eitherItemSwitchesItsPair_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("screen"); // the screen's pair, else the printout's
    QTest::newRow("plot in colour") << "mnuPlotColour" << true;
    QTest::newRow("plot in b&w") << "mnuPlotBW" << true;
    QTest::newRow("print in colour") << "mnuPrintColour" << false;
    QTest::newRow("print in b&w") << "mnuPrintBW" << false;
}

void TestColourMenu::eitherItemSwitchesItsPair() {
    QFETCH(QString, item);
    QFETCH(bool, screen);
    QMenuBar bar;
    plot::ViewState view;
    int redraws = 0;
    ColourMenu menu(
        bar, view, [&] { ++redraws; }, nullptr);
    const auto mark = [&](const char* name) { return bar.findChild<QAction*>(name)->isChecked(); };
    QVERIFY(mark("mnuPlotColour") && !mark("mnuPlotBW") && !mark("mnuPrintColour") && mark("mnuPrintBW"));
    for (const bool back : {false, true}) {
        bar.findChild<QAction*>(item)->trigger();
        const bool colour = screen ? view.PlotInColour : view.PrintInColour;
        QCOMPARE(colour, back == screen); // the screen starts in colour, the printout in b&w
        QCOMPARE(mark(screen ? "mnuPlotColour" : "mnuPrintColour"), colour);
        QCOMPARE(mark(screen ? "mnuPlotBW" : "mnuPrintBW"), !colour);
        QCOMPARE(screen ? view.PrintInColour : view.PlotInColour, !screen); // the other pair stays
    }
    QCOMPARE(redraws, screen ? 2 : 0);
}

QTEST_MAIN(TestColourMenu)
#include "tst_colourmenu.moc"
