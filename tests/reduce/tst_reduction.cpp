#include "fixture.h"

#include "common/columns.h"
#include "reduce/reduce.h"

#include <QTest>

#include <thread>

#include <cmath>

using reduce::NoValue;

class TestReduction : public QObject {
    Q_OBJECT
private slots:
    void matchesIndependentReduction_data();
    void matchesIndependentReduction();
    void referenceIsFirstTimedEnd();
    void firstLineWithoutTimeChangesNothing();
    void noTimeAnywhereKeepsReference();
    void blankSecondsMakeEndMissing();
    void minusSignRule_data();
    void minusSignRule();
    void emptyList();
    void observerLinesAndLabels();
    void title_data();
    void title();
    void unusableParallax_data();
    void unusableParallax();
    void unusableDate_data();
    void unusableDate();
    void numbersBeyondAnyRealValue_data();
    void numbersBeyondAnyRealValue();
    void reducesMoreThan901Lines();
    void charactersOutsideTheBmpKeepColumns();
    void missingDataFilesAreReported();
    void placeOfAnEditedRowIsWorkedOutAgain_data();
    void placeOfAnEditedRowIsWorkedOutAgain();
};

namespace {

// Without series files unless `data` has them.
reduce::Reduction ReduceFixture(const QString& name, reduce::Reference ref = {},
                                const astro::DataSet& data = {}) {
    const fixture::Event e = fixture::Load(name);
    return reduce::Reduce(data, e.header, e.lines, ref, QLocale(QLocale::English));
}

astro::DataSet BuildData() {
    return astro::DataSet(qEnvironmentVariable("TESSARC_BIN_DIR").toStdString());
}

obsfile::EventHeader Event4() {
    return fixture::Load("event4.OBS").header;
}
QStringList Event4Lines() {
    return fixture::Load("event4.OBS").lines;
}

bool AllFinite(const reduce::Reduction& r) {
    for (size_t k = 0; k < r.ChordX.size(); ++k)
        for (int j = 0; j < 4; ++j)
            if (!std::isfinite(r.ChordX[k][j]) || !std::isfinite(r.ChordY[k][j]))
                return false;
    return true;
}

// Line k of event4 with one observer field replaced (field index in record column order).
QString WithField(const QStringList& lines, int k, int field, const QString& text) {
    obsfile::ObservationRecord r = obsfile::DecodeObservation(lines[k]);
    QString* fields[] = {&r.Name, &r.LongD, &r.LongM, &r.LongS, &r.LatD, &r.LatM, &r.LatS,
                         &r.Alt,  &r.TdH,   &r.TdM,   &r.TdS,   &r.TrH,  &r.TrM,  &r.TrS};
    *fields[field] = text;
    return lines[k].left(3) + obsfile::EncodeObservation(r);
}

} // namespace

// Expected bits from check_reduction.py, an independent implementation of the formulas
// (tests/data/reduce): event4 has a complete first line, a blank disappearance second and a
// longitude of "-0" degrees 30 minutes; firstreap starts with a reappearance only, lies near the
// equator with latitudes and a star declination of "-0" degrees; firstnotime is event4 behind a
// line without any time. Each is reduced without series files and with the build's generated
// ones (the nutation and the aberration then move the star by some 20").
void TestReduction::matchesIndependentReduction_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("series");
    for (bool series : {false, true}) {
        const char* with = series ? ", with the series" : "";
        QTest::addRow("complete first line%s", with) << "event4" << series;
        QTest::addRow("first line reappearance only%s", with) << "firstreap" << series;
        QTest::addRow("first line without time%s", with) << "firstnotime" << series;
    }
}

