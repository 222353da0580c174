/*
 * Checks the texts that reduce::ProblemTexts gives for the problems of a reduction. A table pairs
 * a setter, which raises one problem in an otherwise default reduction, with a word expected in
 * the window text and the complete terminal text. The data-driven test runs the setter, asks for
 * both voices and expects exactly one text from each. A second test builds a reduction by hand and
 * combines event problems with a record left out, to fix the order of the list.
 */
#include "reduce/problemtexts.h"

#include <QTest>

// Each problem of a reduction is told once in each voice, and the two voices keep one order.
class TestProblemTexts : public QObject {
    Q_OBJECT
private slots:
    void eachProblemToldOnce_data();
    void eachProblemToldOnce();
    void orderAndRecordNotes();
};

using Setter = void (*)(reduce::Problems&);
// Lets a plain function pointer be a column type of the test table, from addColumn<Setter> to
// QFETCH(Setter, set).
Q_DECLARE_METATYPE(Setter)

namespace {

// Sets the flag and the file state together, so that the two agree: earth picks the planets file,
// otherwise the nutation file.
void Missing(reduce::Problems& p, bool earth) {
    (earth ? p.missingEarthFile : p.missingNutationFile) = true;
    (earth ? p.earthFile : p.nutationFile) = astro::DataFileState::Missing;
}

reduce::Reduction WithProblems(Setter set) {
    reduce::Reduction r;
    set(r.Problems);
    return r;
}

// Row 1 is left out, with a reason.
std::optional<QString> SecondLeftOut(const reduce::Reduction&, qsizetype row) {
    // The explicit optional gives both branches one type; a bare QString and std::nullopt have
    // none in common.
    return row == 1 ? std::optional<QString>(QStringLiteral("a chord longer than the Earth")) : std::nullopt;
}

} // namespace

void TestProblemTexts::eachProblemToldOnce_data() {
    QTest::addColumn<Setter>("set");
    QTest::addColumn<QString>("window");   // a word of the window's text
    QTest::addColumn<QString>("terminal"); // the whole terminal text, as tessarc-reduce printed it
    // The lambda is converted to Setter by hand because operator<< takes the type of its argument,
    // and a lambda's own type would not match the column.
    QTest::newRow("date") << Setter([](reduce::Problems& p) { p.unusableDate = true; }) << "year or month"
                          << "the event date cannot be used (year or month beyond the 16-bit range, or day "
                             "out of range): nothing was reduced";
    QTest::newRow("star place") << Setter([](reduce::Problems& p) { p.unusableStarPlace = true; })
                                << "apparent place"
                                << "the star's position or the event date gives no finite apparent place: "
                                   "nothing was reduced";
    QTest::newRow("parallax 0")
        << Setter([](reduce::Problems& p) { p.unusableParallax = true; }) << "does not read above 0"
        << "the asteroid's parallax must be greater than 0: the motions were taken as 0";
    // Too small implies unusable, and is told alone.
    QTest::newRow("parallax tiny") << Setter([](reduce::Problems& p) {
        // With both flags up, the size check of 1 fails if the general parallax text is given as
        // well.
        p.unusableParallax = p.parallaxTooSmall = true;
    }) << "too small"
                                   << "The parallax is too small: the asteroid's motion cannot be computed.";
    QTest::newRow("end points") << Setter([](reduce::Problems& p) { p.unusableEndPoints = true; })
                                << "far beyond"
                                << "some times, heights or motions are far beyond any real value: those ends "
                                   "were left without a value";
    QTest::newRow("nutation") << Setter([](reduce::Problems& p) { Missing(p, false); })
                              << "moon/nutation.dat is missing: no nutation"
                              << "data file /root/moon/nutation.dat not found: no nutation applied";
    QTest::newRow("earth") << Setter([](reduce::Problems& p) { Missing(p, true); })
                           << "planets/earth.dat is missing: no aberration"
                           << "data file /root/planets/earth.dat not found: no aberration applied";
    QTest::newRow("tracks") << Setter([](reduce::Problems& p) { p.tracksLeftOut = true; })
                            << "tracks of some records are left out"
                            << "the observing intervals are too long all together: the tracks of some "
                               "records were left out";
}

void TestProblemTexts::eachProblemToldOnce() {
    QFETCH(Setter, set);
    QFETCH(QString, window);
    QFETCH(QString, terminal);
    const reduce::Reduction r = WithProblems(set);
    QVERIFY(r.Problems.any());
    const QStringList shown = reduce::ProblemTexts(r, reduce::Voice::Window, QStringLiteral("/root"));
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].contains(window), qPrintable(shown[0]));
    // The window names a data file relative to the root, while the terminal text spells out the
    // full path, as the nutation and earth rows show.
    QVERIFY(!shown[0].contains(QStringLiteral("/root")));
    QCOMPARE(reduce::ProblemTexts(r, reduce::Voice::Terminal, QStringLiteral("/root")),
             QStringList{terminal});
}

// No problem, no text; the notes of records come after the event's problems and before the tracks.
void TestProblemTexts::orderAndRecordNotes() {
    reduce::Reduction r;
    r.ChordX.resize(3);
    // SecondLeftOut answers for row 1, whose label is " 12"; the expected "record 12" shows that
    // the note carries the record's label, not its row index, and without the padding.
    r.ChordLabel = QStringList{QStringLiteral("  1"), QStringLiteral(" 12"), QStringLiteral("  3")};
    QVERIFY(reduce::ProblemTexts(r, reduce::Voice::Window, QString()).isEmpty());
    QCOMPARE(
        reduce::ProblemTexts(r, reduce::Voice::Terminal, QString(), SecondLeftOut),
        QStringList{QStringLiteral("record 12: a chord longer than the Earth; it is left out of the fit")});
    // One problem from each end of the order, with the record's note between them: 1 + 1 + 1 = 3
    // texts.
    r.Problems.unusableDate = r.Problems.tracksLeftOut = true;
    const QStringList shown = reduce::ProblemTexts(r, reduce::Voice::Window, QString(), SecondLeftOut);
    QCOMPARE(shown.size(), 3);
    QVERIFY(shown[0].contains(QStringLiteral("year or month")));
    QCOMPARE(shown[1], QStringLiteral("Record 12 is left out of the fit: a chord longer than the Earth."));
    QVERIFY(shown[2].contains(QStringLiteral("tracks")));
}

// No application object is created. The moc output is included below because the Q_OBJECT class is
// defined in a source file.
QTEST_APPLESS_MAIN(TestProblemTexts)
#include "tst_problemtexts.moc"
