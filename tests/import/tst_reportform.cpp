#include "import/plan.h"
#include "import/reportform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace import;

namespace {

// With the variable unset, qEnvironmentVariable gives an empty string and the path becomes
// "/import/" plus the name, at the root of the file system.
QString fixture(const QString& name) {
    return qEnvironmentVariable("TESSARC_TEST_DATA") + "/import/" + name;
}

// A file that does not open gives the same empty array as an empty file, so a missing fixture
// shows only in the caller's comparisons.
QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// "line: text" of every problem or warning of one file, for comparing whole lists.
QStringList texts(const std::vector<Problem>& list) {
    // The number goes into the pattern first and the text last. A text that itself holds %1 or %2,
    // as one row below has, is therefore not taken for a place still to be filled.
    QStringList out;
    for (const Problem& p : list)
        out << QString("%1: %2").arg(p.line).arg(p.text);
    return out;
}

} // namespace

// Lets a whole record be a column of a QTest table, whose cells are stored as variants.
Q_DECLARE_METATYPE(obsfile::ObservationRecord)

// Each fixture is an invented observer's report; the expected fields are read off the form by
// hand (name, longitude d m s, latitude d m s, altitude, D h m s, R h m s).
class TestReportForm : public QObject {
    Q_OBJECT
private slots:
    void reports_data();
    void reports();
    void problemsByLine();
    void nameAndSecondObserver_data();
    void nameAndSecondObserver();
    void notAReportForm();
    void folderAndMissingFile();
    void lightCurves();
};

void TestReportForm::reports_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<obsfile::ObservationRecord>("record");
    QTest::addColumn<QStringList>("details");
    QTest::addColumn<QStringList>("warnings");

    // UTF-8, LF, explanation and section lines; blank datum; a decimal comma in Acc_R.
    QTest::newRow("positive, WGS84") << "positive.txt" << obsfile::ObservationRecord{"Ivo Brandt & Lea",
                                                                                     "013",
                                                                                     "22",
                                                                                     "13.7",
                                                                                     "52",
                                                                                     "58",
                                                                                     "48.5",
                                                                                     "35",
                                                                                     "20",
                                                                                     "2",
                                                                                     "30.0",
                                                                                     "20",
                                                                                     "2",
                                                                                     "34.56"}
                                     << QStringList{"result=positive",   "sigmaD=0.04",  "sigmaR=0.05",
                                                    "start=20:01:34.99", "end=20:04:00", "exposure=0.04"}
                                     << QStringList();
    // Windows-1252, D and R "M": no times; the interval and the result say it was a miss.
    QTest::newRow("negative with M, ED1950")
        << "negative.txt" << obsfile::ObservationRecord{"J\u00fcrgen Wei\u00dfkopf",
                                                        "-070",
                                                        "05",
                                                        "12.3",
                                                        "-33",
                                                        "30",
                                                        "00",
                                                        "1200",
                                                        "",
                                                        "",
                                                        "",
                                                        "",
                                                        "",
                                                        ""}
        << QStringList{"result=negative", "start=19:58:00", "end=20:06:30.5", "exposure=0.32", "datum=2"}
        << QStringList{"10: Datum E (ED1950) is taken as datum 2 of the datum table (EP1950), which has the "
                       "ellipsoid and the shift of ED1950"};
    // CR LF and a byte-order mark; the D letter d is the second star's: kept in the details.
    QTest::newRow("second star, Tokyo datum, CR LF and BOM")
        << "secondstar.txt" << obsfile::ObservationRecord{"Oda Renn", "139", "44", "28.8", "35", "39", "29.1",
                                                          "40",       "",    "",   "",     "20", "2",  "33.0"}
        << QStringList{"result=positive", "sigmaR=0.1", "datum=6", "secondD=d20:02:31.2"} << QStringList();
}

