#include "app/commandline.h"
#include "app/dialogs.h"
#include "app/filechooser.h"
#include "app/filecontroller.h"
#include "app/lightcurvecommands.h"
#include "app/plotwindow.h"
#include "app/recentfiles.h"
#include "app/recordwindow.h"

#include "astro/astro.h"
#include "common/dataroot.h"
#include "common/version.h"
#include "document/eventdocument.h"
#include "i18n/translator.h"

#include <QApplication>
#include <QIcon>
#include <QSettings>

#include <cstdio>
#include <memory>

int main(int argc, char* argv[]) {
    // Answered before the application exists, so that they need no display.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (const std::optional<QString> text = InfoOptionText(args)) {
        std::fputs(qUtf8Printable(*text), stdout);
        return 0;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessarc"));
    QApplication::setApplicationVersion(QLatin1String(common::Version));
    QApplication::setDesktopFileName(QStringLiteral("org.tessarc.Tessarc"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/tessarc.svg")));
    // Before the first window, so that every caption is read through it. Without a translation
    // for the system's language the texts stay as they are.
    InstallTranslator(app);

    const QString dataRoot = common::ProgramDataRoot();

    QtDialogs dialogs;
    FileChooser chooser(dialogs);
    EventDocument document;
    document.setDataSet(astro::DataSet(dataRoot.toStdString()));
    RecordWindow window(document, dialogs, chooser);
    window.files()->setDataRoot(dataRoot);
    QSettings settings;
    RecentFiles recent(settings);
    window.files()->setRecentFiles(&recent);

    // The plot window is created on the first Plot command, a top-level window of its own.
    std::unique_ptr<PlotWindow> plotWindow;
    QObject::connect(&window, &RecordWindow::plotRequested, &app, [&] {
        if (!plotWindow) {
            plotWindow = std::make_unique<PlotWindow>(document, chooser, dialogs);
            plotWindow->addEventFileActions(window.eventFileActions());
            plotWindow->setSettings(&settings);
            plotWindow->setLightCurveChecks(window.lightCurves()->checks());
        }
        plotWindow->open(window.frameGeometry());
    });

    // Exit has asked its question by now; the loop ends even while the plot window is open.
    QObject::connect(&window, &RecordWindow::exited, &app, [] { QCoreApplication::exit(0); });
    window.show();
    // QApplication has taken its own options out of argv; the rest are given as their bytes,
    // so that a name the window cannot use is told apart from one it can.
    QByteArrayList fileArgs;
    for (int i = 1; i < argc; ++i)
        fileArgs << QByteArray(argv[i]);
    RunCommand(&window, dialogs, QCoreApplication::translate("main", "Open"),
               [&] { window.files()->openCommandLine(fileArgs); });
    return app.exec();
}
