#include "app/plotwidgets.h"

#include "common/number.h"
#include "plot/hidpi.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

PlotArea::PlotArea(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);         // the tool tip follows the pointer
    setFocusPolicy(Qt::ClickFocus); // Home resets the view after a click on the plot
    fitImage();
}

// A new image takes what the old one showed at its top-left and is black elsewhere, so a
// resize while the plot is suspended shows no stale garbage. Point sizes on the image follow
// the screen's logical DPI, as on the widget.
void PlotArea::fitImage() {
    const QSize size = this->size().expandedTo(QSize(1, 1));
    const double ratio = devicePixelRatioF();
    if (!image_.isNull() && image_.deviceIndependentSize() == QSizeF(size) &&
        image_.devicePixelRatio() == ratio)
        return;
    QImage fresh = plot::NewPlotImage(size, logicalDpiX(), ratio);
    if (!image_.isNull() && !fresh.isNull()) {
        QPainter painter(&fresh);
        painter.drawImage(0, 0, image_);
    }
    image_ = fresh;
}

void PlotArea::redraw(const std::function<void(QPainter&, const QRectF&)>& draw) {
    fitImage();
    {
        QPainter painter(&image_);
        painter.setFont(font());
        draw(painter, QRectF(QPointF(0, 0), image_.deviceIndependentSize()));
    }
    update();
}

void PlotArea::paintEvent(QPaintEvent*) {
    // Moved to a screen of another pixel ratio: the owner draws anew, at that ratio.
    if (image_.devicePixelRatio() != devicePixelRatioF())
        QMetaObject::invokeMethod(this, &PlotArea::pixelRatioChanged, Qt::QueuedConnection);
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.drawImage(0, 0, image_);
}

void PlotArea::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitImage();
}

void PlotArea::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    pressed_ = true;
    dragging_ = false;
    pressedAt_ = lastAt_ = event->position();
}

void PlotArea::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    if (!pressed_) {
        emit hovered(at, event->globalPosition().toPoint());
        return;
    }
    if (!dragging_ && (at - pressedAt_).manhattanLength() < QApplication::startDragDistance())
        return;
    dragging_ = true;
    emit dragged(at - lastAt_);
    lastAt_ = at;
}

void PlotArea::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressed_) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    pressed_ = false;
    if (dragging_)
        emit dragged(event->position() - lastAt_);
    else
        emit clicked(event->position());
    dragging_ = false;
}

void PlotArea::wheelEvent(QWheelEvent* event) {
    emit wheelTurned(event->position(), event->angleDelta().y());
    event->accept();
}

SpinControl::SpinControl(QLineEdit* buddy, int minimum, int maximum, int step, QWidget* parent)
    : QWidget(parent), buddy_(buddy), minimum_(minimum), maximum_(maximum), step_(step),
      up_(new QToolButton(this)), down_(new QToolButton(this)) {
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up_, down_}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(up_, &QToolButton::clicked, this, [this] { stepBy(1); });
    connect(down_, &QToolButton::clicked, this, [this] { stepBy(-1); });
    buddy_->installEventFilter(this);
}

void SpinControl::setRange(int minimum, int maximum) {
    if (minimum > maximum)
        return;
    minimum_ = minimum;
    maximum_ = maximum;
}

double SpinControl::stepped(double value, int steps) const {
    const double lo = minimum_, hi = maximum_, target = value + double(steps) * step_;
    if (!std::isfinite(value))
        return value;
    if (wrapping_ && hi > lo) {
        const double wrapped = std::fmod(target - lo, hi - lo);
        return lo + (wrapped < 0.0 ? wrapped + (hi - lo) : wrapped);
    }
    if (value >= lo && value <= hi)
        return std::clamp(target, lo, hi);
    // Outside the range: only towards it, and never pulled to the limit.
    const bool towards = value < lo ? steps > 0 : steps < 0;
    return towards ? target : value;
}

void SpinControl::stepBy(int steps) {
    const double value = common::LeadingNumber(buddy_->text());
    const double next = stepped(value, steps);
    // A step away from a range that the number lies outside leaves the box as it is.
    if (next == value && (value < minimum_ || value > maximum_))
        return;
    buddy_->setText(QString::number(next, 'g', 15));
}

// Up, Down, Page Up and Page Down in the box, and the wheel over it, step as the buttons do.
bool SpinControl::eventFilter(QObject* watched, QEvent* event) {
    if (watched == buddy_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const int steps = key == Qt::Key_Up         ? 1
                          : key == Qt::Key_Down     ? -1
                          : key == Qt::Key_PageUp   ? 10
                          : key == Qt::Key_PageDown ? -10
                                                    : 0;
        if (steps != 0 && isEnabled()) {
            stepBy(steps);
            return true;
        }
    }
    if (watched == buddy_ && event->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// One step per notch (120 eighths of a degree); the finer steps of a touchpad add up.
void SpinControl::wheelEvent(QWheelEvent* event) {
    wheelRest_ += event->angleDelta().y();
    const int steps = wheelRest_ / 120;
    wheelRest_ -= steps * 120;
    if (steps != 0)
        stepBy(steps);
    event->accept();
}

void SpinControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    down_->setGeometry(0, half, width(), height() - half);
}
