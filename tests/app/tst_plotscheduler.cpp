#include "support/testsupport.h"

#include "app/plotscheduler.h"
#include "document/eventdocument.h"
#include "document/fitmodel.h"
#include "obsfile/fields.h"

#include <QCoreApplication>
#include <QTest>

// The scheduler over a document holding the four-observer example, without a window: what it
// does is written to `log` in order ("reduce" the document reduced, "made" the scheduler's own
// reduction taken up, "plot" a plot made, "estimate" a fit's estimate in).
struct Scheduled {
    EventDocument document;
    FitModel fit{document};
    plot::ViewState view;
    PlotScheduler scheduler{document, fit, view};
    QStringList log;
    bool shown = true;

    Scheduled() {
        QString error;
        if (!document.open(testsupport::TestData("reduce/event4.OBS"), &error))
            qFatal("cannot read the example event: %s", qPrintable(error));
        scheduler.setShown([this] { return shown; });
        QObject::connect(&document, &EventDocument::reduced, [this] { log << "reduce"; });
        QObject::connect(&scheduler, &PlotScheduler::reductionMade, [this] { log << "made"; });
        QObject::connect(&scheduler, &PlotScheduler::plotDue, [this] { log << "plot"; });
    }
    /// Runs the event loop's queued work, the plots' low-priority turns included.
    static void drain() {
        for (int i = 0; i < 4; ++i)
            QCoreApplication::sendPostedEvents();
    }
    /// The first activation done, the log emptied.
    void activated() {
        scheduler.activate();
        drain();
        log.clear();
    }
    void edit() {
        document.setEventText(int(obsfile::EventField::Star), QStringLiteral("TYC 1234-0"));
        document.addLine(document.lines().first());
        document.deleteLine(document.lineCount() - 1);
    }
};

class TestPlotScheduler : public QObject {
    Q_OBJECT

private slots:
    void changesOfOneTurnMakeOneReductionAndOnePlot_data();
    void changesOfOneTurnMakeOneReductionAndOnePlot();
    void noPlotWhileSuspendedOrPrinted_data();
    void noPlotWhileSuspendedOrPrinted();
    void plotWaitsForTheRefitsEstimate();
    void reductionElsewhereAsksForAPlot();
    void flushMakesTheAskedPlotOnce();
};

void TestPlotScheduler::changesOfOneTurnMakeOneReductionAndOnePlot_data() {
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QStringList>("afterChanges");
    QTest::addColumn<QStringList>("afterActivation");
    QTest::newRow("shown") << true << QStringList{"reduce", "made", "plot"} << QStringList{};
    QTest::newRow("hidden: at the next activation")
        << false << QStringList{} << QStringList{"reduce", "made", "plot"};
}

void TestPlotScheduler::changesOfOneTurnMakeOneReductionAndOnePlot() {
    QFETCH(bool, shown);
    QFETCH(QStringList, afterChanges);
    QFETCH(QStringList, afterActivation);
    Scheduled s;
    s.activated();
    s.shown = shown;
    s.edit();
    QCOMPARE(s.scheduler.stale(), true);
    Scheduled::drain();
    QCOMPARE(s.log, afterChanges);
    s.log.clear();
    s.scheduler.activate();
    Scheduled::drain();
    QCOMPARE(s.log, afterActivation);
    QCOMPARE(s.scheduler.stale(), false);
}

void TestPlotScheduler::noPlotWhileSuspendedOrPrinted_data() {
    QTest::addColumn<bool>("suspended");
    QTest::addColumn<bool>("printed");
    QTest::addColumn<int>("plots");
    QTest::newRow("neither") << false << false << 1;
    QTest::newRow("suspended") << true << false << 0;
    QTest::newRow("printed") << false << true << 0;
}

void TestPlotScheduler::noPlotWhileSuspendedOrPrinted() {
    QFETCH(bool, suspended);
    QFETCH(bool, printed);
    QFETCH(int, plots);
    Scheduled s;
    QVERIFY(s.view.PlotSuspended); // until the first reduction
    s.activated();
    QVERIFY(!s.view.PlotSuspended);
    s.view.PlotSuspended = suspended;
    s.view.ToPrinter = printed;
    s.scheduler.requestPlot();
    s.scheduler.flush();
    Scheduled::drain();
    QCOMPARE(s.log.count("plot"), plots);
}

// A record taken out of the fit is reduced before the refit runs, and the plot waits for the
// refit's estimate, which moves the ellipse and asks for it again.
void TestPlotScheduler::plotWaitsForTheRefitsEstimate() {
    Scheduled s;
    s.activated();
    s.fit.fit(false);
    QTRY_VERIFY(!s.fit.busy());
    QVERIFY(s.fit.result().ok);
    Scheduled::drain();
    s.log.clear();
    QObject::connect(&s.fit, &FitModel::resultChanged, [&s](bool intervals) {
        if (!intervals) {
            s.log << "estimate";
            s.scheduler.requestPlot();
        }
    });
    QString error;
    QCOMPARE(s.fit.setUsedInFit(1, false, &error), FitModel::UseEdit::Done);
    s.scheduler.requestPlot();
    QTRY_VERIFY(!s.fit.busy());
    Scheduled::drain();
    QCOMPARE(s.log, (QStringList{"reduce", "made", "estimate", "plot"}));
}

void TestPlotScheduler::reductionElsewhereAsksForAPlot() {
    Scheduled s;
    s.activated();
    s.shown = false;
    s.edit();
    s.document.reduce(); // as the distance sort reduces
    Scheduled::drain();
    QCOMPARE(s.log, (QStringList{"reduce", "plot"}));
    QVERIFY(!s.scheduler.stale());
    s.scheduler.activate(); // nothing left to reduce
    Scheduled::drain();
    QCOMPARE(s.log, (QStringList{"reduce", "plot"}));
}

void TestPlotScheduler::flushMakesTheAskedPlotOnce() {
    Scheduled s;
    s.activated();
    s.scheduler.flush(); // nothing asked
    QCOMPARE(s.log, QStringList{});
    s.scheduler.requestPlot();
    s.scheduler.requestPlot();
    s.scheduler.flush();
    QCOMPARE(s.log, QStringList{"plot"});
    Scheduled::drain();
    QCOMPARE(s.log, QStringList{"plot"});
}

QTEST_MAIN(TestPlotScheduler)
#include "tst_plotscheduler.moc"
