#pragma once

#include "scripteddialogs.h"
#include "support/testsupport.h"

#include "app/filechooser.h"
#include "app/plotwindow.h"
#include "document/eventdocument.h"
#include "obsfile/fields.h"
#include "obsfile/obsfile.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QUndoStack>

#include <memory>
#include <utility>

// The four-observer example of the reduction tests (one observer without a reappearance).
inline QString ExampleFile() {
    return testsupport::TestData("reduce/event4.OBS");
}

inline QStringList exampleLines() {
    QString error;
    const auto file = obsfile::ReadObservationFile(ExampleFile(), &error);
    return file ? file->lines : QStringList{};
}

// A plot window over a document holding the example event, with scripted dialogs, and its
// controls by name. The window is created on first use, as the Plot command creates it. The
// document reduces with `data` (none: no series files).
struct PlotWindowFixture {
    ScriptedDialogs dialogs;
    FileChooser chooser{dialogs};
    EventDocument document;
    std::unique_ptr<PlotWindow> window;

    explicit PlotWindowFixture(astro::DataSet data = {}) {
        document.setDataSet(std::move(data));
        QString error;
        if (!document.open(ExampleFile(), &error))
            qFatal("cannot read the example event: %s", qPrintable(error));
    }
    PlotWindow& w() {
        if (!window)
            window = std::make_unique<PlotWindow>(document, chooser, dialogs);
        return *window;
    }
    template <class T> T* get(const char* name) { return w().findChild<T*>(QLatin1String(name)); }
    QAction* action(const char* name) { return get<QAction>(name); }
    QLineEdit* box(const char* name) { return get<QLineEdit>(name); }
    void activate() {
        QEvent e(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&w(), &e);
    }
    /// Opens the window as the Plot command does and makes sure it has been activated.
    void openAndActivate() {
        w().open();
        activate();
    }
    QImage image() { return w().plotImage(); }
    /// Gives the window an outer size in twips (the frame is part of the outer size).
    void resizeOuter(int widthTwips, int heightTwips) {
        const QSize frame = w().frameGeometry().size() - w().size();
        w().resize(QSize(w().twipsToPixelsX(widthTwips), w().twipsToPixelsY(heightTwips)) - frame);
    }

    /// Edits of the document, as the recording window would make them.
    void setLines(const QStringList& lines) {
        while (document.lineCount() > 0)
            document.deleteLine(0);
        for (const QString& line : lines)
            document.addLine(line);
    }
    void setEventText(obsfile::EventField field, const QString& text) {
        document.setEventText(int(field), text);
    }
};
