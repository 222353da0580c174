/*
 * Builds the panel beside the plot and keeps its widgets and the document in step. Text that
 * changes in an ellipse box goes straight into the document with the current visit number, which
 * rises when a box gains the focus; showEllipse carries the document's texts back the other way.
 * Slider movement becomes a scale, shown in the label and then sent out by scaleChanged. The boxes
 * and their spin controls share one index, the value of document::EllipseBox.
 */
#include "app/plotcontrols.h"

#include "app/fixedfont.h"
#include "app/plotwidgets.h"
#include "document/eventdocument.h"
#include "document/observerlistmodel.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Wide enough for the whole of "-12345.6": a fitted axis of a large body, or its centre.
int BoxWidthFor(const QLineEdit& box) {
    return box.fontMetrics().horizontalAdvance(QStringLiteral("-12345.6")) +
           2 * box.fontMetrics().averageCharWidth() + 12;
}

} // namespace

// The controls keep their natural width, the observer list taking what height is left.
PlotControls::PlotControls(EventDocument& document, QWidget* parent) : QFrame(parent), document_(document) {
    setObjectName(QStringLiteral("Frame1"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    addBoxes();

    QFont bold = font();
    bold.setBold(true);
    auto* caption = new QLabel(tr("Plot Scale"), this);
    caption->setFont(bold);
    column->addSpacing(8);
    column->addWidget(caption);
    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setObjectName(QStringLiteral("SliderMag"));
    slider_->setRange(0, 200);
    column->addWidget(slider_);
    scaleLabel_ = new QLabel(this);
    scaleLabel_->setObjectName(QStringLiteral("lblMag"));
    scaleLabel_->setAlignment(Qt::AlignCenter);
    column->addWidget(scaleLabel_);
    connect(slider_, &QSlider::valueChanged, this, [this] {
        showScale();
        emit scaleChanged(scale());
    });

    observers_ = new ObserverListModel(document_, this);
    observerView_ = new QListView(this);
    observerView_->setObjectName(QStringLiteral("lstObservers"));
    observerView_->setFont(FixedPitchFont(8.25));
    observerView_->setModel(observers_);
    column->addWidget(observerView_, 1);
}

void PlotControls::addBoxes() {
    auto* grid = new QGridLayout;
    // The cast holds because the constructor installs its QVBoxLayout before calling this.
    static_cast<QVBoxLayout*>(layout())->addLayout(grid);
    // In the order of document::EllipseBox.
    struct Box {
        const char* name;
        const char* caption;
        int minimum, maximum;
    };
    // The position counts: it is cast to EllipseBox below, and fitRanges picks entries 0 to 3 by
    // number.
    const Box boxes[] = {
        {"txtX", QT_TR_NOOP("Center X"), -900, 900},
        {"txtY", QT_TR_NOOP("Center Y"), -900, 900},
        {"txtMajor", QT_TR_NOOP("Major Axis (km)"), 0, 999},
        {"txtMinor", QT_TR_NOOP("Minor Axis (km)"), 0, 999},
        {"txtPA", QT_TR_NOOP("Orientation"), 0, 180},
    };
    QFont bold = font();
    bold.setBold(true);
    for (int i = 0; i < 5; ++i) {
        const Box& b = boxes[i];
        auto* label = new QLabel(tr(b.caption), this);
        label->setFont(bold);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        const auto which = document::EllipseBox(i);
        // The text goes in before textChanged is connected, so filling a new box is not taken for
        // an edit.
        auto* box = new QLineEdit(document::EllipseText(document_.ellipseTexts(), which), this);
        box->setObjectName(QString::fromLatin1(b.name));
        box->setMinimumWidth(BoxWidthFor(*box));
        boxes_[i] = box;
        steppers_[i] = new SpinControl(box, b.minimum, b.maximum, 1, this);
        steppers_[i]->setObjectName(QStringLiteral("UpDown%1").arg(i + 1));
        steppers_[i]->setWrapping(which == document::EllipseBox::PA); // 180 is 0 again
        steppers_[i]->setFixedHeight(box->sizeHint().height());
        grid->addWidget(label, i, 0);
        grid->addWidget(box, i, 1);
        grid->addWidget(steppers_[i], i, 2);
        connect(box, &QLineEdit::textChanged, this,
                [this, which](const QString& text) { document_.setEllipseText(which, text, visit_); });
        box->installEventFilter(this);
    }
}

float PlotControls::scale() const {
    const int v = slider_->value();
    // The halves are reciprocal: 150 gives 1.5, and 50 gives 100 / 150, about 0.67. They meet at 1
    // for 100, and the divisor stays between 100 and 200, never zero.
    return v > 100 ? float(v / 100.0) : float(100.0 / (200 - v));
}

void PlotControls::resetScale() {
    // Blocking the signal also skips the handler that refreshes the label, so showScale has to be
    // called separately.
    const QSignalBlocker quiet(slider_);
    slider_->setValue(100);
}

void PlotControls::showScale() {
    scaleLabel_->setText(tr("x %1").arg(QLocale::system().toString(scale(), 'f', 2)));
}

void PlotControls::showEllipse() {
    for (int i = 0; i < document::EllipseBoxCount; ++i) {
        const QString text = document::EllipseText(document_.ellipseTexts(), document::EllipseBox(i));
        // A box that already agrees is left alone, since setText would move the cursor and drop
        // the selection under a user who is typing.
        if (boxes_[i]->text() != text) {
            boxes_[i]->setText(text);
            // A number wider than its box (a fitted one) shows its beginning, sign and all.
            boxes_[i]->setCursorPosition(0);
        }
    }
}

void PlotControls::fitRanges(double h) {
    // An h of 300 gives a reach of 1200, which widens the centres to -1200..1200 and the axes to
    // 0..1200; an h of 100 gives 400 and leaves 900 and 999 in force. NaN, infinite, zero or
    // negative h counts as 0. The cap comes before the conversion because a double too large for
    // int has no defined result. The orientation keeps its 0 to 180.
    const int reach = std::isfinite(h) && h > 0.0 ? int(std::min(std::ceil(4.0 * h), 1.0e6)) : 0;
    steppers_[0]->setRange(-std::max(900, reach), std::max(900, reach));
    steppers_[1]->setRange(-std::max(900, reach), std::max(900, reach));
    steppers_[2]->setRange(0, std::max(999, reach));
    steppers_[3]->setRange(0, std::max(999, reach));
}

// The list is sorted, so a document line's row is not its place in the list; the model translates
// it.
void PlotControls::showLine(int row) {
    observerView_->setCurrentIndex(observers_->indexOfLine(row));
}

// The menu's Ctrl+C copies the plot even while a box has the focus: the box would otherwise
// claim the key for copying its own text.
bool PlotControls::eventFilter(QObject* watched, QEvent* event) {
    // A new number starts a new command for the edits that follow. The event still goes on to the
    // box.
    if (event->type() == QEvent::FocusIn && qobject_cast<QLineEdit*>(watched))
        ++visit_;
    if (event->type() == QEvent::ShortcutOverride && qobject_cast<QLineEdit*>(watched)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_C))
            return true; // not accepted: the shortcut goes to the menu
    }
    return QFrame::eventFilter(watched, event);
}
