// The plot window on a screen of 200 %: the plot is drawn at the screen's pixels, not drawn at
// half the resolution and doubled, and Copy and Save give the image at that resolution.
#include "plotwindowfixture.h"

#include "app/plotwidgets.h"

#include <QApplication>
#include <QClipboard>
#include <QTemporaryDir>
#include <QTest>

class TestPlotHiDpi : public QObject {
    Q_OBJECT

private slots:
    void drawnAtTheScreensPixels();
};

void TestPlotHiDpi::drawnAtTheScreensPixels() {
    PlotWindowFixture f;
    f.openAndActivate();
    auto* area = f.get<PlotArea>("picPlot");
    QCOMPARE(area->devicePixelRatioF(), 2.0);
    const QImage image = f.image();
    QCOMPARE(image.size(), area->size() * 2);
    QCOMPARE(image.devicePixelRatio(), 2.0);
    // Not doubled: some 2 by 2 blocks of pixels are not of one colour (the title's edges, the
    // one-pixel star paths).
    int mixed = 0;
    for (int y = 0; y + 1 < image.height(); y += 2)
        for (int x = 0; x + 1 < image.width(); x += 2) {
            const QRgb p = image.pixel(x, y);
            mixed +=
                p != image.pixel(x + 1, y) || p != image.pixel(x, y + 1) || p != image.pixel(x + 1, y + 1);
        }
    QVERIFY2(mixed > 100, qPrintable(QString::number(mixed)));

    f.action("mnuCopy")->trigger();
    QCOMPARE(QGuiApplication::clipboard()->image().size(), image.size());
    QTemporaryDir dir;
    const QString path = dir.filePath("plot.bmp");
    f.dialogs.choose(path);
    f.action("mnuSave")->trigger();
    QCOMPARE(QImage(path, "BMP").size(), image.size());
}

int main(int argc, char** argv) {
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestPlotHiDpi test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_plothidpi.moc"
