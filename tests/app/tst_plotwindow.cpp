/*
 * Drives the real plot window through a fixture and checks what a user would see: view state,
 * boxes, menu items, the observer list, the status line and the drawn picture. Tests that need a
 * window build their own fixture, so no setting carries over from one to the next. The usual path
 * is to open and activate the window, which reduces the event and draws it, then to change a
 * control and compare. Until that activation the plot is suspended, so a test that expects a
 * picture must activate first. A redraw is recognised by a new cache key of the picture, which
 * changes when a QImage is altered or replaced.
 */
#include "plotwindowfixture.h"

#include "app/plotwidgets.h"

#include "support/datasets.h"

#include <QApplication>
#include <QDockWidget>
#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QSignalSpy>
#include <QSlider>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

// The plot window's load state, activation, slider, ellipse boxes, resizing, view items,
// status line and the hidden reduction of the distance sort. Its file, clipboard and help
// commands are in tst_plotcommands.cpp.
class TestPlotWindow : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs the private slots in the order they are declared. A slot ending in _data is not
    // a test itself: it fills the table for the slot of the same name, which then runs once for
    // each row.
    void loadState();
    void menuCaptions_data();
    void menuCaptions();
    void activationReducesAndDraws();
    void suspendedUntilFirstActivation();
    void slider_data();
    void slider();
    void spinControls_data();
    void spinControls();
    void ellipseBoxRedraws();
    void resize_data();
    void resize();
    void boxesShowWholeValues();
    void placeBeside_data();
    void placeBeside();
    void remembersItsGeometry();
    void dockedFitPanelKeepsTheBoxesInView();
    void colourItems();
    void printColourDoesNotRedraw();
    void toggles();
    void exitAndPlotAgainKeepState();
    void statusLine();
    void documentChangesReduceOncePerTurn();

private:
    // Removed with its contents when the test object goes. The tests build two paths in it,
    // events/last.OBS and empty, and create neither of them.
    QTemporaryDir dir_;
};

