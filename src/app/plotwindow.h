#pragma once

#include "app/plotview.h"
#include "fit/report.h"
#include "plot/plot.h"
#include "reduce/reduce.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ColourMenu;
class Dialogs;
class EventDocument;
class FileChooser;
class FitModel;
class FitPanel;
class ObserverListModel;
class HelpWindow;
class LightCurveChecks;
class PathWindow;
class PlotControls;
class PlotScheduler;
class QAction;
class QLabel;
class QMenu;
class QPrinter;
class QSettings;

// The plot window (object name frmPlotObservations): its PlotView (the plot, its view state,
// tool tips and mouse) beside a panel with the user's ellipse (the document's five ellipse
// texts), the zoom slider and the observer list, its menus and commands, and the fit panel. When
// it reduces the document and when it plots is its PlotScheduler's (once per turn of the event
// loop, however many changes came). Once created it is never destroyed: Exit hides it and its
// view state stays.

class PlotWindow : public QMainWindow {
    Q_OBJECT

public:
    PlotWindow(EventDocument& document, FileChooser& chooser, Dialogs& dialogs, QWidget* parent = nullptr);
    ~PlotWindow() override;

    /// Shows the window or brings it to the front; its activation then reduces and draws. The
    /// first time it takes the size and place it had when last hidden (see setSettings), else
    /// PlaceBeside of `beside`, the recording window's outer rectangle.
    void open(const QRect& beside = {});
    /// Where the window's size and place are kept between runs, and who submits the ADES record
    /// with what telescope; none: not kept (Export astrometry then asks every time).
    void setSettings(QSettings* settings) { settings_ = settings; }
    /// The light-curve checks whose line for a record the chord's tool tip adds; none: no line.
    void setLightCurveChecks(const LightCurveChecks* checks);
    /// The window's outer rectangle on `screen` (available area) beside `other`: the whole height,
    /// and the room right of it (else left of it) when that is at least a useful width, else
    /// the left part of the screen, three fifths of it or `preferred` px when wider, but leaving
    /// the right quarter of `other` in view; never narrower than `minimum` nor than 600 px, nor
    /// wider than the screen.
    static QRect PlaceBeside(const QRect& other, const QRect& screen, const QSize& minimum,
                             int preferred = 0);

    /// The outer rectangle the window first takes on a screen of `available` area beside
    /// `beside`: PlaceBeside's, where there is no room beside it as wide as a square plot of the
    /// whole height needs.
    QRect firstPlace(const QRect& available, const QRect& beside) const;

    /// The recording window's New, Open, Save and Save As, put at the top of the File menu so
    /// that their shortcuts work here too.
    void addEventFileActions(const QList<QAction*>& actions);

    /// Reduces the document, then prepares the view (slider handler, PlotSuspended cleared)
    /// and asks for a plot (PlotScheduler::reduceNow).
    void reduceAndDraw();
    /// Asks for the screen plot to be made anew from the document's last reduction, on the next
    /// turn of the event loop (nothing while PlotSuspended); the requests of one turn make one.
    void redraw();

    /// The plot: its view state, drawing, tool tips and mouse.
    PlotView& plotView() const { return *plotView_; }
    const plot::ViewState& viewState() const;
    /// Record numbers the screen plot has no room for (a plot asked for is made first).
    int numbersLeftOut();
    const reduce::Reduction& reduction() const;
    /// The fit of the document's event that the window shows.
    FitModel& fitModel() const { return *fitModel_; }
    /// The observer list's model (lstObservers): the document's lines as the last reduction
    /// tells them, sorted as text.
    ObserverListModel& observerList() const;
    const reduce::Centre& centre() const;
    plot::EllipseTexts ellipseTexts() const;
    /// The screen plot as it stands after every change so far (a plot asked for is made first).
    const QImage& plotImage();
    /// The words for the view shown: "map view: north up, east right" or the sky view's.
    static QString ViewName(bool skyView);

    /// Where Print draws: by default the system's default printer, none when there is no
    /// printer. Tests hand in a PDF printer.
    using PrinterFactory = std::function<std::unique_ptr<QPrinter>()>;
    /// What the printout carries under the plot: the fit's figures and its residuals while
    /// "Print the fit's figures" is checked (it is at first) and a fit stands for the ellipse;
    /// empty otherwise.
    QString printedFigures() const;
    /// Draws the printed page on `painter` over `page`: the plot, and under it the fit's figures
    /// (printedFigures) when there are any. Returns the plot's rectangle.
    QRectF drawPage(QPainter& painter, const QRectF& page);
    void setPrinterFactory(PrinterFactory factory) { printerFactory_ = std::move(factory); }

    /// Twips (1/1440 inch) to pixels and back, at the screen's logical DPI.
    int twipsToPixelsX(double twips) const;
    int twipsToPixelsY(double twips) const;
    double pixelsToTwipsX(int pixels) const;
    double pixelsToTwipsY(int pixels) const;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void createControls();
    // The menus (plotmenus.cpp).
    void createMenus();
    void createViewMenu();
    /// A menu item (of the menu bar itself without `menu`) whose command runs `handler` under
    /// RunCommand, its caption naming it.
    QAction* item(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut,
                  std::function<void()> handler);
    void loadDefaults();
    /// The menu item of a view toggle.
    QAction* toggleAction(bool plot::ViewState::*flag) const;
    void connectDocument();
    void activate();
    void showProblems();

    // Handlers.
    void copyPlot();
    void printPlot();
    void printWithDialog();
    void printOn(QPrinter& printer);
    void savePlot();
    void copyObserverList();
    void help();
    void exitWindow();
    void offerPdfInstead(const QString& reason);
    // File: Export plot..., Export results... (plotexportmenu.cpp).
    void createFileMenu();
    void exportPlot();
    void exportResults();
    /// The fit panel's fit with its astrometry while the boxes draw its ellipse, else none.
    std::optional<fit::Report> shownFit() const;
    // File: Export astrometry (ADES)... (plotastrometry.cpp).
    void exportAstrometry();
    // File: Export path...; View: Path map... (plotpath.cpp).
    void exportPath();
    void showPathMap();
    /// Hands the path window the observers and the fit's path, while it is shown.
    void refreshPathMap();
    void showReduction();
    void plotNow();

    EventDocument& document_;
    FileChooser& chooser_;
    Dialogs& dialogs_;
    PrinterFactory printerFactory_;

    bool shown_ = false; ///< the first showing opens maximized

    // Controls.
    PlotView* plotView_ = nullptr;
    QSettings* settings_ = nullptr;
    PlotControls* controls_ = nullptr;   ///< the ellipse boxes, the scale, the observer list
    QLabel* viewName_ = nullptr;         ///< the view's name, at the right of the status line
    QAction* printFitFigures_ = nullptr; ///< the fit's figures under the printed plot
    /// The view toggles' menu items (plot::ViewToggles) of both menus.
    QList<QAction*> toggles_;
    QMenu* fileMenu_ = nullptr;
    ColourMenu* colourMenu_ = nullptr;
    HelpWindow* helpWindow_ = nullptr;
    FitModel* fitModel_ = nullptr; ///< the fit the panel, the plot and the exports show
    PathWindow* pathWindow_ = nullptr;
    FitPanel* fitPanel_ = nullptr;
    PlotScheduler* scheduler_ = nullptr; ///< when to reduce and when to plot
};
