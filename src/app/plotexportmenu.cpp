// The plot window's File menu: the plot and the results written to files.
#include "app/plotexport.h"
#include "app/plotwindow.h"
#include "results/astrometryreport.h"

#include "app/filechooser.h"
#include "app/plotview.h"
#include "document/eventdocument.h"
#include "document/fitmodel.h"
#include "fit/report.h"

#include <QMenu>
#include <QMenuBar>

void PlotWindow::createFileMenu() {
    QMenu* file = fileMenu_ = menuBar()->addMenu(tr("&File     "));
    file->setObjectName(QStringLiteral("mnuPlotFile"));
    item(file, "mnuExportPlot", tr("Export plot\u2026"), QKeySequence(Qt::CTRL | Qt::Key_E),
         [this] { exportPlot(); });
    item(file, "mnuExportResults", tr("Export results\u2026"), {}, [this] { exportResults(); });
    item(file, "mnuExportAstrometry", tr("Export astrometry (ADES)\u2026"), {},
         [this] { exportAstrometry(); });
    item(file, "mnuExportPath", tr("Export path\u2026"), {}, [this] { exportPath(); });
}

void PlotWindow::addEventFileActions(const QList<QAction*>& actions) {
    QAction* first = fileMenu_->actions().value(0);
    fileMenu_->insertActions(first, actions);
    fileMenu_->insertSeparator(first);
}

// The view the user sees: the window's view state and ellipse, at the plot area's side unless
// another is chosen.
void PlotWindow::exportPlot() {
    plotexport::PlotView view;
    view.view = plotView_->drawnView();
    view.ellipse = ellipseTexts();
    view.reduction = &reduction();
    view.centre = &centre();
    view.rowCount = plotView_->rowCount();
    view.side = plotView_->side();
    if (const auto written =
            plotexport::ExportPlot(this, dialogs_, chooser_.exportFolder(FileChooser::Export::Plot), view))
        chooser_.rememberExport(FileChooser::Export::Plot, *written);
}

namespace {

// Whether the boxes draw the ellipse of `fit`: each box read as the plot reads it, against the
// fit's box text.
bool boxesHold(const fit::Result& fit, const reduce::Centre& centre, const plot::EllipseTexts& boxes) {
    const QStringList t = fit::BoxTexts(fit::BoxValues(fit.ellipse, centre.CentreX, centre.CentreY));
    const plot::EllipseValues fitted = plot::ReadEllipse(plot::EllipseTexts::FromList(t));
    const plot::EllipseValues shown = plot::ReadEllipse(boxes);
    return fitted.X0 == shown.X0 && fitted.Y0 == shown.Y0 && fitted.a == shown.a && fitted.b == shown.b &&
           fitted.pa == shown.pa;
}

} // namespace

// The results carry the fit panel's last fit when it succeeded and the boxes still draw its
// ellipse: a box typed over since, or a change of the observations that moved the centre of
// the ends without a refit, leaves the fit out.
std::optional<fit::Report> PlotWindow::shownFit() const {
    const fit::Result& result = fitModel_->result();
    if (!result.ok || !boxesHold(result, centre(), ellipseTexts()))
        return std::nullopt;
    fit::Report fitted = fitModel_->report();
    results::AttachAstrometry(
        fitted, results::AstrometryOf(document_.data().dataSet(), document_.data().headerLine(),
                                      document_.eventTexts(), document_.lines(), reduction(), result));
    return fitted;
}

void PlotWindow::exportResults() {
    const std::optional<fit::Report> fitted = shownFit();
    const results::ResultsInput input{document_.eventTexts(), document_.lines(), &reduction(), &centre(),
                                      fitted ? &*fitted : nullptr};
    if (const auto written = plotexport::ExportResults(
            this, dialogs_, chooser_.exportFolder(FileChooser::Export::Results), input))
        chooser_.rememberExport(FileChooser::Export::Results, *written);
}
