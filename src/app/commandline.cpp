#include "app/commandline.h"

#include "common/version.h"

QString ProgramHelpText() {
    return QStringLiteral(
        "Usage: tessarc [options]\n"
        "\n"
        "Opens the recording window, where the event and one record per observer of an asteroid\n"
        "occultation are typed, kept in an observation file (.OBS) and reduced to chords drawn in\n"
        "the plot window.\n"
        "\n"
        "Options:\n"
        "  --version            Show the version and exit.\n"
        "  --help               Show this help and exit (also -h).\n"
        "\n"
        "Qt's own options (such as -platform NAME or -style NAME) are also accepted.\n");
}

QString ProgramVersionText() {
    return QStringLiteral("tessarc %1\n%2")
        .arg(QLatin1String(common::Version), QLatin1String(common::VersionNotice));
}

std::optional<QString> InfoOptionText(const QStringList& args) {
    for (const QString& arg : args) {
        if (arg == u"--")
            break;
        if (arg == u"--version")
            return ProgramVersionText();
        if (arg == u"--help" || arg == u"-h")
            return ProgramHelpText();
    }
    return std::nullopt;
}
