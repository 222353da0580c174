#pragma once

#include <QStringList>

#include <optional>

// The options of the tessarc program that are answered without a window: --version and --help.
// They are read before the application object exists, so they work without a display.

/// The text of tessarc --help: usage line, description, one entry per option.
QString ProgramHelpText();

/// The text of tessarc --version: "tessarc VERSION" and the licence notice.
QString ProgramVersionText();

/// When `args` (without the program name) hold --version, --help or -h, the text to print and
/// exit with status 0; the first of them counts. Otherwise nothing: every other argument is left
/// to the application (Qt's own options such as -platform) and the windows open.
std::optional<QString> InfoOptionText(const QStringList& args);