// The window is neither shown nor activated here, so these are the values it has from construction
// alone.
void TestPlotWindow::loadState() {
    PlotWindowFixture f(testsupport::BuildData());
    PlotWindow& w = f.w();
    QCOMPARE(w.objectName(), QStringLiteral("frmPlotObservations"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Plot occultation observations"));
    const plot::ViewState& v = w.viewState();
    QVERIFY(v.PlotInColour && !v.PrintInColour && v.ShowEventMarkers && v.ShowObserverNumbers &&
            v.ShowStarPaths && !v.DrawInverse && v.ShowEllipse && !v.ToPrinter && v.PlotSuspended);
    // The name is passed as the failure message, because the condition alone would not tell which
    // widget was not found.
    for (const char* name :
         {"picPlot", "Frame1", "SliderMag", "lblMag", "lstObservers", "UpDown1", "UpDown5"})
        QVERIFY2(f.get<QWidget>(name), name);
    QCOMPARE(f.box("txtX")->text(), QStringLiteral("0"));
    QCOMPARE(f.box("txtY")->text(), QStringLiteral("0"));
    QCOMPARE(f.box("txtMajor")->text(), QStringLiteral("150"));
    QCOMPARE(f.box("txtMinor")->text(), QStringLiteral("120"));
    QCOMPARE(f.box("txtPA")->text(), QStringLiteral("0"));
    // 100 is the middle of the slider's range of 0 to 200 and stands for a scale of 1.
    QCOMPARE(f.get<QSlider>("SliderMag")->value(), 100);
    QCOMPARE(f.get<QSlider>("SliderMag")->minimum(), 0);
    QCOMPARE(f.get<QSlider>("SliderMag")->maximum(), 200);
    // The list's rows are columns padded with blanks, which line up only in a fixed-pitch font.
    QVERIFY(QFontInfo(f.get<QListView>("lstObservers")->font()).fixedPitch());
    // Black at design.
    QCOMPARE(f.image().pixelColor(0, 0), QColor(Qt::black));
}

// Captions are compared as Qt stores them: a single & marks the access key and && stands for a
// printed ampersand. Trailing blanks, as in the help caption, count too. An empty shortcut means
// the action has none.
void TestPlotWindow::menuCaptions_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<int>("checked"); // -1: not checkable
    QTest::addColumn<bool>("enabled");
    QTest::newRow("plot colour") << "mnuPlotColour"
                                 << "&1  Plot in Colour"
                                 << "" << 1 << true;
    QTest::newRow("plot b&w") << "mnuPlotBW"
                              << "&2  Plot in B&&W"
                              << "" << 0 << true;
    QTest::newRow("print colour") << "mnuPrintColour"
                                  << "&3  Print in colour"
                                  << "" << 0 << true;
    // Colour and black and white are two items with opposite marks, for the plot as for the
    // printer. The plot starts in colour and the printer in black and white, so the marks of the
    // two pairs are the other way round.
    QTest::newRow("print b&w (in force)") << "mnuPrintBW"
                                          << "&4  Print in B&&W"
                                          << "" << 1 << true;
    QTest::newRow("markers") << "mnuPlotMarkers"
                             << "Show Event markers"
                             << "" << 1 << true;
    QTest::newRow("numbers") << "mnuShowObserver"
                             << "Show Observer no."
                             << "" << 1 << true;
    QTest::newRow("paths") << "mnuStarPath"
                           << "Show star paths"
                           << "" << 1 << true;
    QTest::newRow("inverse") << "mnuDrawInverse"
                             << "Show paths as Inverse"
                             << "" << 0 << true;
    QTest::newRow("ellipse") << "mnuShowEllipse"
                             << "Show best-fit ellipse"
                             << "" << 1 << true;
    // The caption ends in the single character U+2026; three full stops would not compare equal.
    QTest::newRow("export plot") << "mnuExportPlot"
                                 << "Export plot\u2026"
                                 << "Ctrl+E" << -1 << true;
    QTest::newRow("copy") << "mnuCopy"
                          << "&Copy"
                          << "Ctrl+C" << -1 << true;
    QTest::newRow("print") << "mnuPrint"
                           << "&Print\u2026"
                           << "Ctrl+P" << -1 << true;
    QTest::newRow("print to default printer") << "mnuPrintDefault"
                                              << "Print to default printer"
                                              << "" << -1 << true;
    QTest::newRow("save") << "mnuSave"
                          << "&Save"
                          << "" << -1 << true;
    QTest::newRow("copy list") << "mnuCopyList"
                               << "Copy Observer List"
                               << "Ctrl+Shift+C" << -1 << true;
    QTest::newRow("help") << "mnuHelp"
                          << "&Help    "
                          << "" << -1 << true;
    QTest::newRow("exit") << "mnuExit"
                          << "E&xit"
                          << "" << -1 << true;
}

void TestPlotWindow::menuCaptions() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, shortcut);
    QFETCH(int, checked);
    QFETCH(bool, enabled);
    PlotWindowFixture f(testsupport::BuildData());
    QAction* a = f.w().findChild<QAction*>(name);
    // Stops the row here when the name is unknown, as the lines below use the pointer.
    QVERIFY(a);
    QCOMPARE(a->text(), caption);
    // The portable form reads the same on every platform, while the native form may show symbols
    // for the modifier keys.
    QCOMPARE(a->shortcut().toString(QKeySequence::PortableText), shortcut);
    QCOMPARE(a->isCheckable(), checked >= 0);
    // An action that is not checkable reports itself as unchecked, so asking it would prove
    // nothing.
    if (checked >= 0)
        QCOMPARE(a->isChecked(), checked == 1);
    QCOMPARE(a->isEnabled(), enabled);
}

