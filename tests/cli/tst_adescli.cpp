/*
 * Runs tessarc-reduce as a separate process on a synthetic event whose true offset is known, and
 * checks its exit status and the files and text it writes. The event and a context file are made
 * once before the tests. Each test then saves the event's observation lines under a header of its
 * own and passes that file to the program. One test follows a successful fit through JSON, table,
 * GeoJSON, KML and ADES; the other runs a table of bad requests that must fail with a given
 * message.
 */
#include "astrometry/knownevent.h"

#include "support/testsupport.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

// tessarc-reduce --fit with the astrometry: fit.astrometry in the JSON, --ades FILE with the
// context from a settings file and options, and its refusals.
class TestAdesCli : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this slot once before the others, which rely on the event and the context file
    // it leaves behind.
    void initTestCase();
    void jsonAndAdes();
    void refusals_data();
    void refusals();

private:
    QString write(const QString& name, const QString& asteroid, const QString& details);
    QTemporaryDir temp_;
    knownevent::Event event_;
};

namespace {

const obsfile::EventHeader Header{
    "(3847) Veldmoor", "2024", "6", "21", "TEST", "6", "30", "0.0", "20", "0", "0", "2.0", "10.0", "8.0"};

QStringList Root() {
    return {"--data-root", testsupport::BinDir()};
}

} // namespace

void TestAdesCli::initTestCase() {
    // Six observers, all of kind Both: they are the "6 positive chords" the table's heading must
    // report, and the first gives the "Obs -700" looked for in the XML.
    std::vector<knownevent::Observer> observers;
    for (int latitude : {-700, -450, -200, 50, 300, 550})
        observers.push_back({latitude, knownevent::Observer::Both});
    event_ = knownevent::Make(Header, 45.0, {4.0, -6.0}, {0, 0, 30, 20, 35}, observers);
    QVERIFY(
        testsupport::WriteAll(temp_.filePath("context.txt"),
                              "# who submits\nsubmitter=A. Submitter\nmeasurers=A. Submitter;B. Measurer\n"
                              "design=multiple\naperture=0.2\ndetector=CMOS\n"));
}

// Writes the shared event's lines under a copy of Header with another asteroid, and returns the
// path in the temporary directory. The details follow the encoded header directly, so they must
// bring their own leading "|"; an empty text adds none.
QString TestAdesCli::write(const QString& name, const QString& asteroid, const QString& details) {
    obsfile::EventHeader header = Header;
    header.Asteroid = asteroid;
    obsfile::ObservationFile file;
    file.headerLine = obsfile::EncodeHeader(header) + details;
    file.lines = event_.lines;
    const QString path = temp_.filePath(name);
    testsupport::WriteAll(path, obsfile::SerializeObservationFile(file));
    return path;
}

void TestAdesCli::jsonAndAdes() {
    const QString obs = write("event.OBS", "(3847) Veldmoor", "|catalogue=Gaia3");
    const testsupport::Run json =
        testsupport::RunProgram(testsupport::ReduceProgram(), Root() << "--fit"
                                                                     << "--json" << obs);
    QVERIFY2(json.status == 0, json.err.constData());
    const QJsonObject a =
        QJsonDocument::fromJson(json.out).object()["fit"].toObject()["astrometry"].toObject();
    // The true offset is taken at the mean of the chords' mid-times, the instant the program's
    // table names for its own result, so that the two can be compared.
    const double T = *astrometry::MeanInstant(event_.midTimes);
    const auto truth = knownevent::TrueOffset(event_.truth, T);
    // The tolerance is twice the error the program itself reports. A missing key reads as 0, which
    // makes the bound 0 and fails the strict comparison, so absent astrometry can't pass.
    QVERIFY(std::fabs(a["deltaRA"].toDouble() - truth[0]) < 2 * a["rmsRA"].toDouble());
    QVERIFY(std::fabs(a["deltaDec"].toDouble() - truth[1]) < 2 * a["rmsDec"].toDouble());
    const testsupport::Run table =
        testsupport::RunProgram(testsupport::ReduceProgram(), Root() << "--fit" << obs);
    QVERIFY(
        table.out.contains("\nAstrometry (geocentric, ICRF axes, at the mean time of 6 positive chords)\n"));

    // The path: the centre line, both limits and their 1σ limits, and every observer.
    const QString path = temp_.filePath("path.geojson");
    const testsupport::Run geo =
        testsupport::RunProgram(testsupport::ReduceProgram(), Root() << "--fit"
                                                                     << "--geojson" << path << obs);
    QVERIFY2(geo.status == 0, geo.err.constData());
    // Kinds are kept once each in order of first appearance, so the comparison below also fixes
    // the order of the lines in the file.
    QStringList kinds;
    int points = 0;
    for (const QJsonValue f :
         QJsonDocument::fromJson(testsupport::ReadAll(path)).object()["features"].toArray()) {
        const QJsonObject feature = f.toObject();
        if (feature["geometry"].toObject()["type"].toString() == u"Point")
            ++points;
        else if (!kinds.contains(feature["properties"].toObject()["kind"].toString()))
            kinds << feature["properties"].toObject()["kind"].toString();
    }
    QCOMPARE(kinds, (QStringList{"centre", "limit", "sigma"}));
    QCOMPARE(points, event_.lines.size());
    // The same as KML: well-formed, a placemark per observer and per piece of line.
    const QString kml = temp_.filePath("path.kml");
    const testsupport::Run k =
        testsupport::RunProgram(testsupport::ReduceProgram(), Root() << "--fit"
                                                                     << "--kml" << kml << obs);
    QVERIFY2(k.status == 0, k.err.constData());
    const QByteArray kmlText = testsupport::ReadAll(kml);
    QCOMPARE(kmlText.count("<Point>"), event_.lines.size());
    // At least 7 lines: one centre, two limits and two sigma lines for each limit, 1 + 2 + 4.
    // There may be more, since a line can be written in several pieces.
    QVERIFY(kmlText.count("<LineString>") >= 7 && kmlText.contains("<styleUrl>#sigma</styleUrl>") &&
            kmlText.contains("<styleUrl>#positive</styleUrl>"));
    const testsupport::Run wellFormed = testsupport::RunProgram("xmllint", {"--noout", kml});
    QVERIFY2(wellFormed.status == 0, wellFormed.err.constData());

    const QString xml = temp_.filePath("veldmoor.xml"), psv = temp_.filePath("veldmoor.psv");
    // The same command runs twice, and only the file's extension selects XML or PSV. The context
    // file says "A. Submitter", so finding "C. Other" in the output shows that the option
    // overrides the file.
    for (const QString& out : {xml, psv}) {
        const testsupport::Run r = testsupport::RunProgram(
            testsupport::ReduceProgram(), Root() << "--fit"
                                                 << "--ades" << out << "--ades-context"
                                                 << temp_.filePath("context.txt") << "--submitter"
                                                 << "C. Other" << obs);
        QVERIFY2(r.status == 0, r.err.constData());
    }
    const QByteArray x = testsupport::ReadAll(xml);
    QVERIFY(x.contains("<permID>3847</permID>") && x.contains("<name>C. Other</name>") &&
            x.contains("<aperture>0.2</aperture>") && x.contains("<name>Obs -700</name>"));
    const QByteArray p = testsupport::ReadAll(psv);
    QVERIFY(p.contains("! name C. Other\n") && p.contains("|OCC|244|"));
    // The XML must hold the JSON's value rounded to six decimals, as text: 0.0123456 would have to
    // appear as 0.012346.
    QVERIFY(x.contains("<deltaDec>" + QByteArray::number(a["deltaDec"].toDouble(), 'f', 6) + "</deltaDec>"));
    // The schema is sought in two places, the second one directory further up; the first that
    // exists is used.
    const QString schema = QDir(testsupport::TestData("../..")).filePath("../shared/ades/submit.xsd");
    const QString alternative = QDir(testsupport::TestData("../..")).filePath("../../shared/ades/submit.xsd");
    const QString found = QFile::exists(schema)        ? schema
                          : QFile::exists(alternative) ? alternative
                                                       : QString();
    // QSKIP leaves the function and marks the whole test as skipped, so the schema check has to
    // stay last, after everything that needs no schema.
    if (found.isEmpty())
        QSKIP("the ADES schemas are not in ../shared/ades beside the checkout: the XML is not validated");
    const testsupport::Run lint = testsupport::RunProgram("xmllint", {"--noout", "--schema", found, xml});
    QVERIFY2(lint.status == 0, lint.err.constData());
}

