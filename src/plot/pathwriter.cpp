#include "plot/pathwriter.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace plot {
namespace {

// Each channel times a / 255, rounded, two channels at a time (the usual 8-bit blend).
QRgb byteMul(QRgb x, uint a) {
    uint t = (x & 0xff00ffu) * a;
    t = ((t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8) & 0xff00ffu;
    x = ((x >> 8) & 0xff00ffu) * a;
    x = (x + ((x >> 8) & 0xff00ffu) + 0x800080u) & 0xff00ff00u;
    return x | t;
}

} // namespace

PathWriter::PathWriter(QPainter& painter, const QPen& pen) : painter_(painter), pen_(pen) {
    image_ = directImage(painter, pen);
    if (image_) {
        toPixels_ = painter.deviceTransform();
        colour_ = pen.color().rgb();
        bits_ = image_->bits();
        stride_ = image_->bytesPerLine();
        width_ = image_->width();
        height_ = image_->height();
        // RGB32 pixels keep an alpha of 255 whatever the rounding gives.
        opaque_ = image_->format() == QImage::Format_RGB32 ? 0xff000000u : 0u;
        for (uint c = 0; c < 256; ++c)
            tinted_[c] = byteMul(colour_, c);
    }
}

void PathWriter::draw(QPointF a, QPointF b) {
    if (image_) {
        // On a screen of more pixels than device-independent ones: a line one pixel wide, as
        // Qt draws a cosmetic pen there.
        a = toPixels_.map(a);
        b = toPixels_.map(b);
    }
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    if (!image_ || (std::abs(dx) < 1.0 / 64 && std::abs(dy) < 1.0 / 64)) {
        painter_.setPen(pen_);
        painter_.drawLine(a, b);
        return;
    }
    if (std::abs(dx) >= std::abs(dy))
        run(a.x(), a.y(), b.x(), b.y(), false);
    else
        run(a.y(), a.x(), b.y(), b.x(), true);
}

QImage* PathWriter::directImage(QPainter& painter, const QPen& pen) {
    QPaintDevice* device = painter.device();
    if (!device || device->devType() != QInternal::Image || !painter.paintEngine() ||
        painter.paintEngine()->type() != QPaintEngine::Raster)
        return nullptr;
    auto* image = static_cast<QImage*>(device);
    const bool format =
        image->format() == QImage::Format_RGB32 || image->format() == QImage::Format_ARGB32_Premultiplied;
    // Only the scale of a device pixel ratio (and a move) may lie between the painter and the pixels.
    const QTransform toPixels = painter.deviceTransform();
    const bool scaleOnly = toPixels.type() <= QTransform::TxScale && toPixels.m11() == toPixels.m22() &&
                           toPixels.m11() == image->devicePixelRatio();
    const bool plain = painter.testRenderHint(QPainter::Antialiasing) && scaleOnly &&
                       !painter.hasClipping() && painter.opacity() == 1.0 &&
                       painter.compositionMode() == QPainter::CompositionMode_SourceOver;
    const bool hairline = pen.style() == Qt::SolidLine && pen.brush().style() == Qt::SolidPattern &&
                          pen.color().alpha() == 255 && pen.isCosmetic() && pen.widthF() <= 1.0 &&
                          pen.capStyle() == Qt::SquareCap;
    // A shared image would be copied by the first write, away from the painter's pixels.
    if (!format || !plain || !hairline || !image->isDetached())
        return nullptr;
    return image;
}

// Walks the major axis u from u1 to u2 (v is the minor axis; `swapped` when u is y), with the
// position across in 16.16 fixed point as Qt's stroker keeps it.
void PathWriter::run(double u1, double v1, double u2, double v2, bool swapped) {
    if (u1 > u2) {
        std::swap(u1, u2);
        std::swap(v1, v2);
    }
    const double slope = (v2 - v1) / (u2 - u1);
    Walk w;
    w.start = u1 - 0.5; // square caps reach half a pixel beyond the ends
    w.end = u2 + 0.5;
    w.first = int(std::floor(w.start));
    w.last = int(std::floor(w.end));
    w.from = std::max(w.first, 0);
    w.to = std::min(w.last, (swapped ? height_ : width_) - 1);
    // Measured from the centre of the upper (left) of the two pixels a step writes.
    const double position = v1 + slope * (w.from + 0.5 - u1) - 0.5;
    if (w.from > w.to || !(std::abs(position) < 1.0e9)) // off the image (a target far larger than it)
        return;
    w.across = qint64(std::floor(position * 65536.0));
    w.step = qint64(std::lround(slope * 65536.0));
    if (swapped)
        walk<true>(w);
    else
        walk<false>(w);
}

// The steps of one run; a template so that the inner loop has no test of the direction.
template <bool Swapped> void PathWriter::walk(Walk w) {
    for (int u = w.from; u <= w.to; ++u, w.across += w.step) {
        uint cover = 64; // in 1/64 of the step; only the two end pixels are partly covered
        if (u == w.first || u == w.last)
            cover = uint((std::min(w.end, u + 1.0) - std::max(w.start, double(u))) * 64.0);
        const int v = int(w.across >> 16);
        const uint weight = uint(w.across >> 8) & 255u;
        blend<Swapped>(u, v, (255u - weight) * cover >> 6);
        blend<Swapped>(u, v + 1, weight * cover >> 6);
    }
}

// Source-over of the opaque pen colour with `coverage` (0..255).
template <bool Swapped> inline void PathWriter::blend(int u, int v, uint coverage) {
    const int x = Swapped ? v : u, y = Swapped ? u : v;
    if (coverage == 0 || uint(x) >= uint(width_) || uint(y) >= uint(height_))
        return;
    QRgb& pixel = reinterpret_cast<QRgb*>(bits_ + y * stride_)[x];
    pixel = (tinted_[coverage] + byteMul(pixel, 255u - coverage)) | opaque_;
}

} // namespace plot