// Follows one activation through its results: title, scale label, observer list, reduction and
// picture, and then a second activation that picks up a new file name.
void TestPlotWindow::activationReducesAndDraws() {
    PlotWindowFixture f(testsupport::BuildData());
    f.openAndActivate();
    PlotWindow& w = f.w();
    // No file has been chosen yet, so the title ends after the dash and its blank.
    QCOMPARE(w.windowTitle(), QStringLiteral("Plot Observations - "));
    QVERIFY(!w.viewState().PlotSuspended);
    // The number is written with the system's decimal sign, so the expected text is built through
    // the same locale instead of being spelled out.
    QCOMPARE(f.get<QLabel>("lblMag")->text(), QStringLiteral("x ") + QLocale::system().toString(1.0, 'f', 2));
    // lstObservers: the number field, a blank and the 16-character name, sorted as text.
    const QAbstractItemModel* list = f.get<QListView>("lstObservers")->model();
    // One list row for each record, the same four that the reduction holds chords for below.
    QCOMPARE(list->rowCount(), 4);
    QCOMPARE(list->index(0, 0).data().toString(), QStringLiteral("  1 Anna Berg       "));
    QCOMPARE(w.reduction().ChordX.size(), size_t(4));
    // Something other than the black background has been drawn (chords, ellipse and title).
    int drawn = 0;
    const QImage image = f.image();
    // Looks at every second pixel both ways, about a quarter of the picture. The limit of 100
    // keeps a few stray pixels from passing as a drawing.
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            drawn += image.pixelColor(x, y) != QColor(Qt::black) ? 1 : 0;
    QVERIFY(drawn > 100);
    // Opening and drawing the plot is no edit of the event.
    QCoreApplication::processEvents();
    // On failure the undo text names the command that changed the event. Pending events have been
    // handled just before, so an edit made late would be seen as well.
    QVERIFY2(!f.document.isModified(), qPrintable(f.document.undoStack()->undoText()));
    // The chooser's last file name follows on the next activation.
    f.dialogs.choose(dir_.filePath("events/last.OBS"));
    // The chooser notes the file when its dialog is accepted. The title takes it up at the next
    // activation and shows the name without its folder.
    QVERIFY(f.chooser.show(&w, FileChooser::Use::OpenObservations));
    f.activate();
    QCOMPARE(w.windowTitle(), QStringLiteral("Plot Observations - last.OBS"));
}

// Before the first activation's reduction nothing is drawn: a resize or a box change leaves
// the area black.
void TestPlotWindow::suspendedUntilFirstActivation() {
    // The window is shown but the fixture's activation is not run, which leaves PlotSuspended set
    // through both changes below.
    PlotWindowFixture f(testsupport::BuildData());
    f.w().show();
    f.resizeOuter(12000, 9000);
    f.box("txtMajor")->setText(QStringLiteral("10"));
    QVERIFY(f.w().viewState().PlotSuspended);
    const QImage image = f.image();
    // Made with the picture's own size and format, since two QImages that differ in either are
    // unequal whatever their pixels.
    QImage black(image.size(), image.format());
    black.fill(Qt::black);
    QCOMPARE(image, black);
}

// Scale v / 100 above 100, else 100 / (200 - v).
void TestPlotWindow::slider_data() {
    // Positions equally far from 100 give reciprocal scales: 50 gives 100 / 150 = 0.67 and 150
    // gives 150 / 100 = 1.5. Both formulas meet at 100 with 1, and the ends give 0.5 and 2.
    QTest::addColumn<int>("position");
    QTest::addColumn<float>("scale");
    QTest::addColumn<QString>("label");
    QTest::newRow("0") << 0 << 0.5f << "0.50";
    QTest::newRow("50") << 50 << float(100.0 / 150.0) << "0.67";
    QTest::newRow("100") << 100 << 1.0f << "1.00";
    QTest::newRow("150") << 150 << 1.5f << "1.50";
    QTest::newRow("200") << 200 << 2.0f << "2.00";
}

void TestPlotWindow::slider() {
    QFETCH(int, position);
    QFETCH(float, scale);
    QFETCH(QString, label);
    PlotWindowFixture f(testsupport::BuildData());
    f.openAndActivate();
    // Taken after activation has drawn the plot, so a different key later on means the slider
    // caused a redraw.
    const qint64 before = f.image().cacheKey();
    f.get<QSlider>("SliderMag")->setValue(position);
    QCOMPARE(f.w().viewState().PlotScale, scale);
    // The table writes its labels with a full stop; the window uses the system's decimal sign.
    label.replace(QLatin1Char('.'), QLocale::system().decimalPoint());
    QCOMPARE(f.get<QLabel>("lblMag")->text(), QStringLiteral("x ") + label);
    // The slider already stands at 100, and a QSlider does not signal a value it already has, so
    // that row has no redraw to expect.
    if (position != 100)
        QVERIFY(f.image().cacheKey() != before); // redrawn
    if (position == 0) {
        // At x 0.50 the area spans twice the range it spans at 100.
        const QRectF area(QPointF(0, 0), QSizeF(f.image().size()));
        // Both frames share area and half extent and differ in scale alone. The edge goes with 1 /
        // scale, so 0.5 puts it twice as far out as 1.
        const plot::Frame at0(area, f.w().centre().HalfExtent, 0.5f, {});
        const plot::Frame at100(area, f.w().centre().HalfExtent, 1.0f, {});
        QCOMPARE(at0.leftEdge(), 2 * at100.leftEdge());
    }
}

