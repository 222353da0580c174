// The plot window's controls without a window: the slider's scale and its label, the spin
// controls' ranges for the event's size, and the boxes as edits of the document.
#include "support/testsupport.h"

#include "app/plotcontrols.h"
#include "app/plotwidgets.h"
#include "document/eventdocument.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QUndoStack>

#include <limits>

// The tests reach the widgets by object name through findChild, which gives null for an unknown
// name, so renaming a control means changing it here as well.
class TestPlotControls : public QObject {
    Q_OBJECT

private slots:
    void sliderScale_data();
    void sliderScale();
    void rangesGrowWithTheEvent_data();
    void rangesGrowWithTheEvent();
    void boxesEditTheDocumentOneVisitAStep();
};

// The scale has two branches that meet at 1. Up to the middle the rows follow 100 / (200 -
// position), so 50 gives 100 / 150 = 0.67; beyond it they follow position / 100, so 101 gives
// 1.01.
void TestPlotControls::sliderScale_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<float>("scale");
    QTest::addColumn<QString>("label");
    QTest::newRow("left end") << 0 << 0.5f << "x 0.50";
    QTest::newRow("a quarter") << 50 << float(100.0 / 150) << "x 0.67";
    QTest::newRow("middle") << 100 << 1.0f << "x 1.00";
    QTest::newRow("just right of it") << 101 << 1.01f << "x 1.01";
    QTest::newRow("right end") << 200 << 2.0f << "x 2.00";
}

void TestPlotControls::sliderScale() {
    QFETCH(int, position);
    QFETCH(float, scale);
    QFETCH(QString, label);
    EventDocument document;
    PlotControls controls(document);
    auto* slider = controls.findChild<QSlider*>(QStringLiteral("SliderMag"));
    auto* shown = controls.findChild<QLabel*>(QStringLiteral("lblMag"));
    // Puts the slider in the middle before the spy is attached. Setting position 100 is then no
    // change and emits nothing, while the other positions emit once.
    controls.resetScale();
    QCOMPARE(controls.scale(), 1.0f);
    QVERIFY(shown->text().isEmpty()); // told nothing, it shows nothing yet
    QSignalSpy moved(&controls, &PlotControls::scaleChanged);
    slider->setValue(position);
    QCOMPARE(controls.scale(), scale);
    QCOMPARE(int(moved.count()), position == 100 ? 0 : 1);
    controls.showScale();
    // The expected labels are written with a point, so the text is compared only where the system
    // locale uses one.
    if (QLocale::system().decimalPoint() == QLatin1Char('.'))
        QCOMPARE(shown->text(), label);
}

// The limits in the rows match four times the half extent, rounded up, with a floor of 900 for the
// centre and 999 for the axes and a cap of 1000000. For 225.1 that is 900.4, so the centre gets
// 901 while the axes stay at 999. Not a number falls back to the floors.
void TestPlotControls::rangesGrowWithTheEvent_data() {
    QTest::addColumn<double>("halfExtent");
    QTest::addColumn<int>("centre");
    QTest::addColumn<int>("axis");
    QTest::newRow("small: the designed ranges") << 40.6 << 900 << 999;
    QTest::newRow("up to the designed centre") << 225.0 << 900 << 999;
    QTest::newRow("past it") << 225.1 << 901 << 999;
    QTest::newRow("large") << 406.2 << 1625 << 1625;
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 900 << 999;
    QTest::newRow("beyond a million") << 1.0e9 << 1000000 << 1000000;
}

void TestPlotControls::rangesGrowWithTheEvent() {
    QFETCH(double, halfExtent);
    QFETCH(int, centre);
    QFETCH(int, axis);
    EventDocument document;
    PlotControls controls(document);
    controls.fitRanges(halfExtent);
    // The centre's controls reach equally far to both sides of zero; the axes' controls below
    // start at zero.
    for (const char* name : {"UpDown1", "UpDown2"}) {
        const auto* stepper = controls.findChild<SpinControl*>(QLatin1String(name));
        QCOMPARE(stepper->minimum(), -centre);
        QCOMPARE(stepper->maximum(), centre);
    }
    for (const char* name : {"UpDown3", "UpDown4"}) {
        const auto* stepper = controls.findChild<SpinControl*>(QLatin1String(name));
        QCOMPARE(stepper->minimum(), 0);
        QCOMPARE(stepper->maximum(), axis);
    }
    // An angle does not depend on the event's size, so this limit is the same in every row.
    QCOMPARE(controls.findChild<SpinControl*>(QStringLiteral("UpDown5"))->maximum(), 180); // orientation
}

// Typing and stepping in one visit of a box is one undo step; the next visit is another. Ctrl+C in
// a box is left to the window's menu.
void TestPlotControls::boxesEditTheDocumentOneVisitAStep() {
    EventDocument document;
    QString error;
    QVERIFY2(document.open(testsupport::TestData("reduce/event4.OBS"), &error), qPrintable(error));
    PlotControls controls(document);
    controls.show();
    auto* major = controls.findChild<QLineEdit*>(QStringLiteral("txtMajor"));
    auto* minor = controls.findChild<QLineEdit*>(QStringLiteral("txtMinor"));
    QUndoStack& undo = *document.undoStack();
    const int before = undo.count();
    // A visit starts with the focus event, which is sent directly so that the test does not depend
    // on the window system giving focus.
    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(major, &in);
    major->setText(QStringLiteral("120"));
    // Steps the typed 120 to 121. Both edits belong to the same visit, so the undo count has grown
    // by one, not two.
    QTest::keyClick(major, Qt::Key_Up);
    QCOMPARE(document.ellipseTexts().Major, QStringLiteral("121"));
    QCOMPARE(undo.count(), before + 1);
    QCoreApplication::sendEvent(minor, &in);
    minor->setText(QStringLiteral("80"));
    QCOMPARE(undo.count(), before + 2);
    // Takes back the second visit only: the minor axis returns to the document's earlier value
    // while the major axis keeps 121. The boxes are then refilled from the document by
    // showEllipse.
    undo.undo();
    controls.showEllipse();
    QCOMPARE(minor->text(), document.ellipseTexts().Minor);
    QCOMPARE(major->text(), QStringLiteral("121"));

    QKeyEvent copy(QEvent::ShortcutOverride, Qt::Key_C, Qt::ControlModifier);
    // Key events start out accepted, so the flag is cleared first. A line edit normally accepts
    // this override for Ctrl+C, which would keep the key from the menu's shortcut.
    copy.ignore();
    QCoreApplication::sendEvent(major, &copy);
    QVERIFY(!copy.isAccepted());
}

QTEST_MAIN(TestPlotControls)
#include "tst_plotcontrols.moc"
