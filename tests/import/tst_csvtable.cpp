#include "import/csvtable.h"
#include "import/plan.h"

#include "common/columns.h"

#include <QTemporaryDir>
#include <QTest>

using namespace import;

namespace {

// The number is not padded here, so callers pass it already three characters wide, and a tail
// brings its own leading bar.
QString line(const QString& number, const obsfile::ObservationRecord& r, const QString& tail = {}) {
    return number + obsfile::EncodeObservation(r) + tail;
}

QStringList texts(const std::vector<Problem>& list) {
    QStringList out;
    for (const Problem& p : list)
        out << QString("%1: %2").arg(p.line).arg(p.text);
    return out;
}

// Reads a table and adds every record to an empty event.
QStringList imported(const QByteArray& table, QStringList* problems = nullptr) {
    const Plan plan = PlanImport(ReadTable(table, "t.csv"), {}, {});
    if (problems)
        *problems = texts(plan.batch.problems);
    return ApplyPlan(plan, Choice::All).lines;
}

} // namespace

class TestCsvTable : public QObject {
    Q_OBJECT
private slots:
    void roundTrip();
    void exportedCells();
    void semicolonsAndDecimalCommas();
    void columnsInAnyOrder();
    void problems_data();
    void problems();
    void duplicatedColumns();
    void datumByNameOrNumber();
};

// Export then import gives the same lines: a quoted name with a comma, a west longitude of
// less than a degree, a miss without times, every detail column, a key given twice, unknown
// items, a second star's event and datums by name (one with blanks and parentheses).
void TestCsvTable::roundTrip() {
    const QStringList lines{
        line("  1",
             {"Rossi, Carla", "-0", "5", "12.3", "45", "30", "1.25", "200", "20", "2", "30.05", "20", "2",
              "34.5"},
             "|sigmaD=0.04 sigmaR=0.1 datum=3 offset=-14 fit=no clock=free secondR=r20:02:36.1"),
        line(" 12",
             {"J\u00fcrgen \"Jo\" W", "-70", "5", "12.3", "-33", "30", "0", "1200", "", "", "", "", "", ""},
             "|result=negative start=19:58:00 end=20:06:30.5 exposure=0.32 note=cloudy,later"),
        line("  3", {"Oda", "139", "44", "28.8", "35", "39", "29.1", "", "20", "2", "31", "", "", ""},
             "|result=unsure sigmaD=0.2 sigmaD=0.3 datum=20 clock=0.5 odd"),
        // A datum written with a leading zero is not named, so that it comes back as it was.
        line("  4", {"Plain", "10", "", "", "50", "", "", "", "1", "2", "3", "1", "2", "4"}, "|datum=07"),
        // A key without a value stays an item of `other`, which its column could not give back.
        line("  5", {"Empty", "10", "", "", "50", "", "", "", "1", "2", "3", "1", "2", "4"}, "|sigmaD= a=1"),
    };
    QStringList problems;
    QCOMPARE(imported(WriteTable(lines), &problems), lines);
    QCOMPARE(problems, QStringList());

    QTemporaryDir dir;
    QString error;
    QVERIFY2(WriteTableFile(dir.filePath("t.csv"), lines, &error), qPrintable(error));
    QCOMPARE(ReadTableFile(dir.filePath("t.csv")).records.size(), size_t(5));
}

// What a spreadsheet shows: the header row, each column's own text, quotes only where needed.
void TestCsvTable::exportedCells() {
    const QByteArray table = WriteTable({line(
        "  1", {"Rossi, Carla", "-0", "5", "12.3", "45", "30", "1.25", "", "20", "2", "30.05", "", "", ""},
        "|datum=3 sigmaD=0.1 sigmaD=0.2 x=1")});
    QCOMPARE(table,
             QByteArray("\xEF\xBB\xBF"
                        "no,name,longitude,latitude,altitude,D,R,sigmaD,sigmaR,result,start,end,exposure,"
                        "datum,offset,fit,clock,lightcurve,lccolumn,lctime,lcdelay,lcraw,detectable,other\r\n"
                        "1,\"Rossi, Carla\",-0 5 12.3,45 30 1.25,,20:02:30.05,,0.2,,,,,,NAD1927,,,,,,,,,,"
                        "sigmaD=0.1 x=1\r\n"));
}

// "sep=;" first: semicolons separate, decimal commas read; decimal degrees become d m s. A time
// part written in two digits (02) is stored as the recording window stores a typed 2.
void TestCsvTable::semicolonsAndDecimalCommas() {
    const QByteArray table = "sep=;\r\n"
                             "name;longitude;latitude;altitude;D;R;sigmaD\r\n"
                             "Kim Lund;-70,5;52,98;35,4;20:02:30,25;;0,04\r\n";
    QStringList problems;
    const QStringList lines = imported(table, &problems);
    QCOMPARE(problems, QStringList());
    QCOMPARE(lines, QStringList{line("  1",
                                     {"Kim Lund", "-70", "30", "0.00", "52", "58", "48.0", "35.4", "20", "2",
                                      "30.25", "", "", ""},
                                     "|sigmaD=0.04")});
}