// The sign of steps gives the direction and its size the number of single steps. The start text
// may be something the control would not write itself: a fraction, a word or a number beyond the
// range.
void TestPlotWindow::spinControls_data() {
    QTest::addColumn<QString>("spin");
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("after");
    QTest::newRow("X up") << "UpDown1"
                          << "txtX" << -900 << 900 << "0" << 1 << "1";
    QTest::newRow("X down past the end") << "UpDown1"
                                         << "txtX" << -900 << 900 << "-900" << -1 << "-900";
    // The step is added to the value as it stands, so the fraction stays: 2.5 - 1 = 1.5.
    QTest::newRow("Y from a fraction") << "UpDown2"
                                       << "txtY" << -900 << 900 << "2.5" << -1 << "1.5";
    // A value beyond the maximum is neither raised further nor pulled back to 999 by a step up.
    QTest::newRow("major above the range: up does nothing")
        << "UpDown3"
        << "txtMajor" << 0 << 999 << "5000" << 1 << "5000";
    // Text that is no number counts as 0, so one step up gives 1.
    QTest::newRow("minor from text") << "UpDown4"
                                     << "txtMinor" << 0 << 999 << "abc" << 1 << "1";
    QTest::newRow("minor not below 0") << "UpDown4"
                                       << "txtMinor" << 0 << 999 << "0" << -1 << "0";
    // A position angle repeats after 180 degrees, so this control wraps where the others stop: 179
    // + 2 = 181 becomes 1, and in the next row 0 - 1 becomes 179.
    QTest::newRow("PA up past 180 wraps") << "UpDown5"
                                          << "txtPA" << 0 << 180 << "179" << 2 << "1";
    QTest::newRow("PA down past 0 wraps") << "UpDown5"
                                          << "txtPA" << 0 << 180 << "0" << -1 << "179";
}

void TestPlotWindow::spinControls() {
    QFETCH(QString, spin);
    QFETCH(QString, boxName);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(QString, start);
    QFETCH(int, steps);
    QFETCH(QString, after);
    PlotWindowFixture f(testsupport::BuildData());
    auto* control = f.w().findChild<SpinControl*>(spin);
    QVERIFY(control);
    // The buddy is the very box in the window, so reading and writing through it below is what
    // typing into that box would reach.
    QCOMPARE(control->buddy(), f.w().findChild<QLineEdit*>(boxName));
    QCOMPARE(control->minimum(), minimum);
    QCOMPARE(control->maximum(), maximum);
    QCOMPARE(control->singleStep(), 1);
    control->buddy()->setText(start);
    // Steps one at a time, as separate clicks would, so the wrap or the limit is met on the way
    // and not jumped over.
    for (int i = 0; i < std::abs(steps); ++i)
        control->stepBy(steps > 0 ? 1 : -1);
    QCOMPARE(control->buddy()->text(), after);
}

// A spin step writes the box, which redraws with the new ellipse (the title names the axes).
void TestPlotWindow::ellipseBoxRedraws() {
    PlotWindowFixture f(testsupport::BuildData());
    f.openAndActivate();
    const qint64 before = f.image().cacheKey();
    f.w().findChild<SpinControl*>("UpDown3")->stepBy(1);
    // The major axis starts at 150, so one step up gives 151; the box is changed by the control,
    // not by the test.
    QCOMPARE(f.box("txtMajor")->text(), QStringLiteral("151"));
    QVERIFY(f.image().cacheKey() != before);
    f.box("txtMinor")->setText(QStringLiteral("77"));
    // Builds the title from the texts now in the boxes, which shows that both the stepped and the
    // typed value reach the ellipse.
    QCOMPARE(plot::TitleText(f.w().reduction().EventTitle, plot::ReadEllipse(f.w().ellipseTexts())),
             f.w().reduction().EventTitle + " 151 x 77 km");
}

// The plot fills the room its controls leave: the largest square, centred; the controls at its
// right with the list taking the height; at any window size.
void TestPlotWindow::resize_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("wide") << QSize(1400, 800);
    QTest::newRow("tall") << QSize(800, 1000);
    QTest::newRow("half a 1920 screen") << QSize(960, 1040);
}

