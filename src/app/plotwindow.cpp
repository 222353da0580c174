#include "app/plotwindow.h"

#include "app/detailview.h"
#include "app/dialogs.h"

#include "app/filechooser.h"
#include "app/fitpanel.h"
#include "app/fixedfont.h"
#include "app/plotwidgets.h"
#include "common/columns.h"
#include "document/eventdocument.h"
#include "obsfile/details.h"

#include <QFrame>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSlider>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>
#include <numeric>

namespace {

// The status note for a series file that was not used: what was wrong with it, and what the
// plot therefore lacks.
QString DataFileNote(const char* file, astro::DataFileState state, const char* correction) {
    const QString what = state == astro::DataFileState::Missing
                             ? QStringLiteral("is missing")
                             : QString::fromLatin1(astro::DataFileStateText(state));
    return QStringLiteral("The data file %1 %2: no %3 was applied.")
        .arg(QLatin1String(file), what, QLatin1String(correction));
}

constexpr double TwipsPerInch = 1440.0;
constexpr double BoxWidth = 660.0; // twips

// The font, made smaller when needed so that `text` fits `width` pixels.
QFont FittingFont(QFont font, const QString& text, int width) {
    while (QFontMetrics(font).horizontalAdvance(text) > width && font.pointSizeF() > 6.0)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    return font;
}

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
    setWindowTitle(QStringLiteral("Plot occultation observations"));
    createControls();
    createMenus();
    fitPanel_ = new FitPanel(document_, *this, dialogs_);
    connect(fitPanel_, &FitPanel::marksChanged, this, &PlotWindow::redraw);
    statusBar()->setSizeGripEnabled(false);
    // Which way north and east lie, always in sight: P is measured from north through east.
    lblViewName = new QLabel(this);
    lblViewName->setObjectName(QStringLiteral("lblViewName"));
    lblViewName->setToolTip(QStringLiteral("P is measured from north through east."));
    statusBar()->addPermanentWidget(lblViewName);
    loadDefaults();
    connectDocument();
    connectPlotArea();
    // The starting size (9360 by 6615 twips) is the outer size, but the frame is not known
    // before the window is shown.
    // Centred now, for when the window that opens maximized is restored (moving a shown,
    // maximized window would end its maximized state).
    resize(twipsToPixelsX(9360), twipsToPixelsY(6615));
    if (const QScreen* s = screen()) {
        QRect frame = geometry();
        frame.moveCenter(s->availableGeometry().center());
        move(frame.topLeft());
    }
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

void PlotWindow::place(QWidget* w, double x, double y, double width, double height) {
    w->setGeometry(twipsToPixelsX(x), twipsToPixelsY(y), twipsToPixelsX(width), twipsToPixelsY(height));
}

void PlotWindow::createControls() {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    central->installEventFilter(this);
    picPlot = new PlotArea(central);
    picPlot->setObjectName(QStringLiteral("picPlot"));
    place(picPlot, 120, 120, 6375, 6375);

    Frame1 = new QFrame(central);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setAutoFillBackground(true); // opaque where a narrow window lets it overlap the plot
    place(Frame1, 6600, 0, 2655, 6495);

    // In the order of document::EllipseBox.
    struct Box {
        const char* name;
        const char* caption;
        double y;
        int minimum, maximum;
    };
    const Box boxes[] = {
        {"txtX", "Center X", 360, -900, 900},          {"txtY", "Center Y", 780, -900, 900},
        {"txtMajor", "Major Axis (km)", 1380, 0, 999}, {"txtMinor", "Minor Axis (km)", 1860, 0, 999},
        {"txtPA", "Orientation", 2580, 0, 180},
    };
    QFont bold = font();
    bold.setBold(true);
    for (int i = 0; i < 5; ++i) {
        const Box& b = boxes[i];
        auto* label = new QLabel(QString::fromLatin1(b.caption), Frame1);
        place(label, 0, b.y, 1500, 285);
        label->setFont(FittingFont(bold, label->text(), label->width()));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        const auto which = document::EllipseBox(i);
        auto* box = new QLineEdit(document::EllipseText(document_.ellipseTexts(), which), Frame1);
        box->setObjectName(QString::fromLatin1(b.name));
        // Wider than a box of 375 twips, which leaves no room for "-900" in today's fonts.
        place(box, 1560, b.y, BoxWidth, 285);
        ellipseBoxes_[i] = box;
        UpDown[i] = new SpinControl(box, b.minimum, b.maximum, 1, Frame1);
        UpDown[i]->setObjectName(QStringLiteral("UpDown%1").arg(i + 1));
        UpDown[i]->setWrapping(which == document::EllipseBox::PA); // 180 is 0 again
        place(UpDown[i], 1560 + BoxWidth, b.y, 240, 285);
        // Typed or stepped by the spin control, each change is a document edit; the edits of one
        // visit of the box are one command.
        connect(box, &QLineEdit::textChanged, this,
                [this, which](const QString& text) { document_.setEllipseText(which, text, ellipseVisit_); });
        box->installEventFilter(this);
    }

    auto* scaleLabel = new QLabel(QStringLiteral("Plot Scale"), Frame1);
    scaleLabel->setFont(bold);
    place(scaleLabel, 120, 3000, 2415, 255);
    SliderMag = new QSlider(Qt::Horizontal, Frame1);
    SliderMag->setObjectName(QStringLiteral("SliderMag"));
    SliderMag->setRange(0, 200);
    place(SliderMag, 120, 3300, 2415, 270);
    lblMag = new QLabel(Frame1);
    lblMag->setObjectName(QStringLiteral("lblMag"));
    lblMag->setAlignment(Qt::AlignCenter);
    place(lblMag, 120, 3600, 2415, 255);
    connect(SliderMag, &QSlider::valueChanged, this, &PlotWindow::sliderChanged);

    lstObservers = new QListWidget(Frame1);
    lstObservers->setObjectName(QStringLiteral("lstObservers"));
    lstObservers->setFont(FixedPitchFont(8.25));
    place(lstObservers, 60, 4500, 2535, 1740);
}

QAction* PlotWindow::item(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut,
                          void (PlotWindow::*handler)()) {
    QAction* action = menu ? menu->addAction(caption) : menuBar()->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(shortcut);
    connect(action, &QAction::triggered, this, [this, action, handler] {
        RunCommand(this, dialogs_, action->text(), [this, handler] { (this->*handler)(); });
    });
    return action;
}

void PlotWindow::createMenus() {
    createFileMenu();
    QMenu* colour = menuBar()->addMenu(QStringLiteral("&Colour...     "));
    colour->setObjectName(QStringLiteral("mnuColour"));
    mnuPlotColour = item(colour, "mnuPlotColour", QStringLiteral("&1  Plot in Colour"), {},
                         &PlotWindow::plotColourClicked);
    mnuPlotBW =
        item(colour, "mnuPlotBW", QStringLiteral("&2  Plot in B&&W"), {}, &PlotWindow::plotColourClicked);
    colour->addSeparator()->setObjectName(QStringLiteral("mnuSpace1"));
    mnuPrintColour = item(colour, "mnuPrintColour", QStringLiteral("&3  Print in colour"), {},
                          &PlotWindow::printColourClicked);
    mnuPrintBW =
        item(colour, "mnuPrintBW", QStringLiteral("&4  Print in B&&W"), {}, &PlotWindow::printColourClicked);

    QMenu* with = menuBar()->addMenu(QStringLiteral("&With plot...     "));
    with->setObjectName(QStringLiteral("mnuWith"));
    mnuPlotMarkers =
        item(with, "mnuPlotMarkers", QStringLiteral("Show Event markers"), {}, &PlotWindow::toggleMarkers);
    mnuShowObserver = item(with, "mnuShowObserver", QStringLiteral("Show Observer no."), {},
                           &PlotWindow::toggleObserverNumbers);
    mnuStarPath =
        item(with, "mnuStarPath", QStringLiteral("Show star paths"), {}, &PlotWindow::toggleStarPaths);
    mnuDrawInverse =
        item(with, "mnuDrawInverse", QStringLiteral("Show paths as Inverse"), {}, &PlotWindow::toggleInverse);
    mnuShowEllipse =
        item(with, "mnuShowEllipse", QStringLiteral("Show best-fit ellipse"), {}, &PlotWindow::toggleEllipse);
    // What the record details add: the tracks and the error bars.
    with->addActions(DetailViewActions(this, view_, [this] { redraw(); }));
    item(with, "mnuCopy", QStringLiteral("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C), &PlotWindow::copyPlot);
    item(with, "mnuPrint", QStringLiteral("&Print"), QKeySequence(Qt::CTRL | Qt::Key_P),
         &PlotWindow::printPlot);
    // Ctrl+S and Ctrl+O are the event's Save and Open, in this window as in the recording window.
    item(with, "mnuSave", QStringLiteral("&Save"), {}, &PlotWindow::savePlot);
    with->addSeparator()->setObjectName(QStringLiteral("mnuSpace2"));
    item(with, "mnuCopyList", QStringLiteral("Copy Observer List"),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), &PlotWindow::copyObserverList);

    createViewMenu();
    item(nullptr, "mnuHelp", QStringLiteral("&Help    "), {}, &PlotWindow::help);
    item(nullptr, "mnuExit", QStringLiteral("E&xit"), {}, &PlotWindow::exitWindow);

    for (QAction* a : {mnuPlotColour, mnuPlotBW, mnuPrintColour, mnuPrintBW, mnuPlotMarkers, mnuShowObserver,
                       mnuStarPath, mnuDrawInverse, mnuShowEllipse})
        a->setCheckable(true);
}

// Load: the view state and the check marks of a new window.
void PlotWindow::loadDefaults() {
    view_ = plot::ViewState{};
    mnuPlotColour->setChecked(view_.PlotInColour);
    mnuPlotBW->setChecked(!view_.PlotInColour);
    mnuPrintColour->setChecked(view_.PrintInColour);
    mnuPrintBW->setChecked(false);
    mnuPlotMarkers->setChecked(view_.ShowEventMarkers);
    mnuShowObserver->setChecked(view_.ShowObserverNumbers);
    mnuStarPath->setChecked(view_.ShowStarPaths);
    mnuDrawInverse->setChecked(view_.DrawInverse);
    mnuShowEllipse->setChecked(view_.ShowEllipse);
    // The window's reading aids are on from the start (the drawing's defaults are the designed
    // plot, which the plot files keep).
    for (QAction* aid : {mnuScaleBar, mnuArrows, mnuVisibleMarkers, mnuPlaceNumbers})
        aid->setChecked(true);
    mnuSkyView->setChecked(false);
    lblViewName->setText(ViewName(false));
    QSignalBlocker quiet(SliderMag); // no redraw before the first reduction
    SliderMag->setValue(100);
}

plot::EllipseTexts PlotWindow::ellipseTexts() const {
    const document::EllipseTexts& e = document_.ellipseTexts();
    return {e.X, e.Y, e.Major, e.Minor, e.PA};
}

const reduce::Reduction& PlotWindow::reduction() const {
    return document_.reduction();
}

const reduce::Centre& PlotWindow::centre() const {
    return document_.centre();
}

// The rows of the last reduction; the document's list may have changed since.
int PlotWindow::rowCount() const {
    return int(document_.reduction().ChordX.size());
}

void PlotWindow::connectDocument() {
    connect(&document_, &EventDocument::reduced, this, &PlotWindow::showReduction);
    connect(&document_, &EventDocument::eventTextsChanged, this, &PlotWindow::scheduleReduction);
    connect(&document_, &EventDocument::linesChanged, this, &PlotWindow::scheduleReduction);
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

// A change of the event or the lines while the plot is shown is reduced once, on the next turn
// of the event loop, however many changes came in this one.
void PlotWindow::scheduleReduction() {
    if (!isVisible() || reductionPending_)
        return;
    reductionPending_ = true;
    QTimer::singleShot(0, this, [this] {
        reductionPending_ = false;
        if (isVisible())
            reduceAndDraw();
    });
}

void PlotWindow::open() {
    if (!shown_)
        showMaximized();
    else
        show();
    shown_ = true;
    raise();
    activateWindow();
}

const QImage& PlotWindow::plotImage() const {
    return picPlot->image();
}

bool PlotWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate)
        activate();
    return QMainWindow::event(event);
}

// The menu's Ctrl+C copies the plot even while an ellipse box has the focus: the box would
// otherwise claim the key for copying its own text.
bool PlotWindow::eventFilter(QObject* watched, QEvent* event) {
    // The central area changes width when a docked panel is shown, hidden or resized.
    if (watched == centralWidget() && event->type() == QEvent::Resize)
        applyResizeRules();
    if (event->type() == QEvent::FocusIn && qobject_cast<QLineEdit*>(watched))
        ++ellipseVisit_;
    if (event->type() == QEvent::ShortcutOverride && qobject_cast<QLineEdit*>(watched)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_C))
            return true; // not accepted: the shortcut goes to the menu
    }
    return QMainWindow::eventFilter(watched, event);
}

