#include "import/csvtable.h"

#include "import/tablerow.h"

#include "common/wholefile.h"
#include "obsfile/details.h"

#include <QRegularExpression>

#include <csv.h>

namespace import {

namespace {

// A field is quoted where a reader would otherwise take it apart or trim it.
bool needsQuotes(const QByteArray& field) {
    if (field.isEmpty())
        return false;
    return field.contains(',') || field.contains('"') || field.contains('\n') || field.contains('\r') ||
           field.front() == ' ' || field.back() == ' ' || field.front() == '\t' || field.back() == '\t';
}

void appendField(QByteArray& out, const QString& text) {
    // A cell a spreadsheet would run as a formula is written as text, behind an apostrophe.
    const bool formula = NeedsApostrophe(text);
    const QByteArray field = formula ? "'" + text.toUtf8() : text.toUtf8();
    if (!formula && !needsQuotes(field)) {
        out += field;
        return;
    }
    // csv_write needs at most twice the field plus the two quotes.
    QByteArray quoted(field.size() * 2 + 2, Qt::Uninitialized);
    const size_t n = csv_write(quoted.data(), size_t(quoted.size()), field.constData(), size_t(field.size()));
    out += quoted.left(qsizetype(n));
}

void appendRow(QByteArray& out, const QStringList& cells) {
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0)
            out += ',';
        appendField(out, cells[i]);
    }
    out += "\r\n";
}

} // namespace

bool FormulaLike(const QString& cell) {
    // Numbers, angles "d m s" and times "h:m:s", signed or not, are what they look like.
    static const QRegularExpression number(
        QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([ :][+-]?\\d+(\\.\\d*)?)*$"));
    if (cell.isEmpty() || !QStringView(u"=+-@\t\r").contains(cell.front()))
        return false;
    return !number.match(cell).hasMatch();
}

bool NeedsApostrophe(const QString& cell) {
    // Also a text that begins with an apostrophe the reader would take off: it keeps it.
    return FormulaLike(cell) || (cell.startsWith(u'\'') && FormulaLike(cell.sliced(1)));
}

const QStringList& TableColumns() {
    static const QStringList columns = [] {
        QStringList c{"no", "name", "longitude", "latitude", "altitude", "D", "R"};
        for (const obsfile::RecordKey key : obsfile::RecordKeysInTableOrder())
            c << obsfile::KeyName(key);
        return c << "other";
    }();
    return columns;
}

QByteArray WriteTable(const QStringList& lines) {
    QByteArray out("\xEF\xBB\xBF"); // spreadsheets take a table without the mark for the local code page
    appendRow(out, TableColumns());
    for (const QString& line : lines)
        appendRow(out, TableCells(line));
    return out;
}

bool WriteTableFile(const QString& path, const QStringList& lines, QString* error) {
    const QByteArray bytes = WriteTable(lines);
    const common::SaveResult result = common::SaveWholeFile(path, bytes);
    if (!result.saved() && error)
        *error = result.error;
    return result.saved();
}

} // namespace import
