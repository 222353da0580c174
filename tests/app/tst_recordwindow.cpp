// The recording window's controls, menus, field entry (Enter moves on, select-all on entry),
// Help, activation and the close button.
#include "recordwindowfixture.h"

#include "app/helpwindow.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>

#include <limits>

// Tests of the recording window as a user meets it. Every test builds its own RecordWindowFixture,
// so no text, focus or document state passes from one to the next. Tests that read the focus
// widget call showActive() first, because QApplication::focusWidget() is null while no window of
// the program is active.
class TestRecordWindow : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs this slot by name with boxes(): it runs first, and boxes() then runs once per
    // row. Renaming one of the two without the other breaks the pair; buttons and menus work the
    // same way.
    void boxes_data();
    void boxes();
    void buttons_data();
    void buttons();
    void labels();
    void menus_data();
    void menus();
    void startState();
    void enterWalksTheTabOrder();
    void enterStillReachesTheControl();
    void keyboardOnlyTyping();
    void listShowsItsFocus();
    void boxSelectsAllOnEntry();
    void helpOpensTheGuide();
    void activationPointsTheChooserAtTheDataRoot();
    void closeButtonActsAsExit();
};

// Every box, the frame it sits in, and its tool tip.
void TestRecordWindow::boxes_data() {
    // QFETCH looks a column up by its name and type, so these names must stay the same as the
    // variables fetched in boxes().
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("toolTip");
    const QString date = "Date of the Event. Important for analysis of observations.";
    const QString pe = "Specify the time corrected for Personal Equation";
    const QString ev = "Event details", loc = "Observer location", times = "Event Times";
    // An empty tip is a check as well: boxes() compares it with the box's tool tip, so a box
    // listed with "" fails if it gains one.
    const struct {
        const char* name;
        QString group, tip;
    } rows[] = {
        {"txtYear", ev, date},
        {"txtMonth", ev, date},
        {"txtDay", ev, date},
        {"txtAsteroid", ev, "Asteroid identifier. Used only for information"},
        {"txtDRA", ev,
         "Hourly motion in RA, units - secs of time.  Value is critical for the analysis of the "
         "observations"},
        {"txtDDec", ev,
         "Hourly motion in Dec, units - arcsecs. Value is critical for the analysis of the observations"},
        {"txtParallax", ev,
         "Parallax of the asteroid, in arcsecs. Value is critical for the analysis of the observations."},
        {"txtStar", ev, "Star identifier. Used only for information"},
        {"txtRAH", ev, ""},
        {"txtRAM", ev, ""},
        {"txtRAS", ev, ""},
        {"txtDD", ev, ""},
        {"txtDM", ev, ""},
        {"txtDS", ev, ""},
        {"txtName", loc, ""},
        {"txtLongD", loc, ""},
        {"txtLongM", loc, ""},
        {"txtLongS", loc, ""},
        {"txtLatD", loc, ""},
        {"txtLatM", loc, ""},
        {"txtLatS", loc, ""},
        {"txtAlt", loc, ""},
        {"txtTdH", times, ""},
        {"txtTdM", times, ""},
        {"txtTdS", times, pe},
        {"txtTrH", times, ""},
        {"txtTrM", times, ""},
        {"txtTrS", times, pe},
    };
    // The row is tagged with the box's object name, so a failure names the box and one row can be
    // run alone.
    for (const auto& r : rows)
        QTest::newRow(r.name) << QString(r.name) << r.group << r.tip;
}

void TestRecordWindow::boxes() {
    QFETCH(QString, name);
    QFETCH(QString, group);
    QFETCH(QString, toolTip);
    RecordWindowFixture f;
    // The search goes through all levels of children by object name and gives null if the named
    // widget is not a line edit.
    auto* box = f.window->findChild<QLineEdit*>(name);
    QVERIFY(box);
    QCOMPARE(box->toolTip(), toolTip);
    QCOMPARE(box->maxLength(), std::numeric_limits<int>::max()); // no limit: Qt's default cuts at 32767
    // parentWidget() is the direct parent, so the cast gives null if another container comes
    // between the box and its frame.
    auto* frame = qobject_cast<QGroupBox*>(box->parentWidget());
    QVERIFY(frame);
    QCOMPARE(frame->title(), group);
    // Observer location and Event Times are frames nested inside the Add / Edit frame, so for
    // their boxes the next level up is checked too.
    if (group != "Event details") {
        auto* outer = qobject_cast<QGroupBox*>(frame->parentWidget());
        QVERIFY(outer);
        QCOMPARE(outer->title(), QString("Add / Edit   Observations"));
    }
}