void TestReduction::matchesIndependentReduction() {
    QFETCH(QString, name);
    QFETCH(bool, series);
    // A reference left by an earlier call must not matter when a line has a time.
    const reduce::Reduction r =
        ReduceFixture(name + ".OBS", {0.25f, -0.5f}, series ? BuildData() : astro::DataSet());
    QCOMPARE(r.Problems.missingNutationFile || r.Problems.missingEarthFile, !series);
    const fixture::Expected e = fixture::LoadExpected(name + (series ? ".series.expected" : ".expected"));
    COMPARE_BITS(r.StarRA, e.Double("StarRA"));
    COMPARE_BITS(r.StarDec, e.Double("StarDec"));
    COMPARE_BITS(r.EventJD, e.Double("EventJD"));
    COMPARE_BITS(r.MotionX, e.Float("MotionX"));
    COMPARE_BITS(r.MotionY, e.Float("MotionY"));
    COMPARE_BITS(r.RefX, e.Float("RefX"));
    COMPARE_BITS(r.RefY, e.Float("RefY"));
    const reduce::Centre c = reduce::centreOf(r);
    COMPARE_BITS(c.CentreX, e.Float("CentreX"));
    COMPARE_BITS(c.CentreY, e.Float("CentreY"));
    COMPARE_BITS(c.HalfRangeX, e.Float("HalfRangeX"));
    COMPARE_BITS(c.HalfRangeY, e.Float("HalfRangeY"));
    COMPARE_BITS(c.HalfExtent, e.Float("HalfExtent"));
    const std::vector<float> d = reduce::SortDistances(r, c);
    QCOMPARE(r.ChordX.size(), size_t(e.rows.size()));
    QCOMPARE(d.size(), r.ChordX.size());
    for (int k = 0; k < e.rows.size(); ++k) {
        for (int j = 0; j < 4; ++j) {
            COMPARE_BITS(r.ChordX[k][j], e.RowValue(k, j));
            COMPARE_BITS(r.ChordY[k][j], e.RowValue(k, 4 + j));
        }
        COMPARE_BITS(d[k], e.RowValue(k, 8));
    }
    QVERIFY(!r.Problems.unusableDate && !r.Problems.unusableParallax);
}

void TestReduction::referenceIsFirstTimedEnd() {
    const reduce::Reduction full = ReduceFixture("event4.OBS");
    QCOMPARE(full.ChordX[0][0], 0.0f);
    QCOMPARE(full.ChordY[0][0], 0.0f);
    // The reference's time is that end's, as the reduction read it.
    const auto fullTimes = reduce::EndTimesOf(Event4Lines()[0], {});
    const obsfile::ObservationRecord first = obsfile::DecodeObservation(Event4Lines()[0]);
    QCOMPARE(*fullTimes[0],
             float(first.TdH.toDouble() + first.TdM.toDouble() / 60 + first.TdS.toDouble() / 3600));
    QCOMPARE(full.RefTime, *fullTimes[0]);
    const reduce::Reduction reap = ReduceFixture("firstreap.OBS");
    const auto reapTimes = reduce::EndTimesOf(fixture::Load("firstreap.OBS").lines[0], {});
    QVERIFY(!reapTimes[0]);
    QCOMPARE(reap.RefTime, *reapTimes[1]);
    QCOMPARE(reap.ChordX[0][1], 0.0f);
    QCOMPARE(reap.ChordY[0][1], 0.0f);
    for (int j : {0, 2}) {
        QCOMPARE(reap.ChordX[0][j], NoValue);
        QCOMPARE(reap.ChordY[0][j], NoValue);
    }
    // Columns 2 and 3 lie one minute before and after, on the observer's own track.
    QVERIFY(reap.ChordX[0][3] != NoValue && reap.ChordX[0][3] != reap.ChordX[0][1]);
}

// The first line's missing times must not move the others: the reference comes from the
// next timed line, so every end point and the centre are those of the list without it.
void TestReduction::firstLineWithoutTimeChangesNothing() {
    const reduce::Reduction without = ReduceFixture("event4.OBS");
    const reduce::Reduction with = ReduceFixture("firstnotime.OBS", {3.0f, -2.0f});
    QCOMPARE(with.ChordX.size(), without.ChordX.size() + 1);
    QCOMPARE(with.ChordX[0], reduce::ChordRow({NoValue, NoValue, NoValue, NoValue}));
    for (size_t k = 0; k < without.ChordX.size(); ++k) {
        QCOMPARE(with.ChordX[k + 1], without.ChordX[k]);
        QCOMPARE(with.ChordY[k + 1], without.ChordY[k]);
    }
    const reduce::Centre a = reduce::centreOf(with), b = reduce::centreOf(without);
    QCOMPARE(a.CentreX, b.CentreX);
    QCOMPARE(a.CentreY, b.CentreY);
    QCOMPARE(a.HalfExtent, b.HalfExtent);
    QCOMPARE(with.RefX, without.RefX);
}

