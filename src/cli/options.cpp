/*
 * Turns the command line into Settings by way of a table. ReduceOptions builds entries whose
 * functions write into the caller's Settings; ParseArguments looks each option up, hands it its
 * value and stops at the first error text. HelpText is built from the same kind of table, so one
 * entry serves both parsing and help. CheckSettings belongs after parsing, because a combination
 * can be judged only once all arguments are applied.
 */
#include "cli/options.h"

namespace cli {

namespace {

std::optional<QString> SetFlag(bool& flag) {
    flag = true;
    return std::nullopt;
}

// The name must match in full, case included, so --out does not find --output. If joined tables
// hold a name twice, the first entry wins.
const Option* Find(const std::vector<Option>& table, const QString& name) {
    for (const Option& o : table)
        if (o.name == name)
            return &o;
    return nullptr;
}

} // namespace

// The entries keep a reference to s, so s must outlive the table; options applied later write into
// that very object.
std::vector<Option> ReduceOptions(Settings& s) {
    return {
        {"--data-root", "DIR",
         "Folder below which moon/nutation.dat and planets/earth.dat lie.\n"
         "Default: the program's own data root, as the windows find it.",
         [&s](const QString& v) {
             s.dataRoot = v;
             return std::optional<QString>();
         }},
        {"--json", "", "Print one JSON object instead of the table.",
         [&s](const QString&) { return SetFlag(s.json); }},
        {"--sort", "KEY",
         "Sort the file's lines by KEY (number, name or distance) as the recording\n"
         "window's buttons do, and write the file as Save writes it.",
         [&s](const QString& v) -> std::optional<QString> {
             // An empty key is refused as well, because CheckSettings takes an empty sortKey to
             // mean that no sort was asked for.
             if (v != u"number" && v != u"name" && v != u"distance")
                 return QString("--sort takes number, name or distance, not \"%1\"").arg(v);
             s.sortKey = v;
             return std::nullopt;
         }},
        {"--output", "OUT.OBS",
         "With --sort: write the sorted file to OUT.OBS instead of standard\n"
         "output. With an import: the file written. See \"Saving\" below.",
         [&s](const QString& v) -> std::optional<QString> {
             // "--output=" arrives here as an empty value. Stored, it could not be told from a
             // missing --output, which stands for standard output.
             if (v.isEmpty())
                 return QString("--output needs a file name");
             s.output = v;
             return std::nullopt;
         }},
        {"--version", "", "Show the version and exit.", [&s](const QString&) { return SetFlag(s.version); }},
        {"--help", "", "Show this help and exit (also -h).",
         [&s](const QString&) { return SetFlag(s.help); }},
    };
}

std::optional<QString> ParseArguments(const QStringList& args, const std::vector<Option>& table,
                                      QStringList& positional) {
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == u"--") {
            // When "--" comes last, mid gives an empty list and nothing is added.
            positional += args.mid(i + 1);
            break;
        }
        // A single dash makes no option apart from the exact text -h: "-x" is positional, and so
        // is "-h=1".
        if (!arg.startsWith(u"--") && arg != u"-h") {
            positional << arg;
            continue;
        }
        // The first '=' splits, so "--output=a=b.obs" gives the name --output and the value
        // a=b.obs.
        const qsizetype eq = arg.indexOf(u'=');
        const QString name = eq < 0 ? arg : arg.left(eq);
        const Option* option = Find(table, name == u"-h" ? QString("--help") : name);
        if (!option)
            return QString("unknown option %1 (see --help)").arg(name);
        QString value;
        // The next argument is the value whatever it looks like: "--output --json" names the file
        // --json and sets no JSON flag. Advancing i keeps the loop from reading that argument a
        // second time.
        if (!option->valueName.isEmpty()) {
            if (eq >= 0)
                value = arg.mid(eq + 1);
            else if (i + 1 < args.size())
                value = args[++i];
            else
                return QString("%1 needs a value (%2)").arg(name, option->valueName);
        } else if (eq >= 0) {
            return QString("%1 takes no value").arg(name);
        }
        // An error ends the parse, but what earlier arguments stored is not undone.
        if (const std::optional<QString> error = option->apply(value))
            return error;
    }
    return std::nullopt;
}

QString HelpText(const std::vector<Option>& table) {
    QString text = "Usage: tessarc-reduce [options] FILE.OBS\n"
                   "\n"
                   "Reduces the observations of an occultation file to chord end points on the\n"
                   "fundamental plane, as the plot window does, and prints for every record its\n"
                   "number, the observer, the disappearance and reappearance points (x, y in km;\n"
                   "'-' for an end without a time) and the distance across the track, then the\n"
                   "centre and the extent of all end points.\n"
                   "\n"
                   "With --png, --bmp, --svg or --pdf it also draws the plot window's plot of\n"
                   "the event into those files, with the window's view options as flags; no\n"
                   "display is needed.\n"
                   "\n"
                   "Options:\n";
    // Help text starts at column 23: 2 spaces, a head padded to 20 and 1 space. "--output OUT.OBS"
    // has 16 characters and is padded; "--ellipse X,Y,MAJOR,MINOR,PA" has 28, so its help begins
    // on the next line.
    for (const Option& o : table) {
        const QString head = o.valueName.isEmpty() ? o.name : o.name + u' ' + o.valueName;
        // A long head gets its help on the lines below.
        text += "  " + head.leftJustified(20) + (head.size() > 20 ? "\n" + QString(23, u' ') : QString(u' '));
        // replace works in place and the entry is const, hence the copy.
        text += QString(o.help).replace(u'\n', "\n" + QString(23, u' ')) + u'\n';
    }
    text += "\nSaving: every file written (--output, plots, --export-table, --report) is an\n"
            "atomic rename of a complete new file over the old one, except a file with\n"
            "several hard links: it is rewritten in place, so every link sees the new\n"
            "content, guarded by a backup .NAME.tessarc-backup beside it, flushed to disk\n"
            "first and removed once the rewrite has been read back. A backup left by a\n"
            "save that did not end is never overwritten: the write of that file fails\n"
            "(exit status 1) and names it, until it is restored or removed.\n";
    text += "\nWarnings (missing data files, an unusable parallax or date) go to standard error.\n"
            "Exit status: 0 on success, 1 when the file cannot be read, written or sorted,\n"
            "2 for a wrong command line.\n";
    return text;
}

// Returns the first conflict in the order below. With --help or --version alone there is no file
// and the first test fails, so a caller has to act on those flags before calling this.
std::optional<QString> CheckSettings(const Settings& s) {
    if (s.files.isEmpty())
        return QString("no observation file given (see --help)");
    if (s.files.size() > 1)
        return QString("only one observation file can be given, not %1").arg(s.files.size());
    if (!s.output.isEmpty() && s.sortKey.isEmpty())
        return QString("--output is only used with --sort");
    if (s.json && !s.sortKey.isEmpty())
        return QString("--json and --sort cannot be combined");
    return std::nullopt;
}

} // namespace cli
