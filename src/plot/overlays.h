#pragma once

#include "plot/viewstate.h"

#include "fit/fit.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

class QFont;
class QPainter;
class QPen;

// What the drawing adds for reading it: a scale bar in km, the arrows of north and east, and
// the marks of an ellipse fit.
namespace plot {

class Frame;

/// One pixel of a 96-dpi screen in the painter's units (1 on the screen and on images, 6.25 on a
/// 600-dpi page), so that bars, arrows and markers have the same size on paper as on the screen.
double ScreenPixel(const QPainter& painter);

/// The width of a cosmetic pen (device pixels) for a line `width` screen pixels wide: `width`
/// times the device's pixel ratio, so that lines and marker outlines on a 200 % screen are as
/// thick to the eye as on a plain one. On images, pages and files of ratio 1 it is `width`.
double LineWidth(const QPainter& painter, double width);

/// A scale bar: a round length and its length on the drawing.
struct ScaleBar {
    double km = 0.0;     ///< 1, 2 or 5 times a power of ten
    double pixels = 0.0; ///< km times the pixels per km
    QString label;       ///< "50 km", "0.2 km"
};

/// The longest round length whose bar is at most `maxPixels` long at `pixelsPerKm`; nothing when
/// no length from 1e-6 to 1e9 km fits (or the values are not positive finite numbers).
std::optional<ScaleBar> ScaleBarFor(double pixelsPerKm, double maxPixels);

/// The arrows: both start at `origin`; `north` and `east` are their tips, at the bottom right of
/// `target`; `px` is one screen pixel (ScreenPixel). A chord end is the shadow relative to the
/// observer, so what lies north of the shadow is drawn in the direction of falling ChordY, and
/// east in that of falling ChordX, as the frame maps them: in the map view north up and east to
/// the right, in the sky view north up and east to the left; zoom and pan never turn them.
struct Compass {
    QPointF origin, north, east;
};
Compass CompassFor(const Frame& frame, const QRectF& target, double px = 1.0);

/// Draws the scale bar at the bottom left of `target` (a quarter of its width at most) in `pen`,
/// its label in `font` on a patch of `background` (so that no track runs through the label; none
/// when not valid), and returns the rectangle it covers (empty when none fits).
QRectF DrawScaleBar(QPainter& painter, const QRectF& target, const Frame& frame, const QPen& pen,
                    const QFont& font, const QColor& background = QColor());

/// Draws the two arrows at the bottom right of `target`, lettered N and E, and returns the
/// rectangle they cover.
QRectF DrawArrows(QPainter& painter, const QRectF& target, const Frame& frame, const QPen& pen,
                  const QFont& font);

/// The marks of `result`: every miss's closest approach, and the envelope when `envelope` (and
/// the fit has a covariance). Nothing without a fit.
FitMarks FitMarksOf(const fit::Result& result, bool envelope);

/// Draws `marks` in plot units (the chord plane less `centre`, the centre of the end points):
/// the envelope dashed in `colour`, 1 px wide; each miss's two points as small circles (the
/// track's filled, outlines `width` wide) joined by a line `width` wide, in `colour`, or in
/// `warning` and the line twice as wide when its constraint is not met or it is in conflict, a
/// conflict in ConflictColour where `warning` is not `colour` (a coloured drawing). Draws nothing at all when
/// `marks` is empty. The colour of a miss in conflict with the chords, in a coloured drawing.
QColor ConflictColour();

void DrawFitMarks(QPainter& painter, const Frame& frame, const QRectF& box, QPointF centre,
                  const FitMarks& marks, const QColor& colour, const QColor& warning, double width);

} // namespace plot
