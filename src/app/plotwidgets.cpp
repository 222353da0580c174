#include "app/plotwidgets.h"

#include "common/number.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {
constexpr double InchesPerMetre = 1.0 / 0.0254;
}

PlotArea::PlotArea(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    fitImage();
}

// A new image takes what the old one showed at its top-left and is black elsewhere, so a
// resize while the plot is suspended shows no stale garbage.
void PlotArea::fitImage() {
    const QSize size = this->size().expandedTo(QSize(1, 1));
    if (image_.size() == size)
        return;
    QImage fresh(size, QImage::Format_RGB32);
    fresh.fill(Qt::black);
    // Point sizes on the image follow the screen's logical DPI, as on the widget.
    fresh.setDotsPerMeterX(qRound(logicalDpiX() * InchesPerMetre));
    fresh.setDotsPerMeterY(qRound(logicalDpiY() * InchesPerMetre));
    if (!image_.isNull()) {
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
        draw(painter, QRectF(image_.rect()));
    }
    update();
}

void PlotArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.drawImage(0, 0, image_);
}

void PlotArea::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitImage();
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
