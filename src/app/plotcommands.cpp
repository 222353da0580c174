// The plot window's menu commands: Copy, Print, Save, Copy Observer
// List, Help and Exit.
#include "app/dialogs.h"
#include "app/filechooser.h"
#include "app/fitpanel.h"
#include "app/fixedfont.h"
#include "app/helpwindow.h"
#include "app/plotcontrols.h"
#include "app/plotview.h"
#include "app/plotwindow.h"

#include "document/eventdocument.h"
#include "document/fitmodel.h"
#include "document/observerlistmodel.h"
#include "plot/plotfile.h"
#include "results/resultsreport.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPrinter>
#include <QTextOption>

#include <algorithm>

namespace {
// Characters between the tab stops of the printed residuals.
constexpr int FigureTabStop = 14;
} // namespace

// The screen plot as last drawn, at the plot area's size.
void PlotWindow::copyPlot() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setImage(plotImage());
}

// One page on the default printer, without a dialog. The screen plot is left as it is.
// Print...: the printer dialog first, on the default printer; the job is named after the event.
void PlotWindow::printWithDialog() {
    const std::unique_ptr<QPrinter> printer = printerFactory_();
    if (!printer) {
        offerPdfInstead(tr("The plot cannot be printed: no printer is installed."));
        return;
    }
    printer->setDocName(reduction().EventTitle.trimmed());
    if (dialogs_.setUpPrinter(this, *printer))
        printOn(*printer);
}

// Print to default printer: straight to it, as the plot window always printed.
void PlotWindow::printPlot() {
    const std::unique_ptr<QPrinter> printer = printerFactory_();
    if (!printer) {
        offerPdfInstead(tr("The plot cannot be printed: no printer is installed."));
        return;
    }
    printer->setDocName(reduction().EventTitle.trimmed());
    printOn(*printer);
}

void PlotWindow::printOn(QPrinter& printer) {
    QPrinter* const target = &printer;
    plotView_->state().ToPrinter = true;
    QPainter painter;
    bool printed = painter.begin(target);
    if (printed) {
        drawPage(painter, QRectF(0, 0, target->width(), target->height()));
        printed = painter.end(); // ends the document, which sends the page
    }
    plotView_->state().ToPrinter = false;
    if (!printed) {
        const QString name =
            target->printerName().isEmpty() ? target->outputFileName() : target->printerName();
        offerPdfInstead(tr("The plot could not be printed: the printer %1 refused the page.").arg(name));
    }
}

QString PlotWindow::printedFigures() const {
    if (!printFitFigures_->isChecked() || !fitModel_->stands())
        return QString();
    return fitPanel_->summaryText() + QStringLiteral("\n\n") +
           fitPanel_->residualsText().replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed();
}

// The figures in a small fixed-pitch font under the plot, the residuals' columns at tab stops;
// they take what height they need, up to half the page, and the plot the rest.
QRectF PlotWindow::drawPage(QPainter& painter, const QRectF& page) {
    const QString figures = printedFigures();
    if (figures.isEmpty()) {
        plotView_->draw(painter, page);
        return page;
    }
    const QFont font = FixedPitchFont(8.0);
    painter.setFont(font);
    const QFontMetricsF metrics(font, painter.device());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTabStopDistance(metrics.horizontalAdvance(QLatin1Char('0')) * FigureTabStop);
    const double gap = metrics.height();
    const QRectF room(page.left(), page.top(), page.width(), page.height() / 2);
    const double height = std::min(room.height(), painter.boundingRect(room, figures, option).height());
    const QRectF plotArea(page.left(), page.top(), page.width(), page.height() - height - gap);
    plotView_->draw(painter, plotArea);
    const QRectF text(page.left(), plotArea.bottom() + gap, page.width(), height);
    painter.save();
    painter.setClipRect(text);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(text, figures, option);
    painter.restore();
    return plotArea;
}

// Printing failed: the same page can go into a PDF file the user names.
void PlotWindow::offerPdfInstead(const QString& reason) {
    const QString question = reason + tr("\r\nSave the page as a PDF file instead?");
    if (dialogs_.message(this, Dialogs::Icon::Exclamation, question, Dialogs::Yes | Dialogs::No,
                         Dialogs::Yes) != Dialogs::Yes)
        return;
    Dialogs::FileRequest request;
    request.title = tr("Specify file to save the page");
    request.filter = tr("PDF file (*.pdf)");
    request.initialFolder = chooser_.exportFolder(FileChooser::Export::Page);
    request.forSaving = true;
    request.confirmOverwrite = true;
    const std::optional<QString> path = dialogs_.chooseFile(this, request);
    if (!path)
        return;
    if (const auto error = plot::WritePdfPage(*path, plotView_->drawnView(), reduction(), centre(),
                                              ellipseTexts(), plotView_->rowCount()))
        dialogs_.message(this, Dialogs::Icon::Exclamation, *error, Dialogs::Ok, Dialogs::Ok);
    else
        chooser_.rememberExport(FileChooser::Export::Page, *path);
}

// The plot area's image as a Windows bitmap, under exactly the name chosen.
void PlotWindow::savePlot() {
    if (!chooser_.show(this, FileChooser::Use::SaveBitmap))
        return;
    if (const auto error = plot::WriteImageFile(plotImage(), chooser_.fileName(), "BMP"))
        dialogs_.message(this, Dialogs::Icon::Exclamation, *error, Dialogs::Ok, Dialogs::Ok);
}

// The records of the observer list in its order, each with its number, name, position and
// times in columns under a header (results::ObserverListText); nothing for an empty list.
void PlotWindow::copyObserverList() {
    QStringList lines;
    const QStringList& all = document_.lines();
    const ObserverListModel& observers = controls_->observerList();
    for (int i = 0; i < observers.rowCount(); ++i)
        if (const int row = observers.lineRow(observers.index(i, 0)); row >= 0 && row < all.size())
            lines << all[row];
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(lines.isEmpty() ? QString() : results::ObserverListText(lines));
}

// Help sends F1, as if the user had pressed it; F1 opens the program's guide.
void PlotWindow::help() {
    QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier));
}

void PlotWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_F1) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    HelpWindow::ShowFor(helpWindow_, this);
}

// Exit only hides the window: its view state, slider and boxes stay for the next Plot.
void PlotWindow::exitWindow() {
    hide();
}
