/*
 * Starts the reducing program as a separate process on an event written to a temporary file, and
 * checks its exit status, text, JSON and PNG output. initTestCase sets the paths and the event
 * that the tests share, so it has to run first; the tests change none of them. Expected numbers
 * come from library calls on the event in memory, from a second run with other options, or from
 * one run's text passed back to the next as options.
 */
#include "obsevent.h"

#include "astro/astro.h"
#include "fit/chords.h"
#include "support/testsupport.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

// The smallest rectangle holding every pixel in which two drawings of the same size differ.
QRect Differences(const QImage& a, const QImage& b) {
    // A null rectangle adds nothing to a union, so equal images give an empty result. If only
    // pixels (3,4) and (5,9) differ, the result starts at (3,4) and is 3 wide and 6 high.
    QRect r;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                r |= QRect(x, y, 1, 1);
    return r;
}

} // namespace

// tessarc-reduce --fit on a synthetic event, against the fit of the same file in this process.
class TestFitCli : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void jsonAsTheFitGivesIt();
    void tableSection();
    void options_data();
    void options();
    void errors_data();
    void errors();
    void plotDrawsTheFittedEllipse();

private:
    testsupport::Run run(QStringList args) const {
        return testsupport::RunProgram(testsupport::ReduceProgram(),
                                       QStringList{"--data-root", root_} + args);
    }
    // A failed run only prints the program's error text here. Output that does not parse gives an
    // empty object, whose numbers read as 0, so the failure has to show in the caller's own
    // checks.
    QJsonObject fitJson(const QStringList& args) const {
        const testsupport::Run r = run(QStringList{"--json", "--fit", path_} + args);
        if (r.status != 0)
            qWarning("%s", r.err.constData());
        return QJsonDocument::fromJson(r.out).object()["fit"].toObject();
    }

    QTemporaryDir temp_;
    QString root_, path_;
    obsevent::Synthetic event_;
};

void TestFitCli::initTestCase() {
    QVERIFY(temp_.isValid());
    // This directory is never created. The program and the in-process reduction are both given the
    // same path, so they work from the same absent data.
    root_ = temp_.path() + "/no-data-root";
    path_ = temp_.path() + "/synthetic.OBS";
    event_ = obsevent::MakeEvent();
    QVERIFY(event_.crossing >= 6);
    QVERIFY(testsupport::WriteAll(path_, obsfile::SerializeObservationFile(event_.file)));
}

// Every key of the issue's list and no other, with the values the library gives for the file.
void TestFitCli::jsonAsTheFitGivesIt() {
    const QJsonObject f = fitJson({});
    const QStringList keys = {"frame",        "converged",   "x0",
                              "y0",           "major",       "minor",
                              "pa",           "orientation", "boxX",
                              "boxY",         "oblateness",  "equivalentDiameter",
                              "residualMode", "sigma",       "sigmaStated",
                              "determined",   "profile",     "chi2",
                              "dof",          "chi2PerDof",  "chi2Probability",
                              "points",       "warnings",    "solutions",
                              "residuals",    "negatives",   "clocks",
                              "astrometry",   "prediction"};
    QStringList got = f.keys(), want = keys;
    got.sort(), want.sort();
    QCOMPARE(got, want);

    reduce::Reference ref;
    // The library gets the event from memory, not from the file read back, so writing and parsing
    // the file must keep whatever the fit uses or the comparisons below fail.
    const reduce::Reduction r =
        reduce::Reduce(astro::DataSet(root_.toStdString()), obsfile::DecodeHeader(event_.file.headerLine),
                       event_.file.lines, ref);
    const fit::Result fit = fit::Fit(fit::InputFrom(r, {}, {}));
    const reduce::Centre c = reduce::centreOf(r);
    const fit::Boxes boxes = fit::BoxValues(fit.ellipse, c.CentreX, c.CentreY);
    QVERIFY(f["converged"].toBool());
    QCOMPARE(f["x0"].toDouble(), fit.ellipse.x0);
    // The fit holds semi-axes and the JSON gives full axes, so a fitted a of 50 must appear as
    // 100. The sigma of the major axis is doubled for the same reason.
    QCOMPARE(f["major"].toDouble(), 2 * fit.ellipse.a);
    QCOMPARE(f["minor"].toDouble(), 2 * fit.ellipse.b);
    QCOMPARE(f["pa"].toDouble(), fit.ellipse.P);
    QCOMPARE(f["boxX"].toDouble(), boxes.X);
    QCOMPARE(f["orientation"].toDouble(), boxes.Orientation);
    QCOMPARE(f["sigma"]["major"].toDouble(), 2 * *fit.sigma[fit::SemiMajor]);
    QCOMPARE(f["profile"]["pa"].toArray().size(), 2);
    QCOMPARE(f["dof"].toInt(), fit.dof);
    // Two ends for each crossing chord and for one chord more. With the minimum of 6 crossings
    // that initTestCase demands, this is 14.
    QCOMPARE(f["points"].toInt(), 2 * (event_.crossing + 1));
    const QJsonArray residuals = f["residuals"].toArray();
    QCOMPARE(residuals.size(), f["points"].toInt());
    // The two ends of a chord stand side by side, so index 1 is still the first chord and not the
    // second.
    QCOMPARE(residuals[1]["end"].toString(), QString("R"));
    QCOMPARE(residuals[1]["label"].toString(), QString("0"));
    const QJsonArray negatives = f["negatives"].toArray();
    QCOMPARE(negatives.size(), 1);
    // Rows count from 0, so the crossing records take rows 0 to crossing - 1 and the negative one
    // comes right after them.
    QCOMPARE(negatives[0]["row"].toInt(), event_.crossing);
    QVERIFY(negatives[0]["distance"].toDouble() > 0);
    QCOMPARE(negatives[0]["violation"].toDouble(), 0.0);
    QVERIFY(!negatives[0]["conflict"].toBool() && negatives[0]["without"].isNull());
    const QJsonArray clocks = f["clocks"].toArray();
    QCOMPARE(clocks.size(), 1);
    // The correction for a clock 3 s late is about -3, so adding 3 leaves the error: -2.98 gives
    // 0.02, which passes.
    QVERIFY(std::fabs(clocks[0]["offset"].toDouble() + 3) < 0.05);
}

