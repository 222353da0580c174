#pragma once

#include <QFrame>

class EventDocument;
class ObserverListModel;
class QLabel;
class QLineEdit;
class QListView;
class QSlider;
class SpinControl;

// The plot window's controls beside the plot (object name Frame1): the five ellipse boxes txtX,
// txtY, txtMajor, txtMinor and txtPA with their spin controls UpDown1 to UpDown5 over the
// document's ellipse texts (typed or stepped, each change is a document edit, and the edits of
// one visit of a box are one command), the plot scale slider SliderMag with its label lblMag, and
// the observer list lstObservers. Ctrl+C in a box is left to the window's menu (Copy copies the
// plot).
class PlotControls : public QFrame {
    Q_OBJECT

public:
    explicit PlotControls(EventDocument& document, QWidget* parent = nullptr);

    /// The observer list's model: the document's lines as the last reduction tells them, sorted
    /// as text.
    ObserverListModel& observerList() const { return *observers_; }
    QListView& observerView() const { return *observerView_; }
    /// The plot scale the slider stands for: 0.5 at its left end, 1 in the middle, 2 at its right.
    float scale() const;
    /// The slider in the middle (a scale of 1), without telling; its label stays as it is.
    void resetScale();
    /// The scale's label as the slider stands.
    void showScale();
    /// The boxes as the document's ellipse texts are; a box that changes shows its beginning.
    void showEllipse();
    /// The spin controls' ranges for an event of `halfExtent` km: the centre boxes reach at
    /// least 4 half-extents either way, the axes at least 4 half-extents (never below the
    /// designed 900 and 999), so that a large event can be fitted with the spin controls.
    void fitRanges(double halfExtent);
    /// The observer list's current row is line `row` of the document, when the list shows it.
    void showLine(int row);

signals:
    /// The slider moved to `scale`.
    void scaleChanged(float scale);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addBoxes();

    EventDocument& document_;
    QLineEdit* boxes_[5] = {};
    SpinControl* steppers_[5] = {};
    QSlider* slider_ = nullptr;
    QLabel* scaleLabel_ = nullptr;
    ObserverListModel* observers_ = nullptr;
    QListView* observerView_ = nullptr;
    int visit_ = 1; ///< counts the visits of the boxes (0 would not merge)
};
