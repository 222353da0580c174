#pragma once

#include <QObject>

class Dialogs;
class EventDocument;
class LightCurveChecks;
class LightCurveWindow;
class QAction;
class QListView;
class QMenu;
class QPushButton;
class QWidget;

// The recording window's way to the light-curve window: the "Light curve…" button of the detail
// row and the Edit menu's item, both usable while the current record names a light curve, the
// list's marks of how each record's times fit its curve, and the light-curve window itself, made
// on first use over the middle of the recording window.
class LightCurveCommands : public QObject {
    Q_OBJECT

public:
    /// `window` is the recording window: the parent of this object, its dialogs and the
    /// light-curve window.
    LightCurveCommands(EventDocument& document, Dialogs& dialogs, QWidget* window);

    /// The detail row's button (cmdLightCurve), for the window's layout.
    QPushButton* button() const { return button_; }
    /// Adds the item to `editMenu` and draws the marks in `list`.
    void addTo(QMenu* editMenu, QListView* list);

    /// The light-curve window of the current record, or a message when it names no light curve.
    void showLightCurve();
    /// The fits of the records' light curves against their typed times (the list's marks).
    LightCurveChecks* checks() const { return checks_; }
    /// The light-curve window, once opened; else nothing.
    LightCurveWindow* lightCurveWindow() const { return lightCurveWindow_; }

signals:
    /// The light-curve window has put times into the current record: the boxes show them anew.
    void currentRecordChanged();

private:
    int currentRow() const;
    void showItems();
    LightCurveWindow* makeWindow();

    EventDocument& document_;
    Dialogs& dialogs_;
    QWidget* window_;
    QPushButton* button_;
    QAction* action_ = nullptr;
    LightCurveChecks* checks_;
    LightCurveWindow* lightCurveWindow_ = nullptr;
};
