#include "obsevent.h"

#include "document/eventdocument.h"
#include "document/fitmodel.h"
#include "fit/chords.h"
#include "support/testsupport.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QUndoStack>

#include <cmath>

// The fit of the document's event without any window: what the fit panel, the plot and the
// exports show.
class TestFitModel : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void fitStandsWhileTheBoxesHoldIt();
    void refitFollowsThePolicy_data();
    void refitFollowsThePolicy();
    void aFitOfAReplacedEventIsDropped();

private:
    QTemporaryDir temp_;
    QString path_;
    obsevent::Synthetic event_;
};

namespace {

void Settle(const FitModel& model) {
    QTRY_VERIFY(!model.busy());
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

} // namespace

void TestFitModel::initTestCase() {
    path_ = temp_.path() + "/synthetic.OBS";
    event_ = obsevent::MakeEvent();
    QVERIFY(testsupport::WriteAll(path_, obsfile::SerializeObservationFile(event_.file)));
}

// The fit finds the synthetic limb and puts it into the ellipse texts as one command; it stands
// for them until a box is typed over, and again once that is undone.
void TestFitModel::fitStandsWhileTheBoxesHoldIt() {
    EventDocument document;
    QString error;
    QVERIFY2(document.open(path_, &error), qPrintable(error));
    document.reduce();
    FitModel model(document);
    QVERIFY(!model.refitOnChange());
    const int commands = document.undoStack()->count();
    model.fit(false);
    Settle(model);
    const fit::Result& r = model.result();
    QVERIFY2(r.ok, qPrintable(r.message));
    QVERIFY2(std::fabs(r.ellipse.a - event_.truth.a) < 0.05, qPrintable(QString::number(r.ellipse.a)));
    QVERIFY2(std::fabs(r.ellipse.b - event_.truth.b) < 0.05, qPrintable(QString::number(r.ellipse.b)));
    QCOMPARE(document.undoStack()->count(), commands + 1);
    const QStringList boxes =
        fit::BoxTexts(fit::BoxValues(r.ellipse, document.centre().CentreX, document.centre().CentreY));
    QCOMPARE(document.ellipseTexts(), document::EllipseTexts::FromList(boxes));
    QVERIFY(model.refitOnChange()); // the first fit turns the refit on
    QVERIFY(model.stands());
    QVERIFY(model.residualOf(0, true));

    document.setEllipseText(document::EllipseBox::Major, QStringLiteral("99"));
    QVERIFY(!model.stands());
    QVERIFY(!model.residualOf(0, true));
    document.undoStack()->undo();
    QVERIFY(model.stands());
}

void TestFitModel::refitFollowsThePolicy_data() {
    QTest::addColumn<bool>("refit");
    QTest::newRow("on") << true;
    QTest::newRow("off") << false;
}

// A reduction of changed observations refits while the policy is on, and only then.
void TestFitModel::refitFollowsThePolicy() {
    QFETCH(bool, refit);
    EventDocument document;
    QString error;
    QVERIFY(document.open(path_, &error));
    document.reduce();
    FitModel model(document);
    model.fit(false);
    Settle(model);
    const int points = model.result().points;
    model.setRefitOnChange(refit);
    document.deleteLine(1);
    document.reduce();
    QCOMPARE(model.refitPending(), refit);
    Settle(model);
    QCOMPARE(model.result().points, refit ? points - 2 : points);
}

// Another event takes the document's place while a fit runs: its result never reaches the new
// event's boxes, and the model has no fit.
void TestFitModel::aFitOfAReplacedEventIsDropped() {
    EventDocument document;
    QString error;
    QVERIFY(document.open(path_, &error));
    document.reduce();
    FitModel model(document);
    QSignalSpy cleared(&model, &FitModel::cleared);
    model.fit(false);
    document.newEvent();
    QCOMPARE(cleared.count(), 1);
    QThreadPool::globalInstance()->waitForDone(); // the worker's result is on its way
    Settle(model);
    QVERIFY(!model.result().ok);
    QVERIFY(!model.fitted());
    QCOMPARE(document.ellipseTexts(), document::EllipseTexts{});
    QVERIFY(!document.isModified());
}

QTEST_MAIN(TestFitModel)
#include "tst_fitmodel.moc"
