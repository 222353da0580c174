// The recording window as a desktop editor: Enter on buttons, column heads over their boxes, a
// click into a box, the modified marker, Edit > Undo and Redo, the Delete key, the list header,
// Open Recent, the window on a small screen and the guide's Escape.
#include "recordwindowfixture.h"

#include "app/helpwindow.h"
#include "app/recentfiles.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QStyle>
#include <QTest>
#include <QUndoStack>

#include <cmath>

using L = RecordWindowFixture;

class TestDesktopEditing : public QObject {
    Q_OBJECT
private slots:
    void enterPressesTheFocusedButton();
    void headsSitOverTheirBoxes();
    void clickIntoThePreviouslyFocusedBoxSelectsAll();
    void markerFollowsTheSavedState();
    void markerAtTheFirstKeystroke();
    void undoNamesTheCommandAndLeavesTypingToTheBox();
    void deleteKeyAsks();
    void listHeaderStandsOverItsColumns();
    void openRecentListsAndOpens();
    void windowFitsTheScreen();
    void escapeClosesTheGuide();
};

// After typing a record and Enter through to "Add as new record", one more Enter adds it; the
// focus is then on the observer name, and no queued Tab moves it away.
void TestDesktopEditing::enterPressesTheFocusedButton() {
    RecordWindowFixture f;
    QVERIFY(f.showActive());
    f.type("txtName", "Okafor");
    f.button("cmdAdd")->setFocus();
    QTest::keyClick(f.button("cmdAdd"), Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(f.lines(), QStringList{L::line("  1", "Okafor")});
    QCOMPARE(QApplication::focusWidget(), f.box("txtName"));
    // Enter on a button that asks something asks once; No changes nothing.
    f.button("cmdReNumber")->setFocus();
    f.dialogs.answer(Dialogs::No);
    QTest::keyClick(f.button("cmdReNumber"), Qt::Key_Enter, Qt::KeypadModifier);
    QCoreApplication::processEvents();
    QCOMPARE(f.dialogs.messages.size(), 1);
    QCOMPARE(QApplication::focusWidget(), f.button("cmdReNumber"));
}

void TestDesktopEditing::headsSitOverTheirBoxes() {
    RecordWindowFixture f;
    QVERIFY(f.showActive());
    int heads = 0;
    for (const char* name : {"txtYear", "txtMonth", "txtDay", "txtRAH", "txtRAM", "txtRAS", "txtDD", "txtDM",
                             "txtDS", "txtTdH", "txtTdM", "txtTdS"}) {
        QLineEdit* box = f.box(name);
        auto* head = f.window->findChild<QLabel*>(QString(name) + "Head");
        QVERIFY2(head, name);
        const int boxCentre = box->mapTo(f.window.get(), box->rect().center()).x();
        const int headCentre = head->mapTo(f.window.get(), head->rect().center()).x();
        QVERIFY2(std::abs(boxCentre - headCentre) <= 1, name);
        QVERIFY2(head->y() < box->y(), name);
        ++heads;
    }
    QCOMPARE(heads, 12);
}

// The first build selected the text on entry, but a click that came back to the box that had
// the focus when the window was left put the cursor where it landed: typing then inserted.
void TestDesktopEditing::clickIntoThePreviouslyFocusedBoxSelectsAll() {
    RecordWindowFixture f;
    QVERIFY(f.showActive());
    QLineEdit* year = f.box("txtYear");
    year->setText("2013");
    year->setFocus();
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    f.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    QCoreApplication::processEvents();
    QTest::mouseClick(year, Qt::LeftButton, {}, QPoint(year->width() / 2, year->height() / 2));
    QCoreApplication::processEvents();
    QCOMPARE(year->selectedText(), QString("2013"));
    QTest::keyClicks(year, "1999");
    QCOMPARE(year->text(), QString("1999"));
    // A second click in the box that has the focus places the cursor as usual.
    QTest::mouseClick(year, Qt::LeftButton, {}, QPoint(4, year->height() / 2));
    QCoreApplication::processEvents();
    QVERIFY(year->selectedText().isEmpty());
}

void TestDesktopEditing::markerFollowsTheSavedState() {
    RecordWindowFixture f;
    f.open({L::line("  1", "A")});
    QVERIFY(f.window->windowTitle().endsWith("[*]"));
    QVERIFY(!f.window->isWindowModified());
    f.addObserver("B");
    QVERIFY(f.window->isWindowModified());
    QCOMPARE(f.title(), QString("Record Observations - event.OBS*"));
    f.window->findChild<QAction*>("mnuUndo")->trigger();
    QVERIFY(!f.window->isWindowModified());
    QCOMPARE(f.lines(), QStringList{L::line("  1", "A")});
    f.window->findChild<QAction*>("mnuRedo")->trigger();
    QVERIFY(f.window->isWindowModified());
    QCOMPARE(f.lines().size(), 2);
}

// The first keystroke in an event box shows the marker, before the box is left and its typing
// becomes one step of Undo; typing the text back as it was takes it away again.
void TestDesktopEditing::markerAtTheFirstKeystroke() {
    RecordWindowFixture f;
    QVERIFY(f.showActive());
    f.open({L::line("  1", "A")}, QString(70, u' ') + "  4.41");
    QLineEdit* star = f.box("txtStar");
    star->setFocus();
    star->end(false);
    QTest::keyClick(star, Qt::Key_X);
    QVERIFY(f.window->isWindowModified());
    QVERIFY(!f.document.isModified());
    QTest::keyClick(star, Qt::Key_Backspace);
    QVERIFY(!f.window->isWindowModified());
    QTest::keyClick(star, Qt::Key_Y);
    f.box("txtName")->setFocus();
    QVERIFY(f.document.isModified());
    QVERIFY(f.window->isWindowModified());
}

// Ctrl+Z goes to the box while it holds typing of its own, then to the document.
void TestDesktopEditing::undoNamesTheCommandAndLeavesTypingToTheBox() {
    RecordWindowFixture f;
    QVERIFY(f.showActive());
    f.open({L::line("  1", "A"), L::line("  2", "B"), L::line("  3", "C")}, QString(70, u' ') + "  4.41");
    f.selectRow(1);
    f.dialogs.answer(Dialogs::Ok);
    f.window->listEditing()->deleteRecord();
    auto* undo = f.window->findChild<QAction*>("mnuUndo");
    QCOMPARE(undo->text(), QString("&Undo Delete record 2"));
    QCOMPARE(undo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    QCOMPARE(f.window->findChild<QAction*>("mnuRedo")->shortcut(),
             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));

    QLineEdit* parallax = f.box("txtParallax");
    parallax->setFocus();
    QCoreApplication::processEvents();
    QTest::keyClicks(parallax, "9");
    QCOMPARE(parallax->text(), QString("9"));
    QTest::keyClick(parallax, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(parallax->text(), QString("  4.41"));
    QCOMPARE(f.lines().size(), 2); // the delete stands
    QTest::keyClick(parallax, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.lines().size(), 3);
    QVERIFY(!f.document.isModified());

    // Typing handed over is one command named after its field.
    QTest::keyClicks(parallax, "5");
    f.window->commitTyping();
    QCOMPARE(undo->text(), QString("&Undo Edit Parallax"));
}

void TestDesktopEditing::deleteKeyAsks() {
    RecordWindowFixture f;
    QVERIFY(f.showActive());
    f.open({L::line("  1", "A"), L::line("  2", "B")});
    f.selectRow(1);
    f.list()->setFocus();
    f.dialogs.answer(Dialogs::Ok);
    QTest::keyClick(f.list(), Qt::Key_Delete);
    QCOMPARE(f.dialogs.messages.size(), 1);
    QCOMPARE(f.dialogs.messages.first().text, QString("Do you want to delete"));
    QCOMPARE(f.dialogs.messages.first().record, L::line("  2", "B"));
    QCOMPARE(f.lines(), QStringList{L::line("  1", "A")});
}

void TestDesktopEditing::listHeaderStandsOverItsColumns() {
    RecordWindowFixture f;
    QVERIFY(f.showActive());
    f.open({L::line("  1", "A")});
    auto* header = f.window->findChild<QLabel*>("lstObsHeader");
    QVERIFY(header);
    const QString text = header->text();
    // The eight columns in order (listShowsColumnsUnderTheHeader checks each over its cells).
    QCOMPARE(text.simplified(), QString("No Observer Longitude Latitude Alt D (UT) R (UT) Result"));
    QCOMPARE(header->font(), f.list()->font());
    // Its text starts where the lines' text does.
    const int margin = f.list()->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, f.list()) + 1;
    const QRect item = f.list()->visualRect(f.list()->model()->index(0, 0));
    const int lineX = f.list()->viewport()->mapTo(f.window.get(), item.topLeft()).x() + margin;
    const int headerX = header->mapTo(f.window.get(), header->contentsRect().topLeft()).x();
    QVERIFY2(std::abs(lineX - headerX) <= 1, qPrintable(QString("%1 %2").arg(lineX).arg(headerX)));
}

void TestDesktopEditing::openRecentListsAndOpens() {
    RecordWindowFixture f;
    QSettings settings(f.path("settings.ini"), QSettings::IniFormat);
    RecentFiles recent(settings);
    f.window->files()->setRecentFiles(&recent);
    f.open({L::line("  1", "A")}, QString(), "a.OBS");
    f.open({L::line("  1", "B")}, QString(), "b.OBS");
    f.dialogs.choose(f.path("c.OBS"));
    QVERIFY(f.window->files()->saveFileAs());
    QCOMPARE(recent.files(), (QStringList{f.path("c.OBS"), f.path("b.OBS"), f.path("a.OBS")}));
    // The chooser starts where the last file was.
    QCOMPARE(recent.lastFolder(), f.scratch.path());

    auto* menu = f.window->findChild<QMenu*>("mnuRecent");
    QVERIFY(menu);
    QCOMPARE(menu->actions().size(), 3);
    menu->actions()[2]->trigger(); // a.OBS
    QCOMPARE(f.document.filePath(), f.path("a.OBS"));
    QCOMPARE(f.lines(), QStringList{L::line("  1", "A")});
    QCOMPARE(f.title(), QString("Record Observations - a.OBS"));
    QCOMPARE(recent.files().first(), f.path("a.OBS"));

    // A file that has gone is taken off the list, with a message.
    QVERIFY(QFile::remove(f.path("b.OBS")));
    f.dialogs.answer(Dialogs::Ok);
    f.window->files()->openRecent(f.path("b.OBS"));
    QVERIFY(f.dialogs.messages.last().text.contains("no longer exists"));
    QVERIFY(!recent.files().contains(f.path("b.OBS")));
    QCOMPARE(f.document.filePath(), f.path("a.OBS"));

    // Eight at most, newest first.
    for (int i = 0; i < 10; ++i)
        recent.add(f.path(QString("n%1.OBS").arg(i)));
    QCOMPARE(recent.files().size(), RecentFiles::Kept);
    QCOMPARE(recent.files().first(), f.path("n9.OBS"));
}

// On a screen smaller than the window's controls (a 1920 x 1080 screen at 200 % leaves 960 x 540)
// the window fits the screen and its controls scroll; nothing is squeezed.
void TestDesktopEditing::windowFitsTheScreen() {
    RecordWindowFixture f;
    QVERIFY(f.showActive());
    const QRect available = f.window->screen()->availableGeometry();
    QVERIFY(available.contains(f.window->frameGeometry()));
    auto* scroll = f.window->findChild<QScrollArea*>("recordScrollArea");
    QVERIFY(scroll);
    const QSize content = scroll->widget()->size();
    QVERIFY(content.width() >= scroll->widget()->minimumSizeHint().width());
    QVERIFY(content.height() >= scroll->widget()->minimumSizeHint().height());
    // Where the screen holds the controls, the window opens at their size.
    if (scroll->widget()->sizeHint().width() <= available.width() - 40 &&
        scroll->widget()->sizeHint().height() <= available.height() - 80)
        QCOMPARE(content, scroll->widget()->sizeHint());
}

void TestDesktopEditing::escapeClosesTheGuide() {
    RecordWindowFixture f;
    QVERIFY(f.showActive());
    QTest::keyClick(f.box("txtYear"), Qt::Key_F1);
    auto* guide = f.window->findChild<HelpWindow*>();
    QVERIFY(guide && guide->isVisible());
    for (const char* topic : {"Center X", "grows to the left", "Orientation", "residual", "Undo"})
        QVERIFY2(HelpWindow::GuideText().contains(QString(topic)), topic);
    guide->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(guide));
    QTest::keyClick(guide, Qt::Key_Escape);
    QVERIFY(!guide->isVisible());
}

QTEST_MAIN(TestDesktopEditing)
#include "tst_desktopediting.moc"
