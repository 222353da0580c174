#pragma once

#include "app/pathmap.h"

#include <QMainWindow>

#include <functional>

class PlotArea;
class QLabel;

// The path window (frmPath): the map of the observers and the shadow's path on the Earth from the
// fitted profile. The wheel zooms about the pointer, a drag moves the map, Home shows the whole
// event again; resting the pointer on an observer shows the plot's tool tip of its record. It
// holds what it is handed and nothing of the event itself.
class PathWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit PathWindow(QWidget* parent = nullptr);

    /// What to show, of the event `title`, and `note` (why there is no path) when there is no
    /// line. The view is fitted to it until the user zooms or moves the map, and again whenever
    /// the title changes; otherwise it stays where the user left it.
    void setContent(pathmap::Content content, const QString& title, const QString& note);
    /// The tool tip of the record in row `row` of the document's lines.
    void setToolTips(std::function<QString(int row)> tips) { tips_ = std::move(tips); }

    const pathmap::Content& content() const { return content_; }
    const pathmap::View& view() const { return view_; }
    QString note() const { return note_; }
    /// The tool tip at `position` of the map area: that of the observer under it, else empty.
    QString toolTipAt(QPointF position) const;
    /// The map as drawn last (a redraw asked for is made first).
    const QImage& mapImage();

    /// Home: the view fitted to the event again.
    void resetView();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void redraw();
    void zoomAt(QPointF position, int angleDelta);
    void panBy(QPointF delta);
    void hover(QPointF position, QPoint global);
    QRectF area() const;

    PlotArea* map_ = nullptr;
    QLabel* place_ = nullptr; ///< the pointer's longitude and latitude
    pathmap::Content content_;
    pathmap::View view_;
    QString title_, note_;
    bool moved_ = false; ///< the user zoomed or moved the map since it was last fitted
    std::function<QString(int)> tips_;
};
