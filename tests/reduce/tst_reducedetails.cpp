#include "fixture.h"

#include "reduce/reduce.h"

#include <QTest>

#include <cmath>

namespace {

reduce::Reduction ReduceLines(const QStringList& lines) {
    reduce::Reference ref;
    return reduce::Reduce(astro::DataSet(), fixture::Load("event4.OBS").header, lines, ref, QLocale::c());
}

// The line of event4's first observer (both times) with a tail.
QString Anna(const QString& tail) {
    return fixture::Load("event4.OBS").lines[0] + tail;
}

// event4's second observer without its times.
QString Untimed(const QString& tail) {
    return fixture::Load("event4.OBS").lines[1].left(42) + QString(18, u' ') + tail;
}

QList<QStringList> ExpectedLines(const char* kind) {
    QFile f(qEnvironmentVariable("TESSARC_TEST_DATA") + "/details/details.expected");
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("cannot read details.expected");
    QList<QStringList> out;
    for (const QString& line : QString::fromLatin1(f.readAll()).split(u'\n', Qt::SkipEmptyParts))
        if (line.startsWith(QLatin1StringView(kind) + u' '))
            out.append(line.split(u' ').mid(1));
    return out;
}

float Bits(const QString& hex) {
    return std::bit_cast<float>(uint32_t(hex.toUInt(nullptr, 16)));
}

} // namespace

class TestReduceDetails : public QObject {
    Q_OBJECT
private slots:
    void matchesIndependentReduction();
    void detailsThatLeaveTheReductionAlone_data();
    void detailsThatLeaveTheReductionAlone();
    void trackEndsAreChordEnds();
    void outcome_data();
    void outcome();
    void plainLinesCarryNothing();
    void tracksHaveABudget();
};

// details.OBS against check_details.py: datum 3 (NAD1927), an offset of -14 s, both together,
// a negative record's track, a track across midnight, and unreadable values that count as absent.
void TestReduceDetails::matchesIndependentReduction() {
    QString error;
    const auto file = obsfile::ReadObservationFile(
        qEnvironmentVariable("TESSARC_TEST_DATA") + "/details/details.OBS", &error);
    QVERIFY2(file, qPrintable(error));
    reduce::Reference ref;
    const reduce::Reduction r =
        reduce::Reduce(astro::DataSet(), obsfile::DecodeHeader(file->headerLine), file->lines, ref);
    const QList<QStringList> rows = ExpectedLines("row");
    QCOMPARE(r.ChordX.size(), size_t(rows.size()));
    for (int k = 0; k < rows.size(); ++k) {
        for (int j = 0; j < 4; ++j) {
            COMPARE_BITS(r.ChordX[size_t(k)][size_t(j)], Bits(rows[k][1 + j]));
            COMPARE_BITS(r.ChordY[size_t(k)][size_t(j)], Bits(rows[k][5 + j]));
        }
    }
    QList<int> withTrack;
    for (const QStringList& t : ExpectedLines("track")) {
        const int k = t[0].toInt();
        withTrack << k;
        const reduce::Track& track = reduce::TrackOf(r, k);
        QCOMPARE(qsizetype(track.X.size() * 3), t.size() - 1);
        for (size_t i = 0; i < track.X.size(); ++i) {
            COMPARE_BITS(track.Time[i], Bits(t[qsizetype(1 + 3 * i)]));
            COMPARE_BITS(track.X[i], Bits(t[qsizetype(2 + 3 * i)]));
            COMPARE_BITS(track.Y[i], Bits(t[qsizetype(3 + 3 * i)]));
        }
    }
    QCOMPARE(withTrack, (QList<int>{3, 4, 6}));
    for (int k : {0, 1, 2, 5})
        QVERIFY(reduce::TrackOf(r, k).X.empty());
    QVERIFY(!r.Problems.any() || (r.Problems.missingNutationFile && r.Problems.missingEarthFile));
}

// Details that are not about the position or the times reduce bit for bit as the plain line.
void TestReduceDetails::detailsThatLeaveTheReductionAlone_data() {
    QTest::addColumn<QString>("tail");
    QTest::newRow("bar alone") << "|";
    QTest::newRow("unknown keys and items") << "|observer=Berg note";
    QTest::newRow("datum 0") << "|datum=0";
    QTest::newRow("offset 0") << "|offset=0";
    QTest::newRow("values that do not read") << "|datum=99 offset=abc start=25:00:00";
    QTest::newRow("keys for the plot and the fit")
        << "|result=unsure sigmaD=0.2 sigmaR=0.3 exposure=0.04 fit=no clock=free";
    QTest::newRow("other text") << " remark";
}