void TestReduction::noTimeAnywhereKeepsReference() {
    const QString untimed = fixture::Load("firstnotime.OBS").lines[0];
    reduce::Reference ref{0.125f, -0.75f, 13.5f};
    const reduce::Reduction r = reduce::Reduce(astro::DataSet(), Event4(), {untimed, untimed}, ref);
    QCOMPARE(ref.RefX, 0.125f);
    QCOMPARE(ref.RefY, -0.75f);
    QCOMPARE(ref.RefTime, 13.5f);
    QCOMPARE(r.RefX, 0.125f);
    QCOMPARE(r.RefY, -0.75f);
    QCOMPARE(r.RefTime, 13.5f);
    QCOMPARE(r.ChordY[1], reduce::ChordRow({NoValue, NoValue, NoValue, NoValue}));
}

void TestReduction::blankSecondsMakeEndMissing() {
    const reduce::Reduction r = ReduceFixture("event4.OBS");
    QVERIFY(obsfile::DecodeObservation(Event4Lines()[2]).TdS.trimmed().isEmpty());
    for (int j : {0, 2}) {
        QCOMPARE(r.ChordX[2][j], NoValue);
        QCOMPARE(r.ChordY[2][j], NoValue);
    }
    QVERIFY(r.ChordX[2][1] != NoValue && r.ChordX[2][3] != NoValue);
}

// A minus sign anywhere in the degrees makes the whole angle negative: "-0" with 30 minutes
// is -0.5 degrees (as "-.5" is), and "-5" with 30 minutes is -5.5 degrees (as -5 degrees and
// 1800 seconds are), not -4.5. Angles are written "degrees|minutes|seconds".
void TestReduction::minusSignRule_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("angle");
    QTest::addColumn<QString>("sameAngle");
    QTest::addColumn<QString>("otherAngle");
    for (const QString field : {"longitude", "latitude", "star"}) {
        const QByteArray f = field.toLatin1();
        QTest::newRow(f + " -0 30'") << field << "-0|30|0"
                                     << "-.5|0|0"
                                     << ".5|0|0";
        QTest::newRow(f + " -5 30'") << field << "-5|30|0"
                                     << "-5|0|1800"
                                     << "-4|30|0";
    }
}

void TestReduction::minusSignRule() {
    QFETCH(QString, field);
    QFETCH(QString, angle);
    QFETCH(QString, sameAngle);
    QFETCH(QString, otherAngle);
    const QString line = Event4Lines()[0];
    auto reduceWith = [&](const QString& dms) {
        const QStringList p = dms.split(u'|');
        obsfile::EventHeader h = Event4();
        obsfile::ObservationRecord rec = obsfile::DecodeObservation(line);
        if (field == u"longitude")
            rec.LongD = p[0], rec.LongM = p[1], rec.LongS = p[2];
        else if (field == u"latitude")
            rec.LatD = p[0], rec.LatM = p[1], rec.LatS = p[2];
        else
            h.DD = p[0], h.DM = p[1], h.DS = p[2];
        // A second line, so that the row compared is not the reference itself.
        const QStringList lines{Event4Lines()[1], line.left(3) + obsfile::EncodeObservation(rec)};
        reduce::Reference ref;
        const reduce::Reduction r = reduce::Reduce(astro::DataSet(), h, lines, ref);
        return std::pair(r.ChordX[1], r.ChordY[1]);
    };
    const auto r = reduceWith(angle);
    QVERIFY(r == reduceWith(sameAngle));
    QVERIFY(r != reduceWith(otherAngle));
}