void TestFitCli::tableSection() {
    const testsupport::Run r = run({"--fit", path_});
    QCOMPARE(r.status, 0);
    QVERIFY(r.out.contains("\nEllipse fit (along-the-track residuals)\n"));
    QVERIFY(r.out.contains("  Major axis "));
    QVERIFY(r.out.contains("Clock correction, s"));
    // Without --fit the table has no such section.
    QVERIFY(!run({path_}).out.contains("Ellipse fit"));
}

// The check column picks the branch in options(). In "less N" the text from position 5 on is the
// number of ends that must go, two per chord; a word with no branch of its own, such as "same",
// falls to the last one.
void TestFitCli::options_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("check");
    QTest::newRow("circle") << QStringList{"--circle"} << "circle";
    QTest::newRow("held position angle") << QStringList{"--hold", "pa=40"} << "pa 40";
    QTest::newRow("held ratio as a fraction") << QStringList{"--hold=ratio=1/2"} << "ratio";
    QTest::newRow("record number left out") << QStringList{"--exclude", "2"} << "less 2";
    QTest::newRow("row left out") << QStringList{"--exclude", "#2,#3"} << "less 4";
    QTest::newRow("radial") << QStringList{"--residuals", "radial"} << "same";
    QTest::newRow("limb allowance") << QStringList{"--limb", "0.5"} << "same";
}

void TestFitCli::options() {
    QFETCH(QStringList, args);
    QFETCH(QString, check);
    const QJsonObject plain = fitJson({}), f = fitJson(args);
    QVERIFY(f["converged"].toBool());
    const double major = f["major"].toDouble(), minor = f["minor"].toDouble();
    if (check == u"circle") {
        QCOMPARE(minor, major);
        // An absent key reads as undefined, for which isNull() is false, so the key must be there
        // and hold null. A circle has no position angle to give an uncertainty for.
        QVERIFY(f["sigma"]["pa"].isNull() && f["profile"]["pa"].isNull());
    } else if (check == u"pa 40") {
        QCOMPARE(f["pa"].toDouble(), 40.0);
        // The orientation is measured the other way round: 180 - 40 = 140.
        QCOMPARE(f["orientation"].toDouble(), 140.0);
        QVERIFY(f["sigma"]["pa"].isNull());
    } else if (check == u"ratio") {
        QCOMPARE(minor, major / 2);
    } else if (check.startsWith(u"less")) {
        // Row 2 and the late copy of it (last row) share record number 2.
        QCOMPARE(f["points"].toInt(), plain["points"].toInt() - check.mid(5).toInt());
    } else {
        // The same chords fit the same ellipse in every mode and weighting, to the times' 0.01 s.
        QVERIFY(std::fabs(major - plain["major"].toDouble()) < 0.1);
        // Without this, an option that was silently ignored would pass, because the ellipse is
        // expected to stay the same.
        QVERIFY(f["chi2"].toDouble() != plain["chi2"].toDouble());
    }
}

// Status 2 goes with options that are wrong in themselves, status 1 with well-formed ones that
// name a record or row the file does not have.
void TestFitCli::errors_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("hold without fit") << QStringList{"--hold", "pa=3"} << 2
                                      << "--residuals, --limb, --hold, --circle and --exclude need --fit";
    QTest::newRow("envelope without the fitted ellipse")
        << QStringList{"--png", temp_.path() + "/none.png", "--envelope"} << 2
        << "--envelope needs --ellipse fit";
    QTest::newRow("bad hold") << QStringList{"--fit", "--hold", "pa=north"} << 2 << "--hold takes pa=DEG";
    QTest::newRow("ratio above 1") << QStringList{"--fit", "--hold", "ratio=2"} << 2 << "at most 1";
    QTest::newRow("bad residuals") << QStringList{"--fit", "--residuals", "normal"} << 2 << "radial or track";
    QTest::newRow("unknown record") << QStringList{"--fit", "--exclude", "77"} << 1
                                    << "no record has that number";
    QTest::newRow("row past the end")
        << QStringList{"--fit", "--exclude", "#99"} << 1 << "there is no row 99";
}

