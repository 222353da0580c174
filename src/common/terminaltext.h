#pragma once

#include <QByteArray>
#include <QString>

// Values from files (names, texts of fields) shown on a terminal: a control character there
// would act (an escape sequence sets the title, moves the cursor or clears the screen) and a
// NUL would end the message, so each is shown as an escape instead.
namespace common {

/// `text` with every control character (C0, DEL and C1) written as \xHH, and a byte of a file
/// name that is not UTF-8 (ArgumentText's lone surrogate) as \xHH of that byte. A backslash
/// stays as it is. Text without such characters is unchanged.
QString TerminalText(const QString& text);

/// TerminalText(text) as UTF-8.
QByteArray TerminalBytes(const QString& text);

} // namespace common