void TestCsvTable::columnsInAnyOrder() {
    // Header names match whatever their case, and an unknown column only warns. The number stays
    // empty at this stage.
    const ImportBatch b = ReadTable("NAME,Latitude,colour\nAda,-5 0 0,red\n", "t.csv");
    QCOMPARE(texts(b.warnings), QStringList{"1: column \"colour\" is not read"});
    QCOMPARE(b.records.at(0).record.Name, QString("Ada"));
    QCOMPARE(b.records.at(0).record.LatD, QString("-5"));
    QCOMPARE(b.records.at(0).number, QString());
}

void TestCsvTable::problems_data() {
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QStringList>("problems");
    QTest::newRow("unterminated quote")
        << QByteArray("name\n\"Ada\n")
        << QStringList{"0: the table does not read: line 2: error parsing data while strict checking enabled "
                       "(a quoted field begun there does not end)"};
    QTest::newRow("no header") << QByteArray("Ada,1,2\n")
                               << QStringList{
                                      "1: the first row names none of the columns no, name, longitude, "
                                      "latitude, altitude, D, R, sigmaD, sigmaR, result, start, end, "
                                      "exposure, datum, offset, fit, clock, lightcurve, lccolumn, lctime, "
                                      "lcdelay, lcraw, detectable, other"};
    // The row's line is the one it starts on, also after a quoted field across two lines.
    QTest::newRow("bad values by row")
        << QByteArray("name,latitude,D,sigmaD,datum,other\n"
                      "\"Two\nlines\",91,25:00:00,abc,21,\n"
                      "A name much too long,10,1:2:3,1 2,,\n")
        << QStringList{"2: name \"Two\nlines\" holds a line break; it would be stored with a blank",
                       "2: latitude \"91\" is beyond \u00b190\u00b0",
                       "2: D \"25:00:00\" does not read (h:m:s)",
                       "2: sigmaD \"abc\" does not read; it would be kept as text",
                       "2: datum \"21\" does not read; it would be kept as text",
                       "4: name \"A name much too long\" is longer than its 16 columns; \"A name much too\" "
                       "would be stored",
                       "4: sigmaD \"1 2\" holds a blank; it would be left out"};
}

void TestCsvTable::problems() {
    QFETCH(QByteArray, table);
    QFETCH(QStringList, problems);
    // Comparing the whole list also fixes the order and rules out extra problems: latitude 10 and
    // D 1:2:3 must raise none.
    QCOMPARE(texts(ReadTable(table, "t.csv").problems), problems);
}

// A column named twice is a problem of the table: no row goes in unless all do, and then the
// first D holds and the items of both `other` columns are kept.
void TestCsvTable::duplicatedColumns() {
    const Plan plan = PlanImport(
        ReadTable("name,D,other,d,OTHER\nAnn,20:00:00,note=a,20:00:09,sigmaD=0.1\n", "t.csv"), {}, {});
    QCOMPARE(
        texts(plan.batch.problems),
        (QStringList{"1: column \"d\" is given twice (cells 2 and 4); no row is added unless all are",
                     "1: column \"OTHER\" is given twice (cells 3 and 5); no row is added unless all are"}));
    QVERIFY(plan.batch.HasProblem(0));
    QCOMPARE(ApplyPlan(plan, Choice::WithoutProblems).lines, QStringList());
    const QStringList all = ApplyPlan(plan, Choice::All).lines;
    QCOMPARE(all.size(), 1);
    QCOMPARE(obsfile::DecodeObservation(all[0]).TdS, QString("    0"));
    QVERIFY2(all[0].endsWith("|sigmaD=0.1 note=a"), qPrintable(all[0]));
}

// The datum column takes the table's names in any case, and numbers; the file keeps the number.
void TestCsvTable::datumByNameOrNumber() {
    QStringList problems;
    const QStringList lines =
        imported("name,datum\nA,NAD1927\nB,new zealand\nC,3\nD,0\nE,WGS84\nF,NAD27\n", &problems);
    QStringList tails;
    for (const QString& l : lines)
        tails << common::FromColumn(l, 61);
    QCOMPARE(tails,
             (QStringList{"|datum=3", "|datum=7", "|datum=3", "|datum=0", "|datum=0", "|datum=NAD27"}));
    QCOMPARE(problems, QStringList{"7: datum \"NAD27\" does not read; it would be kept as text"});
}

// The guiless main needs no display, and the moc file is included because the Q_OBJECT class is
// declared in this source file.
QTEST_GUILESS_MAIN(TestCsvTable)
#include "tst_csvtable.moc"