void PlotWindow::activate() {
    setWindowTitle(QStringLiteral("Plot Observations - ") + chooser_.fileTitle());
    reduceAndDraw();
}

// Also run from the event loop (activation, a change of the document), so it is a command of its
// own as to an allocation failure.
void PlotWindow::reduceAndDraw() {
    RunCommand(this, dialogs_, QStringLiteral("Plot"), [this] {
        {
            const QScopedValueRollback<bool> reducing(reducing_, true);
            document_.reduce(); // fills the observer list and the status line
        }
        view_.ToPrinter = false;
        updateBoxRanges();
        sliderChanged();
        view_.PlotSuspended = false;
        redraw();
    });
}

// Whoever reduced the document (this window, or the distance sort), the list and the status
// line show the new reduction.
void PlotWindow::showReduction() {
    fillObserverList();
    showSelection(document_.lineSelection()->currentIndex().row());
    showProblems();
    if (!reducing_)
        redraw();
}

// The observers sorted as text, each ticked when its record is used in the fit (no fit=no) and
// holding its line's row in ObserverRowRole. The states are set before the items join the list,
// so filling it emits no itemChanged.
void PlotWindow::fillObserverList() {
    const QStringList& observers = reduction().Observers;
    std::vector<int> rows(size_t(observers.size()));
    std::iota(rows.begin(), rows.end(), 0);
    std::stable_sort(rows.begin(), rows.end(),
                     [&](int a, int b) { return common::CompareByCode(observers[a], observers[b]) < 0; });
    lstObservers->clear();
    for (const int row : rows) {
        auto* item = new QListWidgetItem(observers[row]);
        item->setData(ObserverRowRole, row);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The reduction has read the details already; a line of megabytes is not read again.
        item->setCheckState(reduce::DetailsOf(reduction(), row).useInFit ? Qt::Checked : Qt::Unchecked);
        lstObservers->addItem(item);
    }
}

