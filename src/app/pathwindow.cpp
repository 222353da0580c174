/*
 * Shows the path map in a window and turns wheel, drag and hover signals from the plot area into
 * changes of a single view. Content arrives through setContent, the view is fitted by resetView or
 * altered by zoomAt and panBy, and redraw passes both to pathmap::Draw. Tool tips and the position
 * label read the same content and view, so they agree with the picture. The flag moved_ chooses
 * between fitting again and merely redrawing when the content or the size changes.
 */
#include "app/pathwindow.h"

#include "app/coastlines.h"
#include "app/plotwidgets.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QToolTip>

#include <cmath>

namespace {

constexpr double ZoomPerNotch = 1.25; // as the plot zooms
constexpr double HitTolerance = 7.0;  // pixels around an observer's dot

QString PlaceText(const astrometry::GroundPoint& g) {
    return QStringLiteral("%1\u00b0 %2, %3\u00b0 %4")
        .arg(std::fabs(g.longitude), 0, 'f', 4)
        .arg(QChar(g.longitude >= 0 ? u'E' : u'W'))
        .arg(std::fabs(g.latitude), 0, 'f', 4)
        .arg(QChar(g.latitude >= 0 ? u'N' : u'S'));
}

} // namespace

PathWindow::PathWindow(QWidget* parent) : QMainWindow(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmPath"));
    setWindowTitle(tr("Path on the Earth"));
    map_ = new PlotArea(this);
    map_->setObjectName(QStringLiteral("picPath"));
    map_->setMinimumSize(320, 240);
    setCentralWidget(map_);
    QMenu* view = menuBar()->addMenu(tr("&View"));
    QAction* reset = view->addAction(tr("Reset view"), this, &PathWindow::resetView);
    reset->setObjectName(QStringLiteral("mnuPathResetView"));
    reset->setShortcut(QKeySequence(Qt::Key_Home));
    QAction* close = view->addAction(tr("Close"), this, &QWidget::close);
    close->setShortcut(QKeySequence::Close);
    place_ = new QLabel(this);
    statusBar()->addPermanentWidget(place_);
    connect(map_, &PlotArea::wheelTurned, this, &PathWindow::zoomAt);
    connect(map_, &PlotArea::dragged, this, &PathWindow::panBy);
    connect(map_, &PlotArea::hovered, this, &PathWindow::hover);
    connect(map_, &PlotArea::pixelRatioChanged, this, &PathWindow::redraw);
    resize(900, 700);
}

// Pointer positions are interpreted against this rectangle, so it has to match the one the map is
// drawn into.
QRectF PathWindow::area() const {
    return QRectF(QPointF(0, 0), QSizeF(map_->size()));
}

void PathWindow::setContent(pathmap::Content content, const QString& title, const QString& note) {
    content_ = std::move(content);
    // The line above replaced the whole content, its shorelines pointer included, so the pointer
    // is set anew on each call. It refers to the shared list, which is not copied.
    if (!coastlines::Shared().empty())
        content_.shorelines = &coastlines::Shared();
    note_ = note;
    // Compared before title_ is overwritten: a new title means another event, for which the user's
    // old view is dropped.
    if (title != title_)
        moved_ = false;
    title_ = title;
    setWindowTitle(title.isEmpty() ? tr("Path on the Earth") : tr("Path on the Earth: %1").arg(title));
    statusBar()->showMessage(note);
    if (!moved_)
        resetView();
    else
        redraw();
}

void PathWindow::resetView() {
    view_ = pathmap::FitView(content_, area().size());
    moved_ = false;
    redraw();
}

// The map's size is known only once shown, and changes with the window: fitted again until the
// user has zoomed or moved it.
void PathWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!moved_)
        resetView();
}

void PathWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (!moved_)
        resetView();
    else
        redraw();
}

void PathWindow::redraw() {
    // The drawing function reads the members through `this` when it runs, rather than holding
    // copies of the content and view.
    map_->redraw(
        [this](QPainter& p, const QRectF& target) { pathmap::Draw(p, target, content_, view_, note_); });
}

const QImage& PathWindow::mapImage() {
    redraw();
    return map_->image();
}

void PathWindow::zoomAt(QPointF position, int angleDelta) {
    // Leaving before moved_ is set lets a turn of zero keep the automatic fitting alive.
    if (angleDelta == 0)
        return;
    // Qt reports 120 for one notch of an ordinary wheel: 120 gives a factor of 1.25, -120 gives
    // 0.8 and 60 about 1.12. As a power, equal turns in and out cancel.
    view_ = pathmap::ZoomedAbout(view_, area(), position, std::pow(ZoomPerNotch, angleDelta / 120.0));
    moved_ = true;
    redraw();
}

void PathWindow::panBy(QPointF delta) {
    view_ = pathmap::PannedBy(view_, delta);
    moved_ = true;
    redraw();
}

QString PathWindow::toolTipAt(QPointF position) const {
    const std::optional<size_t> i = pathmap::ObserverAt(content_, view_, area(), position, HitTolerance);
    if (!i)
        return {};
    const pathmap::Observer& o = content_.observers[*i];
    // Calling an empty std::function throws, so an unset tips_ is tested first. An empty tip falls
    // back to the record number and name.
    const QString tip = tips_ ? tips_(o.row) : QString();
    return tip.isEmpty() ? tr("Record %1: %2").arg(o.label, o.name) : tip;
}

void PathWindow::hover(QPointF position, QPoint global) {
    // The position is shown wherever the pointer is, whether or not an observer lies under it.
    place_->setText(PlaceText(pathmap::FromScreen(view_, area(), position)));
    const QString tip = toolTipAt(position);
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(global, tip, map_);
}
