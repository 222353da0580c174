#pragma once

#include "scripteddialogs.h"

#include "app/filechooser.h"
#include "app/recordwindow.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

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
};
