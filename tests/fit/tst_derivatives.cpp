#include "synthetic.h"

#include "fit/covariance.h"
#include "fit/model.h"

#include <Eigen/Dense>
#include <QTest>

#include <cmath>

using namespace fit;

namespace {

const std::vector<double> NineOffsets = {-52, -40, -27, -14, -2, 11, 24, 37, 49};

// One configuration of the problem: its data, its layout and the point the derivatives are
// taken at (away from the truth, so that residuals, clock offsets and violations are not 0).
struct Problem {
    model::Data data;
    Options options;
    model::Full at;
};

enum Flags { Radial = 1, FreeClock = 2, PriorClock = 4, Misses = 8, Circle = 16, HeldP = 32, Shrunk = 64 };

Problem Make(int flags) {
    const Ellipse truth{3, -4, 100, 60, 30};
    Input in = synthetic::Chords(truth, {80, 5, NineOffsets, 0.2});
    Problem p;
    p.data.ends = in.ends;
    p.data.mode = flags & Radial ? ResidualMode::Radial : ResidualMode::Track;
    for (size_t i = 0; i < in.ends.size(); ++i) {
        p.data.sigma.push_back(0.5 + 0.1 * double(i % 3));
        p.data.timing.push_back(1.0);
        p.data.clockOf.push_back(-1);
    }
    // Shrunk, the first record's track misses the ellipse.
    if (flags & FreeClock)
        p.data.clocks.push_back({flags & Shrunk ? 0 : 2, std::nullopt});
    if (flags & PriorClock)
        p.data.clocks.push_back({5, 1.5});
    for (size_t c = 0; c < p.data.clocks.size(); ++c)
        for (size_t i = 0; i < in.ends.size(); ++i)
            if (in.ends[i].row == p.data.clocks[c].row)
                p.data.clockOf[i] = int(c);
    if (flags & Misses) {
        // One track cuts deep into the ellipse (violated), one stays outside (met).
        for (double offset : {40.0, 110.0}) {
            p.data.misses.push_back(synthetic::Miss(truth, {80, 5, {}, 0.2}, offset, 20));
            p.data.missThreshold.push_back(2.0);
            p.data.missSigma.push_back(1.0);
        }
    }
    p.options.circle = flags & Circle;
    if (flags & HeldP)
        p.options.hold[PositionAngle] = 35.0;
    // Shrunk: an ellipse that some tracks miss, whose residuals are then the distance to abreast
    // of the limb.
    const double scale = flags & Shrunk ? 0.55 : 1.0;
    p.at.geometry = {5.5, -2.0, 104.0 * scale, 57.0 * scale, 0.6};
    if (flags & Circle)
        p.at.geometry[SemiMinor] = p.at.geometry[SemiMajor];
    if (flags & HeldP)
        p.at.geometry[PositionAngle] = 35.0 / synthetic::DegreesPerRadian;
    for (size_t c = 0; c < p.data.clocks.size(); ++c)
        p.at.clocks.push_back(0.7 - 1.1 * double(c));
    return p;
}

// Central differences of `f` (a vector function of the free values) at x.
template <class F> Eigen::MatrixXd Differences(F f, const Eigen::VectorXd& x, Eigen::Index rows) {
    Eigen::MatrixXd jac(rows, x.size());
    Eigen::VectorXd up(rows), down(rows), moved = x;
    for (Eigen::Index j = 0; j < x.size(); ++j) {
        const double h = 1e-6 * std::max(1.0, std::fabs(x[j]));
        moved[j] = x[j] + h;
        f(moved, up);
        moved[j] = x[j] - h;
        f(moved, down);
        moved[j] = x[j];
        jac.col(j) = (up - down) / (2.0 * h);
    }
    return jac;
}

void CompareJacobians(const Eigen::MatrixXd& exact, const Eigen::MatrixXd& numeric) {
    QCOMPARE(exact.rows(), numeric.rows());
    QCOMPARE(exact.cols(), numeric.cols());
    const double tolerance = 1e-6 * std::max(1.0, numeric.cwiseAbs().maxCoeff());
    for (Eigen::Index i = 0; i < exact.rows(); ++i)
        for (Eigen::Index j = 0; j < exact.cols(); ++j)
            QVERIFY2(std::fabs(exact(i, j) - numeric(i, j)) <= tolerance,
                     qPrintable(QStringLiteral("row %1, column %2: %3 against %4")
                                    .arg(i)
                                    .arg(j)
                                    .arg(exact(i, j), 0, 'g', 12)
                                    .arg(numeric(i, j), 0, 'g', 12)));
}

} // namespace

class TestDerivatives : public QObject {
    Q_OBJECT
private slots:
    void againstDifferences_data();
    void againstDifferences();
    void clocksAtTheirBest_data();
    void clocksAtTheirBest();
    void covarianceOfTheBlocks();
};