void TestReduction::emptyList() {
    reduce::Reference ref{0.5f, 0.5f};
    const reduce::Reduction r = reduce::Reduce(astro::DataSet(), Event4(), {}, ref);
    QVERIFY(r.ChordX.empty() && r.ChordY.empty() && r.ChordLabel.isEmpty() && r.Observers.isEmpty());
    QCOMPARE(ref.RefX, 0.5f);
    const reduce::Centre c = reduce::centreOf(r);
    QCOMPARE(c.CentreX, 0.0f);
    QCOMPARE(c.CentreY, 0.0f);
    QCOMPARE(c.HalfExtent, -10000.0f);
    QVERIFY(reduce::SortDistances(r, c).empty());
}

// The observer line is the record number field as it stands, one blank and the 16-character
// name field; the label is the number without blanks. A short line gives what exists.
void TestReduction::observerLinesAndLabels() {
    reduce::Reference ref;
    const QStringList lines{"  7Smith           " + Event4Lines()[0].mid(19), " 12Adams", "1"};
    const reduce::Reduction r = reduce::Reduce(astro::DataSet(), Event4(), lines, ref);
    QCOMPARE(r.Observers, QStringList({"  7 Smith           ", " 12 Adams", "1 "}));
    QCOMPARE(r.ChordLabel, QStringList({"7", "12", "1"}));
    QCOMPARE(reduce::SortedObservers(r), QStringList({"  7 Smith           ", " 12 Adams", "1 "}));
    QCOMPARE(r.ChordX[1], reduce::ChordRow({NoValue, NoValue, NoValue, NoValue}));
}

void TestReduction::title_data() {
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("title");
    QTest::newRow("July") << "2002"
                          << " 7"
                          << "14"
                          << "(704) Interamnia   2002 Jul 14   ";
    QTest::newRow("month rounds half to even") << "2002"
                                               << "12.5"
                                               << " 1"
                                               << "(704) Interamnia   2002 Dec 1   ";
    QTest::newRow("month 13 has no name") << "2002"
                                          << "13"
                                          << "14"
                                          << "(704) Interamnia   2002  14   ";
    QTest::newRow("month 0 has no name") << "2002"
                                         << " 0"
                                         << "14"
                                         << "(704) Interamnia   2002  14   ";
    QTest::newRow("texts as typed") << "02  "
                                    << "1"
                                    << " 3"
                                    << "(704) Interamnia   02 Jan 3   ";
}

void TestReduction::title() {
    QFETCH(QString, year);
    QFETCH(QString, month);
    QFETCH(QString, day);
    QFETCH(QString, title);
    obsfile::EventHeader h = Event4();
    h.Year = year, h.Month = month, h.Day = day;
    reduce::Reference ref;
    QCOMPARE(reduce::Reduce(astro::DataSet(), h, Event4Lines(), ref, QLocale(QLocale::English)).EventTitle,
             title);
}

// A parallax that cannot give motions leaves them 0 and is reported; the end points stay
// finite (each observer's own track relative to the reference).
void TestReduction::unusableParallax_data() {
    QTest::addColumn<QString>("parallax");
    QTest::newRow("zero") << "  0.00";
    QTest::newRow("blank") << "      ";
    QTest::newRow("negative") << " -4.41";
    QTest::newRow("text") << "abc";
    QTest::newRow("too small for a float motion") << "1e-300";
}

void TestReduction::unusableParallax() {
    QFETCH(QString, parallax);
    obsfile::EventHeader h = Event4();
    h.Parallax = parallax;
    reduce::Reference ref;
    const reduce::Reduction r = reduce::Reduce(astro::DataSet(), h, Event4Lines(), ref);
    QVERIFY(r.Problems.unusableParallax);
    QCOMPARE(r.MotionX, 0.0f);
    QCOMPARE(r.MotionY, 0.0f);
    QVERIFY(AllFinite(r));
    const reduce::Centre c = reduce::centreOf(r);
    for (float d : reduce::SortDistances(r, c))
        QVERIFY(std::isfinite(d));
}

