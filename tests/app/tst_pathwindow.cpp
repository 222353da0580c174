#include "astrometry/knownevent.h"

#include "app/coastlines.h"
#include "app/filechooser.h"
#include "app/pathmap.h"
#include "app/pathwindow.h"
#include "app/plotwidgets.h"
#include "app/plotwindow.h"
#include "document/eventdocument.h"
#include "document/fitmodel.h"
#include "scripteddialogs.h"
#include "support/testsupport.h"

#include <QAction>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

// The shadow's path in the plot window: File > Export path... writes what tessarc-reduce --geojson
// and --kml write, and View > Path map... shows the observers and the lines on a map that zooms,
// pans and tells the plot's tool tip of an observer.
class TestPathWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void projection_data();
    void projection();
    void fitViewShowsEveryObserver();
    void exportSameAsTessarcReduce();
    void exportRefusedOrFailing_data();
    void exportRefusedOrFailing();
    void mapOfTheFit();
    void shorelines();

private:
    QString write(const QString& name);
    QTemporaryDir temp_;
    knownevent::Event event_;
};

namespace {

using astrometry::GroundPoint;

const obsfile::EventHeader Header{
    "(3847) Veldmoor", "2024", "6", "21", "TEST", "6", "30", "0.0", "20", "0", "0", "2.0", "10.0", "8.0"};

// A window over the document of `path`, fitted when `fit` is set.
struct Fitted {
    ScriptedDialogs dialogs;
    FileChooser chooser{dialogs};
    EventDocument document;
    std::unique_ptr<PlotWindow> window;
    explicit Fitted(const QString& path, bool fit = true) {
        document.setDataSet(testsupport::BuildData());
        QString error;
        if (!document.open(path, &error))
            qFatal("%s", qPrintable(error));
        chooser.setChosen(path);
        window = std::make_unique<PlotWindow>(document, chooser, dialogs);
        document.reduce();
        if (fit) {
            window->findChild<QAction*>("mnuFitEllipse")->trigger();
            QTRY_VERIFY(!window->fitModel().busy());
        }
    }
    void trigger(const char* name) { window->findChild<QAction*>(name)->trigger(); }
};

} // namespace

void TestPathWindow::initTestCase() {
    std::vector<knownevent::Observer> observers;
    for (int latitude : {-700, -450, -200, 50, 300, 550})
        observers.push_back({latitude, knownevent::Observer::Both});
    for (int latitude : {-2000, 1900})
        observers.push_back({latitude, knownevent::Observer::Miss});
    event_ = knownevent::Make(Header, 45.0, {4.0, -6.0}, {0, 0, 30, 20, 35}, observers);
}

QString TestPathWindow::write(const QString& name) {
    obsfile::ObservationFile file;
    file.headerLine = obsfile::EncodeHeader(Header);
    file.lines = event_.lines;
    const QString path = temp_.filePath(name);
    testsupport::WriteAll(path, obsfile::SerializeObservationFile(file));
    return path;
}

// The map's projection about views on either side of the antimeridian and near a pole: a ground
// point comes back from its place on the screen, a zoom keeps the point under the pointer where it
// is, and a drag moves the map with the pointer.
void TestPathWindow::projection_data() {
    QTest::addColumn<double>("longitude");
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("parallel");
    QTest::newRow("mid-latitudes") << 10.0 << 45.0 << 45.0;
    QTest::newRow("at the antimeridian") << 179.5 << -20.0 << -20.0;
    QTest::newRow("near the pole") << -60.0 << 84.0 << 80.0;
}

