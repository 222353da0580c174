#include "import/plan.h"
#include "import/reportform.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace import;

namespace {

QString fixture(const QString& name) {
    return qEnvironmentVariable("TESSARC_TEST_DATA") + "/import/" + name;
}

QStringList texts(const std::vector<Problem>& list) {
    QStringList out;
    for (const Problem& p : list)
        out << QString("%1:%2: %3").arg(QFileInfo(p.file).fileName()).arg(p.line).arg(p.text);
    return out;
}

// An event with a date, star and asteroid, and one observer already in it.
obsfile::EventHeader anEvent() {
    obsfile::EventHeader e;
    e.Asteroid = "(9999) Exemplaria";
    e.Year = "2022";
    e.Month = " 8";
    e.Day = "25";
    e.Star = "TYC 1234-0";
    return e;
}

const QString existing =
    "  1" + obsfile::EncodeObservation({"oda  renn", "139", "44", "28.8", "35", "39", "29.1", "", "20", "2",
                                        "32.0", "20", "2", "33.0"});

} // namespace

class TestImportPlan : public QObject {
    Q_OBJECT
private slots:
    void duplicatesAndDisagreements();
    void choices();
    void fillsAnEmptyEvent();
};

// The observer already in the event (the same name in another case and spacing) and a report
// of another night and star are named by file and line; nothing is added yet.
void TestImportPlan::duplicatesAndDisagreements() {
    const ImportBatch read =
        ReadReportFiles({fixture("positive.txt"), fixture("secondstar.txt"), fixture("badtime.txt")});
    const Plan plan = PlanImport(read, anEvent(), {existing});
    const QStringList problems = texts(plan.batch.problems);
    QVERIFY(problems.contains("secondstar.txt:6: duplicate observer \"Oda Renn\": also line 1 of the event"));
    const QStringList warnings = texts(plan.batch.warnings);
    QVERIFY(warnings.contains("badtime.txt:3: DATE 2022-8-26 is not the event's date 2022-8-25"));
    QVERIFY(warnings.contains("badtime.txt:4: STAR \"TYC 9999-1\" is not the event's star \"TYC 1234-0\""));
    QCOMPARE(warnings.size(), 3); // and the unspecified datum
    QCOMPARE(plan.batch.HasProblem(0), false);
    QCOMPARE(plan.batch.HasProblem(1), true);
    QCOMPARE(plan.batch.HasProblem(2), true);
}

// "All" adds every record, numbered after the event's lines; "without problems" leaves out
// the duplicate and the report with bad values.
void TestImportPlan::choices() {
    const ImportBatch read =
        ReadReportFiles({fixture("positive.txt"), fixture("secondstar.txt"), fixture("badtime.txt")});
    const Plan plan = PlanImport(read, anEvent(), {existing});
    const ImportResult all = ApplyPlan(plan, Choice::All);
    QCOMPARE(all.lines.size(), 3);
    QVERIFY(all.lines[0].startsWith("  2Ivo Brandt & Lea"));
    QVERIFY(all.lines[2].startsWith("  4Pim Vos"));
    QCOMPARE(all.left, 0);
    QCOMPARE(all.eventChanged, false);
    const ImportResult good = ApplyPlan(plan, Choice::WithoutProblems);
    QCOMPARE(good.lines.size(), 1);
    QVERIFY(good.lines[0].startsWith("  2Ivo Brandt & Lea"));
    QCOMPARE(good.left, 2);
}

// An event without date, star and asteroid takes them from the first report; the star keeps the
// first 10 characters its column holds; whatever follows the header's 76 columns stays.
void TestImportPlan::fillsAnEmptyEvent() {
    const Plan plan = PlanImport(ReadReportFiles({fixture("negative.txt")}), {}, {});
    const ImportResult r = ApplyPlan(plan, Choice::All);
    QVERIFY(r.eventChanged);
    QCOMPARE(r.event.Asteroid, QString("(9999) Exemplaria"));
    QCOMPARE(r.event.Star, QString("TYC 1234-0"));
    QCOMPARE(r.event.Year + "/" + r.event.Month + "/" + r.event.Day, QString("2022/8/25"));
    QCOMPARE(r.lines.size(), 1);
    QVERIFY(r.lines[0].startsWith("  1J\u00fcrgen"));
    const QString header = HeaderWithEvent(QString(76, u' ') + "|limb=3", r.event);
    QCOMPARE(header.size(), 83);
    QVERIFY(header.startsWith("(9999) Exemplaria   2022 825TYC 1234-0"));
    QVERIFY(header.endsWith("|limb=3"));
}

QTEST_GUILESS_MAIN(TestImportPlan)
#include "tst_importplan.moc"