void TestPlotWindow::resize() {
    QFETCH(QSize, size);
    PlotWindowFixture f(testsupport::BuildData());
    PlotWindow& w = f.w();
    w.show();
    w.resize(size);
    // A window system may apply a new size late, so this waits for it; the geometry below would
    // otherwise be that of the old size.
    QTRY_COMPARE(w.size(), size);
    auto* holder = f.get<QWidget>("plotHolder");
    auto* pic = f.get<QWidget>("picPlot");
    auto* frame = f.get<QWidget>("Frame1");
    QTRY_COMPARE(pic->width(), std::min(holder->width(), holder->height()));
    QCOMPARE(pic->height(), pic->width());
    // One pixel of play, because halving an odd width rounds and QRect::center rounds as well.
    QVERIFY(std::abs(pic->geometry().center().x() - holder->width() / 2) <= 1);
    QVERIFY(std::abs(pic->geometry().center().y() - holder->height() / 2) <= 1);
    // The controls take what they need and no more: the plot gets the rest of the width.
    QVERIFY(holder->geometry().right() < frame->x());
    QVERIFY(frame->width() < 400);
    // The 40 pixels leave room for margins and spacing. With the limit on the frame's width, this
    // catches a layout that gives spare width to the controls.
    QVERIFY(holder->width() > w.centralWidget()->width() - frame->width() - 40);
    auto* list = f.get<QWidget>("lstObservers");
    // The list's lower edge is carried over into the frame's coordinates, since the list may sit
    // deeper inside it. It must end within 20 pixels of the bottom.
    QVERIFY(list->mapTo(frame, QPoint(0, list->height())).y() > frame->height() - 20);
    // The drawing has the plot area's size.
    f.activate();
    // The picture's size is divided by its device pixel ratio first, as on a high-density screen
    // it has more pixels than the widget has units.
    QCOMPARE(f.image().deviceIndependentSize().toSize(), pic->size());
}

// The five boxes show their whole values.
void TestPlotWindow::boxesShowWholeValues() {
    PlotWindowFixture f(testsupport::BuildData());
    // Shown first, so that the layout has given the boxes the widths they are measured by.
    f.w().show();
    for (const char* name : {"txtX", "txtY", "txtMajor", "txtMinor", "txtPA"}) {
        QLineEdit* box = f.box(name);
        box->setText(QStringLiteral("-12345.6"));
        const int text = box->fontMetrics().horizontalAdvance(box->text());
        // The 8 pixels stand for the box's frame and inner margins, which the text cannot use.
        QVERIFY2(text + 8 <= box->width(), name);
    }
}

// Opened beside the recording window where there is room for it, over its left part where not,
// its right quarter in view.
void TestPlotWindow::placeBeside_data() {
    // The screen is 1920 x 1080 in these rows, and a preferred width of 0 means no wish. An empty
    // QRect stands for no other window.
    QTest::addColumn<QRect>("other");
    QTest::addColumn<int>("preferred");
    QTest::addColumn<QRect>("expected");
    // The other window ends at 1000, which leaves 1920 - 1000 = 920 pixels. The wish for 1500 is
    // cut to that instead of covering the window.
    QTest::newRow("room on the right") << QRect(0, 0, 1000, 900) << 1500 << QRect(1000, 0, 920, 1080);
    QTest::newRow("room on the left") << QRect(900, 0, 1020, 900) << 0 << QRect(0, 0, 900, 1080);
    // 300 pixels are free on the left and 220 on the right, both too few. The plot then starts at
    // the left edge with 1920 * 0.6 = 1152 pixels.
    QTest::newRow("no room either side") << QRect(300, 0, 1400, 900) << 0 << QRect(0, 0, 1152, 1080);
    // The 500 pixels free on the left equal the width passed in the call, and still do not count
    // as room. The right quarter starts at 500 + 1050 = 1550, so the wished 1500 fits before it.
    QTest::newRow("no room, a wider plot wanted")
        << QRect(500, 0, 1400, 900) << 1500 << QRect(0, 0, 1500, 1080);
    // The right quarter starts at 300 + 1400 * 3 / 4 = 1350, and the wished 1500 is cut there.
    QTest::newRow("no room, wider than its right quarter leaves")
        << QRect(300, 0, 1400, 900) << 1500 << QRect(0, 0, 1350, 1080);
    QTest::newRow("no other window, wider than the screen wanted")
        << QRect() << 2500 << QRect(0, 0, 1920, 1080);
    QTest::newRow("no other window") << QRect() << 0 << QRect(0, 0, 1152, 1080);
}

