/*
 * Reads delimited text into a header and rows, and picks from the header the columns that hold
 * time, signal, background and frame. ParseTable feeds libcsv one line at a time; the parser calls
 * OnField and OnRowEnd, which build the rows in a shared Collector. The line counter in that
 * Collector is advanced by the feeding loop and read by OnField, so the two must stay in step for
 * rows to report the right line. ChooseColumns works on the header alone.
 */
#include "lightcurve/csvcolumns.h"

#include <QCoreApplication>
#include <csv.h>

namespace lightcurve::detail {

namespace {

struct Collector {
    std::vector<Row> rows;
    Row current;
    int line = 1;
};

void OnField(void* data, size_t size, void* context) {
    auto* c = static_cast<Collector*>(context);
    const QString cell = QString::fromUtf8(static_cast<const char*>(data), qsizetype(size));
    if (c->current.cells.isEmpty()) // a quoted first cell may span lines
        c->current.line = c->line - int(cell.count(u'\n'));
    c->current.cells << cell.trimmed();
}

void OnRowEnd(int, void* context) {
    auto* c = static_cast<Collector*>(context);
    bool blank = true;
    for (const QString& cell : c->current.cells)
        blank = blank && cell.isEmpty();
    if (!blank)
        c->rows.push_back(std::move(c->current));
    // OnField knows a row's first cell by the empty list, so the row is reset even when it was
    // blank and not kept.
    c->current = Row();
}

bool IsComment(QStringView line) {
    const QStringView t = line.trimmed();
    return t.startsWith(u'#');
}

// Whether `name` holds "ut" with no letter on either side ("Time (UT)", "UT", "ut_s").
bool HasUtWord(const QString& name) {
    // Goes on past a match inside a word: in "minute UT" the first "ut" has letters around it and
    // the second doesn't. Digits and underscores don't count as letters.
    for (qsizetype i = name.indexOf(u"ut", 0, Qt::CaseInsensitive); i >= 0;
         i = name.indexOf(u"ut", i + 1, Qt::CaseInsensitive)) {
        const bool before = i > 0 && name[i - 1].isLetter();
        const bool after = i + 2 < name.size() && name[i + 2].isLetter();
        if (!before && !after)
            return true;
    }
    return false;
}

} // namespace

std::optional<Table> ParseTable(const QString& text, Message* problem) {
    csv_parser parser;
    // The strict flags make a misplaced quote an error, and also a quoted field still open at the
    // end of the text.
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) {
        *problem = {0, QCoreApplication::translate("lightcurve", "the table reader cannot start")};
        return std::nullopt;
    }
    Collector c;
    bool failed = false;
    bool inQuotes = false; // an odd number of quotes so far: a quoted field goes on
    // Fed a line at a time, so that each row knows its line and comment lines stay out; a
    // line inside an open quoted field is part of the field, whatever it begins with.
    for (qsizetype start = 0; start < text.size() && !failed; ++c.line) {
        qsizetype end = text.indexOf(u'\n', start);
        // The line break is fed along with the line, as the parser needs it to end the row.
        end = end < 0 ? text.size() : end + 1;
        const QStringView line = QStringView(text).sliced(start, end - start);
        start = end;
        if (!inQuotes && IsComment(line))
            continue;
        // Flips on an odd count. A doubled quote inside a field adds two and changes nothing.
        inQuotes = inQuotes != (line.count(u'"') % 2 == 1);
        const QByteArray bytes = line.toUtf8();
        // Fewer bytes taken than given means the parser stopped at an error.
        failed = csv_parse(&parser, bytes.constData(), size_t(bytes.size()), OnField, OnRowEnd, &c) !=
                 size_t(bytes.size());
    }
    // Finishing also delivers a last row that has no line break. It is skipped after a failure,
    // which keeps the first error for the message.
    failed = failed || csv_fini(&parser, OnField, OnRowEnd, &c) != 0;
    if (failed)
        *problem = {c.line - 1, QCoreApplication::translate("lightcurve", "the table does not read: %1")
                                    .arg(QString::fromUtf8(csv_strerror(csv_error(&parser))))};
    csv_free(&parser);
    if (failed)
        return std::nullopt;
    if (c.rows.empty()) {
        *problem = {0, QCoreApplication::translate("lightcurve", "the light curve has no header row")};
        return std::nullopt;
    }
    Table table{c.rows.front().cells, c.rows.front().line, {}};
    table.rows.assign(std::make_move_iterator(c.rows.begin() + 1), std::make_move_iterator(c.rows.end()));
    return table;
}

// The signal is chosen first because the time search must pass over it, and the background's name
// is derived from it. Each search keeps the leftmost match, and an index stays -1 without one.
Columns ChooseColumns(const QStringList& header, const QString& signalName) {
    Columns c;
    for (int i = 0; i < header.size() && c.signal < 0; ++i)
        if (signalName.isEmpty() ? header[i].startsWith(u"signal", Qt::CaseInsensitive)
                                 : header[i].compare(signalName, Qt::CaseInsensitive) == 0)
            c.signal = i;
    for (int i = 0; i < header.size() && c.time < 0; ++i)
        if (i != c.signal && (header[i].contains(u"time", Qt::CaseInsensitive) || HasUtWord(header[i])))
            c.time = i;
    for (int i = 0; i < header.size() && c.frame < 0; ++i)
        if (header[i].startsWith(u"frame", Qt::CaseInsensitive))
            c.frame = i;
    if (c.signal >= 0) {
        QString own = header[c.signal];
        own.replace("signal", "background", Qt::CaseInsensitive);
        // For "Signal 2" this looks for "background 2", even if "background 1" stands further
        // left.
        for (int i = 0; i < header.size() && c.background < 0; ++i)
            if (header[i].compare(own, Qt::CaseInsensitive) == 0)
                c.background = i;
        for (int i = 0; i < header.size() && c.background < 0; ++i)
            if (header[i].startsWith(u"background", Qt::CaseInsensitive))
                c.background = i;
        if (c.background == c.signal)
            c.background = -1;
    }
    return c;
}

} // namespace lightcurve::detail