// The status line says what the reduction could not do; it is empty when all went well.
void PlotWindow::showProblems() {
    const reduce::Problems& p = reduction().problems;
    QStringList notes;
    if (p.unusableDate)
        notes << QStringLiteral("The event's year or month cannot be used: no chord was reduced.");
    if (p.unusableStarPlace)
        notes << QStringLiteral("The star's position and the event date give no usable apparent place: no "
                                "chord was reduced.");
    if (p.parallaxTooSmall)
        notes << QStringLiteral("The parallax is too small: the asteroid's motion cannot be computed.");
    else if (p.unusableParallax)
        notes << QStringLiteral("The parallax does not read above 0: the chords are drawn without the "
                                "asteroid's motion.");
    if (p.unusableEndPoints)
        notes << QStringLiteral("Some times, heights or motions are far beyond any real value: those ends "
                                "are left out.");
    if (p.missingNutationFile)
        notes << DataFileNote("moon/nutation.dat", p.nutationFile, "nutation");
    if (p.missingEarthFile)
        notes << DataFileNote("planets/earth.dat", p.earthFile, "aberration");
    if (numbersLeftOut_ > 0)
        notes << QStringLiteral("%1 record numbers are left out for lack of room; zoom in to see them.")
                     .arg(numbersLeftOut_);
    if (notes.isEmpty())
        statusBar()->clearMessage();
    else
        statusBar()->showMessage(notes.join(QLatin1Char(' ')));
}

