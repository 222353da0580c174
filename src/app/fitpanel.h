#pragma once

#include "plot/overlays.h"

#include <QDockWidget>

#include <functional>

class Dialogs;
class EventDocument;
class FitModel;
class ObserverListModel;
class QAction;
class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QItemSelectionModel;
class QMainWindow;
class QTableWidget;

// The plot window's view of the ellipse fit (FitModel): the "Fit" menu, a panel with the
// result and the residuals, the limb allowance and the selected record's clock. A fit fills the
// five ellipse boxes (the document's ellipse texts) as one undoable change, so the drawn ellipse
// is always the boxes'.
class FitPanel : public QDockWidget {
    Q_OBJECT

public:
    /// Adds the "Fit" menu to `window`'s menu bar and docks itself at its bottom; `dialogs` tells
    /// of a command that ran out of memory. The residuals and the clock editor follow the current
    /// row of `observers`, the selection of the window's observer list (an ObserverListModel),
    /// and its ticks say which records the fit uses.
    FitPanel(FitModel& model, EventDocument& document, QMainWindow& window, Dialogs& dialogs,
             QItemSelectionModel& observers);

    /// The residuals table as text: a header line, then one line per end, tab-separated.
    QString residualsText() const;
    /// The figures the panel shows above its editors (axes, centre, PA, χ², warnings), as text.
    QString summaryText() const;
    /// What the fit adds to the drawing (the misses' closest points, and the envelope when "Show
    /// ±1σ envelope" is checked): only while its result stands for the boxes' ellipse, that is
    /// while the boxes hold what the fit put in them.
    plot::FitMarks marks() const;

signals:
    /// The marks may have changed: a fit was made, or the envelope turned on or off.
    void marksChanged();

private:
    void createMenu(QMainWindow& window);
    void takeChoices();
    void resultCame(bool intervals);
    void clear();
    void showResult();
    void showResiduals();
    void followSelection();
    void observerTicked(int row, bool used);
    QLayout* createEditors(QWidget* body);
    void showLimb();
    void limbEdited();
    void showClock();
    void clockEdited();
    /// `command` run so that running out of memory stops it with a message, not the program.
    void guarded(const QString& caption, const std::function<void()>& command);

    FitModel& model_;
    EventDocument& document_;
    Dialogs& dialogs_;
    QAction* holdOrientation_ = nullptr;
    QAction* holdRatio_ = nullptr;
    QAction* radialResiduals_ = nullptr;
    QAction* refitOnChange_ = nullptr;
    QAction* showEnvelope_ = nullptr;
    QLabel* summary_ = nullptr;
    QTableWidget* residuals_ = nullptr;
    QLineEdit* limb_ = nullptr;
    QComboBox* clock_ = nullptr;
    QLabel* note_ = nullptr; ///< why an entry of the editors was not taken
    QItemSelectionModel& observers_;
    ObserverListModel& observerList_;
    QString limbShown_, clockShown_; ///< what the editors were loaded with
    int clockRow_ = -1;              ///< the line whose clock the editor shows
};
