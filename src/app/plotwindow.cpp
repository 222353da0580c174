#include "app/plotwindow.h"

#include "app/colourmenu.h"
#include "app/dialogs.h"

#include "app/filechooser.h"
#include "app/fitpanel.h"
#include "app/fixedfont.h"
#include "app/plotcontrols.h"
#include "app/plotscheduler.h"
#include "app/plotview.h"
#include "app/plotwidgets.h"
#include "app/viewtoggleactions.h"
#include "common/columns.h"
#include "document/eventdocument.h"
#include "document/fitmodel.h"
#include "document/observerlistmodel.h"
#include "fit/chords.h"
#include "obsfile/details.h"
#include "reduce/problemtexts.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QMenuBar>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QSettings>
#include <QSlider>
#include <QStatusBar>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

constexpr double TwipsPerInch = 1440.0;

const QString GeometryKey = QStringLiteral("plotWindow/geometry");

// Outer frame allowance before the window manager has told the frame's size.
constexpr int FrameAllowance = 40;
// Room the layouts leave around the plot and the controls (an allowance for the style's).
constexpr int LayoutMargins = 12;

} // namespace

QRect PlotWindow::PlaceBeside(const QRect& other, const QRect& screen, const QSize& minimum, int preferred) {
    const int useful = std::min(std::max(minimum.width(), 600), screen.width());
    QRect r = screen;
    const int right = other.isValid() ? screen.right() - other.right() : 0;
    const int left = other.isValid() ? other.left() - screen.left() : 0;
    if (right >= useful) {
        r.setLeft(other.right() + 1);
    } else if (left >= useful) {
        r.setRight(other.left() - 1);
    } else { // no room beside it: over its left part (the event's details), its right quarter
             // (the commands for a record, the sorts) in view
        const int keep =
            other.isValid() ? other.left() + other.width() * 3 / 4 - screen.left() : screen.width();
        const int width =
            std::max(useful, std::min({std::max(screen.width() * 3 / 5, preferred), keep, screen.width()}));
        r.setRight(screen.left() + width - 1);
    }
    return r;
}

