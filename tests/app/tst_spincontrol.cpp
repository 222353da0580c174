// The spin control beside an ellipse box: its steps, its range, wrapping, and the keys and the
// wheel that step it as its buttons do.
#include "app/plotwidgets.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

class TestSpinControl : public QObject {
    Q_OBJECT

private slots:
    void steps_data();
    void steps();
    void keysAndWheel();
    void rangeGrows();
};

// Ranges as the plot window sets them: centre +-900, axes 0..999, orientation 0..180 wrapping.
void TestSpinControl::steps_data() {
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<bool>("wraps");
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("after");
    QTest::newRow("up") << -900 << 900 << false << "0" << 1 << "1";
    QTest::newRow("from a fraction") << -900 << 900 << false << "2.5" << -1 << "1.5";
    QTest::newRow("stops at the end") << -900 << 900 << false << "-900" << -1 << "-900";
    QTest::newRow("text reads as 0") << 0 << 999 << false << "abc" << 1 << "1";
    QTest::newRow("inside, the last step stops at the end") << 0 << 999 << false << "998.5" << 1 << "999";
    // 1148 typed with the axes at 0..999: no jump to 999.
    QTest::newRow("above the range, down: one step") << 0 << 999 << false << "1148" << -1 << "1147";
    QTest::newRow("above the range, up: nothing") << 0 << 999 << false << "1148" << 1 << "1148";
    QTest::newRow("below the range, up: one step") << -900 << 900 << false << "-2500" << 1 << "-2499";
    QTest::newRow("orientation up") << 0 << 180 << true << "90" << 1 << "91";
    QTest::newRow("orientation past 180 wraps") << 0 << 180 << true << "179" << 2 << "1";
    QTest::newRow("orientation below 0 wraps") << 0 << 180 << true << "0" << -1 << "179";
    QTest::newRow("orientation from a negative angle") << 0 << 180 << true << "-30" << 1 << "151";
}

void TestSpinControl::steps() {
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(bool, wraps);
    QFETCH(QString, start);
    QFETCH(int, steps);
    QFETCH(QString, after);
    QLineEdit box(start);
    SpinControl spin(&box, minimum, maximum, 1);
    spin.setWrapping(wraps);
    spin.stepBy(steps);
    QCOMPARE(box.text(), after);
}

// Up and Down step once, Page Up and Page Down ten times; a wheel notch over the box steps once,
// and two half notches of a touchpad make one step.
void TestSpinControl::keysAndWheel() {
    QLineEdit box(QStringLiteral("10"));
    SpinControl spin(&box, -900, 900, 1);
    QTest::keyClick(&box, Qt::Key_Up);
    QCOMPARE(box.text(), QStringLiteral("11"));
    QTest::keyClick(&box, Qt::Key_Down);
    QTest::keyClick(&box, Qt::Key_Down);
    QCOMPARE(box.text(), QStringLiteral("9"));
    QTest::keyClick(&box, Qt::Key_PageUp);
    QCOMPARE(box.text(), QStringLiteral("19"));
    QTest::keyClick(&box, Qt::Key_A); // other keys still type
    QCOMPARE(box.text(), QStringLiteral("19a"));
    box.setText(QStringLiteral("19"));
    const auto wheel = [&](QWidget* target, int delta) {
        QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(target, &e);
    };
    wheel(&box, 120);
    QCOMPARE(box.text(), QStringLiteral("20"));
    wheel(&box, -60);
    QCOMPARE(box.text(), QStringLiteral("20"));
    wheel(&spin, -60);
    QCOMPARE(box.text(), QStringLiteral("19"));
    wheel(&spin, -240);
    QCOMPARE(box.text(), QStringLiteral("17"));
}

// A range set afresh (a larger event) lets the steps go on; an empty range is refused.
void TestSpinControl::rangeGrows() {
    QLineEdit box(QStringLiteral("999"));
    SpinControl spin(&box, 0, 999, 1);
    spin.setRange(0, 1700);
    spin.stepBy(1);
    QCOMPARE(box.text(), QStringLiteral("1000"));
    spin.setRange(5, 4);
    QCOMPARE(spin.minimum(), 0);
    QCOMPARE(spin.maximum(), 1700);
}

QTEST_MAIN(TestSpinControl)
#include "tst_spincontrol.moc"
