#include "results/resultsreport.h"

#include "common/columns.h"
#include "common/version.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

// The exported results: the program that reduced them, and the fit when there is one.
class TestResultsExport : public QObject {
    Q_OBJECT
private slots:
    void namesTheProducer();
    void withoutAFitTheMemberIsNull();
    void fitMemberAndSection();
    void observerColumnsAlign();
    void datumByName();
};

namespace {

QJsonObject Parsed(const QByteArray& json) {
    QJsonParseError error;
    const QJsonObject object = QJsonDocument::fromJson(json, &error).object();
    if (error.error != QJsonParseError::NoError)
        qWarning("%s", qPrintable(error.errorString()));
    return object;
}

// The members of the top object, in the order written (two blanks of indent: the top level).
QStringList MembersAt(const QByteArray& json, int indent) {
    QStringList keys;
    const QRegularExpression member(QString("^ {%1}\"(\\w+)\":").arg(indent),
                                    QRegularExpression::MultilineOption);
    for (auto m = member.globalMatch(QString::fromUtf8(json)); m.hasNext();)
        keys << m.next().captured(1);
    return keys;
}

} // namespace

void TestResultsExport::namesTheProducer() {
    results::ResultsInput input;
    input.lines << QString(60, u' ');
    const QString producer = QLatin1String(common::ProducerName);
    QVERIFY(results::ResultsReport(input).startsWith("Occultation results\nReduced by " + producer + '\n'));
    QCOMPARE(Parsed(results::ResultsJson(input)).value("producer").toString(), producer);
}

// "fit" is there in every export, so that a reader need not tell an old export from one
// without a fit: null, and the text has no fit section.
void TestResultsExport::withoutAFitTheMemberIsNull() {
    results::ResultsInput input;
    input.lines << QString(60, u' ');
    const QByteArray json = results::ResultsJson(input);
    QCOMPARE(MembersAt(json, 2).last(), QString("fit"));
    QVERIFY(Parsed(json).value("fit").isNull());
    QVERIFY(!results::ResultsReport(input).contains("Ellipse fit"));
}

// A fit made of values whose shortest texts are known: the member "fit" is last, with the fit's
// keys in their order, every number in the shortest form that reads back to the double, a held
// P's σ and interval null, and 0 degrees of freedom a null χ²/dof. The text ends with the fit's
// section.
void TestResultsExport::fitMemberAndSection() {
    fit::Result r;
    r.ok = r.converged = true;
    r.ellipse = {0.1, -2.5, 30.05, 20, 35};
    r.sigma = {0.25, 0.5, 1.5, 1, std::nullopt};
    r.fitted = {true, true, true, true, false};
    r.held = {false, false, false, false, true};
    r.determined = {true, true, false, true, false};
    r.profile = {fit::Interval{-0.2, 0.375, {}, {}, false}, fit::Interval{-3, -2, {}, {}, false},
                 fit::Interval{57, std::nullopt, {}, 80, false}, fit::Interval{38, 42, {}, {}, false},
                 std::nullopt};
    r.oblateness = {1 - 20 / 30.05, 0.01, {}, true};
    r.equivalentDiameter = {2 * std::sqrt(30.05 * 20), 0.5, {}, true};
    r.chi2 = 1.0 / 3;
    r.points = 5;
    r.residuals = {{0, true, 0.1, std::nullopt, 1}};
    reduce::Reduction reduction;
    reduction.ChordLabel = {"7"};
    const reduce::Centre centre;
    results::ResultsInput input;
    input.lines << "  7 Ida Fictive" + QString(44, u' ');
    const fit::Report report = fit::ReportOf(r, reduction, centre, input.lines);
    input.fit = &report;

    const QByteArray json = results::ResultsJson(input);
    QCOMPARE(MembersAt(json, 2).last(), QString("fit"));
    const QStringList keys = {"frame",        "converged",   "x0",
                              "y0",           "major",       "minor",
                              "pa",           "orientation", "boxX",
                              "boxY",         "oblateness",  "equivalentDiameter",
                              "residualMode", "sigma",       "sigmaStated",
                              "determined",   "profile",     "chi2",
                              "dof",          "chi2PerDof",  "chi2Probability",
                              "points",       "warnings",    "solutions",
                              "residuals",    "negatives",   "clocks"};
    QCOMPARE(MembersAt(json, 4), keys);
    for (const char* member :
         {"\"x0\": 0.1,", "\"major\": 60.1,", "\"minor\": 40,", "\"orientation\": 145,", "\"boxX\": -0.1,",
          "\"chi2\": 0.3333333333333333,", "\"dof\": 0,", "\"chi2PerDof\": null,",
          "\"sigma\": {\"x0\": 0.25, \"y0\": 0.5, \"major\": 3, \"minor\": 2, \"pa\": null, "
          "\"equivalentDiameter\": 0.5, \"oblateness\": 0.01}",
          "\"determined\": {\"x0\": true, \"y0\": true, \"major\": false, \"minor\": true, \"pa\": false, "
          "\"equivalentDiameter\": true, \"oblateness\": true}",
          "\"residualMode\": \"track\",", "\"warnings\": [],", "\"solutions\": [],",
          "\"profile\": {\"x0\": [-0.2, 0.375], \"y0\": [-3, -2], \"major\": [114, null], "
          "\"minor\": [76, 84], \"pa\": null}",
          "{\"row\": 0, \"label\": \"7\", \"end\": \"D\", \"km\": 0.1, \"seconds\": null}",
          "\"negatives\": [],",
          "\"frame\": \"fundamental plane, x east, y north, km; chord ends are the shadow relative to the "
          "observer\","})
        QVERIFY2(json.contains(member), member);
    QCOMPARE(Parsed(json).value("fit").toObject().value("equivalentDiameter").toDouble(),
             r.equivalentDiameter.value);

    const QString text = results::ResultsReport(input);
    QVERIFY(text.endsWith("\n\n" + fit::Table(report).trimmed() + '\n'));
    QVERIFY(text.contains(
        "\nEllipse fit (along-the-track residuals)\n  Frame: fundamental plane, x east, y north, km; "
        "chord ends are the shadow relative to the observer\n"));
    // Held, not determined (as far as the interval was found), and determined.
    QVERIFY(text.contains("  Position angle P           35.000 deg (held)\n"));
    QVERIFY(text.contains(" km not determined   Δχ² = 1: [114.000, open past 160.000]\n"));
    QVERIFY(text.contains("  Minor axis                 40.000 ± 2.000 km   Δχ² = 1: [76.000, 84.000]\n"));
    QVERIFY(text.contains("\n   7  Ida Fictive       D "));
}