// The forms of all three rows report the same event, so date, star and asteroid are compared with
// constants instead of table columns.
void TestReportForm::reports() {
    QFETCH(QString, file);
    QFETCH(obsfile::ObservationRecord, record);
    QFETCH(QStringList, details);
    QFETCH(QStringList, warnings);
    const ImportBatch batch = ReadReportForm(readBytes(fixture(file)), file);
    // Problems come before the fields, because QCOMPARE leaves the function at the first
    // difference: a value that did not read is then shown by its message, not by an empty field.
    QCOMPARE(texts(batch.problems), QStringList());
    QCOMPARE(texts(batch.warnings), warnings);
    // Must stay ahead of front(), which is undefined on an empty vector.
    QCOMPARE(batch.records.size(), size_t(1));
    const ImportedRecord& r = batch.records.front();
    QCOMPARE(r.record, record);
    QCOMPARE(r.details, details);
    QCOMPARE(r.event.year, 2022);
    QCOMPARE(r.event.month, 8);
    QCOMPARE(r.event.day, 25);
    // The record keeps the star's full 16 characters. They are cut to the 10 of the header's
    // column only when a plan is applied to an event.
    QCOMPARE(r.event.star, QString("TYC 1234-00567-1"));
    QCOMPARE(r.event.asteroid, QString("(9999) Exemplaria"));
}

// A latitude beyond 90 degrees, a minute of 61, seconds with more decimals than the column
// holds, and an unspecified datum, each named by its line.
void TestReportForm::problemsByLine() {
    const ImportBatch batch = ReadReportForm(readBytes(fixture("badtime.txt")), "badtime.txt");
    QCOMPARE(texts(batch.problems),
             (QStringList{"6: Latitude \"+95 00 00\" is beyond \u00b190\u00b0",
                          "9: D \"D20:61:00.0\" does not read (an event letter and hh:mm:ss.s)",
                          "10: R \"35.125\" is longer than its 5 columns; \"35.13\" would be stored"}));
    QCOMPARE(
        texts(batch.warnings),
        QStringList{"8: Datum * (unspecified or other) is taken as WGS84: the position is reduced as given"});
    for (const Problem& p : batch.problems)
        QCOMPARE(p.record, 0);
    // Added all the same, the record holds what could be read.
    const obsfile::ObservationRecord expected{"Pim Vos", "005", "00", "00", "95", "00", "00",
                                              "",        "",    "",   "",   "20", "2",  "35.13"};
    QCOMPARE(batch.records.at(0).record, expected);
    QCOMPARE(ListLine("7", expected, batch.records[0].details),
             "  7" + obsfile::EncodeObservation(expected) + "|result=positive");
}

void TestReportForm::nameAndSecondObserver_data() {
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("problems");
    QTest::addColumn<QStringList>("warnings");
    // "Ivo Brandt & Lea" has exactly 16 characters, the most the name's columns hold.
    QTest::newRow("both fit") << "#Observer1: Ivo Brandt\n#Observer2: Lea\n"
                              << "Ivo Brandt & Lea" << QStringList() << QStringList();
    // The joined name would have 20 characters. The second observer is dropped whole instead of
    // being cut, and since the first name stays complete this is only a warning.
    QTest::newRow("second left out")
        << "#Observer1: Ivo Brandt\n#Observer2: Leander\n"
        << "Ivo Brandt" << QStringList()
        << QStringList{"3: Observer2 \"Leander\" is left out: \"Ivo Brandt & Leander\" does not fit the 16 "
                       "columns of the name"};
    // A first name that must be cut is a problem, because the stored name is no longer the one
    // given. The first 16 characters stay: 11 of the first word, a blank and "Ober".
    QTest::newRow("first too long")
        << "#Observer1: Maximiliane Oberhuber\n"
        << "Maximiliane Ober"
        << QStringList{"2: the name \"Maximiliane Oberhuber\" is longer than its 16 columns; \"Maximiliane "
                       "Ober\" would be stored"}
        << QStringList();
    // Percent signs of the value stay as they are in the message.
    QTest::newRow("too long, with percent signs")
        << "#Observer1: 100% Maximiliane %1%2\n"
        << "100% Maximiliane"
        << QStringList{"2: the name \"100% Maximiliane %1%2\" is longer than its 16 columns; \"100% "
                       "Maximiliane\" would be stored"}
        << QStringList();
    // Even without a name there is a record, with its name empty.
    QTest::newRow("none") << "#Observer1:\n"
                          << "" << QStringList{"2: no observer name (Observer1)"} << QStringList();
}

void TestReportForm::nameAndSecondObserver() {
    QFETCH(QString, fields);
    QFETCH(QString, name);
    QFETCH(QStringList, problems);
    QFETCH(QStringList, warnings);
    const QString form = "#ASTEROIDAL OCCULTATION - REPORT FORM 2.03\n" + fields +
                         "#Latitude: 10\n#Longitude: 10\n#Occultation: NEGATIVE\n";
    const ImportBatch batch = ReadReportForm(form.toUtf8(), "f");
    QCOMPARE(batch.records.at(0).record.Name, name);
    QCOMPARE(texts(batch.problems), problems);
    QCOMPARE(texts(batch.warnings), warnings);
}

