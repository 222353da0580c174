#pragma once

#include "scripteddialogs.h"

#include "app/filechooser.h"
#include "app/observationsource.h"
#include "app/plotwindow.h"
#include "app/plotwindowlink.h"

#include "obsfile/records.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>

// What the recording window would hand over: the event boxes and the list lines.
class FakeSource : public ObservationSource {
public:
    obsfile::EventHeader event;
    QStringList lines;
    obsfile::EventHeader eventTexts() const override { return event; }
    QStringList observationLines() const override { return lines; }
};

// The four-observer example of the reduction tests (one observer without a reappearance).
inline const char* const HeaderLine =
    "(704) Interamnia    2002 714TYC5678   182345.678 -530 12.3 2.345-12.34  4.41";
inline const char* const Lines[] = {
    "  1Anna Berg         113412.5 48 845.0 5202115 7.32211512.87",
    "  2Carl Dorn         12 133.2 475510.412102115 6.95211513.40",
    "  3Eva Falk          1050 5.0 482030.1 3002115     211512.10",
    "  4Gus Hahn          -030 0.0 5128  38  452115 8.10211511.05",
};

inline QStringList exampleLines() {
    QStringList l;
    for (const char* line : Lines)
        l << QString::fromLatin1(line);
    return l;
}

// A plot window over the example event with scripted dialogs, and its controls by name.
struct PlotWindowFixture {
    FakeSource source;
    ScriptedDialogs dialogs;
    FileChooser chooser{dialogs};
    PlotWindowLink link{source, chooser, dialogs};

    PlotWindowFixture() {
        source.event = obsfile::DecodeHeader(QString::fromLatin1(HeaderLine));
        source.lines = exampleLines();
    }
    frmPlotObservations& w() { return link.window(); }
    template <class T> T* get(const char* name) { return w().findChild<T*>(QLatin1String(name)); }
    QAction* action(const char* name) { return get<QAction>(name); }
    QLineEdit* box(const char* name) { return get<QLineEdit>(name); }
    void activate() {
        QEvent e(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&w(), &e);
    }
    /// Opens the window as the Plot command does and makes sure it has been activated.
    void openAndActivate() {
        link.showPlot();
        activate();
    }
    QImage image() { return w().plotImage(); }
    /// Gives the window an outer size in twips (the frame is part of the outer size).
    void resizeOuter(int widthTwips, int heightTwips) {
        const QSize frame = w().frameGeometry().size() - w().size();
        w().resize(QSize(w().twipsToPixelsX(widthTwips), w().twipsToPixelsY(heightTwips)) - frame);
    }
};