// Captions are compared exactly. The first string of a row is its tag, the repeated one is the
// object name that buttons() searches for.
void TestRecordWindow::buttons_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("group");
    const QString edit = "Add / Edit   Observations", sort = "Sort observations";
    QTest::newRow("cmdAdd") << "cmdAdd"
                            << "Add as new record" << edit;
    QTest::newRow("cmdEdit") << "cmdEdit"
                             << "Replace selected record" << edit;
    QTest::newRow("cmdDelete") << "cmdDelete"
                               << "Delete selected record" << edit;
    QTest::newRow("cmdReNumber") << "cmdReNumber"
                                 << "Re-Number the records" << edit;
    QTest::newRow("cmdSortNumber") << "cmdSortNumber"
                                   << "by Number" << sort;
    QTest::newRow("cmdSortName") << "cmdSortName"
                                 << "by Name" << sort;
    QTest::newRow("cmdSortDistance") << "cmdSortDistance"
                                     << "by Distance" << sort;
}

// A button has to be a direct child of its group box, as with the boxes; the three sort buttons
// sit in a frame of their own.
void TestRecordWindow::buttons() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, group);
    RecordWindowFixture f;
    auto* button = f.window->findChild<QPushButton*>(name);
    QVERIFY(button);
    QCOMPARE(button->text(), caption);
    auto* frame = qobject_cast<QGroupBox*>(button->parentWidget());
    QVERIFY(frame);
    QCOMPARE(frame->title(), group);
}

void TestRecordWindow::labels() {
    RecordWindowFixture f;
    // Texts are collected from all labels and then checked for presence alone. A short one such as
    // "h" or "m" may stand on several labels, and one is enough to pass.
    QStringList texts;
    for (const QLabel* label : f.window->findChildren<QLabel*>())
        texts << label->text();
    for (const char* text : {"Date of the event",
                             "Year",
                             "Mth",
                             "Day",
                             "Asteroid",
                             "Identifier",
                             "Hourly motion",
                             "RA (sec)",
                             "Parallax",
                             "Star",
                             "RA(2000)",
                             "Dec (2000)",
                             "Recorded Observations",
                             "Observer Name",
                             "Longitude (east)",
                             "Latitude",
                             "Altitude (m)",
                             "Disappear (UT)",
                             "Reappear (UT)",
                             "h",
                             "m",
                             "s",
                             "\u00b0"})
        QVERIFY2(texts.contains(QString(text)), text);
    // The loop compares tool tips just on labels whose text matches, so it relies on the check
    // above having found both headings; without that it could pass with nothing compared.
    for (QLabel* label : f.window->findChildren<QLabel*>()) {
        if (label->text() == "Disappear (UT)" || label->text() == "Reappear (UT)")
            QCOMPARE(label->toolTip(), QString("Specify the time corrected for Personal Equation"));
    }
    QCOMPARE(f.list()->toolTip(), QString("List all the records"));
    // QFontInfo describes the font really in use, where QFont gives the one asked for, so a
    // fallback to a proportional font fails here.
    QVERIFY(QFontInfo(f.list()->font()).fixedPitch());
}

// The trailing spaces in the menu bar captions are part of the expected text. An empty
// QKeySequence means that the action must have no shortcut.
void TestRecordWindow::menus_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::addColumn<bool>("onMenuBar");
    QTest::newRow("mnuFile") << "mnuFile"
                             << "&File...      " << QKeySequence() << true;
    QTest::newRow("mnuNew") << "mnuNew"
                            << "&New" << QKeySequence("Ctrl+N") << false;
    QTest::newRow("mnuOpen") << "mnuOpen"
                             << "&Open" << QKeySequence("Ctrl+O") << false;
    QTest::newRow("mnuSave") << "mnuSave"
                             << "&Save" << QKeySequence("Ctrl+S") << false;
    QTest::newRow("mnuSaveAs") << "mnuSaveAs"
                               << "Save &As" << QKeySequence("Ctrl+Shift+S") << false;
    QTest::newRow("mnuPlot") << "mnuPlot"
                             << "&Plot        " << QKeySequence() << true;
    QTest::newRow("mnuHelp") << "mnuHelp"
                             << "&Help     " << QKeySequence() << true;
    QTest::newRow("mnuExit") << "mnuExit"
                             << "E&xit" << QKeySequence() << true;
}

void TestRecordWindow::menus() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QKeySequence, shortcut);
    QFETCH(bool, onMenuBar);
    RecordWindowFixture f;
    QAction* action = nullptr;
    // Actions are matched by object name over the whole window, so an entry of the File menu is
    // found the same way as a command on the bar.
    for (QAction* a : f.window->findChildren<QAction*>()) {
        if (a->objectName() == name)
            action = a;
    }
    QVERIFY(action);
    QCOMPARE(action->text(), caption);
    QCOMPARE(action->shortcut(), shortcut);
    QCOMPARE(f.window->menuBar()->actions().contains(action), onMenuBar);
    // Plot, Help and Exit are commands of the menu bar, File opens the only sub-menu.
    QCOMPARE(action->menu() != nullptr, name == "mnuFile");
    // An action that is not on the bar must be in the File menu, which is taken as the first entry
    // of the bar. Putting another entry before File breaks this lookup.
    if (!onMenuBar) {
        QMenu* file = f.window->menuBar()->actions().first()->menu();
        QVERIFY(file->actions().contains(action));
    }
}

