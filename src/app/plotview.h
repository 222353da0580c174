#pragma once

#include "plot/plot.h"
#include "plot/viewstate.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>

class EventDocument;
class FitModel;
class LightCurveChecks;
class PlotArea;
class QPainter;

// The plot window's plot (object name plotHolder): the room the window leaves for it, with the
// plot area picPlot as the largest square in its middle, drawn from the document's last
// reduction with the view state. The mouse zooms (the wheel, about the pointer), pans (a drag),
// selects the record of a chord or an end (a click: the document's selected line, which both
// windows show) and shows its tool tip (the pointer resting over it); Reset view and Fit view set
// the view's transform. Whatever changes the drawing asks for it with changed(); the plot itself
// is made by plot(), when the window's scheduler says so.
class PlotView : public QWidget {
    Q_OBJECT

public:
    explicit PlotView(EventDocument& document, QWidget* parent = nullptr);

    plot::ViewState& state() { return view_; }
    const plot::ViewState& state() const { return view_; }
    /// The fit whose residuals the tool tip shows while its ellipse is in the boxes; none: the
    /// residuals against the boxes' ellipse only.
    void setFit(const FitModel* fit) { fit_ = fit; }
    /// What a fit that stands adds to the drawing (the fit panel's marks); none: nothing.
    void setFitMarks(std::function<plot::FitMarks()> marks) { marks_ = std::move(marks); }
    /// The light-curve checks whose line for a record the tool tip adds; none: no line.
    void setLightCurveChecks(const LightCurveChecks* checks) { lightCurves_ = checks; }

    /// The view state as the plot is drawn: the window's, with the marks of a fit that stands.
    plot::ViewState drawnView() const;
    /// The frame the plot area is drawn with: the designed drawing under the user's view.
    plot::Frame viewFrame() const;
    /// The rows of the last reduction; the document's list may have changed since.
    int rowCount() const;
    /// The tool tip of the end or chord at `position` of the plot area; empty over nothing.
    QString toolTipAt(QPointF position) const;
    /// The tool tip of the record in row `row` of the document's lines, as over its chord; empty
    /// for a row the last reduction does not have.
    QString recordToolTip(qsizetype row) const;

    /// Draws the plot with the drawn view on `painter` over `target`; returns the record
    /// numbers left out for lack of room.
    int draw(QPainter& painter, const QRectF& target) const;
    /// Makes the screen plot anew in the plot area; numbersLeftOutChanged when their count did.
    void plot();
    /// The screen plot as last made.
    const QImage& image() const;
    /// The side of the (square) plot area in pixels.
    int side() const;
    /// Record numbers the last screen plot had no room for.
    int numbersLeftOut() const { return numbersLeftOut_; }
    /// How many screen plots were made so far: a probe for tests and benchmarks.
    int screenPlots() const { return screenPlots_; }

    /// Home: the designed drawing again (the slider's scale stays).
    void resetView();
    /// The chords of the records not marked fit=no in sight, as the designed drawing shows all.
    void fitView();

signals:
    /// The drawing is to be made anew: the view moved, or the plot area changed its size or
    /// its screen's pixel ratio.
    void changed();
    void numbersLeftOutChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placePlot();
    void zoomAt(QPointF position, int angleDelta);
    void panBy(QPointF delta);
    void selectAt(QPointF position);
    void hover(QPointF position, QPoint global);
    std::optional<qsizetype> rowAt(QPointF position) const;
    QString endText(qsizetype row, int end) const;

    EventDocument& document_;
    const FitModel* fit_ = nullptr;
    std::function<plot::FitMarks()> marks_;
    const LightCurveChecks* lightCurves_ = nullptr;
    plot::ViewState view_;
    PlotArea* area_ = nullptr;
    int numbersLeftOut_ = 0; ///< by the last screen plot
    int screenPlots_ = 0;
};
