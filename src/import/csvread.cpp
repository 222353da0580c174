#include "import/csvtable.h"

#include "import/fieldtext.h"
#include "import/tablerow.h"

#include <QFile>

#include <csv.h>

namespace import {

namespace {

struct Row {
    QStringList cells;
    int line = 0;
};

// What the parser's callbacks fill: finished rows, and the row being read.
struct Collector {
    std::vector<Row> rows;
    Row current;
    int line = 1; // the physical line being fed
};

void onField(void* data, size_t size, void* context) {
    auto* c = static_cast<Collector*>(context);
    const QString cell = QString::fromUtf8(static_cast<const char*>(data), qsizetype(size));
    if (c->current.cells.isEmpty()) // the row began as many lines back as its first cell spans
        c->current.line = c->line - int(cell.count(u'\n'));
    c->current.cells << cell;
}

void onRowEnd(int, void* context) {
    auto* c = static_cast<Collector*>(context);
    c->rows.push_back(std::move(c->current));
    c->current = Row();
}

// The rows of the text, or nothing and the reason when a quoted field does not end.
std::optional<std::vector<Row>> parse(const QByteArray& utf8, char separator, int firstLine, QString* error) {
    csv_parser parser;
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) {
        *error = "the table reader cannot start";
        return std::nullopt;
    }
    csv_set_delim(&parser, static_cast<unsigned char>(separator));
    Collector c;
    c.line = firstLine;
    bool failed = false;
    // Fed a line at a time, so that each row knows the line it came from.
    for (qsizetype start = 0; start < utf8.size() && !failed;) {
        qsizetype end = utf8.indexOf('\n', start);
        end = end < 0 ? utf8.size() : end + 1;
        const size_t n = size_t(end - start);
        failed = csv_parse(&parser, utf8.constData() + start, n, onField, onRowEnd, &c) != n;
        if (!failed)
            ++c.line;
        start = end;
    }
    failed = failed || csv_fini(&parser, onField, onRowEnd, &c) != 0;
    if (failed)
        *error = QString("line %1: %2").arg(c.line).arg(QString::fromUtf8(csv_strerror(csv_error(&parser))));
    csv_free(&parser);
    if (failed)
        return std::nullopt;
    return std::move(c.rows);
}

bool emptyRow(const Row& row) {
    for (const QString& cell : row.cells)
        if (!cell.trimmed().isEmpty())
            return false;
    return true;
}

} // namespace

ImportBatch ReadTable(const QByteArray& bytes, const QString& file) {
    ImportBatch batch;
    QString text = DecodeText(bytes);
    char separator = ',';
    int firstLine = 1;
    // The spreadsheet convention: a first line "sep=X" names the separator.
    const qsizetype firstEnd = text.indexOf(u'\n');
    const QString first = text.left(firstEnd < 0 ? text.size() : firstEnd).trimmed();
    if (first.size() == 5 && first.startsWith(u"sep=", Qt::CaseInsensitive) && first[4].unicode() < 128) {
        separator = char(first[4].unicode());
        text = firstEnd < 0 ? QString() : text.sliced(firstEnd + 1);
        firstLine = 2;
    }
    QString error;
    const std::optional<std::vector<Row>> rows = parse(text.toUtf8(), separator, firstLine, &error);
    if (!rows) {
        batch.problems.push_back({file, 0, "the table does not read: " + error});
        return batch;
    }
    if (rows->empty()) {
        batch.problems.push_back({file, 0, "the table is empty: it has no header row"});
        return batch;
    }
    std::optional<TableHeader> header = ReadTableHeader(rows->front().cells, file, rows->front().line, batch);
    if (!header)
        return batch;
    for (size_t i = 1; i < rows->size(); ++i)
        if (!emptyRow((*rows)[i]))
            ReadTableRow(*header, (*rows)[i].cells, file, (*rows)[i].line, separator == ';', batch);
    return batch;
}

ImportBatch ReadTableFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        ImportBatch batch;
        batch.problems.push_back({path, 0, QString("cannot be read: %1").arg(f.errorString())});
        return batch;
    }
    return ReadTable(f.readAll(), path);
}

} // namespace import
