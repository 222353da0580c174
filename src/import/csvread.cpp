#include "import/csvtable.h"

#include <QCoreApplication>

#include "import/fieldtext.h"
#include "import/readfile.h"
#include "import/tablerow.h"

#include "common/columns.h"
#include "obsfile/obsfile.h"

#include <algorithm>

#include <csv.h>

namespace import {

namespace {

// What the parser's callbacks work on: the cells of the row being read, and the table so far.
// Each row becomes its record as soon as it ends, so that no more than one row's cells are held.
struct TableReader {
    QString file;
    bool decimalComma = false;
    ImportBatch& batch;
    std::optional<TableHeader> header;
    bool headerRead = false;
    QStringList cells;
    bool rowOpen = false; // a row has begun and not yet ended
    int rowLine = 0;      // the line the row began on
};

void onField(void* data, size_t size, void* context) {
    auto* t = static_cast<TableReader*>(context);
    QString cell = QString::fromUtf8(static_cast<const char*>(data), qsizetype(size));
    if (cell.startsWith(u'\'') && NeedsApostrophe(cell.sliced(1)))
        cell.remove(0, 1); // the apostrophe WriteTable puts before a formula-like cell
    t->cells << cell;
}

// A row of cells that are empty once their spaces are trimmed, as the cells are read.
bool emptyRow(const QStringList& cells) {
    for (const QString& cell : cells)
        if (!common::TrimSpaces(cell).isEmpty())
            return false;
    return true;
}

// Whether the parser skips the line as it is: it passes over spaces and tabs outside a field.
bool blankForParser(const QString& line) {
    return std::all_of(line.begin(), line.end(), [](QChar c) { return c == u' ' || c == u'\t'; });
}

void onRowEnd(int, void* context) {
    auto* t = static_cast<TableReader*>(context);
    if (!t->headerRead) {
        t->headerRead = true;
        t->header = ReadTableHeader(t->cells, t->file, t->rowLine, t->batch);
    } else if (t->header && !emptyRow(t->cells)) {
        ReadTableRow(*t->header, t->cells, t->file, t->rowLine, t->decimalComma, t->batch);
    }
    t->cells.clear();
    t->rowOpen = false;
}

// The separator a first line "sep=X" names (the spreadsheet convention), or nothing.
std::optional<char> namedSeparator(const QString& firstLine) {
    const QString first = firstLine.trimmed();
    if (first.size() == 5 && first.startsWith(u"sep=", Qt::CaseInsensitive) && first[4].unicode() < 128)
        return char(first[4].unicode());
    return std::nullopt;
}

QString parserError(csv_parser& parser) {
    return QString::fromUtf8(csv_strerror(csv_error(&parser)));
}

// Feeds the lines from `first` on, one at a time (each ended by LF whatever ended it in the
// file), so that every row knows the line it began on. The reason when the table does not read.
std::optional<QString> parse(const QStringList& lines, qsizetype first, char separator, TableReader& t) {
    csv_parser parser;
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0)
        return QCoreApplication::translate("import", "the table reader cannot start");
    csv_set_delim(&parser, static_cast<unsigned char>(separator));
    std::optional<QString> error;
    for (qsizetype i = first; i < lines.size() && !error; ++i) {
        const int line = int(i + 1);
        // The parser skips a line of blanks, so only a line with something on it begins a row.
        if (!t.rowOpen && !blankForParser(lines[i])) {
            t.rowOpen = true;
            t.rowLine = line;
        }
        const QByteArray utf8 = lines[i].toUtf8() + '\n';
        if (csv_parse(&parser, utf8.constData(), size_t(utf8.size()), onField, onRowEnd, &t) !=
            size_t(utf8.size()))
            error = QCoreApplication::translate("import", "line %1: %2").arg(line).arg(parserError(parser));
    }
    if (!error && csv_fini(&parser, onField, onRowEnd, &t) != 0)
        error = QCoreApplication::translate("import", "line %1: %2 (a quoted field begun there does not end)")
                    .arg(t.rowLine)
                    .arg(parserError(parser));
    csv_free(&parser);
    return error;
}

} // namespace

ImportBatch ReadTable(const QByteArray& bytes, const QString& file) {
    ImportBatch batch;
    const QStringList lines = obsfile::SplitLines(DecodeText(bytes));
    const std::optional<char> named = lines.isEmpty() ? std::nullopt : namedSeparator(lines.front());
    const char separator = named.value_or(',');
    TableReader reader{file, separator == ';', batch, {}, false, {}, false, 0};
    if (const std::optional<QString> error = parse(lines, named ? 1 : 0, separator, reader)) {
        // Nothing of a table that does not read is imported: its rows may be taken apart wrongly.
        ImportBatch failed;
        failed.AddProblem(
            {file, 0, QCoreApplication::translate("import", "the table does not read: %1").arg(*error)});
        return failed;
    }
    if (!reader.headerRead)
        batch.AddProblem(
            {file, 0, QCoreApplication::translate("import", "the table is empty: it has no header row")});
    return batch;
}

ImportBatch ReadTableFile(const QString& path) {
    ImportBatch batch;
    if (const std::optional<QByteArray> bytes = ReadImportFile(path, batch))
        return ReadTable(*bytes, path);
    return batch;
}

} // namespace import