void TestDerivatives::againstDifferences_data() {
    QTest::addColumn<int>("flags");
    QTest::newRow("along the track") << 0;
    QTest::newRow("along the track, tracks that miss") << int(Shrunk);
    QTest::newRow("radial") << int(Radial);
    QTest::newRow("free clock") << int(FreeClock);
    QTest::newRow("free clock, tracks that miss") << (FreeClock | Shrunk);
    QTest::newRow("clock with a prior, radial") << (PriorClock | Radial);
    QTest::newRow("both clocks") << (FreeClock | PriorClock);
    QTest::newRow("misses, one violated") << int(Misses);
    QTest::newRow("misses, radial, clocks") << (Misses | Radial | FreeClock | PriorClock);
    QTest::newRow("circle") << int(Circle);
    QTest::newRow("circle, radial, free clock") << (Circle | Radial | FreeClock);
    QTest::newRow("held orientation, misses") << (HeldP | Misses);
}

// The exact Jacobian, clock offsets included, is that of the residuals' differences.
void TestDerivatives::againstDifferences() {
    QFETCH(int, flags);
    const Problem p = Make(flags);
    const model::Layout layout(p.options, int(p.data.clocks.size()));
    const int clocks = int(p.data.clocks.size());
    auto residuals = [&](const Eigen::VectorXd& x, Eigen::VectorXd& out) {
        model::Residuals(p.data, layout.Unpack(x, clocks), out);
    };
    const Eigen::MatrixXd numeric = Differences(residuals, layout.Pack(p.at), p.data.rows());
    CompareJacobians(model::DenseJacobian(p.data, layout, p.at), numeric);
    if (flags & Misses) {
        // The violated miss has a row, the one met none.
        const Eigen::Index misses = Eigen::Index(p.data.ends.size() + p.data.clocks.size());
        QVERIFY(numeric.row(misses).norm() > 0.01);
        QCOMPARE(numeric.row(misses + 1).norm(), 0.0);
        // The solver's secants of those rows, away from a grazing track, are their slopes.
        const model::JacobianParts secants = model::Jacobian(p.data, layout, p.at, model::MissSlopes::Secant);
        const Eigen::Index n = Eigen::Index(p.data.misses.size()), g = layout.geometryFree();
        QVERIFY((secants.shape.bottomRows(n) - numeric.bottomLeftCorner(n, g)).norm() <=
                1e-5 * numeric.bottomLeftCorner(n, g).norm());
    }
}

void TestDerivatives::clocksAtTheirBest_data() {
    QTest::addColumn<int>("flags");
    QTest::newRow("free clock") << int(FreeClock);
    QTest::newRow("both clocks, misses") << (FreeClock | PriorClock | Misses);
    QTest::newRow("circle, both clocks") << (Circle | FreeClock | PriorClock);
}

// With the clocks taken out, the Jacobian is that of the residuals with every clock offset at its
// best for the ellipse (exactly so along the tracks, where the residuals are linear in the
// offsets), and the best offsets zero the χ²'s slope by each.
void TestDerivatives::clocksAtTheirBest() {
    QFETCH(int, flags);
    const Problem p = Make(flags);
    const model::Layout layout(p.options, int(p.data.clocks.size()));
    const int clocks = int(p.data.clocks.size());
    const auto clockEnds = model::EndsOfClocks(p.data);
    auto best = [&](const Eigen::VectorXd& x) {
        Eigen::VectorXd all = Eigen::VectorXd::Zero(layout.size());
        all.head(x.size()) = x;
        model::Full f = layout.Unpack(all, clocks);
        model::SolveClocks(p.data, clockEnds, f);
        return f;
    };
    auto residuals = [&](const Eigen::VectorXd& x, Eigen::VectorXd& out) {
        model::Residuals(p.data, best(x), out);
    };
    const Eigen::VectorXd x = layout.Pack(p.at).head(layout.geometryFree());
    const model::Full at = best(x);
    model::JacobianParts parts = model::Jacobian(p.data, layout, at);
    Eigen::VectorXd r(p.data.rows());
    model::Residuals(p.data, at, r);
    for (int c = 0; c < clocks; ++c) {
        double slope = 0.0;
        for (Eigen::Index k = 0; k < r.size(); ++k)
            slope += parts.clockOf[size_t(k)] == c ? r[k] * parts.clock[k] : 0.0;
        QVERIFY2(std::fabs(slope) < 1e-9, qPrintable(QString::number(slope)));
    }
    model::Project(parts);
    CompareJacobians(parts.shape, Differences(residuals, x, p.data.rows()));
}

// The covariance built from the Schur complement and the clocks' diagonal is the inverse of the
// whole normal matrix, and the rows' leverages are the diagonal of its hat matrix.
void TestDerivatives::covarianceOfTheBlocks() {
    const Problem p = Make(FreeClock | PriorClock | Misses);
    const model::Layout layout(p.options, int(p.data.clocks.size()));
    const covariance::FreeCovariance cov(p.data, layout, p.at);
    const Eigen::MatrixXd j = model::DenseJacobian(p.data, layout, p.at);
    const Eigen::MatrixXd inverse = (j.transpose() * j).inverse();
    QVERIFY((cov.c - inverse).cwiseAbs().maxCoeff() <= 1e-9 * inverse.cwiseAbs().maxCoeff());
    const Eigen::VectorXd hat = (j * inverse * j.transpose()).diagonal();
    QVERIFY((cov.leverage - hat).cwiseAbs().maxCoeff() <= 1e-9);
    QCOMPARE(cov.undetermined.cols(), Eigen::Index(0));
}

QTEST_APPLESS_MAIN(TestDerivatives)
#include "tst_derivatives.moc"
