#pragma once

#include <QString>

class Dialogs;
class QWidget;

// The one file chooser of the program (cdgObs): Open and Save As of observation files and
// saving the plot as a bitmap. It remembers the last file chosen, full path and bare name.
class FileChooser {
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

    /// Records a file chosen another way (Open Recent) as the last choice.
    void setChosen(const QString& path);

    /// Shows the chooser set up for `use`. True when a file was chosen; then fileName() and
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
};
