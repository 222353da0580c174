#pragma once

#include "plot/overlays.h"
#include "plot/view.h"
#include "plot/viewstate.h"
#include "reduce/reduce.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <vector>

class QPainter;

// Plot: draws one reduced event (chords, end markers, record numbers, star paths, the user's
// ellipse with the marks of its fit, and a title line) on any QPainter. It reads plain values only, so one
// routine serves the plot window's image, the printed page, the bitmap and the files of tessarc-reduce.
namespace plot {

/// Radius of a visible end marker, screen pixels (device-independent; ScreenPixel on paper).
inline constexpr double MinimumMarkerRadius = 3.0;

/// The ellipse as the boxes give it, each read by the leading-number rule into a 32-bit float.
struct EllipseValues {
    float X0 = 0.0f; ///< centre offset, km; positive moves the ellipse right (left in the sky view)
    float Y0 = 0.0f; ///< centre offset, km; positive moves it up
    float a = 0.0f;  ///< semi-major axis, km (half the Major Axis box)
    float b = 0.0f;  ///< semi-minor axis, km
    float pa = 0.0f; ///< orientation, degrees; 0 = major axis vertical, positive turns it
                     ///< counter-clockwise (clockwise in the sky view); a fit's position
                     ///< angle P, from north through east, is -pa modulo 180
};
EllipseValues ReadEllipse(const EllipseTexts& texts);

/// Point t (degrees, 0..360) of the ellipse in plot units: km relative to the centre of the
/// end points, x growing to the left and y downward.
QPointF EllipsePoint(const EllipseValues& e, int t);

/// The colours of one plot; `warning` marks a miss whose constraint the fit did not meet.
struct Palette {
    QColor background, foreground, disappearance, reappearance, ellipse, warning;
};
Palette ColoursFor(const ViewState& view);

/// The mapping of plot units (km relative to the centre of the end points) onto a target
/// rectangle in device pixels. In the designed drawing the left edge is at x = 2H/S and the
/// right edge at -2H/S (x grows to the left); the top edge is at y = -2H/S and y grows downward,
/// in the same unit as x, so the height spans 4rH/S with r = height / width of the target. The
/// user's view (ViewTransform) and the sky view (x growing to the right) apply on top of that.
///
/// The chord ends are the shadow relative to the observer, x east and y north: the designed
/// drawing therefore shows where the observers stood relative to the shadow as a map does, north
/// up and east to the right (the map view). The sky shows the star's path relative to the body
/// turned by 180 degrees, which is the map view mirrored left to right: north up, east left.
///
/// H is the half-extent of the end points (Center). When H is not a positive finite number (a
/// single end point, no end point at all) the frame takes the ellipse's larger semi-axis
/// instead, and 50 km when that is not positive either; an invalid scale reads as 1.
class Frame {
public:
    Frame(const QRectF& target, float halfExtent, float scale, const EllipseValues& ellipse,
          const ViewTransform& view = {}, bool skyView = false);

    double halfExtent() const { return h_; } ///< H actually used, km
    double scale() const { return s_; }      ///< S actually used
    /// Device pixels per plot unit (km), the view's zoom included.
    double pixelsPerUnit() const { return kz_; }
    /// Device pixels per plot unit of the designed drawing (no view zoom).
    double designedPixelsPerUnit() const { return k_; }
    const ViewTransform& view() const { return view_; }
    bool skyView() const { return kx_ < 0.0; }
    /// The designed origin: where the plot point (PanX, PanY) is drawn.
    QPointF origin() const { return {ox_, oy_}; }
    /// Device position of a point in plot units.
    QPointF map(double x, double y) const {
        return {ox_ - kx_ * (x - view_.PanX), oy_ + kz_ * (y - view_.PanY)};
    }
    /// Plot units of a device position (the inverse of map).
    QPointF unmap(QPointF device) const {
        return {view_.PanX + (ox_ - device.x()) / kx_, view_.PanY + (device.y() - oy_) / kz_};
    }
    /// Device position of a point in the designed drawing (no view, no mirror).
    QPointF mapDesigned(double x, double y) const { return {ox_ - k_ * x, oy_ + k_ * y}; }
    /// Plot-unit coordinates of the designed area's left and top edges.
    double leftEdge() const { return 2.0 * h_ / s_; }
    double topEdge() const { return -2.0 * h_ / s_; }

private:
    double h_, s_, k_, ox_, oy_;
    ViewTransform view_;
    double kz_, kx_;
};

/// The title line: EventTitle, the major axis 2a, " x", the minor axis 2b (each rounded to 0.1 km
/// and written as AxisNumber writes it), " km", and in the
/// sky view SkyViewTitle, so that a picture without arrows still says which view it is.
QString TitleText(const QString& eventTitle, const EllipseValues& e, bool skyView = false);

/// What the title adds in the sky view.
inline constexpr char SkyViewTitle[] = QT_TRANSLATE_NOOP("plot", "   sky view");

/// A number written in decimal with up to seven significant digits, a blank in front when it
/// is not negative (150 -> " 150", -2.5 -> "-2.5").
QString AxisNumber(float value);

/// Liang-Barsky clipping of the segment a-b to `box`, in place. False when nothing of it lies
/// inside (or an end is not finite), so that no point far off the target ever reaches the painter.
bool ClipLine(QPointF& a, QPointF& b, const QRectF& box);

/// What a drawing could not show.
struct PlotResult {
    int numbersLeftOut = 0;          ///< ends on the area whose number found no room (PlaceNumbers)
    std::vector<QRectF> numberCells; ///< where the placed numbers were written
};

/// Draws the plot of rows 0..rowCount-1 of `reduction` into `target` (in the painter's
/// coordinates: device-independent pixels on a device with a pixel ratio) and changes nothing
/// but the drawing. Does nothing at all while view.PlotSuspended is true. On the screen
/// (ToPrinter false) the area is first cleared to the background colour; on paper nothing is
/// cleared. Rows missing from `reduction` are skipped, and points that are not finite or lie
/// far outside the target never reach the painter.
PlotResult Plot(QPainter& painter, const QRectF& target, const ViewState& view,
                const reduce::Reduction& reduction, const reduce::Centre& centre, const EllipseTexts& ellipse,
                int rowCount);

} // namespace plot