void TestReduceDetails::detailsThatLeaveTheReductionAlone() {
    QFETCH(QString, tail);
    QStringList lines = fixture::Load("event4.OBS").lines;
    const reduce::Reduction plain = ReduceLines(lines);
    for (QString& line : lines)
        line += tail;
    const reduce::Reduction r = ReduceLines(lines);
    for (size_t k = 0; k < plain.ChordX.size(); ++k) {
        for (size_t j = 0; j < 4; ++j) {
            COMPARE_BITS(r.ChordX[k][j], plain.ChordX[k][j]);
            COMPARE_BITS(r.ChordY[k][j], plain.ChordY[k][j]);
        }
    }
    COMPARE_BITS(r.RefX, plain.RefX);
    COMPARE_BITS(r.RefY, plain.RefY);
    QVERIFY(r.Tracks.empty());
}

// A track is computed by the chord end's formula: one that starts at the disappearance and ends
// at the reappearance has those very points at its ends, and no step is longer than 10 s.
void TestReduceDetails::trackEndsAreChordEnds() {
    const reduce::Reduction r = ReduceLines({Anna("|start=21:15:7.32 end=21:15:12.87 offset=-14")});
    const reduce::Track& t = reduce::TrackOf(r, 0);
    QCOMPARE(t.X.size(), size_t(2));
    COMPARE_BITS(t.X.front(), r.ChordX[0][0]);
    COMPARE_BITS(t.Y.front(), r.ChordY[0][0]);
    COMPARE_BITS(t.X.back(), r.ChordX[0][1]);
    COMPARE_BITS(t.Y.back(), r.ChordY[0][1]);

    const reduce::Reduction longer = ReduceLines({Anna("|start=21:10:00 end=21:20:00.5")});
    const reduce::Track& l = reduce::TrackOf(longer, 0);
    QCOMPARE(l.X.size(), size_t(62)); // 600.5 s in 61 equal steps
    for (size_t i = 1; i < l.Time.size(); ++i)
        QVERIFY((double(l.Time[i]) - l.Time[i - 1]) * 3600 <= 10.0 + 1e-3);
}

// What a row observed: result= when it reads; else a time makes it positive, an interval alone
// negative, and nothing else gives no outcome.
void TestReduceDetails::outcome_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("outcome");
    using reduce::Outcome;
    QTest::newRow("times") << Anna("") << int(Outcome::Positive);
    QTest::newRow("no time, no interval") << Untimed("") << int(Outcome::None);
    QTest::newRow("no time, an interval")
        << Untimed("|start=21:14:00 end=21:16:00") << int(Outcome::Negative);
    QTest::newRow("no time, half an interval") << Untimed("|start=21:14:00") << int(Outcome::None);
    QTest::newRow("result over the times") << Anna("|result=negative") << int(Outcome::Negative);
    QTest::newRow("unsure") << Untimed("|result=unsure") << int(Outcome::Unsure);
    QTest::newRow("result that does not read") << Anna("|result=maybe") << int(Outcome::Positive);
}

void TestReduceDetails::outcome() {
    QFETCH(QString, line);
    QFETCH(int, outcome);
    QCOMPARE(int(reduce::OutcomeOf(ReduceLines({line}), 0)), outcome);
}

// A file without details costs nothing: no details and no tracks are kept.
void TestReduceDetails::plainLinesCarryNothing() {
    const reduce::Reduction r = ReduceLines(fixture::Load("event4.OBS").lines);
    QVERIFY(r.Details.empty());
    QVERIFY(r.Tracks.empty());
    QVERIFY(!reduce::DetailsOf(r, 0).hasDetails());
    QVERIFY(reduce::TrackOf(r, 99).X.empty());
}

// A file of whole-day intervals keeps a million track points (115 tracks of 8641) and leaves the
// rest out, saying so; the records themselves are reduced as usual.
void TestReduceDetails::tracksHaveABudget() {
    const QStringList lines(120, Anna("|start=0:00:00 end=23:59:59"));
    const reduce::Reduction r = ReduceLines(lines);
    QVERIFY(r.Problems.tracksLeftOut);
    QCOMPARE(reduce::TrackOf(r, 114).X.size(), size_t(8641));
    QVERIFY(reduce::TrackOf(r, 115).X.empty());
    COMPARE_BITS(r.ChordX[119][0], r.ChordX[0][0]);
    QVERIFY(!ReduceLines(lines.mid(0, 115)).Problems.tracksLeftOut);
}

QTEST_APPLESS_MAIN(TestReduceDetails)
#include "tst_reducedetails.moc"