void TestPlotWindow::placeBeside() {
    QFETCH(QRect, other);
    QFETCH(int, preferred);
    QFETCH(QRect, expected);
    // A static function of plain rectangles, so the result does not depend on the screen the test
    // runs on and no window is needed.
    QCOMPARE(PlotWindow::PlaceBeside(other, QRect(0, 0, 1920, 1080), QSize(500, 400), preferred), expected);
}

// The size and place it had when hidden is the one it opens with in the next run.
void TestPlotWindow::remembersItsGeometry() {
    QTemporaryDir dir;
    // An ini file of the test's own keeps the user's settings out of it. It is declared before
    // both fixtures and so outlives the windows that hold a pointer to it.
    QSettings settings(dir.filePath("t.ini"), QSettings::IniFormat);
    {
        // The block ends the first window before the second is made, so the size can pass between
        // them only through the settings.
        PlotWindowFixture f(testsupport::BuildData());
        f.w().setSettings(&settings);
        f.w().open();
        f.w().resize(1010, 707);
        QTRY_COMPARE(f.w().size(), QSize(1010, 707));
        f.w().hide();
    }
    PlotWindowFixture again(testsupport::BuildData());
    again.w().setSettings(&settings);
    // The rectangle of another window is given too, yet the stored size wins over a place beside
    // it.
    again.w().open(QRect(0, 0, 1900, 1000));
    QTRY_COMPARE(again.w().size(), QSize(1010, 707));
}

// The fit panel starts hidden, so the window opens as designed; docked under the plot, it lowers
// the central area, and the boxes and the list move up with it instead of hiding behind it.
void TestPlotWindow::dockedFitPanelKeepsTheBoxesInView() {
    PlotWindowFixture f(testsupport::BuildData());
    PlotWindow& w = f.w();
    w.show();
    f.resizeOuter(12000, 9000);
    auto* panel = w.findChild<QDockWidget*>("fitPanel");
    // Asks isHidden because it tells whether the panel itself is hidden, whatever the state of the
    // window around it.
    QVERIFY(panel && panel->isHidden());
    auto* frame = f.get<QWidget>("Frame1");
    // Kept to compare with at the end, when closing the panel must give back exactly this place
    // and size.
    const QRect designed = frame->geometry();
    panel->show();
    // The layout follows in a later turn of the event loop, so this waits; the checks after it
    // rely on the new height.
    QTRY_VERIFY(w.centralWidget()->height() < designed.height());
    QVERIFY(frame->geometry().bottom() < w.centralWidget()->height());
    QVERIFY(panel->geometry().top() >= w.centralWidget()->geometry().bottom());
    QVERIFY(f.get<QWidget>("plotHolder")->geometry().right() < frame->x());
    panel->hide();
    QTRY_COMPARE(frame->geometry(), designed);
}

// Either item flips PlotInColour, whether or not it was checked: colour to black and white, back,
// and over again in the three clicks below. The two marks must stay opposite.
void TestPlotWindow::colourItems() {
    PlotWindowFixture f(testsupport::BuildData());
    f.openAndActivate();
    const QImage& image = f.w().plotImage();
    // Next to the lower left corner the picture shows its background, black in colour and white in
    // black and white.
    QCOMPARE(image.pixelColor(1, image.height() - 2), QColor(Qt::black));
    // Clicking the checked colour item switches to black and white.
    f.action("mnuPlotColour")->trigger();
    QVERIFY(!f.w().viewState().PlotInColour);
    QVERIFY(!f.action("mnuPlotColour")->isChecked());
    QVERIFY(f.action("mnuPlotBW")->isChecked());
    QCOMPARE(f.image().pixelColor(1, f.image().height() - 2), QColor(Qt::white));
    // The B&W item, now checked, switches back.
    f.action("mnuPlotBW")->trigger();
    QVERIFY(f.w().viewState().PlotInColour);
    QVERIFY(f.action("mnuPlotColour")->isChecked());
    QVERIFY(!f.action("mnuPlotBW")->isChecked());
    QCOMPARE(f.image().pixelColor(1, f.image().height() - 2), QColor(Qt::black));
    // Clicking the unchecked B&W item also switches (the odd toggle).
    f.action("mnuPlotBW")->trigger();
    QVERIFY(!f.w().viewState().PlotInColour);
    QVERIFY(f.action("mnuPlotBW")->isChecked());
}

