/*
 * Checks that event files pass through document::EventData without losing a byte, that the ellipse
 * boxes move between the header line and the state, and that Open lists the details it cannot use.
 * Each test writes its own bytes into a temporary directory, opens them in a new EventData, then
 * saves to a second name or reads the problem list. Two tests take their cases from the _data
 * function beside them, which QtTest calls first. The shared header and record hold the fixed
 * columns, so a case differs only in what follows them.
 */
#include "document/eventdata.h"

#include "support/testsupport.h"

#include <QTemporaryDir>
#include <QTest>

// The event state and the details of its file: the ellipse boxes kept in the header's ellipse=,
// the problems Open finds, and files that save to the bytes they were read from.
class TestDocumentDetails : public QObject {
    Q_OBJECT
private slots:
    void openAndSaveGiveTheSameBytes_data();
    void openAndSaveGiveTheSameBytes();
    void ellipseBoxesInTheHeader_data();
    void ellipseBoxesInTheHeader();
    void openNamesTheProblems();

private:
    QTemporaryDir temp_;
};

namespace {

// The event's columns fill 76 characters, and details begin with a bar right after them. The cases
// append their tails directly to this text, so its length has to stay as it is.
const QByteArray header = "(704) Interamnia    2002 714TYC5678   182345.678 -530 12.3 2.345-12.34  4.41";
const QByteArray record = "  1Anna Berg         113412.5 48 845.0 5202115 7.32211512.87";

} // namespace

// Each file is opened and saved without an edit.
void TestDocumentDetails::openAndSaveGiveTheSameBytes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("plain") << header + "\r\n" + record + "\r\n";
    QTest::newRow("every key") << header + "\r\n" + record +
                                      "|result=negative sigmaD=0.2 sigmaR=0.25 start=21:14:00 end=21:16:30.5 "
                                      "exposure=0.04 datum=3 offset=-14 fit=no clock=free\r\n";
    QTest::newRow("light-curve keys")
        << header + "\r\n" + record +
               "|lightcurve=curves/Anna%20Berg.csv lccolumn=signal-T1 lctime=start "
               "lcdelay=0.02 lcraw=yes detectable=0.12 result=negative\r\n";
    // Doubled spaces, a word without a value, values that do not read and a key given three times
    // all have to come back exactly, so a Save that rebuilt the details from parsed values would
    // fail here.
    QTest::newRow("unknown keys, bad values, a duplicate")
        << header + "\r\n" + record + "|  note x=1 sigmaD=abc  result=maybe sigmaD=0.1 sigmaD=0.3 \r\n";
    QTest::newRow("header ellipse") << header + "|ellipse=10,-5,150.0,120,30 limb=0.5\r\n" + record + "\r\n";
    QTest::newRow("header ellipse that does not read") << header + "|ellipse=1,2\r\n" + record + "\r\n";
    QTest::newRow("other text after the header") << header + " note\r\n" + record + "\r\n";
}

void TestDocumentDetails::openAndSaveGiveTheSameBytes() {
    QFETCH(QByteArray, bytes);
    // Save goes to a second name, so the comparison cannot be met by an input file that was simply
    // left untouched.
    const QString in = temp_.filePath("in.OBS"), out = temp_.filePath("out.OBS");
    QVERIFY(testsupport::WriteAll(in, bytes));
    document::EventData data;
    QString error;
    QVERIFY2(data.open(in, &error), qPrintable(error));
    QVERIFY2(data.save(out, &error), qPrintable(error));
    QCOMPARE(testsupport::ReadAll(out), bytes);
}

// The header line Save writes after the boxes were set to `boxes` (empty: left as opened).
void TestDocumentDetails::ellipseBoxesInTheHeader_data() {
    QTest::addColumn<QByteArray>("tail");
    QTest::addColumn<QStringList>("opened");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QByteArray>("saved");
    // In a header without ellipse=, boxes equal to these add nothing on save. One difference, 180
    // in place of 150, brings in the whole item with all five values.
    const QStringList defaults{"0", "0", "150", "120", "0"};
    QTest::newRow("no ellipse, boxes unchanged") << QByteArray() << defaults << QStringList{} << QByteArray();
    QTest::newRow("no ellipse, a box changed")
        << QByteArray() << defaults << QStringList{"0", "0", "180", "120", "0"}
        << QByteArray("|ellipse=0,0,180,120,0");
    QTest::newRow("no ellipse, a box changed and back")
        << QByteArray() << defaults << defaults << QByteArray();
    // Only PA changes, from 30 to 35.5. The text 150.0 must not turn into 150, and limb= must stay
    // in front.
    QTest::newRow("ellipse, the others as read")
        << QByteArray("|limb=0.5 ellipse=10,-5,150.0,120,30") << QStringList{"10", "-5", "150.0", "120", "30"}
        << QStringList{"10", "-5", "150.0", "120", "35.5"}
        << QByteArray("|limb=0.5 ellipse=10,-5,150.0,120,35.5");
    // Text without a bar after the columns leaves no place for the item: X is set to 1, yet the
    // saved line equals the opened one.
    QTest::newRow("other text: no room for it")
        << QByteArray(" note") << defaults << QStringList{"1", "0", "150", "120", "0"} << QByteArray(" note");
}

void TestDocumentDetails::ellipseBoxesInTheHeader() {
    QFETCH(QByteArray, tail);
    QFETCH(QStringList, opened);
    QFETCH(QStringList, boxes);
    QFETCH(QByteArray, saved);
    const QString in = temp_.filePath("ellipse.OBS"), out = temp_.filePath("ellipse-out.OBS");
    QVERIFY(testsupport::WriteAll(in, header + tail + "\r\n" + record + "\r\n"));
    document::EventData data;
    data.setEllipseTexts({"7", "7", "7", "7", "7"}); // what an earlier event left in the boxes
    QString error;
    QVERIFY(data.open(in, &error));
    const document::EllipseTexts& e = data.ellipseTexts();
    QCOMPARE((QStringList{e.X, e.Y, e.Major, e.Minor, e.PA}), opened);
    if (!boxes.isEmpty())
        data.setEllipseTexts({boxes[0], boxes[1], boxes[2], boxes[3], boxes[4]});
    QVERIFY(data.save(out, &error));
    QCOMPARE(testsupport::ReadAll(out), header + saved + "\r\n" + record + "\r\n");
    // Saved again unchanged, the item stays as written.
    QVERIFY(data.save(out, &error));
    QCOMPARE(testsupport::ReadAll(out), header + saved + "\r\n" + record + "\r\n");
}

void TestDocumentDetails::openNamesTheProblems() {
    const QString in = temp_.filePath("problems.OBS");
    QVERIFY(testsupport::WriteAll(in, header + "|limb=x\r\n" + record + "\r\n" + record +
                                          "|datum=99 fit=no fit=no\r\n"));
    document::EventData data;
    QString error;
    QVERIFY(data.open(in, &error));
    QStringList texts;
    for (const obsfile::FileDetailProblem& p : data.detailProblems())
        texts << obsfile::DetailProblemText(p);
    QCOMPARE(texts, (QStringList{
                        "Line 1: the value of limb (x) does not read; it is kept as written and not used.",
                        "Line 3: the value of datum (99) does not read; it is kept as written and not used.",
                        "Line 3: fit is given more than once; the last one holds."}));
}

// No application object is created, since nothing here needs an event loop or a window.
QTEST_APPLESS_MAIN(TestDocumentDetails)
#include "tst_documentdetails.moc"
