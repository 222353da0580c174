#pragma once

#include "plot/plot.h"
#include "reduce/reduce.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <vector>

class Dialogs;
class FileChooser;
class HelpWindow;
class ObservationSource;
class PlotArea;
class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPrinter;
class QSlider;
class SpinControl;

// The plot window: the plot of the recording window's observations beside a panel with the
// user's ellipse, the zoom slider and the observer list. It reduces everything afresh from
// the recording window (ObservationSource) each time it becomes active, and is never destroyed
// once created: Exit hides it and its view state stays.
class frmPlotObservations : public QMainWindow {
    Q_OBJECT

public:
    frmPlotObservations(ObservationSource& source, FileChooser& chooser, Dialogs& dialogs,
                        QWidget* parent = nullptr);
    ~frmPlotObservations() override;

    /// The reduction. ForSort: fills the sort distances and draws nothing; otherwise prepares
    /// the view (slider handler, PlotSuspended cleared) and draws.
    void InitialPlot(bool ForSort);
    /// Redraws the screen plot from the reduced values (nothing while PlotSuspended).
    void Plot();

    /// Cross-track distance of every line, as the last sort-mode reduction left them.
    const std::vector<float>& sortDistances() const { return sortDistances_; }

    const plot::ViewState& viewState() const { return view_; }
    const reduce::Reduction& reduction() const { return reduction_; }
    const reduce::Centre& centre() const { return centre_; }
    plot::EllipseTexts ellipseTexts() const;
    const QImage& plotImage() const;

    /// Where Print draws: by default the system's default printer, none when there is no
    /// printer. Tests hand in a PDF printer.
    using PrinterFactory = std::function<std::unique_ptr<QPrinter>()>;
    void setPrinterFactory(PrinterFactory factory) { printerFactory_ = std::move(factory); }

    /// Twips (1/1440 inch) to pixels and back, at the screen's logical DPI.
    int twipsToPixelsX(double twips) const;
    int twipsToPixelsY(double twips) const;
    double pixelsToTwipsX(int pixels) const;
    double pixelsToTwipsY(int pixels) const;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void createControls();
    void createMenus();
    QAction* item(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut,
                  void (frmPlotObservations::*handler)());
    void place(QWidget* w, double x, double y, double width, double height);
    void loadDefaults();
    void activate();
    void applyResizeRules();
    void showProblems();
    void drawOn(QPainter& painter, const QRectF& target);

    // Handlers.
    void sliderChanged();
    void plotColourClicked();
    void printColourClicked();
    void toggleMarkers();
    void toggleObserverNumbers();
    void toggleStarPaths();
    void toggleInverse();
    void toggleEllipse();
    void copyPlot();
    void printPlot();
    void savePlot();
    void copyObserverList();
    void help();
    void exitWindow();
    void offerPdfInstead(const QString& reason);

    ObservationSource& source_;
    FileChooser& chooser_;
    Dialogs& dialogs_;
    PrinterFactory printerFactory_;

    // Reduction results and view state.
    reduce::Reference reference_;
    reduce::Reduction reduction_;
    reduce::Centre centre_;
    int rowCount_ = 0;
    std::vector<float> sortDistances_;
    plot::ViewState view_;

    // Controls.
    PlotArea* picPlot = nullptr;
    QFrame* Frame1 = nullptr;
    QLineEdit* txtX = nullptr;
    QLineEdit* txtY = nullptr;
    QLineEdit* txtMajor = nullptr;
    QLineEdit* txtMinor = nullptr;
    QLineEdit* txtPA = nullptr;
    SpinControl* UpDown[5] = {};
    QSlider* SliderMag = nullptr;
    QLabel* lblMag = nullptr;
    QListWidget* lstObservers = nullptr;
    QAction* mnuPlotColour = nullptr;
    QAction* mnuPlotBW = nullptr;
    QAction* mnuPrintColour = nullptr;
    QAction* mnuPrintBW = nullptr;
    QAction* mnuPlotMarkers = nullptr;
    QAction* mnuShowObserver = nullptr;
    QAction* mnuStarPath = nullptr;
    QAction* mnuDrawInverse = nullptr;
    QAction* mnuShowEllipse = nullptr;
    HelpWindow* helpWindow_ = nullptr;
};
