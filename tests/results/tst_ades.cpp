/*
 * Tests the export of a body's measured position to ADES, as XML and as pipe-separated text (PSV).
 * Report() and Context() build inputs that the exporter accepts, and the table-driven tests vary
 * the asteroid text, the size of the numbers or one fault at a time. The export calls return an
 * optional and give the cause of a refusal in an error string. The last test exports in both
 * forms, compares the PSV with AdesFields and hands the XML to xmllint.
 */
#include "results/ades.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The ADES record of the body's astrometry: the identifier, the field widths, the schema, the
// pipe-separated form read back, and the refusals.
class TestAdes : public QObject {
    Q_OBJECT
private slots:
    // Qt Test fills the table from the _data slot, then runs the slot of the same name once per
    // row; QFETCH must repeat the names and types given to addColumn.
    void identifier_data();
    void identifier();
    void fieldWidths_data();
    void fieldWidths();
    void refusals_data();
    void refusals();
    void validatesAndReadsBack();
};

namespace {

// rmsDec follows rms at twice its value. The default offsets have more decimals than the export
// keeps, so rounding shows: -2.4319052937 is written as -2.431905.
results::AstrometryReport Report(double deltaRA = -2.4319052937, double deltaDec = 2.872980964,
                                 double rms = 0.000218, double raStar = 78.144029166) {
    results::AstrometryReport r;
    astrometry::Position p;
    p.raStar = raStar, p.decStar = -18.378152777;
    p.deltaRA = deltaRA, p.deltaDec = deltaDec;
    p.rmsRA = rms, p.rmsDec = 2 * rms, p.rmsCorr = -0.1085;
    r.position = p;
    r.time = "2023-11-14T21:15:00.000Z";
    r.catalogue = "Gaia3";
    r.chords = 7;
    return r;
}

results::AdesContext Context() {
    return {"A. Submitter", "Occultation Section", {"A. Submitter", "B. Measurer"}, "multiple", "0.3",
            "CMOS"};
}

// A name that is absent gives an empty string, so comparing it with a non-empty text fails the
// test instead of crashing it.
QString Field(const std::vector<std::pair<QString, QString>>& fields, const QString& name) {
    for (const auto& [n, v] : fields)
        if (n == name)
            return v;
    return {};
}

// Where the ADES schemas are: ../shared/ades from the top of the checkout (or of the folder that
// holds it, for a checkout one level further down).
QString SchemaFolder() {
    const QDir top(testsupport::TestData("../.."));
    // A folder counts as found only when submit.xsd is in it, and the nearer one wins. An empty
    // result makes the caller skip the validation.
    for (const QString& relative : {QStringLiteral("../shared/ades"), QStringLiteral("../../shared/ades")})
        if (QFile::exists(top.filePath(relative + "/submit.xsd")))
            return QDir::cleanPath(top.filePath(relative));
    return {};
}

} // namespace

// An empty field name marks a row that must be refused. A number goes to permID without leading
// zeros, (0433) giving 433; a designation goes to provID with its space kept, even after a name.
void TestAdes::identifier_data() {
    QTest::addColumn<QString>("asteroid");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::newRow("number in parentheses") << "(174567) Varda"
                                           << "permID"
                                           << "174567";
    QTest::newRow("number and name") << "433 Eros"
                                     << "permID"
                                     << "433";
    QTest::newRow("number with leading zeros") << "(0433)"
                                               << "permID"
                                               << "433";
    QTest::newRow("designation") << "2002 MS4"
                                 << "provID"
                                 << "2002 MS4";
    QTest::newRow("designation in parentheses") << "(2002 MS4)"
                                                << "provID"
                                                << "2002 MS4";
    QTest::newRow("name and designation") << "Eris 2003 UB313"
                                          << "provID"
                                          << "2003 UB313";
    QTest::newRow("name only") << "Varda"
                               << ""
                               << "";
    // Half-months are lettered A to Y without I, so 2002 IA has the shape of a designation but
    // cannot be one.
    QTest::newRow("I is no half-month letter") << "2002 IA"
                                               << ""
                                               << "";
}

void TestAdes::identifier() {
    QFETCH(QString, asteroid);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QString error;
    const auto id = results::AdesIdentifier(asteroid, &error);
    QCOMPARE(id.has_value(), !field.isEmpty());
    if (id)
        QCOMPARE(*id, std::pair(field, value));
    else
        QVERIFY(error.contains("neither a number nor a provisional designation"));
}

// deltaRA and deltaDec take at most 9 characters beside the sign, rmsRA at most 7 and above 0.
void TestAdes::fieldWidths_data() {
    QTest::addColumn<double>("deltaRA");
    QTest::addColumn<double>("rms");
    QTest::addColumn<double>("raStar");
    QTest::addColumn<QString>("deltaText");
    QTest::addColumn<QString>("rmsText");
    QTest::addColumn<QString>("raText");
    QTest::newRow("usual") << -2.4319052937 << 0.000218 << 78.144029166 << "-2.431905"
                           << "0.00022"
                           << "78.144029166";
    // Four digits before the point leave room for four decimals: 1234.56789123 becomes 1234.5679,
    // just 9 characters.
    QTest::newRow("large offset") << 1234.56789123 << 1.5 << 0.0 << "1234.5679"
                                  << "1.50000"
                                  << "0.000000000";
    // Three edges of rounding: the offset 0.0000004 goes to zero; the σ 0.000001 would round to
    // 0.00000 but must stay above 0, so it becomes 0.00001; and 359.99999999999 rounds to 360 at
    // nine decimals and has to wrap to 0.
    QTest::newRow("tiny sigma") << 0.0000004 << 0.000001 << 359.99999999999 << "0.000000"
                                << "0.00001"
                                << "0.000000000";
}

