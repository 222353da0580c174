#include "app/dialogs.h"
#include "app/filechooser.h"
#include "app/plotwindowlink.h"
#include "app/recordwindow.h"

#include "astro/astro.h"
#include "common/dataroot.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessarc"));
    QApplication::setDesktopFileName(QStringLiteral("tessarc"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/tessarc.svg")));

    const QString dataRoot = common::ProgramDataRoot();
    astro::DataRoot = dataRoot.toStdString();

    QtDialogs dialogs;
    FileChooser chooser(dialogs);
    frmRecordObservation window(dialogs, chooser);
    window.setDataRoot(dataRoot);

    // The plot window is created on first use, by the Plot command or a distance sort.
    PlotWindowLink plotLink(window, chooser, dialogs);
    window.setPlotLink(&plotLink);

    // Exit has asked its question by now; the loop ends even while the plot window is open.
    QObject::connect(&window, &frmRecordObservation::exited, &app, [] { QCoreApplication::exit(0); });
    window.show();
    return app.exec();
}
