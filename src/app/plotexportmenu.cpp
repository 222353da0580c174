// The plot window's File menu: the plot and the results written to files.
#include "app/plotexport.h"
#include "app/plotwindow.h"

#include "app/filechooser.h"
#include "app/plotwidgets.h"
#include "document/eventdocument.h"

#include <QMenu>
#include <QMenuBar>

void PlotWindow::createFileMenu() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File     "));
    file->setObjectName(QStringLiteral("mnuPlotFile"));
    item(file, "mnuExportPlot", QStringLiteral("Export plot\u2026"), {}, &PlotWindow::exportPlot);
    item(file, "mnuExportResults", QStringLiteral("Export results\u2026"), {}, &PlotWindow::exportResults);
}

// The view the user sees: the window's view state and ellipse, at the plot area's side unless
// another is chosen.
void PlotWindow::exportPlot() {
    plotexport::PlotView view;
    view.view = view_;
    view.ellipse = ellipseTexts();
    view.reduction = &reduction();
    view.centre = &centre();
    view.rowCount = rowCount();
    view.side = picPlot->width();
    plotexport::ExportPlot(this, dialogs_, chooser_.initialFolder(), view);
}

void PlotWindow::exportResults() {
    const import::ResultsInput input{document_.eventTexts(), document_.lines(), &reduction(), &centre(), {}};
    plotexport::ExportResults(this, dialogs_, chooser_.initialFolder(), input);
}