void TestPathWindow::projection() {
    QFETCH(double, longitude);
    QFETCH(double, latitude);
    QFETCH(double, parallel);
    const pathmap::View view{longitude, latitude, 300.0, parallel};
    const QRectF area(0, 0, 800, 600);
    for (const GroundPoint g :
         {GroundPoint{longitude + 0.7, latitude - 0.4}, GroundPoint{longitude - 0.9, latitude + 0.3}}) {
        const GroundPoint back = pathmap::FromScreen(view, area, pathmap::ToScreen(view, area, g));
        QVERIFY(std::fabs(std::remainder(back.longitude - g.longitude, 360.0)) < 1e-9);
        QVERIFY(std::fabs(back.latitude - g.latitude) < 1e-9);
        QVERIFY(back.longitude > -180 && back.longitude <= 180);
    }
    const QPointF at(620, 150);
    const GroundPoint under = pathmap::FromScreen(view, area, at);
    const pathmap::View zoomed = pathmap::ZoomedAbout(view, area, at, 3.0);
    QCOMPARE(zoomed.pixelsPerDegree, 900.0);
    const QPointF still = pathmap::ToScreen(zoomed, area, under);
    QVERIFY(std::hypot(still.x() - at.x(), still.y() - at.y()) < 1e-6);
    const pathmap::View moved = pathmap::PannedBy(view, QPointF(-40, 25));
    const QPointF dragged = pathmap::ToScreen(moved, area, under);
    QVERIFY(std::hypot(dragged.x() - (at.x() - 40), dragged.y() - (at.y() + 25)) < 1e-6);
    // A line across the view's far side is continuous on the screen: 0.2° is a few dozen pixels.
    const QPointF east = pathmap::ToScreen(view, area, {longitude + 0.1, latitude});
    const QPointF west = pathmap::ToScreen(view, area, {longitude - 0.1, latitude});
    QVERIFY(east.x() > west.x() && east.x() - west.x() < 60);
}

// Observers either side of the antimeridian all fall inside the fitted view, with a margin.
void TestPathWindow::fitViewShowsEveryObserver() {
    pathmap::Content content;
    for (const GroundPoint g :
         {GroundPoint{179.6, -17.0}, GroundPoint{-179.2, -18.5}, GroundPoint{178.9, -16.2}})
        content.observers.push_back({g, "1", "A", "positive", 0});
    const QRectF area(0, 0, 700, 500);
    const pathmap::View view = pathmap::FitView(content, area.size());
    for (const pathmap::Observer& o : content.observers)
        QVERIFY(area.adjusted(20, 20, -20, -20).contains(pathmap::ToScreen(view, area, o.place)));
    QVERIFY(view.pixelsPerDegree > 100); // the 2° between them fill the map, not the whole Earth
    QCOMPARE(pathmap::FitView({}, area.size()).latitude, 0.0);
}

// The extension typed (or the filter) chooses GeoJSON or KML; the bytes are tessarc-reduce's; the
// chooser starts in the event's folder, then in the one it last wrote to.
void TestPathWindow::exportSameAsTessarcReduce() {
    const QString obs = write("event.OBS");
    for (const char* name : {"reduce.geojson", "reduce.kml"}) {
        const QString option = QString(name).endsWith("kml") ? "--kml" : "--geojson";
        const testsupport::Run r = testsupport::RunProgram(
            testsupport::ReduceProgram(),
            {"--data-root", testsupport::BinDir(), "--fit", option, temp_.filePath(name), obs});
        QVERIFY2(r.status == 0, r.err.constData());
    }
    Fitted f(obs);
    QAction* item = f.window->findChild<QAction*>("mnuExportPath");
    QCOMPARE(item->text(), QStringLiteral("Export path\u2026"));
    QVERIFY(QDir().mkpath(temp_.filePath("out")));
    f.dialogs.choose(temp_.filePath("out/window")); // no extension: the filter's, GeoJSON
    f.trigger("mnuExportPath");
    f.dialogs.leaveFilter(0);
    f.dialogs.choose(temp_.filePath("out/window.KML"));
    f.trigger("mnuExportPath");
    QVERIFY(f.dialogs.allAnswersUsed() && f.dialogs.messages.isEmpty());
    QCOMPARE(f.dialogs.fileRequests.size(), 2);
    QCOMPARE(f.dialogs.fileRequests[0].initialFolder, temp_.path());
    QCOMPARE(f.dialogs.fileRequests[1].initialFolder, temp_.filePath("out"));
    QCOMPARE(testsupport::ReadAll(temp_.filePath("out/window.geojson")),
             testsupport::ReadAll(temp_.filePath("reduce.geojson")));
    QCOMPARE(testsupport::ReadAll(temp_.filePath("out/window.KML")),
             testsupport::ReadAll(temp_.filePath("reduce.kml")));
}

void TestPathWindow::exportRefusedOrFailing_data() {
    QTest::addColumn<bool>("fit");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("message");
    QTest::newRow("no fit") << false << QString() << "fit an ellipse first";
    QTest::newRow("no such folder") << true << "missing/path.geojson"
                                    << "could not be written";
}

