#pragma once

#include "plot/viewstate.h"

#include <QPointF>

#include <optional>
#include <vector>

namespace reduce {
struct Reduction;
struct Centre;
} // namespace reduce

// The user's view on top of the designed drawing: a zoom about any point and a pan, as the
// mouse wheel and a drag set them. The identity view is the designed drawing, pixel for pixel.
namespace plot {

class Frame;

/// The zoom the wheel and Fit view may reach, relative to the designed drawing.
inline constexpr double SmallestZoom = 1.0 / 64.0;
inline constexpr double LargestZoom = 100000.0;

/// The view of `frame` zoomed by `factor` about the device point `anchor`: the plot point under
/// the anchor stays under it. The zoom is kept within SmallestZoom to LargestZoom; a factor or
/// anchor that is not finite (or a factor not above 0) leaves the frame's view as it is.
ViewTransform ZoomedAbout(const Frame& frame, QPointF anchor, double factor);

/// The view of `frame` moved so that everything drawn moves by `delta` device pixels.
ViewTransform PannedBy(const Frame& frame, QPointF delta);

/// The view that shows the end points of the used rows (0..rowCount-1, leaving out those whose
/// entry in `excluded` is true) as the designed drawing shows all of them: their box's centre
/// at the designed origin and its larger half-range spanning what the frame's half-extent spans.
/// A box of no size (one used end point) is only centred, at the zoom of `current`. Nothing when
/// no used row has an end point.
std::optional<ViewTransform> FitView(const Frame& frame, const ViewTransform& current,
                                     const reduce::Reduction& reduction, const reduce::Centre& centre,
                                     int rowCount, const std::vector<bool>& excluded);

} // namespace plot
