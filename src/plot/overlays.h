#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>

class QFont;
class QPainter;
class QPen;

// What the drawing adds for reading it: a scale bar in km and the arrows of north and east.
namespace plot {

class Frame;

/// One pixel of a 96-dpi screen in the painter's units (1 on the screen and on images, 6.25 on a
/// 600-dpi page), so that bars, arrows and markers have the same size on paper as on the screen.
double ScreenPixel(const QPainter& painter);

/// A scale bar: a round length and its length on the drawing.
struct ScaleBar {
    double km = 0.0;     ///< 1, 2 or 5 times a power of ten
    double pixels = 0.0; ///< km times the pixels per km
    QString label;       ///< "50 km", "0.2 km"
};

/// The longest round length whose bar is at most `maxPixels` long at `pixelsPerKm`; nothing when
/// no length from 1e-6 to 1e9 km fits (or the values are not positive finite numbers).
std::optional<ScaleBar> ScaleBarFor(double pixelsPerKm, double maxPixels);

/// The arrows: both start at `origin`; `north` and `east` are their tips, drawn in the
/// directions of growing ChordY and ChordX as the frame maps them (designed: north down and
/// east to the left; "North up": north up), at the bottom right of `target`; `px` is one
/// screen pixel (ScreenPixel).
struct Compass {
    QPointF origin, north, east;
};
Compass CompassFor(const Frame& frame, const QRectF& target, double px = 1.0);

/// Draws the scale bar at the bottom left of `target` (a quarter of its width at most) in `pen`,
/// its label in `font`, and returns the rectangle it covers (empty when none fits).
QRectF DrawScaleBar(QPainter& painter, const QRectF& target, const Frame& frame, const QPen& pen,
                    const QFont& font);

/// Draws the two arrows at the bottom right of `target`, lettered N and E, and returns the
/// rectangle they cover.
QRectF DrawArrows(QPainter& painter, const QRectF& target, const Frame& frame, const QPen& pen,
                  const QFont& font);

} // namespace plot
