#include "app/plotwidgets.h"

#include "common/number.h"

#include <QLineEdit>
#include <QPainter>
#include <QToolButton>

#include <algorithm>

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
}

void SpinControl::stepBy(int steps) {
    double value = std::clamp(common::LeadingNumber(buddy_->text()), double(minimum_), double(maximum_));
    value = std::clamp(value + double(steps) * step_, double(minimum_), double(maximum_));
    buddy_->setText(QString::number(value, 'g', 15));
}

void SpinControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    down_->setGeometry(0, half, width(), height() - half);
}
