#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

class QLineEdit;
class QPainter;
class QToolButton;

// The plot area picPlot: keeps its drawing as an image, which paints the widget and is what
// Copy, Save and the tests read.
class PlotArea : public QWidget {
    Q_OBJECT

public:
    explicit PlotArea(QWidget* parent = nullptr);

    const QImage& image() const { return image_; }

    /// Gives `draw` a painter on the image, resized to the widget first (a new area is black), and
    /// the image's rectangle; the widget is repainted afterwards.
    void redraw(const std::function<void(QPainter&, const QRectF&)>& draw);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitImage();
    QImage image_;
};

// A spin control (UpDown) attached to a text box: two arrow buttons that step the number in the
// box within a range. The box stays free text; a step reads the box's number (leading-number
// rule), clamps it to the range, adds the step, clamps again and writes the result back, which
// counts as a change of the box.
class SpinControl : public QWidget {
    Q_OBJECT

public:
    SpinControl(QLineEdit* buddy, int minimum, int maximum, int step, QWidget* parent = nullptr);

    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    int singleStep() const { return step_; }
    QLineEdit* buddy() const { return buddy_; }

    /// Steps up (positive) or down (negative) by `steps` times the step.
    void stepBy(int steps);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLineEdit* buddy_;
    int minimum_, maximum_, step_;
    QToolButton* up_;
    QToolButton* down_;
};
