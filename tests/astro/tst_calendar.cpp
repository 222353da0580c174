#include "astro/astro.h"

#include <QTest>

class TestCalendar : public QObject {
    Q_OBJECT
private slots:
    void julianDay_data();
    void julianDay();
    void monthsRollOver_data();
    void monthsRollOver();
    void siderealTime_data();
    void siderealTime();
};

// Expected days: the published day numbers of these dates (J2000.0 = 2451545.0, the calendar
// switch of 1582 with Julian October 4 followed by Gregorian October 15) and the day count of
// the routine's own Gregorian rule for 1582 October 4.5 and 5 (taken as Gregorian dates).
void TestCalendar::julianDay_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<float>("day");
    QTest::addColumn<double>("expected");
    QTest::newRow("J2000.0") << 2000 << 1 << 1.5f << 2451545.0;
    QTest::newRow("last Julian day") << 1582 << 10 << 4.0f << 2299159.5;
    QTest::newRow("first Gregorian day") << 1582 << 10 << 15.0f << 2299160.5;
    QTest::newRow("Oct 4.5 counts as Gregorian") << 1582 << 10 << 4.5f << 2299150.0;
    QTest::newRow("skipped Oct 5 counts as Gregorian") << 1582 << 10 << 5.0f << 2299150.5;
    QTest::newRow("November 1582") << 1582 << 11 << 1.0f << 2299177.5;
    QTest::newRow("year 1000, Julian") << 1000 << 1 << 1.0f << 2086307.5;
    QTest::newRow("origin of the count") << -4712 << 1 << 1.5f << 0.0;
    QTest::newRow("end of 1999") << 1999 << 12 << 31.0f << 2451543.5;
    QTest::newRow("quarter day") << 2000 << 1 << 1.25f << 2451544.75;
    QTest::newRow("Gregorian leap day 2000") << 2000 << 2 << 29.0f << 2451603.5;
    QTest::newRow("Meeus 1957 Oct 4.81") << 1957 << 10 << 4.81f << 2436116.31;
    QTest::newRow("Meeus 333 Jan 27.5, Julian") << 333 << 1 << 27.5f << 1842713.0;
    // Day 0 is the last day of the month before.
    QTest::newRow("day 0 of March is Feb 29") << 2000 << 3 << 0.0f << 2451603.5;
    QTest::newRow("day 0 of January is Dec 31") << 2000 << 1 << 0.0f << 2451543.5;
    // The 16-bit extremes, worked by hand through the month count from March -4800. Before that
    // March the count is negative and its remainder by 12 keeps the count's sign, so the days run
    // two off the proleptic Julian calendar (-10247454.5) there: the routine has always counted
    // so, and results must not move.
    QTest::newRow("year 32767, last day") << 32767 << 12 << 31.0f << 13689324.5;
    QTest::newRow("year -32768, first day") << -32768 << 1 << 1.0f << -10247456.5;
    QTest::newRow("month -32768 of 1999, Gregorian by the raw year") << 1999 << -32768 << 10.0f << 1453802.5;
}

void TestCalendar::julianDay() {
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(float, day);
    QFETCH(double, expected);
    double jd = -1.0;
    astro::JulianDay(static_cast<int16_t>(year), static_cast<int16_t>(month), day, jd);
    // 1e-6 day covers the float day's fraction (4.81f is not exactly 4.81).
    QVERIFY2(qAbs(jd - expected) < 1e-6, qPrintable(QString::number(jd, 'f', 8)));
}

// A month outside 1..12 counts on from the year given, up to the 16-bit extremes of the month.
void TestCalendar::monthsRollOver_data() {
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("sameYear");
    QTest::addColumn<int>("sameMonth");
    QTest::newRow("13 of 1999") << 13 << 2000 << 1;
    QTest::newRow("0 of 1999") << 0 << 1998 << 12;
    QTest::newRow("32767 of 1999") << 32767 << 4729 << 7;
}

void TestCalendar::monthsRollOver() {
    QFETCH(int, month);
    QFETCH(int, sameYear);
    QFETCH(int, sameMonth);
    double rolled = 0.0;
    double plain = 0.0;
    astro::JulianDay(1999, static_cast<int16_t>(month), 10.0f, rolled);
    astro::JulianDay(static_cast<int16_t>(sameYear), static_cast<int16_t>(sameMonth), 10.0f, plain);
    QCOMPARE(rolled, plain);
}

// Expected: Greenwich mean sidereal time from the constants of the routine's polynomial,
// to the digits shown; 0h UT gives the polynomial alone (Meeus example 12.a
// gives 13h10m46.3668s = 197.693195 degrees for 1987 April 10, 0h UT).
void TestCalendar::siderealTime_data() {
    QTest::addColumn<double>("jd");
    QTest::addColumn<double>("expected");
    QTest::addColumn<double>("tolerance");
    QTest::newRow("J2000.0, noon") << 2451545.0 << 280.4606185 << 1e-7;
    QTest::newRow("2000 Jan 1, 0h") << 2451544.5 << 99.9677946 << 1e-7;
    QTest::newRow("2000 Jan 1, 18h") << 2451545.25 << 10.7070303 << 1e-7;
    QTest::newRow("Meeus 1987 Apr 10, 0h") << 2446895.5 << 197.693195 << 1e-6;
}

void TestCalendar::siderealTime() {
    QFETCH(double, jd);
    QFETCH(double, expected);
    QFETCH(double, tolerance);
    const double input = jd;
    const double theta = astro::SiderealTime(jd);
    QCOMPARE(jd, input);
    QVERIFY(theta >= 0.0 && theta < 360.0);
    QVERIFY2(qAbs(theta - expected) < tolerance, qPrintable(QString::number(theta, 'f', 9)));
}

QTEST_APPLESS_MAIN(TestCalendar)
#include "tst_calendar.moc"
