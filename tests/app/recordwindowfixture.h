#pragma once

#include "scripteddialogs.h"

#include "app/filechooser.h"
#include "app/filecontroller.h"
#include "app/listeditcontroller.h"
#include "app/plotwindow.h"
#include "app/recordwindow.h"
#include "document/eventdocument.h"
#include "obsfile/obsfile.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>
#include <utility>

// A recording window over its own document, with scripted dialogs, and short ways to reach its
// controls by name. The Plot command's requests are counted; a test that wants the plot window
// makes it with plotWindow(). The document reduces with `data` (none: no series files).
struct RecordWindowFixture {
    ScriptedDialogs dialogs;
    FileChooser chooser{dialogs};
    EventDocument document;
    std::unique_ptr<RecordWindow> window = std::make_unique<RecordWindow>(document, dialogs, chooser);
    int plotRequests = 0;
    std::unique_ptr<PlotWindow> plot;

    /// A plot window over the same document, made on first use as the program makes it.
    PlotWindow& plotWindow() {
        if (!plot) {
            plot = std::make_unique<PlotWindow>(document, chooser, dialogs);
            plot->addEventFileActions(window->eventFileActions());
        }
        return *plot;
    }
    /// Goes from the recording window to the plot window, as a click into it does.
    void activatePlot() {
        QEvent leave(QEvent::WindowDeactivate);
        QCoreApplication::sendEvent(window.get(), &leave);
        QEvent e(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&plotWindow(), &e);
    }

    explicit RecordWindowFixture(astro::DataSet data = {}) {
        document.setDataSet(std::move(data));
        QObject::connect(window.get(), &RecordWindow::plotRequested, [this] { ++plotRequests; });
    }

    QLineEdit* box(const char* name) const { return window->findChild<QLineEdit*>(QLatin1String(name)); }
    QListView* list() const { return window->findChild<QListView*>(QStringLiteral("lstObs")); }
    QPushButton* button(const char* name) const {
        return window->findChild<QPushButton*>(QLatin1String(name));
    }
    void type(const char* name, const QString& text) const { box(name)->setText(text); }

    /// The title as the desktop shows it: "[*]" becomes "*" while there are unsaved changes.
    QString title() const {
        QString t = window->windowTitle();
        return t.replace(QStringLiteral("[*]"), window->isWindowModified() ? QStringLiteral("*") : QString());
    }

    int rowCount() const { return list()->model()->rowCount(); }
    int currentRow() const { return list()->currentIndex().isValid() ? list()->currentIndex().row() : -1; }
    bool isSelected(int row) const { return list()->selectionModel()->isRowSelected(row, QModelIndex()); }
    /// Selects a line as a click would: the selection handler runs.
    void selectRow(int row) const {
        list()->selectionModel()->setCurrentIndex(list()->model()->index(row, 0),
                                                  QItemSelectionModel::ClearAndSelect);
    }

    /// Shows the window and waits until it has the focus, so that focus events arrive.
    bool showActive() const {
        window->show();
        window->activateWindow();
        return QTest::qWaitForWindowActive(window.get());
    }

    void addObserver(const QString& name, const QString& longD = QString()) const {
        type("txtName", name);
        type("txtLongD", longD);
        window->listEditing()->addRecord();
    }

    QStringList lines() const { return document.lines(); }

    /// A file in a scratch folder of this fixture.
    QString path(const QString& name) const { return scratch.filePath(name); }

    /// Writes a file with these lines and opens it in the window, as the user would: afterwards
    /// the document is unchanged and the first line is selected.
    void open(const QStringList& lines, const QString& header = QString(),
              const QString& name = "event.OBS") {
        obsfile::ObservationFile file;
        file.headerLine = header;
        file.lines = lines;
        QString error;
        QVERIFY2(obsfile::WriteObservationFile(path(name), file, &error), qPrintable(error));
        dialogs.choose(path(name));
        window->files()->openFile();
        QCOMPARE(document.filePath(), path(name));
    }

    /// A list line: number field and a record with this name (and longitude degrees).
    static QString line(const QString& number, const QString& name, const QString& longD = QString()) {
        obsfile::ObservationRecord r;
        r.Name = name;
        r.LongD = longD;
        return number + obsfile::EncodeObservation(r);
    }

    QTemporaryDir scratch;
};
