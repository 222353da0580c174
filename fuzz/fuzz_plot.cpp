// The plot of a fuzzed reduction and view state, drawn on a small image as the screen and the
// printer paths draw it. Nothing may crash, hang or touch memory it should not, whatever the
// values; a suspended plot leaves the image as it was.
#include "plotinput.h"

#include <QImage>
#include <QPainter>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzplot::StartApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const int width = in.ConsumeIntegralInRange(1, 96);
    const int height = in.ConsumeIntegralInRange(1, 96);
    const fuzzplot::Input p = fuzzplot::Read(in);
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    const QImage before = image;
    {
        QPainter painter(&image);
        plot::Plot(painter, QRectF(image.rect()), p.view, p.reduction, p.centre, p.ellipse, p.rowCount);
    }
    if (p.view.PlotSuspended && image != before)
        std::abort();
    return 0;
}
