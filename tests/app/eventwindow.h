#pragma once

#include "scripteddialogs.h"

#include "app/filechooser.h"
#include "app/plotwindow.h"
#include "document/eventdocument.h"
#include "document/fitmodel.h"

#include <QAction>
#include <QTest>

#include <memory>
#include <utility>

// A plot window over an event opened from a file, with scripted dialogs, as the tests of the
// fit's window begin. The file is opened first, so that a test may edit the document before the
// window is made on first use, as the Plot command makes it.
struct EventWindow {
    ScriptedDialogs dialogs;
    FileChooser chooser{dialogs};
    EventDocument document;

    /// Opens `path`, the document reducing with `data` (none: no series files); a file that
    /// cannot be read ends the test program, whose set-up is broken.
    explicit EventWindow(const QString& path, astro::DataSet data = {}) {
        document.setDataSet(std::move(data));
        QString error;
        if (!document.open(path, &error))
            qFatal("cannot read %s: %s", qPrintable(path), qPrintable(error));
    }
    /// The window, made on first use.
    PlotWindow& window() {
        if (!window_)
            window_ = std::make_unique<PlotWindow>(document, chooser, dialogs);
        return *window_;
    }
    /// The window, the document reduced for it.
    PlotWindow& reduced() {
        PlotWindow& w = window();
        document.reduce();
        return w;
    }
    /// Fit > Fit ellipse: whether the fit ended within the 5 s QTRY_VERIFY waits.
    bool fitFromMenu() {
        window().findChild<QAction*>("mnuFitEllipse")->trigger();
        return QTest::qWaitFor([this] { return !window().fitModel().busy(); });
    }

private:
    std::unique_ptr<PlotWindow> window_;
};