// A year or month beyond 16 bits, or a day beyond a float, has no Julian day: nothing is
// reduced, the caller is told, and the reference stays.
void TestReduction::unusableDate_data() {
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("day");
    QTest::newRow("year 40000") << "40000"
                                << "7"
                                << "14";
    QTest::newRow("year -32769") << "-32769"
                                 << "7"
                                 << "14";
    QTest::newRow("month 32768") << "2002"
                                 << "32768"
                                 << "14";
    QTest::newRow("day 1e39") << "2002"
                              << "7"
                              << "1e39";
}

void TestReduction::unusableDate() {
    QFETCH(QString, year);
    QFETCH(QString, month);
    QFETCH(QString, day);
    obsfile::EventHeader h = Event4();
    h.Year = year, h.Month = month, h.Day = day;
    reduce::Reference ref{0.5f, 0.25f};
    const reduce::Reduction r = reduce::Reduce(astro::DataSet(), h, Event4Lines(), ref);
    QVERIFY(r.Problems.unusableDate);
    QCOMPARE(r.ChordX.size(), size_t(4));
    for (size_t k = 0; k < r.ChordX.size(); ++k) {
        QCOMPARE(r.ChordX[k], reduce::ChordRow({NoValue, NoValue, NoValue, NoValue}));
        QCOMPARE(r.ChordY[k], reduce::ChordRow({NoValue, NoValue, NoValue, NoValue}));
    }
    QCOMPARE(r.EventJD, 0.0);
    QCOMPARE(r.MotionX, 0.0f);
    QCOMPARE(ref.RefX, 0.5f);
    QCOMPARE(r.RefY, 0.25f);
    QCOMPARE(r.ChordLabel.size(), 4);
    QVERIFY(!r.Problems.missingNutationFile); // no data file was read
}

// Numbers that fit their columns but lie far beyond any real value (the leading-number rule
// reads "9e99" in a seconds field): no end point, centre or sort distance comes out infinite or
// NaN. An end whose position cannot be represented gets NoValue and is reported; a star place
// that is not finite at the event date leaves every end without a value, as an unusable date does.
void TestReduction::numbersBeyondAnyRealValue_data() {
    QTest::addColumn<QStringList>("event"); // field=text of the event header
    QTest::addColumn<int>("line");          // list line changed, -1 for none
    QTest::addColumn<int>("field");         // observer field changed
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("realSeries");     // the build's series files are needed
    QTest::addColumn<QString>("noValueEnds"); // row:end pairs expected NoValue, or "all"
    QTest::addColumn<bool>("starPlace");      // unusableStarPlace expected
    // The first line's disappearance overflows a float: its reappearance becomes the reference.
    QTest::newRow("disappearance second 9e99")
        << QStringList() << 0 << 10 << "9e99" << false << "0:0" << false;
    // A finite time so large that time times motion overflows.
    QTest::newRow("reappearance second 1e42")
        << QStringList() << 1 << 13 << "1e42" << false << "1:1" << false;
    QTest::newRow("altitude 9e99") << QStringList() << 2 << 7 << "9e99" << false << "2:0 2:1" << false;
    QTest::newRow("RA hours 1e308") << QStringList{"RAH=1e308"} << -1 << 0 << "" << false << "all" << true;
    QTest::newRow("declination beyond a double")
        << QStringList{"DD=1.79e308", "DM=1e308"} << -1 << 0 << "" << false << "all" << true;
    // Far from J2000.0 the Earth series' powers of tau overflow the day numbers.
    QTest::newRow("day 1e30") << QStringList{"Day=1e30"} << -1 << 0 << "" << true << "all" << true;
}

