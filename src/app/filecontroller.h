#pragma once

#include "app/dialogs.h"
#include "obsfile/fields.h"

#include <QByteArrayList>
#include <QObject>
#include <QString>
#include <QStringList>

class EventDocument;
class FileChooser;
class QWidget;
class RecentFiles;

// The recording window's file commands: New, Open, Open Recent, the file named on the command
// line, Save, Save As and Exit, with the unsaved-changes question before whatever would drop
// typed work, and where the choosers start. It holds the document, the dialogs and the file
// chooser, not the window's widgets: what the window shows of a command (its title, the focus,
// the Open Recent menu) follows the signals below. Every command first emits commandStarted(),
// so that typing not yet handed to the document is part of what it saves or asks about.
class FileController : public QObject {
    Q_OBJECT

public:
    /// `window` is the parent of this object and of the dialogs it shows; it may be null.
    FileController(EventDocument& document, Dialogs& dialogs, FileChooser& chooser,
                   QWidget* window = nullptr);

    FileChooser& chooser() const { return chooser_; }

    /// The folder below which the data sub-folders lie; windowActivated() starts the chooser in
    /// its "asteroid" folder.
    void setDataRoot(const QString& root) { dataRoot_ = root; }
    QString dataRoot() const { return dataRoot_; }
    /// The recording window has become active: Open starts in the data root's "asteroid" folder
    /// unless a file has been chosen since.
    void windowActivated();

    /// Where Open Recent's files and the chooser's last folder are kept (null: nowhere). The
    /// chooser takes up the folder kept there.
    void setRecentFiles(RecentFiles* recent);
    /// The recent files, newest first; empty without a RecentFiles.
    QStringList recentFiles() const;

    /// File > New: after the unsaved-changes question, an empty event with no file named.
    void newFile();
    /// File > Open: the question, then the chooser; Cancel in either changes nothing.
    void openFile();
    /// Open Recent: opens `path`, or takes it off the list with a message when it is gone.
    void openRecent(const QString& path);
    /// At start: the file the command line names in `args` (their bytes as the system gives
    /// them, see FileArgumentOf) is opened as Open opens it, or a message says why it is not.
    void openCommandLine(const QByteArrayList& args);
    /// Saves to the document's file, or asks for a name when it has none. True when written.
    bool saveFile();
    /// Asks for a name and saves there; the name is kept only when the file has been written.
    bool saveFileAs();
    /// Exit: after the unsaved-changes question (Yes saves, to the named file where there is one),
    /// emits exited(). Returns whether the program is to end: not on Cancel, nor when Yes did
    /// not end in a written file.
    bool exitProgram();
    /// Whether Exit has gone through.
    bool hasExited() const { return exited_; }

signals:
    /// A command begins: the view hands over its typing now.
    void commandStarted();
    /// The file's name without its folder for the title (empty: no file named), after New,
    /// Open and Save As.
    void titleChanged(const QString& fileTitle);
    /// New has replaced the event with an empty one.
    void newEventStarted();
    /// A file has been read into the document (before the messages about what it holds).
    void opened();
    /// recentFiles() has changed.
    void recentFilesChanged();
    /// The user chose to go back and edit a header entry too long for its field.
    void headerEntryToEdit(obsfile::EventField field);
    /// Exit has passed its question.
    void exited();

private:
    bool askToSaveChanges();
    void openPath(const QString& path);
    void offerBackup(const QString& path);
    void remember(const QString& path);
    bool confirmEncoding(const QString& path);
    bool writeFile(const QString& path);
    Dialogs::Button ask(Dialogs::Icon icon, const QString& text, int buttons, Dialogs::Button defaultButton);
    void refuse(const QString& text);

    EventDocument& document_;
    Dialogs& dialogs_;
    FileChooser& chooser_;
    QWidget* window_;
    RecentFiles* recent_ = nullptr;
    QString dataRoot_;
    bool exited_ = false;
};