void TestRecordWindow::startState() {
    RecordWindowFixture f;
    // The initial focus can be read just after the window has become active.
    QVERIFY(f.showActive());
    QCOMPARE(f.title(), QString("Record Observations"));
    QCOMPARE(QApplication::focusWidget(), f.box("txtYear"));
    QCOMPARE(f.rowCount(), 0);
    QVERIFY(!f.document.isModified());
    QVERIFY(f.document.filePath().isEmpty());
    // The flags leave out the close button hint, yet close() is still handled;
    // closeButtonActsAsExit() covers that.
    QVERIFY(!(f.window->windowFlags() & Qt::WindowCloseButtonHint));
}

// Enter in each control up to the first button moves the focus to the next one in tab order at
// once; the list is left out (Tab reaches it).
void TestRecordWindow::enterWalksTheTabOrder() {
    RecordWindowFixture f;
    QVERIFY(f.showActive());
    const QStringList order = {"txtYear", "txtMonth", "txtDay", "txtAsteroid", "txtDRA", "txtDDec",
                               "txtParallax", "txtStar", "txtRAH", "txtRAM", "txtRAS", "txtDD", "txtDM",
                               "txtDS", "txtName", "txtLongD", "txtLongM", "txtLongS", "txtLatD", "txtLatM",
                               "txtLatS", "txtAlt", "txtTdH", "txtTdM", "txtTdS", "txtTrH", "txtTrM",
                               "txtTrS",
                               // the detail controls continue the walk
                               "cboResult", "txtSigmaD", "txtSigmaR", "txtStart", "txtEnd", "txtExposure",
                               "cboDatum", "txtClock", "chkUseInFit", "cmdAdd"};
    QCOMPARE(QApplication::focusWidget()->objectName(), order.first());
    // The key goes to the widget that has the focus, which the step before has checked to be
    // order[i - 1]. A wrong step therefore stops the test where the walk breaks. No events are
    // processed in between, so the focus has to move during the key press itself.
    for (qsizetype i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), order[i]);
    }
    // From txtDS the two keys part: Enter went on to txtName in the walk above, Tab goes to the
    // list.
    f.box("txtDS")->setFocus();
    QTest::keyClick(f.box("txtDS"), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.list());
}

void TestRecordWindow::enterStillReachesTheControl() {
    RecordWindowFixture f;
    QVERIFY(f.showActive());
    QLineEdit* ds = f.box("txtDS");
    ds->setFocus();
    // The spy has to exist before the key is sent, or the signal would be missed.
    QSignalSpy returned(ds, &QLineEdit::returnPressed);
    // Key_Enter with the keypad modifier is the Enter of the number pad; the walk above uses
    // Key_Return, the main one. Both must move the focus, and the box must still emit
    // returnPressed exactly once.
    QTest::keyClick(ds, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(returned.count(), 1);
    QCOMPARE(QApplication::focusWidget(), f.box("txtName"));
}

// An event and an observer typed with the keyboard alone, each key going where the focus is
// when it comes (as the window system delivers them), with no pause for the event loop between.
void TestRecordWindow::keyboardOnlyTyping() {
    RecordWindowFixture f;
    QVERIFY(f.showActive());
    const QStringList typed = {"2013",   "10",         "25",      "(1) Ceres", "4.0852", "-22.56",
                               "2.6774", "TYC865-911", "11",      "57",        "52.764", "9",
                               "7",      "49.84",      "Hampton", "-70"};
    // The focus widget is asked for again at every key. A focus change that came late would put
    // the first characters of a text into the box before.
    for (const QString& text : typed) {
        for (const QChar c : text)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    // Work queued during the typing runs now, before the texts are read, so a late change to a box
    // would show in the comparison.
    QCoreApplication::processEvents();
    // This list runs parallel to the typed texts: typed[i] belongs in boxes[i], so both need the
    // same length and order. The sixteenth Enter, after "-70" in txtLongD, leaves the focus on
    // txtLongM.
    const QStringList boxes = {"txtYear",     "txtMonth", "txtDay",  "txtAsteroid", "txtDRA", "txtDDec",
                               "txtParallax", "txtStar",  "txtRAH",  "txtRAM",      "txtRAS", "txtDD",
                               "txtDM",       "txtDS",    "txtName", "txtLongD"};
    for (qsizetype i = 0; i < boxes.size(); ++i)
        QCOMPARE(f.box(qPrintable(boxes[i]))->text(), typed[i]);
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("txtLongM"));
}

// The list shows that it has the focus, also with no line in it.
void TestRecordWindow::listShowsItsFocus() {
    RecordWindowFixture f;
    QVERIFY(f.showActive());
    // The focus starts in txtYear, so this first picture shows the list without it.
    const QImage unfocused = f.list()->grab().toImage();
    f.list()->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), f.list());
    QVERIFY(f.list()->grab().toImage() != unfocused);
}

