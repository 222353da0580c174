#pragma once

#include "scripteddialogs.h"

#include "app/filechooser.h"
#include "app/recordwindow.h"
#include "obsfile/obsfile.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

// A recording window with scripted dialogs, and short ways to reach its controls by name.
struct RecordWindowFixture {
    ScriptedDialogs dialogs;
    FileChooser chooser{dialogs};
    std::unique_ptr<frmRecordObservation> window = std::make_unique<frmRecordObservation>(dialogs, chooser);

    QLineEdit* box(const char* name) const { return window->findChild<QLineEdit*>(QLatin1String(name)); }
    QListWidget* list() const { return window->findChild<QListWidget*>(QStringLiteral("lstObs")); }
    QPushButton* button(const char* name) const {
        return window->findChild<QPushButton*>(QLatin1String(name));
    }
    void type(const char* name, const QString& text) const { box(name)->setText(text); }

    /// Shows the window and waits until it has the focus, so that focus events arrive.
    bool showActive() const {
        window->show();
        window->activateWindow();
        return QTest::qWaitForWindowActive(window.get());
    }

    void addObserver(const QString& name, const QString& longD = QString()) const {
        type("txtName", name);
        type("txtLongD", longD);
        window->addRecord();
    }

    QStringList lines() const { return window->observationLines(); }

    /// A file in a scratch folder of this fixture.
    QString path(const QString& name) const { return scratch.filePath(name); }

    /// Writes a file with these lines and opens it in the window, as the user would: afterwards
    /// DataChanged is False and the first line is selected.
    void open(const QStringList& lines, const QString& header = QString(),
              const QString& name = "event.OBS") {
        obsfile::ObservationFile file;
        file.headerLine = header;
        file.lines = lines;
        QString error;
        QVERIFY2(obsfile::WriteObservationFile(path(name), file, &error), qPrintable(error));
        dialogs.choose(path(name));
        window->openFile();
        QCOMPARE(window->obsFileName(), path(name));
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