void TestFitCli::errors() {
    QFETCH(QStringList, args);
    // The path is appended to this row's own copy of the arguments, so the refusal comes from the
    // options and not from a missing file name.
    const testsupport::Run r = run(args << path_);
    QTEST(r.status, "status");
    QFETCH(QString, message);
    QVERIFY2(r.err.contains(message.toUtf8()), r.err.constData());
}

// --ellipse fit draws what --ellipse with the fitted boxes draws, and marks the negative record's
// closest approach to the fitted limb: the two drawings differ only in one small patch. With
// --envelope the ±1σ band around the limb is drawn as well. A refused fit says why, and its JSON
// object keeps its keys with null values.
void TestFitCli::plotDrawsTheFittedEllipse() {
    const QJsonObject f = fitJson({});
    const QString fitted = temp_.path() + "/fitted.png", given = temp_.path() + "/given.png";
    QCOMPARE(run({"--png", fitted, "--ellipse", "fit", path_}).status, 0);
    const testsupport::Run table = run({"--fit", path_});
    // Takes the rest of the line from "Boxes: ", splits it at the commas and keeps the last word
    // of each part, so a part ending in " 140" gives "140". Joined again with commas, the five
    // values become the argument of --ellipse.
    const qsizetype at = table.out.indexOf("Boxes: ");
    QVERIFY(at > 0);
    QStringList boxes;
    for (const QString& part :
         QString::fromUtf8(table.out.mid(at, table.out.indexOf('\n', at) - at)).split(", "))
        boxes << part.section(u' ', -1);
    QCOMPARE(boxes.size(), 5);
    QCOMPARE(run({"--png", given, "--ellipse", boxes.join(u','), path_}).status, 0);
    const QRect marks = Differences(QImage(fitted), QImage(given));
    // Images that failed to load are empty and give no differences, so the test for emptiness
    // catches them too. A limb drawn elsewhere would spread the differences far beyond 30 pixels.
    QVERIFY2(!marks.isEmpty() && marks.width() < 30 && marks.height() < 30,
             qPrintable(QStringLiteral("%1 x %2").arg(marks.width()).arg(marks.height())));
    QCOMPARE(float(boxes[2].toDouble()), float(f["major"].toDouble()));
    // A limb allowance of 2 km widens the band enough to be seen all round.
    const QString band = temp_.path() + "/band.png", plain = temp_.path() + "/plain.png";
    // Both runs share these arguments, so the band is the only thing that can make the drawings
    // differ.
    const QStringList wide = {"--ellipse", "fit", "--limb", "2", "--fit-view", path_};
    QCOMPARE(run(QStringList{"--png", band, "--envelope"} + wide).status, 0);
    QCOMPARE(run(QStringList{"--png", plain} + wide).status, 0);
    const QRect envelope = Differences(QImage(band), QImage(plain));
    QVERIFY2(envelope.width() > 100 && envelope.height() > 100,
             qPrintable(QStringLiteral("%1 x %2").arg(envelope.width()).arg(envelope.height())));

    const QString two = temp_.path() + "/two.OBS";
    obsfile::ObservationFile file = event_.file;
    // Two chords have 4 ends, one fewer than the 5 free parameters of an ellipse. The cut is made
    // in a copy, which leaves the shared event whole.
    file.lines = file.lines.mid(0, 2);
    QVERIFY(testsupport::WriteAll(two, obsfile::SerializeObservationFile(file)));
    const testsupport::Run refused = run({"--json", "--fit", two});
    QCOMPARE(refused.status, 1);
    QVERIFY(refused.err.contains("no fit: Too few ends for a fit: 4 ends for 5 free parameters."));
    // The refused run still prints JSON. Its fit object has the 29 keys listed in
    // jsonAsTheFitGivesIt and astrometryMissing, which makes 30.
    const QJsonObject none = QJsonDocument::fromJson(refused.out).object()["fit"].toObject();
    // With the astrometry's null and the reason there is none.
    QCOMPARE(none.keys().size(), 30);
    QVERIFY(none["astrometry"].isNull() && none.contains("astrometryMissing"));
    QVERIFY(!none["converged"].toBool() && none["major"].isNull());
}

// QImage needs no GUI application object, and the drawing is done in the other process, so a core
// application is enough here.
QTEST_GUILESS_MAIN(TestFitCli)
#include "tst_fitcli.moc"
