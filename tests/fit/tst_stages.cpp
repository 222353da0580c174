/*
 * Checks that fitting in two steps gives the same result as fitting in one. Each data row is a
 * whole input, which the test runs through Estimate and Intervals and again through Fit. Figures
 * flattens each result to a list of strings, so one QCOMPARE covers the lot and a mismatch points
 * at the first differing entry.
 */
#include "synthetic.h"

#include "fit/fit.h"

#include <QTest>

#include <random>

// Lets QTest::addColumn and QFETCH carry an input through the data table.
Q_DECLARE_METATYPE(fit::Input)

namespace {

const std::vector<double> NineOffsets = {-52, -40, -27, -14, -2, 11, 24, 37, 49};

// An interval without a value gives "none", a missing end "-", so an absent bound can't pass for a
// number.
QString Interval(const std::optional<fit::Interval>& i) {
    auto text = [](const std::optional<double>& v) {
        return v ? QString::number(*v, 'g', 17) : QString("-");
    };
    return i ? text(i->low) + " " + text(i->high) + (i->wide ? " wide" : "") : QString("none");
}

// What the reports show of a result, as text, to compare two results whole.
QStringList Figures(const fit::Result& r) {
    // 17 significant digits tell any two doubles apart, so the match is exact, with no tolerance;
    // as text, two NaNs also compare equal.
    QStringList out{QString::number(r.ok), r.message, QString::number(r.chi2, 'g', 17), r.warnings.join("|")};
    const fit::Ellipse& e = r.ellipse;
    for (double v : {e.x0, e.y0, e.a, e.b, e.P})
        out << QString::number(v, 'g', 17);
    for (int p = 0; p < fit::ParameterCount; ++p)
        out << (r.sigma[p] ? QString::number(*r.sigma[p], 'g', 17) : "-") << Interval(r.profile[p])
            << QString::number(r.determined[p]);
    for (const fit::MissResult& m : r.misses)
        out << QString::number(m.conflict)
            << (m.chi2Without ? QString::number(*m.chi2Without, 'g', 17) : "-");
    for (const fit::ClockResult& c : r.clocks)
        out << QString::number(c.offset, 'g', 17);
    // Only the number of solutions is compared, not their ellipses.
    out << QString::number(r.solutions.size());
    return out;
}

} // namespace

class TestStages : public QObject {
    Q_OBJECT
private slots:
    void theSameAsOneFit_data();
    void theSameAsOneFit();
};

void TestStages::theSameAsOneFit_data() {
    QTest::addColumn<fit::Input>("input");
    const fit::Ellipse truth{3, -4, 100, 60, 30};
    const synthetic::Tracks tracks{80, 5, NineOffsets, 0.3};
    fit::Input in = synthetic::Chords(truth, tracks);
    // The fixed seed makes the noise repeatable, and the rows below copy these same noisy chords.
    std::mt19937 random(7);
    synthetic::AddTimingNoise(in, random);
    QTest::newRow("chords") << in;
    fit::Input clocks = in;
    clocks.clocks = {{2, std::nullopt}, {5, 1.0}};
    QTest::newRow("a free clock and a prior") << clocks;
    // A miss through the true profile is in conflict with the chords.
    fit::Input misses = in;
    misses.misses = {synthetic::Miss(truth, tracks, 45, 20), synthetic::Miss(truth, tracks, 80, 21)};
    QTest::newRow("misses, one in conflict") << misses;
    fit::Input refused = in;
    // Keeps the first four ends, fewer than the five ellipse parameters; the message is compared
    // too.
    refused.ends.resize(4);
    QTest::newRow("refused") << refused;
}

// The estimate is the fit without intervals, and its intervals make the whole fit.
void TestStages::theSameAsOneFit() {
    QFETCH(fit::Input, input);
    const fit::Staged staged = fit::Estimate(input);
    QCOMPARE(Figures(fit::Intervals(staged)), Figures(fit::Fit(input)));
    fit::Input without = input;
    without.options.profiles = false;
    QCOMPARE(Figures(staged.estimate), Figures(fit::Fit(without)));
}

QTEST_APPLESS_MAIN(TestStages)
#include "tst_stages.moc"
