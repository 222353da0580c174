#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// Command-line options as a table: each entry names an option, says whether it takes a value,
// explains it for --help, and stores what it was given. Tables of different source files are
// joined before parsing, so a feature adds its options without touching the parser.
namespace cli {

struct Option {
    QString name;      ///< "--json"
    QString valueName; ///< "DIR" for an option that takes a value; empty for a flag
    QString help;      ///< one or more lines for --help
    std::function<std::optional<QString>(const QString& value)> apply; ///< an error text, or nothing
};

/// What the options of tessarc-reduce itself select.
struct Settings {
    QString dataRoot; ///< empty: the program's own data root
    bool json = false;
    QString sortKey; ///< empty, "number", "name" or "distance"
    QString output;  ///< with a sort: the file to write; empty: standard output
    bool version = false;
    bool help = false;
    QStringList files; ///< the positional arguments
};

std::vector<Option> ReduceOptions(Settings& settings);

/// Applies the arguments (without the program name) to the table. Anything that does not begin
/// with "--" (or is "-" alone) is positional; "--name=value" and "--name value" both work; "--"
/// ends the options. Returns an error text for an unknown option or a missing value.
std::optional<QString> ParseArguments(const QStringList& args, const std::vector<Option>& table,
                                      QStringList& positional);

/// The --help text: usage line, description, one entry per option.
QString HelpText(const std::vector<Option>& table);

/// Checks that belong to the combination of options rather than to one of them.
std::optional<QString> CheckSettings(const Settings& settings);

} // namespace cli
