/*
 * Builds the text report and the JSON from one nearly empty input and compares both with
 * common::ProducerName.
 */
#include "import/resultsreport.h"

#include "common/version.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// The exported results name the program and its version that reduced them.
class TestResultsExport : public QObject {
    Q_OBJECT
private slots:
    void namesTheProducer();
};

void TestResultsExport::namesTheProducer() {
    import::ResultsInput input;
    input.lines << QString(60, u' ');
    const QString producer = QLatin1String(common::ProducerName);
    // The closing newline makes the match exact: nothing may follow the producer on the second
    // line.
    QVERIFY(import::ResultsReport(input).startsWith("Occultation results\nReduced by " + producer + '\n'));
    QJsonParseError error;
    const QJsonObject json = QJsonDocument::fromJson(import::ResultsJson(input), &error).object();
    // A failed parse yields an empty object, so this check separates malformed JSON from a missing
    // key.
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(json.value("producer").toString(), producer);
}

QTEST_GUILESS_MAIN(TestResultsExport)
#include "tst_resultsexport.moc"