plot::ViewState PlotWindow::drawnView() const {
    plot::ViewState view = view_;
    view.Fit = fitPanel_->marks();
    return view;
}

int PlotWindow::drawOn(QPainter& painter, const QRectF& target) {
    return plot::Plot(painter, target, drawnView(), reduction(), centre(), ellipseTexts(), rowCount())
        .numbersLeftOut;
}

void PlotWindow::redraw() {
    if (view_.PlotSuspended || view_.ToPrinter)
        return;
    int leftOut = 0;
    picPlot->redraw([&](QPainter& painter, const QRectF& target) { leftOut = drawOn(painter, target); });
    if (leftOut != numbersLeftOut_) {
        numbersLeftOut_ = leftOut;
        showProblems();
    }
}

void PlotWindow::sliderChanged() {
    const int v = SliderMag->value();
    view_.PlotScale = v > 100 ? float(v / 100.0) : float(100.0 / (200 - v));
    lblMag->setText(QStringLiteral("x ") + QLocale::system().toString(view_.PlotScale, 'f', 2));
    redraw();
}

void PlotWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    applyResizeRules();
}

// The layout follows the outer size in twips; a window smaller than 3000 by 1200 twips keeps
// its layout and is not redrawn.
void PlotWindow::applyResizeRules() {
    const QSize outer = frameGeometry().size();
    const double width = pixelsToTwipsX(outer.width());
    const double height = pixelsToTwipsY(outer.height());
    if (width < 3000 || height < 1200)
        return;
    // A docked panel (the fit's) narrows the central area: the frame of boxes keeps the designed
    // distance from the central area's right edge and the plot stays clear of it. Without one
    // the central area is as wide as the window and this is the designed layout.
    const double docked = pixelsToTwipsX(this->width() - centralWidget()->width());
    const double frameX = width - 2880 - docked;
    Frame1->move(twipsToPixelsX(frameX), Frame1->y());
    const double plotHeight = height - 930;
    const double side = docked > 0 ? std::min(plotHeight, frameX - 180) : plotHeight;
    picPlot->resize(twipsToPixelsX(side), twipsToPixelsY(side));
    if (plotHeight > 6494) {
        Frame1->resize(Frame1->width(), twipsToPixelsY(plotHeight + 120));
        lstObservers->resize(lstObservers->width(), twipsToPixelsY(plotHeight - 4400));
    }
    redraw();
}
