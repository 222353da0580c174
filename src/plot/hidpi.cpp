#include "plot/hidpi.h"

#include <QPainter>

#include <cmath>

namespace plot {
namespace {
constexpr double InchesPerMetre = 1.0 / 0.0254;
constexpr double LargestRatio = 8.0;
} // namespace

QImage NewPlotImage(QSize logicalSize, double dpi, double devicePixelRatio) {
    const double ratio =
        std::isfinite(devicePixelRatio) && devicePixelRatio >= 1.0 && devicePixelRatio <= LargestRatio
            ? devicePixelRatio
            : 1.0;
    const QSize logical = logicalSize.expandedTo(QSize(1, 1));
    QImage image(qRound(logical.width() * ratio), qRound(logical.height() * ratio), QImage::Format_RGB32);
    if (image.isNull())
        return image;
    image.fill(Qt::black);
    // The resolution stays the logical one: the painter's scale by the ratio makes the text
    // (and everything else) as large as on a plain screen, with twice the pixels.
    const int dotsPerMetre = qRound(dpi * InchesPerMetre);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.setDevicePixelRatio(ratio);
    return image;
}

QImage RenderImageAt(QSize logicalSize, double dpi, double devicePixelRatio, const ViewState& view,
                     const reduce::Reduction& reduction, const reduce::Centre& centre,
                     const EllipseTexts& ellipse, int rowCount, PlotResult* result) {
    QImage image = NewPlotImage(logicalSize, dpi, devicePixelRatio);
    if (image.isNull())
        return image;
    QPainter painter(&image);
    PlotResult drawn = Plot(painter, QRectF(QPointF(0, 0), image.deviceIndependentSize()), view, reduction,
                            centre, ellipse, rowCount);
    if (result)
        *result = std::move(drawn);
    return image;
}

} // namespace plot