// The same pair of flipping items as for the plot, but for the printer: the flag goes on, off and
// on again in three clicks. The picture's key must be the one from before the first, as the screen
// does not depend on it.
void TestPlotWindow::printColourDoesNotRedraw() {
    PlotWindowFixture f(testsupport::BuildData());
    f.openAndActivate();
    const qint64 drawn = f.image().cacheKey();
    f.action("mnuPrintColour")->trigger();
    QVERIFY(f.w().viewState().PrintInColour);
    QVERIFY(f.action("mnuPrintColour")->isChecked());
    QVERIFY(!f.action("mnuPrintBW")->isChecked());
    f.action("mnuPrintColour")->trigger();
    QVERIFY(!f.w().viewState().PrintInColour);
    QVERIFY(f.action("mnuPrintBW")->isChecked());
    f.action("mnuPrintBW")->trigger();
    QVERIFY(f.w().viewState().PrintInColour);
    QCOMPARE(f.image().cacheKey(), drawn);
}

void TestPlotWindow::toggles() {
    PlotWindowFixture f(testsupport::BuildData());
    f.openAndActivate();
    const plot::ViewState& v = f.w().viewState();
    // The flag points into the window's own view state, so it is read anew after each click. The
    // fixture must live as long as the table.
    struct Toggle {
        const char* name;
        const bool* flag;
    };
    // The item for the star paths is not in this table because it also enables or disables another
    // item, which is tested after the loop.
    const Toggle list[] = {{"mnuPlotMarkers", &v.ShowEventMarkers},
                           {"mnuShowObserver", &v.ShowObserverNumbers},
                           {"mnuDrawInverse", &v.DrawInverse},
                           {"mnuShowEllipse", &v.ShowEllipse}};
    for (const Toggle& t : list) {
        const bool start = *t.flag;
        qint64 drawn = f.image().cacheKey();
        f.action(t.name)->trigger();
        QCOMPARE(*t.flag, !start);
        QCOMPARE(f.action(t.name)->isChecked(), !start);
        QVERIFY(f.image().cacheKey() != drawn);
        // Taken again between the two clicks, so that switching back has to redraw on its own
        // account.
        drawn = f.image().cacheKey();
        f.action(t.name)->trigger();
        QCOMPARE(*t.flag, start);
        QCOMPARE(f.action(t.name)->isChecked(), start);
        QVERIFY(f.image().cacheKey() != drawn);
    }
    // Hiding the paths greys "Show paths as Inverse", which keeps its mark.
    f.action("mnuDrawInverse")->trigger();
    // The loop left DrawInverse off, so the click before this one turned it on. That gives a mark
    // that could be lost while the paths are hidden.
    f.action("mnuStarPath")->trigger();
    QVERIFY(!v.ShowStarPaths);
    QVERIFY(!f.action("mnuStarPath")->isChecked());
    QVERIFY(!f.action("mnuDrawInverse")->isEnabled());
    QVERIFY(f.action("mnuDrawInverse")->isChecked());
    f.action("mnuStarPath")->trigger();
    QVERIFY(v.ShowStarPaths && v.DrawInverse);
    QVERIFY(f.action("mnuDrawInverse")->isEnabled());
}

// Exit hides the window and keeps the object, so its settings are there when it is opened again,
// while list and reduction are made anew from the document.
void TestPlotWindow::exitAndPlotAgainKeepState() {
    PlotWindowFixture f(testsupport::BuildData());
    f.openAndActivate();
    f.get<QSlider>("SliderMag")->setValue(150);
    f.action("mnuPlotMarkers")->trigger();
    f.action("mnuPlotColour")->trigger();
    f.box("txtMajor")->setText(QStringLiteral("80"));
    f.action("mnuExit")->trigger();
    QVERIFY(!f.w().isVisible());
    QVERIFY(f.window);

    // Indices count from 0, so this takes the last of the four records and three are left to be
    // found below.
    f.document.deleteLine(3); // the recording window's list changed meanwhile
    f.openAndActivate();
    QVERIFY(f.w().isVisible());
    QCOMPARE(f.get<QSlider>("SliderMag")->value(), 150);
    QCOMPARE(f.w().viewState().PlotScale, 1.5f);
    QVERIFY(!f.w().viewState().ShowEventMarkers);
    QVERIFY(!f.w().viewState().PlotInColour);
    QCOMPARE(f.box("txtMajor")->text(), QStringLiteral("80"));
    QCOMPARE(f.get<QListView>("lstObservers")->model()->rowCount(), 3);
    QCOMPARE(f.w().reduction().ChordX.size(), size_t(3));
}