void TestAdesCli::refusals_data() {
    QTest::addColumn<QString>("asteroid");
    QTest::addColumn<QString>("details");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("error");
    // CONTEXT is a placeholder that refusals() replaces with the path of the settings file.
    const QStringList context{"--ades-context", "CONTEXT"};
    QTest::newRow("without --fit") << "(3847) Veldmoor"
                                   << "|catalogue=Gaia3" << (QStringList{"--ades", "a.xml"} + context)
                                   << "--ades needs --fit";
    QTest::newRow("another extension")
        << "(3847) Veldmoor"
        << "|catalogue=Gaia3" << (QStringList{"--fit", "--ades", "a.txt"} + context)
        << "FILE.xml or FILE.psv";
    QTest::newRow("a name only") << "Veldmoor"
                                 << "|catalogue=Gaia3" << (QStringList{"--fit", "--ades", "a.xml"} + context)
                                 << "neither a number nor a provisional designation";
    // Empty details leave the header without a catalogue, while the asteroid, the context and
    // --fit are all in order, so only the catalogue can be refused.
    QTest::newRow("no catalogue") << "(3847) Veldmoor"
                                  << "" << (QStringList{"--fit", "--ades", "a.xml"} + context)
                                  << "ADES needs the star's catalogue";
    // The GeoJSON target is also called a.xml, so the check for a leftover file at the end of
    // refusals() covers this row too.
    QTest::newRow("path without --fit")
        << "(3847) Veldmoor"
        << "" << QStringList{"--geojson", "a.xml"} << "--geojson and --kml need --fit";
    QTest::newRow("no context") << "(3847) Veldmoor"
                                << "|catalogue=Gaia3" << QStringList{"--fit", "--ades", "a.xml"}
                                << "ADES needs the submitter's name.";
}

void TestAdesCli::refusals() {
    QFETCH(QString, asteroid);
    QFETCH(QString, details);
    QFETCH(QStringList, options);
    QFETCH(QString, error);
    const QString obs = write("refused.OBS", asteroid, details);
    // CONTEXT becomes the settings file's path and names starting with "a." move into the
    // temporary directory; other options, such as --fit, pass unchanged.
    for (QString& o : options)
        o = o == u"CONTEXT" ? temp_.filePath("context.txt") : o.startsWith(u"a.") ? temp_.filePath(o) : o;
    // + binds tighter than <<, so the observation file is appended last, after the data root and
    // the row's options.
    const testsupport::Run r = testsupport::RunProgram(testsupport::ReduceProgram(), Root() + options << obs);
    QVERIFY(r.status != 0);
    QVERIFY2(r.err.contains(error.toUtf8()), r.err.constData());
    // A refused run must leave no output behind. The successful test writes under other names, so
    // an a.xml found here could only come from a refusal row.
    QVERIFY(!QFile::exists(temp_.filePath("a.xml")));
}

QTEST_APPLESS_MAIN(TestAdesCli)
#include "tst_adescli.moc"
