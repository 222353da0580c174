/*
 * Computes new zoom and pan values for wheel, drag and fit actions; nothing here draws or changes
 * the frame. ZoomedAbout and PannedBy invert the frame's mapping from plot to device points, while
 * FitView measures the used end points and derives the view from their box. A result that is not
 * finite is never returned: the first two fall back to the frame's view, FitView to nothing.
 */
#include "plot/view.h"

#include "plot/plot.h"
#include "reduce/reduce.h"

#include <algorithm>
#include <cmath>

namespace plot {

ViewTransform ZoomedAbout(const Frame& frame, QPointF anchor, double factor) {
    // Written as a negated condition so that a NaN factor is refused too.
    if (!(std::isfinite(factor) && factor > 0.0) || !std::isfinite(anchor.x()) || !std::isfinite(anchor.y()))
        return frame.view();
    const QPointF under = frame.unmap(anchor);
    ViewTransform zoomed = frame.view();
    // Clamped before the pan is solved, so the anchor holds even when the zoom stops at a limit.
    zoomed.Zoom = std::clamp(zoomed.Zoom * factor, SmallestZoom, LargestZoom);
    // Solve map(under) = anchor for the pan at the new zoom.
    const double kz = frame.designedPixelsPerUnit() * zoomed.Zoom;
    const double kx = frame.skyView() ? -kz : kz;
    // With the origin at 400, 2 pixels per unit, no pan and the anchor at 300, the point under it
    // is 50. Doubling the zoom gives kx = 4 and PanX = 50 - 100 / 4 = 25, and 400 - 4 * (50 - 25)
    // is 300 again.
    zoomed.PanX = under.x() - (frame.origin().x() - anchor.x()) / kx;
    zoomed.PanY = under.y() - (anchor.y() - frame.origin().y()) / kz;
    if (!std::isfinite(zoomed.PanX) || !std::isfinite(zoomed.PanY))
        return frame.view();
    return zoomed;
}

ViewTransform PannedBy(const Frame& frame, QPointF delta) {
    ViewTransform panned = frame.view();
    const double kz = frame.pixelsPerUnit();
    const double kx = frame.skyView() ? -kz : kz;
    // x is drawn at ox - kx (x - PanX): a larger PanX moves the drawing right (left in the sky view).
    panned.PanX += delta.x() / kx;
    // Device y grows with plot y - PanY, so moving the drawing down takes a smaller PanY, in the
    // sky view as well.
    panned.PanY -= delta.y() / kz;
    if (!std::isfinite(panned.PanX) || !std::isfinite(panned.PanY))
        return frame.view();
    return panned;
}

std::optional<ViewTransform> FitView(const Frame& frame, const ViewTransform& current,
                                     const reduce::Reduction& reduction, const reduce::Centre& centre,
                                     int rowCount, const std::vector<bool>& excluded) {
    // In 32-bit floats as Center works, so that with nothing left out the view is the designed one
    // exactly.
    float minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
    const auto rows =
        std::min<qsizetype>({qsizetype(std::max(rowCount, 0)), qsizetype(reduction.ChordX.size()),
                             qsizetype(reduction.ChordY.size())});
    for (qsizetype k = 0; k < rows; ++k) {
        // `excluded` may be shorter than the rows; those past its end count as used.
        if (size_t(k) < excluded.size() && excluded[size_t(k)])
            continue;
        for (int j = 0; j < 2; ++j) {
            const float x = reduction.ChordX[size_t(k)][size_t(j)],
                        y = reduction.ChordY[size_t(k)][size_t(j)];
            if (x == reduce::NoValue || !std::isfinite(x) || !std::isfinite(y))
                continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    // The limits still stand at their infinite start values only when no point was taken.
    if (minX > maxX)
        return std::nullopt;
    ViewTransform fitted = current;
    const float centreX = (maxX + minX) / 2.0f, centreY = (maxY + minY) / 2.0f;
    fitted.PanX = double(centreX - centre.CentreX);
    fitted.PanY = double(centreY - centre.CentreY);
    const float half = std::max((maxX - minX) / 2.0f, (maxY - minY) / 2.0f);
    // A half-extent of 500 over a half-range of 200 gives zoom 2.5. A single point has half = 0
    // and keeps the current zoom, avoiding a division by zero.
    if (half > 0.0f)
        fitted.Zoom = std::clamp(frame.halfExtent() / double(half), SmallestZoom, LargestZoom);
    if (!std::isfinite(fitted.PanX) || !std::isfinite(fitted.PanY) || !std::isfinite(fitted.Zoom))
        return std::nullopt;
    return fitted;
}

} // namespace plot
