#pragma once

#include <QByteArrayList>
#include <QStringList>

#include <optional>

// The command line of the tessarc program: --version and --help, answered without a window (they
// are read before the application object exists, so they work without a display), and the
// observation file to open.

/// The text of tessarc --help: usage line, description, one entry per option.
QString ProgramHelpText();

/// The text of tessarc --version: "tessarc VERSION" and the licence notice.
QString ProgramVersionText();

/// When `args` (without the program name) hold --version, --help or -h, the text to print and
/// exit with status 0; the first of them counts. Otherwise nothing: every other argument is left
/// to the application (Qt's own options such as -platform) and the windows open.
std::optional<QString> InfoOptionText(const QStringList& args);

/// The observation file the command line names, as the window is to open it: nothing, its path,
/// or why it opens none.
struct FileArgument {
    QString path;    ///< the file to open, absolute; empty when none is named or it is refused
    QString refusal; ///< the message when a name is given that cannot be used
};

/// The file named by `args`, the arguments as the system gives their bytes (without the program
/// name and Qt's own options): the one argument that is not an option (anything after "--"
/// counts as a name). Refused: a name whose bytes are not valid in the system's encoding, since
/// its text would name another file, and more than one name.
FileArgument FileArgumentOf(const QByteArrayList& args);