void TestReduction::numbersBeyondAnyRealValue() {
    QFETCH(QStringList, event);
    QFETCH(int, line);
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(bool, realSeries);
    QFETCH(QString, noValueEnds);
    QFETCH(bool, starPlace);
    const astro::DataSet data = realSeries ? BuildData() : astro::DataSet();
    if (realSeries && !QFile::exists(QString::fromStdString(data.Root) + "/planets/earth.dat"))
        QSKIP("the build's series files are not generated");
    obsfile::EventHeader h = Event4();
    for (const QString& f : event) {
        const QString name = f.section(u'=', 0, 0), value = f.section(u'=', 1);
        if (name == u"RAH")
            h.RAH = value;
        else if (name == u"DD")
            h.DD = value;
        else if (name == u"DM")
            h.DM = value;
        else if (name == u"Day")
            h.Day = value;
    }
    QStringList lines = Event4Lines();
    if (line >= 0)
        lines[line] = WithField(lines, line, field, text);
    reduce::Reference ref;
    const reduce::Reduction r = reduce::Reduce(data, h, lines, ref);
    QVERIFY(AllFinite(r));
    QVERIFY(std::isfinite(ref.RefX) && std::isfinite(ref.RefY));
    const reduce::Centre c = reduce::centreOf(r);
    QVERIFY(std::isfinite(c.CentreX) && std::isfinite(c.CentreY) && std::isfinite(c.HalfExtent));
    for (float d : reduce::SortDistances(r, c))
        QVERIFY(std::isfinite(d));
    QCOMPARE(r.Problems.unusableStarPlace, starPlace);
    QCOMPARE(r.Problems.unusableEndPoints, !starPlace);

    // Which ends lost their value; every other end of event4 (row 2 has no reappearance) keeps one.
    const reduce::Reduction plain = reduce::Reduce(astro::DataSet(), Event4(), Event4Lines(), ref);
    for (int k = 0; k < 4; ++k) {
        for (int i = 0; i < 2; ++i) {
            const QString end = QString("%1:%2").arg(k).arg(i);
            const bool lost = noValueEnds == u"all" || noValueEnds.split(u' ').contains(end);
            const bool none = plain.ChordX[k][i] == NoValue;
            for (int j : {i, i + 2}) {
                QCOMPARE(r.ChordX[k][j] == NoValue, lost || none);
                QCOMPARE(r.ChordY[k][j] == NoValue, lost || none);
            }
        }
    }
    if (noValueEnds == u"0:0") { // the reappearance is the reference now
        QCOMPARE(r.ChordX[0][1], 0.0f);
        QCOMPARE(r.ChordY[0][1], 0.0f);
    }
}

// Rows follow the list, however long: the copies of the first line all lie on the reference.
void TestReduction::reducesMoreThan901Lines() {
    const QStringList lines(1500, Event4Lines()[0]);
    reduce::Reference ref;
    const reduce::Reduction r = reduce::Reduce(astro::DataSet(), Event4(), lines, ref);
    QCOMPARE(r.ChordX.size(), size_t(1500));
    QCOMPARE(r.Observers.size(), 1500);
    QCOMPARE(r.ChordX[1499], r.ChordX[0]);
    QCOMPARE(r.ChordY[1499][0], 0.0f);
}

// Columns count characters: a name with a character outside the Basic Multilingual Plane (two
// UTF-16 units) leaves every later field in its place.
void TestReduction::charactersOutsideTheBmpKeepColumns() {
    const QString plain = Event4Lines()[1];
    QString wide = plain;
    wide.replace(3, 1, QString::fromUcs4(U"\U0001F52D"));
    QCOMPARE(common::CharCount(wide), 60);
    reduce::Reference ref;
    const reduce::Reduction r = reduce::Reduce(astro::DataSet(), Event4(), {plain, wide}, ref);
    QCOMPARE(r.ChordX[1], r.ChordX[0]);
    QCOMPARE(r.ChordY[1], r.ChordY[0]);
    QCOMPARE(r.Observers[1], "  2 " + QString::fromUcs4(U"\U0001F52D") + plain.mid(4, 15));
}

