#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QMessageBox;
namespace obsfile {
struct FieldCut;
}
class QPrinter;
class QWidget;

// Every question the program asks the user goes through this interface: the Qt form shows real
// dialogs, tests install a scripted one so that no modal dialog ever blocks a test.
class Dialogs {
    Q_DECLARE_TR_FUNCTIONS(Dialogs)

public:
    enum class Icon { Stop, Question, Exclamation, Information };
    enum Button { Ok = 0x1, Cancel = 0x2, Yes = 0x4, No = 0x8, Save = 0x10, SaveAs = 0x20 };

    struct FileRequest {
        QString title;
        QString filter; ///< Qt form: "OBS file (*.OBS);;All files (*.*)"
        QString initialFolder;
        bool forSaving = false; ///< the platform's save form of the dialog
        bool mustExist = false; ///< the file must exist
        bool confirmOverwrite = false;
        /// Added (after a period) to a name typed without an extension, before the overwrite
        /// question is asked for it; empty: the name stays as typed.
        QString defaultSuffix;

        /// A file that must exist, to read.
        static FileRequest ToOpen(const QString& title, const QString& filter, const QString& folder) {
            return {title, filter, folder, false, true, false, {}};
        }
        /// A file to write, with the overwrite question.
        static FileRequest ToSave(const QString& title, const QString& filter, const QString& folder) {
            return {title, filter, folder, true, false, true, {}};
        }
    };

    virtual ~Dialogs() = default;

    /// A message box with caption "Tessarc". `buttons` is an or of Button values; returns the
    /// button pressed. Closing the box otherwise (Escape, the title bar) answers Cancel where the
    /// box has it, else No, else the default button.
    virtual Button message(QWidget* parent, Icon icon, const QString& text, int buttons,
                           Button defaultButton) = 0;

    /// The full path of the chosen file, or nothing when the user cancels.
    virtual std::optional<QString> chooseFile(QWidget* parent, const FileRequest& request) = 0;

    // The questions below have plain forms in terms of the two above, so a scripted form answers
    // them from the same queues; the Qt form shows the dialog each one needs.

    /// Several existing files; empty when the user cancels. Plain form: one chooseFile.
    virtual QStringList chooseFiles(QWidget* parent, const FileRequest& request);
    /// An existing folder. Plain form: chooseFile.
    virtual std::optional<QString> chooseFolder(QWidget* parent, const FileRequest& request);

    /// A file name and the filter chosen with it (its index among the ";;"-separated filters).
    /// Plain form: chooseFile, and the first filter whose patterns match the name's extension
    /// (else the first).
    struct FileChoice {
        QString path;
        int filter = 0;
    };
    virtual std::optional<FileChoice> chooseFileAndFilter(QWidget* parent, const FileRequest& request);

    /// The printer dialog (printer, copies, page range, orientation) on `printer`; false when
    /// the user cancels. Plain form: true, the printer as it is.
    virtual bool setUpPrinter(QWidget* parent, QPrinter& printer);

    /// A whole number from `minimum` to `maximum`, offered as `value`; nothing when the user
    /// cancels. Plain form: `value`, without asking.
    virtual std::optional<int> chooseNumber(QWidget* parent, const QString& title, const QString& label,
                                            int value, int minimum, int maximum);

    /// A form of text boxes, one per label, offered with `values` (as many), under `title` with
    /// `note` above the boxes; the texts as the user left them, or nothing when the user cancels.
    /// Plain form: `values`, without asking.
    virtual std::optional<QStringList> fillForm(QWidget* parent, const QString& title, const QString& note,
                                                const QStringList& labels, const QStringList& values);
    /// A question about one record: `question`, a blank line, and `record` in a fixed-pitch font
    /// so that its columns line up. Plain form: message() with question + CR LF CR LF + record.
    virtual Button recordMessage(QWidget* parent, Icon icon, const QString& question, const QString& record,
                                 int buttons, Button defaultButton);

    /// The review of an import: what it will add and every problem, and the user's choice.
    /// Plain form: a question box, Yes for all, No for those without problems, Cancel.
    enum class ImportChoice { All, WithoutProblems, Cancel };
    virtual ImportChoice reviewImport(QWidget* parent, const QString& text);
};

/// A text as a message box shows it: a line read from a file can be megabytes long, and a box that
/// lays it all out freezes the window for minutes. A text of more than 500 characters shows its
/// first 200 and how many it has in all.
QString MessageText(const QString& text);

/// Runs `command`, a command of a window, named for the user by `caption` (its menu item or button,
/// "&Open"). An allocation failure inside it (std::bad_alloc) ends the command, not the program:
/// "There is not enough memory to complete "Open". ..." is shown, and the data are as the
/// command found them, since each command changes the document only once its work is done. The
/// exception is caught here because it must never reach Qt: the widget libraries are built
/// without exceptions, and one passing through them skips their clean-up.
void RunCommand(QWidget* parent, Dialogs& dialogs, const QString& caption,
                const std::function<void()>& command);

/// The file format cannot hold more than a field's width: whether the entries of `cuts` are to be
/// stored cut. True at once without cuts; else the question lists each entry as typed and as it
/// would be stored, and No (the default) answers false: the caller goes back to the first entry.
bool ConfirmCuts(QWidget* parent, Dialogs& dialogs, const std::vector<obsfile::FieldCut>& cuts);

/// The Qt form: QMessageBox and QFileDialog.
class QtDialogs : public Dialogs {
    Q_DECLARE_TR_FUNCTIONS(QtDialogs)

public:
    Button message(QWidget* parent, Icon icon, const QString& text, int buttons,
                   Button defaultButton) override;
    std::optional<QString> chooseFile(QWidget* parent, const FileRequest& request) override;
    QStringList chooseFiles(QWidget* parent, const FileRequest& request) override;
    std::optional<QString> chooseFolder(QWidget* parent, const FileRequest& request) override;
    std::optional<FileChoice> chooseFileAndFilter(QWidget* parent, const FileRequest& request) override;
    std::optional<int> chooseNumber(QWidget* parent, const QString& title, const QString& label, int value,
                                    int minimum, int maximum) override;
    bool setUpPrinter(QWidget* parent, QPrinter& printer) override;
    ImportChoice reviewImport(QWidget* parent, const QString& text) override;
    std::optional<QStringList> fillForm(QWidget* parent, const QString& title, const QString& note,
                                        const QStringList& labels, const QStringList& values) override;
    Button recordMessage(QWidget* parent, Icon icon, const QString& question, const QString& record,
                         int buttons, Button defaultButton) override;

private:
    Button ask(QMessageBox& box, int buttons, Button defaultButton);
};
