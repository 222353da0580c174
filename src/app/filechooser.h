#pragma once

#include <QCoreApplication>
#include <QString>

#include <map>

class Dialogs;
class QWidget;

// The one file chooser of the program (cdgObs): Open and Save As of observation files and
// saving the plot as a bitmap. It remembers the last file chosen, full path and bare name.
class FileChooser {
    Q_DECLARE_TR_FUNCTIONS(FileChooser)

public:
    enum class Use { OpenObservations, SaveObservations, SaveBitmap };

    explicit FileChooser(Dialogs& dialogs) : dialogs_(dialogs) {}

    /// Set on each activation of the recording window: the data root's "asteroid" folder.
    void setInitialFolder(const QString& folder) { initialFolder_ = folder; }
    QString initialFolder() const { return initialFolder_; }

    /// The folder of the last choice (kept between runs by the caller); once there is one the
    /// chooser starts there instead of in the initial folder.
    void setLastFolder(const QString& folder) { lastFolder_ = folder; }
    QString lastFolder() const { return lastFolder_; }

    /// The folder of the user's work: that of the last file chosen, else the last folder, as
    /// long as it is a folder that can be written to and lies outside the data root (the parent
    /// of the initial folder, which holds the program's examples); else the home folder.
    QString workFolder() const;

    /// The exports, each of which remembers the folder it last wrote to.
    enum class Export { Plot, Results, Table, Page, Path };
    /// Where the chooser of `kind` starts: the folder it last wrote to, else workFolder().
    QString exportFolder(Export kind) const;
    /// `path` was written by `kind`: its folder is where that export starts next time.
    void rememberExport(Export kind, const QString& path);

    /// Records a file chosen another way (Open Recent) as the last choice.
    void setChosen(const QString& path);

    /// Shows the chooser set up for `use`: Open starts in the last folder (at first the initial
    /// one), Save As and the bitmap in workFolder(). True when a file was chosen; then fileName() and
    /// fileTitle() hold it. Cancel (or a failure of the dialog) returns false and changes nothing.
    bool show(QWidget* parent, Use use);

    QString fileName() const { return fileName_; }   ///< full path of the last choice
    QString fileTitle() const { return fileTitle_; } ///< its name without the folder

private:
    Dialogs& dialogs_;
    QString initialFolder_;
    QString lastFolder_;
    QString fileName_;
    QString fileTitle_;
    std::map<Export, QString> exportFolders_;
};
