/*
 * Answers the command line's information options with text and works out which observation file to
 * open. The options are compared as decoded strings, while the file name is handled as raw bytes
 * until it has proved to survive decoding. A refusal comes back as a message for the caller to
 * show.
 */
#include "app/commandline.h"

#include "common/version.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

// The options listed here are matched separately in InfoOptionText, so a new one must be added in
// both places.
QString ProgramHelpText() {
    return QStringLiteral(
        "Usage: tessarc [options] [FILE]\n"
        "\n"
        "Opens the recording window, where the event and one record per observer of an asteroid\n"
        "occultation are typed, kept in an observation file (.OBS) and reduced to chords drawn in\n"
        "the plot window. With FILE, the window opens that observation file.\n"
        "\n"
        "Options:\n"
        "  --version            Show the version and exit.\n"
        "  --help               Show this help and exit (also -h).\n"
        "\n"
        "Qt's own options (such as -platform NAME or -style NAME) are also accepted.\n");
}

QString ProgramVersionText() {
    // Both texts go in with one arg call, so a percent sign in the first is not taken for a place
    // marker.
    return QStringLiteral("tessarc %1\n%2")
        .arg(QLatin1String(common::Version), QLatin1String(common::VersionNotice));
}

std::optional<QString> InfoOptionText(const QStringList& args) {
    for (const QString& arg : args) {
        // What follows is a file name, even if it is spelled --help.
        if (arg == u"--")
            break;
        if (arg == u"--version")
            return ProgramVersionText();
        if (arg == u"--help" || arg == u"-h")
            return ProgramHelpText();
    }
    return std::nullopt;
}

FileArgument FileArgumentOf(const QByteArrayList& args) {
    QByteArrayList names;
    bool optionsEnded = false;
    for (const QByteArray& arg : args) {
        // Only the first "--" is dropped: "-- -x.OBS" names the file -x.OBS, and a second "--"
        // would itself be a name.
        if (!optionsEnded && arg == "--")
            optionsEnded = true;
        else if (optionsEnded || !arg.startsWith('-'))
            names << arg;
    }
    if (names.isEmpty())
        return {};
    if (names.size() > 1)
        return {{},
                QCoreApplication::translate(
                    "CommandLine", "Only one observation file can be opened at a time; no file has been "
                                   "opened.")};
    // Bytes that are not valid in the system's encoding become replacement characters in a
    // QString, which would open (and later save) a file of another name.
    const QByteArray& name = names.first();
    const QString path = QFile::decodeName(name);
    // Encoding the decoded name again must give the same bytes; a difference means the path would
    // point to another file.
    if (QFile::encodeName(path) != name)
        return {{},
                QCoreApplication::translate(
                    "CommandLine", "Cannot open the file\r\n%1\r\n\r\nIts name is not valid in the system's "
                                   "character encoding (the characters shown as \uFFFD), so the program "
                                   "cannot use it. Rename the file, then open it.")
                    .arg(QDir::toNativeSeparators(path))};
    // A relative name is resolved against the current directory at this moment, so a later change
    // of directory does not affect it.
    return {QFileInfo(path).absoluteFilePath(), {}};
}