// One context whose data root changes between reductions of the same event: each reduction
// reads the files of the root it has then, none is served the nutation of the one before.
void TestReduction::missingDataFilesAreReported() {
    const fixture::Event e = fixture::Load("event4.OBS");
    reduce::Context context;
    const auto reduceAgain = [&](const std::string& root) {
        context.dataSet.Root = root;
        reduce::Reference ref;
        return reduce::Reduce(context, e.header, e.lines, ref, QLocale(QLocale::English));
    };
    const reduce::Reduction missing = reduceAgain({});
    QVERIFY(missing.Problems.missingNutationFile && missing.Problems.missingEarthFile);
    const std::string root = BuildData().Root;
    if (!QFile::exists(QString::fromStdString(root) + "/moon/nutation.dat") ||
        !QFile::exists(QString::fromStdString(root) + "/planets/earth.dat"))
        QSKIP("the build's series files are not generated");
    const reduce::Reduction found = reduceAgain(root);
    QVERIFY(!found.Problems.missingNutationFile && !found.Problems.missingEarthFile);
    // Nutation and aberration move the star by some arcseconds.
    QVERIFY(found.StarRA != missing.StarRA);
    QVERIFY(std::fabs(found.StarRA - missing.StarRA) < 1e-3);
    const reduce::Reduction missingAgain = reduceAgain({});
    QVERIFY(missingAgain.Problems.missingNutationFile && missingAgain.Problems.missingEarthFile);
    QCOMPARE(std::bit_cast<uint64_t>(missingAgain.StarRA), std::bit_cast<uint64_t>(missing.StarRA));
}

QTEST_GUILESS_MAIN(TestReduction)
// The places of the last reduction are remembered by row: a row edited in any input of its
// place, a datum included, must come out as a fresh reduction gives it, and the others as before.
void TestReduction::placeOfAnEditedRowIsWorkedOutAgain_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addRow("longitude seconds") << "LongS"
                                       << "13.5";
    QTest::addRow("latitude seconds") << "LatS"
                                      << "46.0";
    QTest::addRow("altitude") << "Alt"
                              << "900";
    QTest::addRow("datum") << "datum"
                           << "3";
}

void TestReduction::placeOfAnEditedRowIsWorkedOutAgain() {
    QFETCH(QString, field);
    QFETCH(QString, value);
    const obsfile::EventHeader event = Event4();
    const QStringList lines = Event4Lines();
    QStringList edited = lines;
    const int row = 1;
    obsfile::ObservationRecord r = obsfile::DecodeObservation(lines[row]);
    if (field == u"datum") {
        edited[row] = lines[row].left(obsfile::ListLineLength) + "|datum=" + value;
    } else {
        (field == u"LongS" ? r.LongS : field == u"LatS" ? r.LatS : r.Alt) = value;
        edited[row] = lines[row].left(3) + obsfile::EncodeObservation(r);
    }
    reduce::Context remembered;
    auto reduce = [&](const QStringList& l, reduce::Context& context) {
        reduce::Reference ref;
        return reduce::Reduce(context, event, l, ref, QLocale(QLocale::English));
    };
    auto sameRow = [](const reduce::Reduction& a, const reduce::Reduction& b, int k) {
        for (int j = 0; j < 4; ++j)
            if (std::bit_cast<uint32_t>(a.ChordX[k][j]) != std::bit_cast<uint32_t>(b.ChordX[k][j]) ||
                std::bit_cast<uint32_t>(a.ChordY[k][j]) != std::bit_cast<uint32_t>(b.ChordY[k][j]))
                return false;
        return true;
    };
    const reduce::Reduction before = reduce(lines, remembered);
    // A copy of the context on another thread remembers what the original does, and leaves it.
    reduce::Reduction elsewhere;
    std::thread([&, copy = remembered]() mutable { elsewhere = reduce(edited, copy); }).join();
    const reduce::Reduction after = reduce(edited, remembered);
    const reduce::Reduction again = reduce(lines, remembered);
    // Worked out with no place of this list remembered: a context of its own.
    reduce::Context none;
    const reduce::Reduction fresh = reduce(edited, none);
    for (int k = 0; k < int(lines.size()); ++k)
        QVERIFY2(sameRow(elsewhere, fresh, k), qPrintable(QString("row %1 on another thread").arg(k)));
    QVERIFY2(!sameRow(before, after, row), "the edit changes the row");
    for (int k = 0; k < int(lines.size()); ++k) {
        QVERIFY2(sameRow(after, fresh, k), qPrintable(QString("row %1 after the edit").arg(k)));
        QVERIFY2(sameRow(before, again, k), qPrintable(QString("row %1 back as it was").arg(k)));
    }
}

#include "tst_reduction.moc"