namespace {

// The default printer without a dialog; none when the system has no printer.
std::unique_ptr<QPrinter> DefaultPrinter() {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return nullptr;
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

} // namespace

PlotWindow::PlotWindow(EventDocument& document, FileChooser& chooser, Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), document_(document), chooser_(chooser), dialogs_(dialogs),
      printerFactory_(DefaultPrinter) {
    setObjectName(QStringLiteral("frmPlotObservations"));
    setWindowTitle(tr("Plot occultation observations"));
    createControls();
    createMenus();
    fitModel_ = new FitModel(document_, this);
    fitModel_->setGuard([this](const QString& caption, const std::function<void()>& command) {
        RunCommand(this, dialogs_, caption, command);
    });
    plotView_->setFit(fitModel_);
    scheduler_ = new PlotScheduler(document_, *fitModel_, plotView_->state(), this);
    scheduler_->setGuard([this](const QString& caption, const std::function<void()>& command) {
        RunCommand(this, dialogs_, caption, command);
    });
    scheduler_->setShown([this] { return isVisible(); });
    connect(scheduler_, &PlotScheduler::reductionMade, this, [this] {
        controls_->fitRanges(centre().HalfExtent);
        controls_->showScale();
        plotView_->state().PlotScale = controls_->scale();
        redraw();
    });
    connect(scheduler_, &PlotScheduler::plotDue, this, &PlotWindow::plotNow);
    fitPanel_ =
        new FitPanel(*fitModel_, document_, *this, dialogs_, *controls_->observerView().selectionModel());
    connect(fitPanel_, &FitPanel::marksChanged, this, &PlotWindow::redraw);
    plotView_->setFitMarks([this] { return fitPanel_->marks(); });
    statusBar()->setSizeGripEnabled(false);
    // Which way north and east lie, always in sight: P is measured from north through east.
    viewName_ = new QLabel(this);
    viewName_->setObjectName(QStringLiteral("lblViewName"));
    viewName_->setToolTip(tr("P is measured from north through east."));
    statusBar()->addPermanentWidget(viewName_);
    loadDefaults();
    connectDocument();
    resize(sizeHint().expandedTo(QSize(900, 640)));
}

PlotWindow::~PlotWindow() = default;

int PlotWindow::twipsToPixelsX(double twips) const {
    return qRound(twips * logicalDpiX() / TwipsPerInch);
}
int PlotWindow::twipsToPixelsY(double twips) const {
    return qRound(twips * logicalDpiY() / TwipsPerInch);
}
double PlotWindow::pixelsToTwipsX(int pixels) const {
    return pixels * TwipsPerInch / logicalDpiX();
}
double PlotWindow::pixelsToTwipsY(int pixels) const {
    return pixels * TwipsPerInch / logicalDpiY();
}

// The plot beside its controls: the plot takes all the room the controls leave, the largest
// square that fits, centred; the controls keep their natural width, the observer list taking
// what height is left.
void PlotWindow::createControls() {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* row = new QHBoxLayout(central);
    plotView_ = new PlotView(document_, central);
    connect(plotView_, &PlotView::changed, this, &PlotWindow::redraw);
    connect(plotView_, &PlotView::numbersLeftOutChanged, this, &PlotWindow::showProblems);
    row->addWidget(plotView_, 1);

    controls_ = new PlotControls(document_, central);
    row->addWidget(controls_);
    connect(controls_, &PlotControls::scaleChanged, this, [this](float scale) {
        plotView_->state().PlotScale = scale;
        redraw();
    });
}

void PlotWindow::setLightCurveChecks(const LightCurveChecks* checks) {
    plotView_->setLightCurveChecks(checks);
}

ObserverListModel& PlotWindow::observerList() const {
    return controls_->observerList();
}

const plot::ViewState& PlotWindow::viewState() const {
    return plotView_->state();
}

plot::EllipseTexts PlotWindow::ellipseTexts() const {
    return document_.ellipseTexts();
}

const reduce::Reduction& PlotWindow::reduction() const {
    return document_.reduction();
}

const reduce::Centre& PlotWindow::centre() const {
    return document_.centre();
}

void PlotWindow::connectDocument() {
    connect(&document_, &EventDocument::reduced, this, &PlotWindow::showReduction);
    connect(document_.lineSelection(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { controls_->showLine(current.row()); });
    connect(&document_, &EventDocument::ellipseChanged, this, [this] {
        controls_->showEllipse();
        redraw();
    });
}

void PlotWindow::open(const QRect& beside) {
    if (!shown_) {
        if (!(settings_ && restoreGeometry(settings_->value(GeometryKey).toByteArray())))
            if (const QScreen* s = screen()) {
                // move() places the outer frame, the title bar included; resize() the inside.
                const QRect outer = firstPlace(s->availableGeometry(), beside);
                resize(outer.size() - QSize(0, FrameAllowance));
                move(outer.topLeft());
            }
    }
    show();
    shown_ = true;
    raise();
    activateWindow();
}

// Where the other window leaves no room, as wide as a square plot of the whole height needs.
QRect PlotWindow::firstPlace(const QRect& available, const QRect& beside) const {
    const int chrome = menuBar()->sizeHint().height() + statusBar()->sizeHint().height() + FrameAllowance +
                       2 * LayoutMargins;
    const int square = controls_->sizeHint().width() + available.height() - chrome + 3 * LayoutMargins;
    return PlaceBeside(beside, available, minimumSizeHint(), square);
}

const QImage& PlotWindow::plotImage() {
    scheduler_->flush();
    return plotView_->image();
}

int PlotWindow::numbersLeftOut() {
    scheduler_->flush();
    return plotView_->numbersLeftOut();
}

bool PlotWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate)
        activate();
    if (event->type() == QEvent::Hide && settings_ && shown_)
        settings_->setValue(GeometryKey, saveGeometry());
    return QMainWindow::event(event);
}

// Back at the front, the window reduces and plots only what changed while it was away.
void PlotWindow::activate() {
    setWindowTitle(tr("Plot Observations - ") + chooser_.fileTitle());
    scheduler_->activate();
}

void PlotWindow::reduceAndDraw() {
    scheduler_->reduceNow();
}

// Whoever reduced the document (this window, or the distance sort), the list and the status
// line show the new reduction.
void PlotWindow::showReduction() {
    controls_->showLine(document_.lineSelection()->currentIndex().row());
    showProblems();
}

// The status line says what the reduction could not do; it is empty when all went well.
void PlotWindow::showProblems() {
    QStringList notes = reduce::ProblemTexts(reduction(), reduce::Voice::Window, QString(), fit::Implausible);
    if (const int leftOut = plotView_->numbersLeftOut(); leftOut > 0)
        notes << tr("%1 record numbers are left out for lack of room; zoom in to see them.").arg(leftOut);
    if (notes.isEmpty())
        statusBar()->clearMessage();
    else
        statusBar()->showMessage(notes.join(QLatin1Char(' ')));
}

void PlotWindow::redraw() {
    scheduler_->requestPlot();
}

void PlotWindow::plotNow() {
    plotView_->plot(); // the status line follows the numbers left out
    refreshPathMap();
}