// Records numbered 9, 10 and 123, a name with a character outside the BMP, times with one-digit
// minutes and seconds and a chord of more than ten columns: every column starts where its header
// does, in every row, and the times have two digits in each part.
void TestResultsExport::observerColumnsAlign() {
    results::ResultsInput input;
    const auto line = [](const QString& number, const QString& name, const QString& td) {
        return number + obsfile::EncodeObservation({name, "-70", "5", "2.3", "-33", "0", "0", "1200", "20",
                                                    "42", td, "20", "42", "9.5"});
    };
    input.lines << line("  9", "Ida", "2.05") << line(" 10", QString::fromUcs4(U"\U0001F52D Scope"), "12")
                << line("123", "Max Zell", "");
    reduce::Reduction reduction;
    reduction.ChordX = {{0, 1}, {-12345678.5f, 1}, {reduce::NoValue, 0}};
    reduction.ChordY = {{0, 0}, {0, 0}, {reduce::NoValue, 0}};
    input.reduction = &reduction;
    const QStringList rows = results::ResultsReport(input).split(u'\n');
    const qsizetype header = rows.indexOf(QRegularExpression(" No Observer .*"));
    QVERIFY(header > 0);
    const QString& head = rows[header];
    const QStringList body = rows.mid(header + 1, 3);
    QVERIFY(body[0].startsWith("  9 Ida "));
    QVERIFY(body[1].startsWith(" 10 "));
    QVERIFY(body[2].startsWith("123 Max Zell "));
    QVERIFY(body[0].contains(" 20:42:02.05 "));
    QVERIFY(body[1].contains(" 20:42:12 "));
    QVERIFY(body[2].contains(" -              20:42:09.5 "));
    QVERIFY(body[1].endsWith(" 12345679.000"));
    QVERIFY(body[0].contains(" 20:42:09.5 "));
    // Columns in characters: the telescope is one character of two UTF-16 units.
    const auto column = [](const QString& row, const QString& text) {
        return common::CharCount(QStringView(row).left(row.indexOf(text)));
    };
    for (const QString& row : body) {
        QCOMPARE(column(row, "-70 5 2.3"), column(head, "Longitude"));
        QCOMPARE(column(row, "-33 0 0"), column(head, "Latitude"));
        QCOMPARE(column(row, "1200"), column(head, "Alt") - 1);
        QCOMPARE(column(row, "20:42:09.5"), column(head, "R (UT)"));
        QCOMPARE(common::CharCount(row), common::CharCount(head));
    }
}

// A datum of the table by its name; a value that is no datum number, as written.
void TestResultsExport::datumByName() {
    results::ResultsInput input;
    input.lines << QString(60, u' ') + "|datum=3" << QString(60, u' ') + "|datum=99 sigmaD=0.1";
    const QJsonArray observers = Parsed(results::ResultsJson(input)).value("observers").toArray();
    QCOMPARE(observers[0].toObject().value("details").toObject().value("datum").toString(),
             QString("NAD1927"));
    QCOMPARE(observers[1].toObject().value("details").toObject().value("datum").toString(), QString("99"));
}

QTEST_GUILESS_MAIN(TestResultsExport)
#include "tst_resultsexport.moc"
