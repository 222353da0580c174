#pragma once

#include <QString>

#include <optional>

class QWidget;

// Every question the program asks the user goes through this interface: the Qt form shows real
// dialogs, tests install a scripted one so that no modal dialog ever blocks a test.
class Dialogs {
public:
    enum class Icon { Stop, Question, Exclamation, Information };
    enum Button { Ok = 0x1, Cancel = 0x2, Yes = 0x4, No = 0x8, Save = 0x10 };

    struct FileRequest {
        QString title;
        QString filter; ///< Qt form: "OBS file (*.OBS);;All files (*.*)"
        QString initialFolder;
        bool forSaving = false; ///< the platform's save form of the dialog
        bool mustExist = false; ///< the file must exist
        bool confirmOverwrite = false;
    };

    virtual ~Dialogs() = default;

    /// A message box with caption "Tessarc". `buttons` is an or of Button values; returns the
    /// button pressed. Closing the box otherwise (Escape, the title bar) answers Cancel where the
    /// box has it, else No, else the default button.
    virtual Button message(QWidget* parent, Icon icon, const QString& text, int buttons,
                           Button defaultButton) = 0;

    /// The full path of the chosen file, or nothing when the user cancels.
    virtual std::optional<QString> chooseFile(QWidget* parent, const FileRequest& request) = 0;
};

/// The Qt form: QMessageBox and QFileDialog.
class QtDialogs : public Dialogs {
public:
    Button message(QWidget* parent, Icon icon, const QString& text, int buttons,
                   Button defaultButton) override;
    std::optional<QString> chooseFile(QWidget* parent, const FileRequest& request) override;
};
