#pragma once

#include <QPen>
#include <QPointF>
#include <QRgb>
#include <QTransform>

#include <array>

class QImage;
class QPainter;

namespace plot {

// Draws the star paths: antialiased lines one pixel wide in one opaque colour. On an image the
// lines are written straight into its pixels. Qt's raster engine hands every pixel of such a
// line to its span blender on its own, and for a line closer to horizontal than to vertical
// starts a new blend at every column; with 901 long paths that took two thirds of a plot. The
// pixels written here are the ones Qt's stroker writes for a cosmetic pen with square caps
// (two per step along the major axis, the coverage split by the distance to the pixel
// centres, the ends extended by half a pixel and weighted by the part of the pixel they
// cover), blended source-over as Qt blends them, one pixel wide also on an image of a device
// pixel ratio above 1 (as Qt draws a cosmetic pen there). Every other target, and an image that
// has a transform, a clip, an opacity or a composition mode of its own, goes through the painter.
class PathWriter {
public:
    PathWriter(QPainter& painter, const QPen& pen);

    /// The segment a-b in device pixels; both ends must be finite and near the target.
    void draw(QPointF a, QPointF b);

private:
    static QImage* directImage(QPainter& painter, const QPen& pen);
    struct Walk {
        double start, end;         // the line's extent along the major axis, caps included
        int first, last, from, to; // its pixels, and those of them on the image
        qint64 across, step;       // 16.16 position across, and its step
    };
    void run(double u1, double v1, double u2, double v2, bool swapped);
    template <bool Swapped> void walk(Walk w);
    template <bool Swapped> void blend(int u, int v, uint coverage);

    QPainter& painter_;
    QPen pen_;
    QImage* image_ = nullptr;
    QTransform toPixels_; ///< the painter's coordinates to the image's pixels
    uchar* bits_ = nullptr;
    qsizetype stride_ = 0;
    int width_ = 0, height_ = 0;
    QRgb colour_ = 0, opaque_ = 0;
    std::array<QRgb, 256> tinted_{}; ///< the colour at each coverage
};

} // namespace plot