// What the reduction could not do is told in the status line, not in a dialog.
void TestPlotWindow::statusLine() {
    // Sets one problem after another and mends each before the next, so that a message can be put
    // down to the problem just made.
    PlotWindowFixture f(testsupport::BuildData());
    f.openAndActivate();
    QCOMPARE(f.w().statusBar()->currentMessage(), QString());
    f.setEventText(obsfile::EventField::Parallax, QStringLiteral("0"));
    f.activate();
    QVERIFY(f.w().statusBar()->currentMessage().contains(QStringLiteral("parallax")));
    f.setEventText(obsfile::EventField::Parallax, QStringLiteral("4.41"));
    // Five characters replace five, which keeps the columns after them in place. The value is far
    // out of range, so the record is left out and the rest still reduced.
    f.document.replaceLine(0, QString(exampleLines()[0]).replace(46, 5, QStringLiteral(" 9e99")));
    f.activate();
    QVERIFY(f.w().statusBar()->currentMessage().contains(QStringLiteral("left out")));
    f.setLines(exampleLines());
    // The folder does not exist, so the reduction does not find its tables and the message names
    // nutation.dat.
    f.document.setDataSet(astro::DataSet(dir_.filePath("empty").toStdString()));
    f.activate();
    // Copied before the data set is put back, since that change may lead to another message.
    const QString message = f.w().statusBar()->currentMessage();
    f.document.setDataSet(testsupport::BuildData());
    QVERIFY2(message.contains(QStringLiteral("nutation.dat")), qPrintable(message));
    // The parallax was mended above, so its complaint must be gone and not be carried along.
    QVERIFY(!message.contains(QStringLiteral("parallax")));
    // Whole-day intervals on many records: more track points than a reduction keeps.
    f.setLines(QStringList(120, exampleLines()[0] + QStringLiteral("|start=0:00:00 end=23:59:59")));
    f.activate();
    QVERIFY(f.w().reduction().Problems.tracksLeftOut);
    QVERIFY2(
        f.w().statusBar()->currentMessage().contains(QStringLiteral("tracks of some records are left out")),
        qPrintable(f.w().statusBar()->currentMessage()));
    // Checked last, so it covers every problem raised above.
    QVERIFY(f.dialogs.messages.isEmpty());
}

// While the window is shown, changes of the document are reduced on the next turn of the event
// loop, once however many came; a hidden window reduces nothing until it is activated.
void TestPlotWindow::documentChangesReduceOncePerTurn() {
    PlotWindowFixture f(testsupport::BuildData());
    f.openAndActivate();
    // Activation reduces too. Waiting for it, and a little longer, gets such a reduction over
    // before the spy starts to count.
    QVERIFY(QTest::qWaitForWindowActive(&f.w()));
    QTest::qWait(20);
    QSignalSpy reduced(&f.document, &EventDocument::reduced);
    f.setEventText(obsfile::EventField::Parallax, QStringLiteral("4.5"));
    f.document.addLine(exampleLines()[0]);
    // Two changes have been made and nothing is reduced yet, which shows that the work is put off
    // and not done inside the calls.
    QCOMPARE(reduced.count(), 0);
    QTRY_COMPARE(reduced.count(), 1);
    // Gives a second, unwanted reduction time to arrive; the count of 1 above would be reached
    // before it.
    QTest::qWait(20);
    QCOMPARE(reduced.count(), 1);
    // Four records and the added one, so the single reduction has seen the later of the two
    // changes as well.
    QCOMPARE(f.get<QListView>("lstObservers")->model()->rowCount(), 5);
    QCOMPARE(f.w().reduction().ChordX.size(), size_t(5));

    f.action("mnuExit")->trigger();
    f.document.deleteLine(4);
    QTest::qWait(20);
    // Still the count from before: the deletion came while the window was hidden.
    QCOMPARE(reduced.count(), 1);
    // The first Plot of a window opens it beside the recording window, not over the whole screen.
    PlotWindowFixture g;
    g.w().open();
    QVERIFY(!g.w().isMaximized());
}

// Supplies main with a QApplication and runs the class. The moc file is included below because a
// class with Q_OBJECT that is defined in a .cpp needs its generated code in the same file.
QTEST_MAIN(TestPlotWindow)
#include "tst_plotwindow.moc"