void TestRecordWindow::boxSelectsAllOnEntry() {
    RecordWindowFixture f;
    QVERIFY(f.showActive());
    f.type("txtMonth", "12.5");
    QTest::keyClick(f.box("txtYear"), Qt::Key_Tab);
    // Work queued by the focus change gets its turn before the selection is read.
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::focusWidget(), f.box("txtMonth"));
    QCOMPARE(f.box("txtMonth")->selectedText(), QString("12.5"));
    // With everything selected the key replaces the text: "12.5" becomes "1". Had the cursor
    // merely been placed in the box, the old digits would remain.
    QTest::keyClick(f.box("txtMonth"), Qt::Key_1);
    QCOMPARE(f.box("txtMonth")->text(), QString("1"));

    // A click places the cursor after the focus has arrived; the box still ends fully selected.
    f.type("txtRAS", "34.567");
    // The click lands 4 pixels from the left edge at half height, inside the box, where a plain
    // click would leave a cursor and no selection.
    QTest::mouseClick(f.box("txtRAS"), Qt::LeftButton, {}, QPoint(4, f.box("txtRAS")->height() / 2));
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::focusWidget(), f.box("txtRAS"));
    QCOMPARE(f.box("txtRAS")->selectedText(), QString("34.567"));
}

void TestRecordWindow::helpOpensTheGuide() {
    RecordWindowFixture f;
    QVERIFY(f.showActive());
    QVERIFY(!f.window->findChild<HelpWindow*>());
    f.window->help(); // sends F1, queued
    // Still no guide right after the call: the key waits in the event queue until processEvents()
    // delivers it. The window is created on first use, not with the recording window.
    QVERIFY(!f.window->findChild<HelpWindow*>());
    QCoreApplication::processEvents();
    auto* guide = f.window->findChild<HelpWindow*>();
    QVERIFY(guide);
    QVERIFY(guide->isVisible());
    for (const char* topic : {"Entering the event", "Entering observers", "The file", "The plot"})
        QVERIFY(HelpWindow::GuideText().contains(QString(topic)));

    // F1 typed in a box opens the same window.
    guide->hide();
    // The recording window is made active again before the key is sent, since the guide was opened
    // in between.
    f.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    QTest::keyClick(f.box("txtName"), Qt::Key_F1);
    QVERIFY(guide->isVisible());
    // The second F1 shows the hidden guide again through the same pointer; a count of one proves
    // that no second window was made.
    QCOMPARE(f.window->findChildren<HelpWindow*>().size(), 1);
}

void TestRecordWindow::activationPointsTheChooserAtTheDataRoot() {
    RecordWindowFixture f;
    // The root is set before the window is shown, because activation is what hands the folder to
    // the chooser: "/opt/tessarc-data" becomes "/opt/tessarc-data/asteroid".
    f.window->files()->setDataRoot("/opt/tessarc-data");
    QVERIFY(f.showActive());
    QCOMPARE(f.chooser.initialFolder(), QString("/opt/tessarc-data/asteroid"));
}

void TestRecordWindow::closeButtonActsAsExit() {
    RecordWindowFixture f;
    QVERIFY(f.showActive());
    QSignalSpy exited(f.window.get(), &RecordWindow::exited);
    // A new document counts as unmodified, so an observer is added to give the close something to
    // ask about.
    f.addObserver("Smith");

    // The answer is queued before close(), which asks its question while it runs. Cancel makes
    // close() return false, the window stays and exited is not emitted.
    f.dialogs.answer(Dialogs::Cancel);
    QVERIFY(!f.window->close());
    QVERIFY(f.window->isVisible());
    QCOMPARE(f.dialogs.messages.last().text, QString("Do you want to save the data"));
    QCOMPARE(exited.count(), 0);

    // No closes without saving, and exited comes once over both attempts. The last check proves
    // that both answers were asked for.
    f.dialogs.answer(Dialogs::No);
    QVERIFY(f.window->close());
    QVERIFY(!f.window->isVisible());
    QCOMPARE(exited.count(), 1);
    QVERIFY(f.dialogs.allAnswersUsed());
}

// The macro supplies main() with the application object and runs the slots. The .moc include has
// to follow because the Q_OBJECT class is defined in this .cpp file and not in a header.
QTEST_MAIN(TestRecordWindow)
#include "tst_recordwindow.moc"
