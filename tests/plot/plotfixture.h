#pragma once

#include "plot/plot.h"

#include <QColor>
#include <QImage>
#include <QPainter>

#include <cmath>

// Hand-made reduced events and pixel checks shared by the plot tests.
namespace plotfixture {

inline reduce::ChordRow row(float a, float b, float c, float d) {
    return {a, b, c, d};
}

/// One chord per entry of xs; every y is 0.05 km so that, at 10 px per km, the paths run along
/// the middle of pixel row 200 of a 400 px image.
inline reduce::Reduction chords(const std::vector<reduce::ChordRow>& xs) {
    reduce::Reduction r;
    for (size_t k = 0; k < xs.size(); ++k) {
        r.ChordX.push_back(xs[k]);
        reduce::ChordRow y{0.05f, 0.05f, 0.05f, 0.05f};
        for (int j = 0; j < 4; ++j)
            if (xs[k][size_t(j)] == reduce::NoValue)
                y[size_t(j)] = reduce::NoValue;
        r.ChordY.push_back(y);
        r.ChordLabel.append(QString::number(k + 1));
    }
    r.EventTitle = QStringLiteral("(9) Metis   2024 Mar 5   ");
    return r;
}

/// Half-extent 10 km at scale 1 on 400 px: 10 px per km, origin at (200, 200).
inline reduce::Centre centreAtOrigin(float halfExtent = 10.0f) {
    reduce::Centre c;
    c.HalfExtent = halfExtent;
    return c;
}

inline QImage draw(const plot::ViewState& view, const reduce::Reduction& r, const reduce::Centre& c,
                   const plot::EllipseTexts& e, QColor start = Qt::black, int size = 400) {
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(start);
    QPainter painter(&image);
    plot::Plot(painter, QRectF(image.rect()), view, r, c, e, int(r.ChordX.size()));
    painter.end();
    return image;
}

/// How much of `expected` is blended over `background` in `pixel` (0..1), or -1 when the pixel
/// is not such a blend (antialiasing mixes a line's colour with the background).
inline double blendOf(QColor pixel, QColor expected, QColor background) {
    const int p[3] = {pixel.red(), pixel.green(), pixel.blue()};
    const int e[3] = {expected.red(), expected.green(), expected.blue()};
    const int g[3] = {background.red(), background.green(), background.blue()};
    double alpha = -1.0;
    for (int i = 0; i < 3; ++i) {
        if (e[i] == g[i]) {
            if (std::abs(p[i] - g[i]) > 8)
                return -1.0;
            continue;
        }
        const double a = double(p[i] - g[i]) / double(e[i] - g[i]);
        if (alpha >= 0.0 && std::abs(a - alpha) > 0.1)
            return -1.0;
        alpha = std::max(alpha, a);
    }
    return alpha;
}

/// True when some pixel within `radius` of (x, y) shows `expected` over `background` with at
/// least 30 % coverage.
inline bool shows(const QImage& image, int x, int y, QColor expected, QColor background, int radius = 1) {
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const QPoint p(x + dx, y + dy);
            if (image.rect().contains(p) && blendOf(image.pixelColor(p), expected, background) >= 0.3)
                return true;
        }
    return false;
}

/// True when every pixel within `radius` of (x, y) is the background.
inline bool blank(const QImage& image, int x, int y, QColor background, int radius = 1) {
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const QPoint p(x + dx, y + dy);
            if (image.rect().contains(p) && image.pixelColor(p) != background)
                return false;
        }
    return true;
}

} // namespace plotfixture
