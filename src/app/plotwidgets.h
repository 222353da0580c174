#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

class QLineEdit;
class QMouseEvent;
class QPainter;
class QToolButton;
class QWheelEvent;

// The plot area picPlot: keeps its drawing as an image at the screen's device pixel ratio (a
// 200 % screen gets twice the pixels each way), which paints the widget and is what Copy, Save and
// the tests read. It reports what the mouse does on it, in device-independent pixels: the wheel,
// a drag with the left button, a click (a press and release that did not move), and the pointer
// resting over it.
class PlotArea : public QWidget {
    Q_OBJECT

public:
    explicit PlotArea(QWidget* parent = nullptr);

    const QImage& image() const { return image_; }

    /// Gives `draw` a painter on the image, resized to the widget and its screen's pixel ratio
    /// first (a new area is black), and the image's rectangle in device-independent pixels; the
    /// widget is repainted afterwards.
    void redraw(const std::function<void(QPainter&, const QRectF&)>& draw);

signals:
    void wheelTurned(QPointF position, int angleDelta); ///< eighths of a degree, positive away
    void dragged(QPointF delta);                        ///< since the last report of the drag
    void clicked(QPointF position);
    void hovered(QPointF position, QPoint globalPosition);
    void pixelRatioChanged(); ///< the screen's pixel ratio is no longer the image's

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void fitImage();
    QImage image_;
    bool pressed_ = false;
    bool dragging_ = false;
    QPointF pressedAt_, lastAt_;
};

// A spin control (UpDown) attached to a text box: two arrow buttons that step the number in the
// box within a range; the Up and Down keys (Page Up and Page Down ten steps) and the mouse wheel
// over the box or the buttons step it too. The box stays free text; a step reads the box's number
// (leading-number rule), adds the step and writes the result back, which counts as a change of
// the box. A step from inside the range stops at its ends; a number outside the range (typed, or
// left by a range that shrank) is never pulled to the limit: a step towards the range is taken
// as it is and a step away from it does nothing. A wrapping control treats its range as a
// circle (orientations: 0 to 180, where 180 is 0 again).
class SpinControl : public QWidget {
    Q_OBJECT

public:
    SpinControl(QLineEdit* buddy, int minimum, int maximum, int step, QWidget* parent = nullptr);

    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    int singleStep() const { return step_; }
    bool wrapping() const { return wrapping_; }
    QLineEdit* buddy() const { return buddy_; }

    /// A new range (minimum not above maximum, else nothing changes); the box is not touched.
    void setRange(int minimum, int maximum);
    void setWrapping(bool wrapping) { wrapping_ = wrapping; }

    /// Steps up (positive) or down (negative) by `steps` times the step.
    void stepBy(int steps);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    double stepped(double value, int steps) const;

    QLineEdit* buddy_;
    int minimum_, maximum_, step_;
    bool wrapping_ = false;
    int wheelRest_ = 0; ///< eighths of a degree of wheel turn not yet stepped
    QToolButton* up_;
    QToolButton* down_;
};