void TestAdes::fieldWidths() {
    QFETCH(double, deltaRA);
    QFETCH(double, rms);
    QFETCH(double, raStar);
    QFETCH(QString, deltaText);
    QFETCH(QString, rmsText);
    QFETCH(QString, raText);
    QString error;
    const auto fields = results::AdesFields(Report(deltaRA, 2.87, rms, raStar), "(3847) Veldmoor", &error);
    QVERIFY2(fields, qPrintable(error));
    QCOMPARE(Field(*fields, "deltaRA"), deltaText);
    QCOMPARE(Field(*fields, "rmsRA"), rmsText);
    QCOMPARE(Field(*fields, "raStar"), raText);
    // A lookup by name cannot see a field out of place, so the sequence is compared as well.
    QStringList order;
    for (const auto& f : *fields)
        order << f.first;
    QCOMPARE(order, (QStringList{"permID", "mode", "stn", "obsTime", "raStar", "decStar", "deltaRA",
                                 "deltaDec", "rmsRA", "rmsDec", "rmsCorr", "astCat", "remarks"}));
    QCOMPARE(Field(*fields, "decStar"), QStringLiteral("-18.378152777"));
}

void TestAdes::refusals_data() {
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("text");
    QTest::newRow("no astrometry") << 0 << "There is no astrometry to export: the fit did not converge.";
    QTest::newRow("no catalogue") << 1 << "ADES needs the star's catalogue";
    QTest::newRow("a name only") << 2 << "holds neither a number nor a provisional designation";
    QTest::newRow("no submitter") << 3 << "ADES needs the submitter's name.";
    QTest::newRow("aperture in inches") << 4 << "aperture must be a number of metres";
}

void TestAdes::refusals() {
    QFETCH(int, fault);
    QFETCH(QString, text);
    // Start from inputs that are accepted and spoil one of them, so that the error can come only
    // from the row's fault.
    results::AstrometryReport r = Report();
    results::AdesContext c = Context();
    QString asteroid = "(3847) Veldmoor";
    if (fault == 0)
        r.position.reset(), r.reason = "the fit did not converge";
    if (fault == 1)
        r.catalogue.clear();
    if (fault == 2)
        asteroid = "Veldmoor";
    if (fault == 3)
        c.submitter = " ";
    if (fault == 4)
        c.aperture = "12\"";
    QString error;
    QVERIFY(!results::AdesXml(r, asteroid, c, {}, &error));
    QVERIFY2(error.contains(text), qPrintable(error));
    QString psvError;
    QVERIFY(!results::AdesPsv(r, asteroid, c, {}, &psvError));
    QCOMPARE(psvError, error);
}

// The XML validates against the ADES submission schema; the PSV holds the same fields.
void TestAdes::validatesAndReadsBack() {
    const results::AstrometryReport r = Report();
    // A repeated name, characters that XML must escape, letters outside ASCII, the PSV's own
    // separator and an empty name. The PSV lists the repeated name once and turns A|B into A/B,
    // but leaves & and < as they are.
    const QStringList observers{"J. Kowalczyk", "Ø. Ødegård & <team>", "J. Kowalczyk", "A|B", ""};
    QString error;
    const auto xml = results::AdesXml(r, "(3847) Veldmoor", Context(), observers, &error);
    QVERIFY2(xml, qPrintable(error));
    const auto psv = results::AdesPsv(r, "(3847) Veldmoor", Context(), observers, &error);
    QVERIFY2(psv, qPrintable(error));
    const auto fields = *results::AdesFields(r, "(3847) Veldmoor", &error);

    // The PSV: its last two lines are the field names and their values.
    const QStringList lines = QString::fromUtf8(*psv).split(u'\n', Qt::SkipEmptyParts);
    QVERIFY(lines.contains("! name Ø. Ødegård & <team>") && lines.contains("! name A/B"));
    QCOMPARE(lines.count("! name J. Kowalczyk"), 1);
    // SkipEmptyParts drops the empty piece after a final newline, so the last element is the row
    // of values.
    const QStringList names = lines[lines.size() - 2].split(u'|'), values = lines.last().split(u'|');
    QCOMPARE(names.size(), values.size());
    for (qsizetype i = 0; i < names.size(); ++i)
        QCOMPARE(values[i].trimmed(), Field(fields, names[i].trimmed()));
    QCOMPARE(values[names.indexOf("deltaRA")].toDouble(), -2.431905);

    const QString schemas = SchemaFolder();
    // QSKIP leaves the function, so the PSV checks stand before it and run without the schemas as
    // well.
    if (schemas.isEmpty())
        QSKIP("the ADES schemas are not in ../shared/ades beside the checkout: the XML is not validated");
    QTemporaryDir dir;
    const QString path = dir.filePath("occultation.xml");
    QVERIFY(testsupport::WriteAll(path, *xml));
    const testsupport::Run run =
        testsupport::RunProgram("xmllint", {"--noout", "--schema", schemas + "/submit.xsd", path});
    // xmllint reports its verdict on the error stream even when the file is valid, so the text is
    // sought in err.
    QVERIFY2(run.status == 0, run.err.constData());
    QVERIFY(run.err.contains("validates"));
    QVERIFY(xml->contains("<permID>3847</permID>") && xml->contains("<mode>OCC</mode>"));
}

QTEST_APPLESS_MAIN(TestAdes)
#include "tst_ades.moc"
