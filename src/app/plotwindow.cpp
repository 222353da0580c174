#include "app/plotwindow.h"

#include "app/colourmenu.h"
#include "app/dialogs.h"

#include "app/filechooser.h"
#include "app/fitpanel.h"
#include "app/fixedfont.h"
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
        updateBoxRanges();
        sliderChanged();
    });
    connect(scheduler_, &PlotScheduler::plotDue, this, &PlotWindow::plotNow);
    fitPanel_ = new FitPanel(*fitModel_, document_, *this, dialogs_, *observerView_->selectionModel());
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

namespace {

// Wide enough for the whole of "-12345.6": a fitted axis of a large body, or its centre.
int BoxWidthFor(const QLineEdit& box) {
    return box.fontMetrics().horizontalAdvance(QStringLiteral("-12345.6")) +
           2 * box.fontMetrics().averageCharWidth() + 12;
}

} // namespace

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

    sidePanel_ = new QFrame(central);
    sidePanel_->setObjectName(QStringLiteral("Frame1"));
    sidePanel_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    row->addWidget(sidePanel_);
    auto* column = new QVBoxLayout(sidePanel_);
    column->setContentsMargins(0, 0, 0, 0);
    auto* grid = new QGridLayout;
    column->addLayout(grid);

    // In the order of document::EllipseBox.
    struct Box {
        const char* name;
        const char* caption;
        int minimum, maximum;
    };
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
        auto* label = new QLabel(tr(b.caption), sidePanel_);
        label->setFont(bold);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        const auto which = document::EllipseBox(i);
        auto* box = new QLineEdit(document::EllipseText(document_.ellipseTexts(), which), sidePanel_);
        box->setObjectName(QString::fromLatin1(b.name));
        box->setMinimumWidth(BoxWidthFor(*box));
        ellipseBoxes_[i] = box;
        boxSteppers_[i] = new SpinControl(box, b.minimum, b.maximum, 1, sidePanel_);
        boxSteppers_[i]->setObjectName(QStringLiteral("UpDown%1").arg(i + 1));
        boxSteppers_[i]->setWrapping(which == document::EllipseBox::PA); // 180 is 0 again
        boxSteppers_[i]->setFixedHeight(box->sizeHint().height());
        grid->addWidget(label, i, 0);
        grid->addWidget(box, i, 1);
        grid->addWidget(boxSteppers_[i], i, 2);
        // Typed or stepped by the spin control, each change is a document edit; the edits of one
        // visit of the box are one command.
        connect(box, &QLineEdit::textChanged, this,
                [this, which](const QString& text) { document_.setEllipseText(which, text, ellipseVisit_); });
        box->installEventFilter(this);
    }

    auto* scaleLabel = new QLabel(tr("Plot Scale"), sidePanel_);
    scaleLabel->setFont(bold);
    column->addSpacing(8);
    column->addWidget(scaleLabel);
    scaleSlider_ = new QSlider(Qt::Horizontal, sidePanel_);
    scaleSlider_->setObjectName(QStringLiteral("SliderMag"));
    scaleSlider_->setRange(0, 200);
    column->addWidget(scaleSlider_);
    scaleLabel_ = new QLabel(sidePanel_);
    scaleLabel_->setObjectName(QStringLiteral("lblMag"));
    scaleLabel_->setAlignment(Qt::AlignCenter);
    column->addWidget(scaleLabel_);
    connect(scaleSlider_, &QSlider::valueChanged, this, &PlotWindow::sliderChanged);

    observers_ = new ObserverListModel(document_, this);
    observerView_ = new QListView(sidePanel_);
    observerView_->setObjectName(QStringLiteral("lstObservers"));
    observerView_->setFont(FixedPitchFont(8.25));
    observerView_->setModel(observers_);
    column->addWidget(observerView_, 1);
}

void PlotWindow::setLightCurveChecks(const LightCurveChecks* checks) {
    plotView_->setLightCurveChecks(checks);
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
            [this](const QModelIndex& current) { showSelection(current.row()); });
    connect(&document_, &EventDocument::ellipseChanged, this, [this] {
        for (int i = 0; i < document::EllipseBoxCount; ++i) {
            const QString text = document::EllipseText(document_.ellipseTexts(), document::EllipseBox(i));
            if (ellipseBoxes_[i]->text() != text) {
                ellipseBoxes_[i]->setText(text);
                // A number wider than its box (a fitted one) shows its beginning, sign and all.
                ellipseBoxes_[i]->setCursorPosition(0);
            }
        }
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
    const int square = sidePanel_->sizeHint().width() + available.height() - chrome + 3 * LayoutMargins;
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

// The menu's Ctrl+C copies the plot even while an ellipse box has the focus: the box would
// otherwise claim the key for copying its own text.
bool PlotWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && qobject_cast<QLineEdit*>(watched))
        ++ellipseVisit_;
    if (event->type() == QEvent::ShortcutOverride && qobject_cast<QLineEdit*>(watched)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_C))
            return true; // not accepted: the shortcut goes to the menu
    }
    return QMainWindow::eventFilter(watched, event);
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
    showSelection(document_.lineSelection()->currentIndex().row());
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

void PlotWindow::sliderChanged() {
    const int v = scaleSlider_->value();
    plotView_->state().PlotScale = v > 100 ? float(v / 100.0) : float(100.0 / (200 - v));
    scaleLabel_->setText(tr("x %1").arg(QLocale::system().toString(plotView_->state().PlotScale, 'f', 2)));
    redraw();
}

// The observer list's current row is the document's selected line, when the list shows it.
void PlotWindow::showSelection(int row) {
    observerView_->setCurrentIndex(observers_->indexOfLine(row));
}

// The centre boxes reach at least 4 half-extents either way, the axes at least 4 half-extents
// (never below the designed 999), so a large event can be fitted with the spin controls.
void PlotWindow::updateBoxRanges() {
    const double h = centre().HalfExtent;
    const int reach = std::isfinite(h) && h > 0.0 ? int(std::min(std::ceil(4.0 * h), 1.0e6)) : 0;
    boxSteppers_[0]->setRange(-std::max(900, reach), std::max(900, reach));
    boxSteppers_[1]->setRange(-std::max(900, reach), std::max(900, reach));
    boxSteppers_[2]->setRange(0, std::max(999, reach));
    boxSteppers_[3]->setRange(0, std::max(999, reach));
}
