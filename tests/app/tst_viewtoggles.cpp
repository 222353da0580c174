#include "plotwindowfixture.h"

#include "cli/plotoptions.h"
#include "plot/viewtoggles.h"

#include <QMenu>
#include <QTest>

#include <algorithm>

// The view toggles' one table against its two users: every entry is the plot window's menu item
// it names, and tessarc-reduce's flag it names sets the flag it says.
class TestViewToggles : public QObject {
    Q_OBJECT
private slots:
    void everyToggleIsAMenuItem();
    void everyFlagSetsItsToggle();
};

void TestViewToggles::everyToggleIsAMenuItem() {
    PlotWindowFixture f;
    for (const plot::ViewToggle& t : plot::ViewToggles) {
        QAction* item = f.action(t.objectName);
        QVERIFY2(item, t.objectName);
        QCOMPARE(item->text(), QString::fromUtf8(t.caption));
        const auto* menu = qobject_cast<QMenu*>(item->parent());
        QVERIFY(menu && menu->actions().contains(item));
        QCOMPARE(menu->objectName(), t.menu == plot::ToggleMenu::View ? "mnuView" : "mnuWith");
        QVERIFY(item->isCheckable());
        QCOMPARE(item->isChecked(), t.windowStart);
        QCOMPARE(f.w().viewState().*t.flag, t.windowStart);
        item->trigger();
        QCOMPARE(f.w().viewState().*t.flag, !t.windowStart);
        item->trigger();
        QCOMPARE(f.w().viewState().*t.flag, t.windowStart);
    }
    // The inverse paths only with the paths.
    f.action("mnuStarPath")->trigger();
    QVERIFY(!f.action("mnuDrawInverse")->isEnabled());
    f.action("mnuStarPath")->trigger();
    QVERIFY(f.action("mnuDrawInverse")->isEnabled());
}

// Each flag changes the drawing from its default: a flag that set the default would do nothing.
void TestViewToggles::everyFlagSetsItsToggle() {
    for (const plot::ViewToggle& t : plot::ViewToggles) {
        if (!t.cliFlag)
            continue;
        cli::PlotSettings settings;
        const std::vector<cli::Option> options = cli::PlotOptions(settings);
        const auto option = std::find_if(options.begin(), options.end(), [&](const cli::Option& o) {
            return o.name == QLatin1StringView(t.cliFlag);
        });
        QVERIFY2(option != options.end(), t.cliFlag);
        QCOMPARE(option->help, QString::fromUtf8(t.cliHelp));
        QVERIFY(option->valueName.isEmpty());
        QCOMPARE(settings.view.*t.flag, !t.cliValue);
        QVERIFY(!option->apply(QString()));
        QCOMPARE(settings.view.*t.flag, t.cliValue);
    }
}

QTEST_MAIN(TestViewToggles)
#include "tst_viewtoggles.moc"
