/*
 * Takes a made-up occultation with a known answer through reduction, ellipse fit and astrometry,
 * and checks what is reported about the body's position. Make() builds the event and its fit. The
 * first test compares the position with the event's true offset and reads the JSON and the text;
 * the second spoils the finished fit or the header and expects no position, with the reason stated
 * in the report, the JSON and the text.
 */
#include "astrometry/knownevent.h"

#include "fit/chords.h"
#include "results/astrometryreport.h"
#include "support/testsupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// The astrometry of a fitted event as the reports give it: from the file's lines and header, in
// the fit's JSON object, or the reason there is none.
class TestAstrometryReport : public QObject {
    Q_OBJECT
private slots:
    void fromTheFile();
    void reasons_data();
    void reasons();
};

namespace {

const obsfile::EventHeader Header{"(1) Synthetic", "2024", "6", "21", "TEST", "6",    "30",
                                  "0.0",           "20",   "0", "0",  "2.0",  "10.0", "8.0"};

struct Fitted {
    knownevent::Event event;
    reduce::Reduction reduction;
    fit::Result fit;
};

// The order is fixed: the lines of the made event are reduced with the same header, and the fit
// takes its input from the reduction. The six observers, all marked Both, give the six chords that
// the first test counts.
Fitted Make() {
    Fitted f;
    std::vector<knownevent::Observer> observers;
    for (int latitude : {-700, -450, -200, 50, 300, 550})
        observers.push_back({latitude, knownevent::Observer::Both});
    f.event = knownevent::Make(Header, 45.0, {4.0, -6.0}, {0, 0, 30, 20, 35}, observers);
    reduce::Reference ref;
    f.reduction = reduce::Reduce(testsupport::BuildData(), Header, f.event.lines, ref);
    f.fit = fit::Fit(fit::InputFrom(f.reduction, {}, {}));
    return f;
}

// WriteAstrometryJson writes members, not an object of its own, so it needs an open object around
// it.
QJsonObject Json(const results::AstrometryReport& r) {
    common::JsonWriter w(4096);
    w.beginObject();
    results::WriteAstrometryJson(w, r);
    w.endObject();
    return QJsonDocument::fromJson(w.take()).object();
}

} // namespace

// The instant is the mean of the chords' middles to the second; a prediction of the true offset
// at that instant is met within the σ, and the star's σ widens the body's.
void TestAstrometryReport::fromTheFile() {
    const Fitted f = Make();
    QVERIFY2(f.fit.ok && f.fit.converged, qPrintable(f.fit.message));
    const double T = *astrometry::MeanInstant(f.event.midTimes);
    const auto truth = knownevent::TrueOffset(f.event.truth, T);
    // T is in hours and is rounded to a whole second, as the reported time is. For example, 6.51 h
    // is 23436 s, which gives 6:30:36.
    const int seconds = int(std::lround(T * 3600));
    const QString at =
        QStringLiteral("%1:%2:%3").arg(seconds / 3600).arg(seconds / 60 % 60).arg(seconds % 60);
    // The details after the bar give the star's σ in mas and the prediction as a time and two
    // offsets. The offsets are the true ones at T, so the prediction should prove nearly right.
    const QString headerLine =
        obsfile::EncodeHeader(Header) +
        QStringLiteral("|catalogue=Gaia3 starsigma=3,4 predicted=%1,%2,%3")
            .arg(at, QString::number(truth[0], 'f', 6), QString::number(truth[1], 'f', 6));
    const results::AstrometryReport r = results::AstrometryOf(testsupport::BuildData(), headerLine, Header,
                                                              f.event.lines, f.reduction, f.fit);
    QVERIFY2(r.position, qPrintable(r.reason));
    QCOMPARE(r.chords, 6);
    QCOMPARE(r.time,
             QStringLiteral("2024-06-21T%1.000Z").arg(QTime(0, 0).addSecs(seconds).toString("HH:mm:ss")));
    QVERIFY(r.position->rmsRA > 0.003 && r.position->rmsDec > 0.004); // the star's 3 and 4 mas
    QVERIFY(std::fabs(r.position->deltaDec - truth[1]) < r.position->rmsDec);
    QVERIFY(r.prediction);
    // Not exactly zero: the fit has an error of its own, the time is rounded to a second and the
    // offsets to six decimals.
    QVERIFY2(std::hypot(r.prediction->deltaRA, r.prediction->deltaDec) < 2.0,
             qPrintable(QString::fromStdString(astrometry::PredictionSentence(*r.prediction))));
    const QJsonObject json = Json(r);
    const QJsonObject a = json["astrometry"].toObject();
    for (const char* key : {"time", "raStar", "decStar", "deltaRA", "deltaDec", "rmsRA", "rmsDec", "rmsCorr",
                            "ra", "dec", "catalogue", "frame"})
        QVERIFY2(a.contains(key), key);
    QCOMPARE(a["frame"].toString(), QStringLiteral("ICRF"));
    QCOMPARE(a["catalogue"].toString(), QStringLiteral("Gaia3"));
    QCOMPARE(a["deltaDec"].toDouble(), r.position->deltaDec);
    QCOMPARE(json["prediction"].toObject()["side"].toString(), QString::fromStdString(r.prediction->side));
    QVERIFY(results::AstrometryText(r).contains("the shadow passed"));
}

void TestAstrometryReport::reasons_data() {
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("reason");
    QTest::newRow("refused") << 0 << "there is no fit (too few ends)";
    QTest::newRow("not converged") << 1 << "the fit did not converge";
    QTest::newRow("x0 not determined") << 2 << "the fit does not determine the centre's x0";
    QTest::newRow("neither") << 3 << "the fit does not determine the centre's x0 and y0";
    QTest::newRow("no parallax") << 4 << "the parallax is not above 0";
}

void TestAstrometryReport::reasons() {
    QFETCH(int, fault);
    QFETCH(QString, reason);
    Fitted f = Make();
    obsfile::EventHeader header = Header;
    if (fault == 0)
        f.fit.ok = false, f.fit.message = "too few ends";
    if (fault == 1)
        f.fit.converged = false;
    // Fault 2 loses x0 alone; fault 3 also enters the next branch and loses y0 as well, which
    // gives the reason that names both.
    if (fault >= 2 && fault <= 3)
        f.fit.determined[fit::CentreXParam] = false;
    if (fault == 3)
        f.fit.determined[fit::CentreYParam] = false;
    if (fault == 4)
        header.Parallax = "0";
    // The header goes in twice, as text and as a struct; both come from the changed copy so that
    // they agree.
    const results::AstrometryReport r = results::AstrometryOf(
        testsupport::BuildData(), obsfile::EncodeHeader(header), header, f.event.lines, f.reduction, f.fit);
    QVERIFY(!r.position);
    QCOMPARE(r.reason, reason);
    const QJsonObject json = Json(r);
    // isNull() is false for a member that is absent, so both must be written, as an explicit null.
    QVERIFY(json["astrometry"].isNull() && json["prediction"].isNull());
    QCOMPARE(json["astrometryMissing"].toString(), reason);
    QCOMPARE(results::AstrometryText(r), "\nAstrometry: none, " + reason + ".\n");
}

QTEST_APPLESS_MAIN(TestAstrometryReport)
#include "tst_astrometryreport.moc"
