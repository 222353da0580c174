#pragma once

#include "lightcurve/eventfit.h"
#include "lightcurve/lightcurve.h"

#include <QWidget>

#include <optional>

class PlotArea;

// The drawing of the light-curve window: the frames as points, the fitted square wave, and D and
// R each with its ±1σ shaded, over a time axis in UT. The wheel zooms the time axis about the
// pointer and a drag pans it, as the plot window's area does; Home (or resetView) shows the whole
// curve again. The signal axis always holds every frame.
class LightCurveView : public QWidget {
    Q_OBJECT

public:
    explicit LightCurveView(QWidget* parent = nullptr);

    /// Shows `curve`, and `fit` over it when given; the view goes back to the whole curve.
    void setCurve(const lightcurve::LightCurve& curve, const std::optional<lightcurve::EventFit>& fit);
    /// Shows nothing but `text` (a curve that does not read, a fit under way).
    void setMessage(const QString& text);

    /// The whole curve again.
    void resetView();
    /// Zooms about the time under `position` (device-independent pixels of the area) by 1.25 a
    /// notch (120 eighths of a degree), towards the pointer for a positive `angleDelta`.
    void zoomAt(QPointF position, int angleDelta);
    /// Moves the time axis with a drag of `delta` pixels.
    void panBy(QPointF delta);

    /// The times at the left and right of the area, s after 0h UT.
    double firstTime() const { return t0_; }
    double lastTime() const { return t1_; }
    PlotArea* area() const { return area_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void redraw();
    QRectF plotRect(const QRectF& whole) const;

    PlotArea* area_ = nullptr;
    lightcurve::LightCurve curve_;
    std::optional<lightcurve::EventFit> fit_;
    QString message_;
    double t0_ = 0.0, t1_ = 1.0;
};
