#pragma once

#include "document/eventdata.h"
#include "fit/fit.h"
#include "plot/overlays.h"

#include <QDockWidget>

#include <functional>
#include <optional>
#include <vector>

class Dialogs;
class EventDocument;
class QAction;
class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMainWindow;
class QTableWidget;

// The plot window's ellipse fit: the "Fit" menu, a panel with the result and the residuals,
// and the refit when the observations change. A fit fills the five ellipse boxes (the
// document's ellipse texts) as one undoable change, so the drawn ellipse is always the boxes'.
class FitPanel : public QDockWidget {
    Q_OBJECT

public:
    /// Adds the "Fit" menu to `window`'s menu bar and docks itself on its right; `dialogs` tells
    /// of a command that ran out of memory.
    FitPanel(EventDocument& document, QMainWindow& window, Dialogs& dialogs);

    /// Fits the document's last reduction with the menu's choices (a circle when `circle`) and
    /// puts the result in the boxes; a refused fit leaves them and shows why.
    void fit(bool circle);
    const fit::Result& result() const { return result_; }
    /// A refit is queued for the next turn of the event loop.
    bool refitPending() const { return pending_; }
    /// A refit is queued or running (its estimate or its intervals): the panel does not yet show
    /// all of the fit of the observations as they are.
    bool busy() const { return pending_ || running_; }
    /// A refit is queued, or its point estimate is being worked out.
    bool estimating() const { return pending_ || (running_ && !intervalsPending_); }
    /// Adds each fitted clock correction to its record's offset= (rounded to 1 ms) and removes its
    /// clock=, as one undoable change. Nothing without a fit that solved a clock.
    void applyClockCorrections();
    /// The residuals table as text: a header line, then one line per end, tab-separated.
    QString residualsText() const;
    /// The residual of a record's end as the panel shows it (the ends the fit left out too),
    /// while the fit stands for the boxes' ellipse; none otherwise or for an end it does not list.
    std::optional<fit::Residual> residualOf(int row, bool disappearance) const;
    /// What the fit adds to the drawing (the misses' closest points, and the envelope when "Show
    /// ±1σ envelope" is checked): only while its result stands for the boxes' ellipse, that is
    /// while the boxes hold what the fit put in them.
    plot::FitMarks marks() const;

signals:
    /// The marks may have changed: a fit was made, or the envelope turned on or off.
    void marksChanged();

private:
    void createMenu(QMainWindow& window);
    void scheduleRefit();
    void prepareRun();
    void startRun(bool intervals);
    void runDone(const fit::Result& result, bool intervals);
    void takeResult(const fit::Result& result, bool marks);
    fit::Input input() const;
    void putInBoxes();
    bool current() const;
    void showResult();
    void showResiduals();
    void followSelection(const QString& observerLine);
    void observerTicked(QListWidgetItem* item);
    QLayout* createEditors(QWidget* body);
    void followChange();
    void showLimb();
    void limbEdited();
    void forgetFit();
    void showClock();
    void clockEdited();
    /// `command` run so that running out of memory stops it with a message, not the program.
    void guarded(const QString& caption, const std::function<void()>& command);

    EventDocument& document_;
    Dialogs& dialogs_;
    fit::Result result_;
    std::vector<fit::Residual> unused_; ///< the ends of records left out, against the fit
    QStringList fitLines_;              ///< the observations the fit was made of
    QString fitHeader_;
    bool fitted_ = false;  ///< a fit was made in this window
    bool circle_ = false;  ///< the last fit was of a circle
    bool pending_ = false; ///< a refit is queued for the next turn of the event loop
    /// What a fit in the worker is made of, read from the document when it started.
    struct Run {
        fit::Input input;
        std::vector<fit::End> unused; ///< the ends of the records left out
        reduce::Centre centre;
        QStringList lines;
        QString header;
    };
    Run run_;
    int generation_ = 0;            ///< counts the fits started; a result of an older one is stale
    bool running_ = false;          ///< the worker has the current fit
    bool intervalsPending_ = false; ///< the estimate is shown, its intervals are being worked out
    QAction* mnuHoldOrientation = nullptr;
    QAction* mnuHoldRatio = nullptr;
    QAction* mnuResidualsRadial = nullptr;
    QAction* mnuRefit = nullptr;
    QAction* mnuEnvelope = nullptr;
    document::EllipseTexts fittedBoxes_; ///< what the last fit put in the boxes
    QLabel* summary_ = nullptr;
    QTableWidget* residuals_ = nullptr;
    QLineEdit* limb_ = nullptr;
    QComboBox* clock_ = nullptr;
    QLabel* note_ = nullptr; ///< why an entry of the editors was not taken
    QListWidget* observers_ = nullptr;
    QString limbShown_, clockShown_; ///< what the editors were loaded with
    int clockRow_ = -1;              ///< the line whose clock the editor shows
};