void TestPathWindow::exportRefusedOrFailing() {
    QFETCH(bool, fit);
    QFETCH(QString, target);
    QFETCH(QString, message);
    Fitted f(write("refused.OBS"), fit);
    f.dialogs.answer(Dialogs::Ok);
    if (!target.isEmpty())
        f.dialogs.choose(temp_.filePath(target));
    f.trigger("mnuExportPath");
    QVERIFY(f.dialogs.allAnswersUsed());
    QCOMPARE(f.dialogs.fileRequests.size(), target.isEmpty() ? 0 : 1);
    QVERIFY2(f.dialogs.messages.value(0).text.contains(message),
             qPrintable(f.dialogs.messages.value(0).text));
    QVERIFY(!QFile::exists(temp_.filePath(target)) || target.isEmpty());
}

// The map opened before the fit shows the observers and why there is no path; the fit brings
// the lines. An observer's dot is coloured by its result and tells the plot's tool tip of its
// record; the wheel zooms and Home fits the view again.
void TestPathWindow::mapOfTheFit() {
    Fitted f(write("map.OBS"), false);
    f.window->open();
    f.trigger("mnuPathMap");
    auto* map = f.window->findChild<PathWindow*>("frmPath");
    QVERIFY(map && map->isVisible());
    QCOMPARE(map->content().observers.size(), size_t(event_.lines.size()));
    QVERIFY(map->content().lines.empty() || map->content().lines.front().points.empty());
    QVERIFY(map->note().contains("fit an ellipse first"));

    f.trigger("mnuFitEllipse");
    QTRY_VERIFY(!f.window->fitModel().busy());
    QTRY_VERIFY(map->content().lines.size() == 7);
    QVERIFY(map->note().isEmpty());
    const QImage image = map->mapImage();
    const QRectF area(QPointF(0, 0), QSizeF(map->findChild<PlotArea*>("picPath")->size()));
    const double ratio = image.devicePixelRatio();
    for (int row : {0, 6}) {
        const pathmap::Observer& o = map->content().observers[size_t(row)];
        const QPointF at = pathmap::ToScreen(map->view(), area, o.place);
        QVERIFY(area.contains(at));
        const QColor dot = image.pixelColor((at * ratio).toPoint());
        QCOMPARE(o.result, row < 6 ? QStringLiteral("positive") : QStringLiteral("negative"));
        QVERIFY2(row < 6 ? dot.green() > 2 * dot.red() : dot.red() > 2 * dot.green(), qPrintable(dot.name()));
        QCOMPARE(map->toolTipAt(at + QPointF(2, 1)), f.window->plotView().recordToolTip(row));
    }
    QVERIFY(f.window->plotView().recordToolTip(0).startsWith("Record 1: Obs -700"));

    const pathmap::View fitted = map->view();
    QWheelEvent wheel(area.center(), map->mapToGlobal(area.center()), {}, QPoint(0, 240), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(map->findChild<PlotArea*>("picPath"), &wheel);
    QCOMPARE(map->view().pixelsPerDegree, fitted.pixelsPerDegree * 1.25 * 1.25);
    map->findChild<QAction*>("mnuPathResetView")->trigger();
    QCOMPARE(map->view().pixelsPerDegree, fitted.pixelsPerDegree);
}

// The shorelines of the data set where the program looks for it: the coast runs through the
// Strait of Gibraltar and nowhere near the middle of the Sahara; a file of another kind is told.
void TestPathWindow::shorelines() {
    QString error;
    QVERIFY(!coastlines::Read(testsupport::TestData("reduce/event4.OBS"), &error));
    QVERIFY(!error.isEmpty());
    if (!QFile::exists(coastlines::DefaultFile()))
        QSKIP("the shorelines of gmt-gshhg-low are not installed");
    const auto pieces = coastlines::Read(coastlines::DefaultFile(), &error);
    QVERIFY2(pieces && pieces->size() > 1000, qPrintable(error));
    bool onTheMap = true;
    auto nearest = [&](const GroundPoint& at) {
        double best = 1e9;
        for (const coastlines::Piece& piece : *pieces)
            for (const GroundPoint& g : piece) {
                onTheMap = onTheMap && g.longitude >= 0 && g.longitude <= 360 && std::fabs(g.latitude) <= 90;
                best = std::min(best, std::hypot(std::remainder(g.longitude - at.longitude, 360.0),
                                                 g.latitude - at.latitude));
            }
        return best;
    };
    QVERIFY(nearest({-5.6, 36.0}) < 0.3);
    QVERIFY(nearest({12.0, 23.0}) > 5);
    QVERIFY(onTheMap);
}

QTEST_MAIN(TestPathWindow)
#include "tst_pathwindow.moc"