void TestReportForm::notAReportForm() {
    // The first line alone decides. The D line below it has the right form, yet it gives neither a
    // record nor a second message.
    const ImportBatch batch = ReadReportForm("Dear coordinator,\n#D: D20:02:30.0\n", "mail.txt");
    QVERIFY(batch.records.empty());
    QCOMPARE(texts(batch.problems), QStringList{"1: not a report form: the first line does not name one"});
}

// A folder gives its report forms in name order and leaves other files out with a warning; a
// file given by name that is missing is a problem.
void TestReportForm::folderAndMissingFile() {
    // The folder and the copies in it are deleted when this object goes out of scope.
    QTemporaryDir dir;
    // Copied against their name order, so that the order of creation cannot pass for the sorting.
    for (const char* name : {"secondstar.txt", "positive.txt"})
        QVERIFY(QFile::copy(fixture(name), dir.filePath(name)));
    QFile other(dir.filePath("notes.txt"));
    QVERIFY(other.open(QIODevice::WriteOnly) && other.write("shopping list\n") > 0);
    // QFile buffers what is written; without closing, the reader could find the file still empty.
    other.close();
    const ImportBatch batch = ReadReportFiles({dir.path(), dir.filePath("missing.txt")});
    QCOMPARE(batch.records.size(), size_t(2));
    QCOMPARE(batch.records[0].record.Name, QString("Ivo Brandt & Lea"));
    QCOMPARE(batch.records[1].record.Name, QString("Oda Renn"));
    QCOMPARE(batch.warnings.size(), size_t(1));
    // The message carries the full path of the file found in the folder, not just its name.
    QCOMPARE(batch.warnings[0].file, dir.filePath("notes.txt"));
    QCOMPARE(batch.problems.size(), size_t(1));
    QCOMPARE(batch.problems[0].file, dir.filePath("missing.txt"));
    // No record came from this file, so the problem belongs to none.
    QCOMPARE(batch.problems[0].record, -1);
}

// A report's light curve: one of its base name beside it (read with its report, not told as a
// file of the folder that is no report form), or one its LightCurve: line names from its folder
// (a warning when that is no file); the event then names it from its own folder.
void TestReportForm::lightCurves() {
    QTemporaryDir dir;
    const QByteArray form = readBytes(fixture("positive.txt"));
    const auto write = [&dir](const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        return QDir().mkpath(QFileInfo(f).path()) && f.open(QIODevice::WriteOnly) &&
               f.write(bytes) == bytes.size();
    };
    QVERIFY(write("reports/Ivo Brandt.txt", form) && write("reports/Ivo Brandt.csv", "time,signal\n"));
    QVERIFY(write("reports/named.txt", form + "#LightCurve: ../curves/ivo 2.csv\n"));
    QVERIFY(write("curves/ivo 2.csv", "time,signal\n"));
    QVERIFY(write("reports/lost.txt", form + "#LightCurve: lost.csv\n"));
    QVERIFY(write("reports/without.txt", form));
    const ImportBatch batch = ReadReportFiles({dir.filePath("reports")});
    QCOMPARE(texts(batch.problems), QStringList());
    QCOMPARE(texts(batch.warnings),
             QStringList{"50: LightCurve \"lost.csv\" is not a file that can be read (" +
                         dir.filePath("reports/lost.csv") + "); lightcurve= names it all the same"});
    QCOMPARE(batch.records.size(), size_t(4));
    QStringList curves;
    for (const ImportedRecord& r : batch.records)
        curves << r.details.filter("lightcurve=").join(' ');
    QCOMPARE(curves, QStringList({"lightcurve=Ivo%20Brandt.csv", "lightcurve=lost.csv",
                                  "lightcurve=../curves/ivo%202.csv", ""}));

    Plan plan = PlanImport(batch, obsfile::EventHeader{}, {}, dir.filePath("events/e.OBS"));
    const ImportResult into = ApplyPlan(plan, Choice::All);
    QCOMPARE(into.lines.size(), 4);
    QVERIFY2(into.lines[0].endsWith("lightcurve=../reports/Ivo%20Brandt.csv"), qPrintable(into.lines[0]));
    QVERIFY2(into.lines[2].endsWith("lightcurve=../curves/ivo%202.csv"), qPrintable(into.lines[2]));
}

QTEST_GUILESS_MAIN(TestReportForm)
#include "tst_reportform.moc"
