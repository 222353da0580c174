/*
 * Turns the cells of one table row into an observation record and a list line back into cells.
 * ReadTableHeader maps each known column to its place in the row; ReadTableRow then runs a
 * RowReader, which uses that map to fill the fixed fields and the detail items. A value that
 * doesn't fit or read is reported as a problem, and the record still goes into the batch, marked.
 * TableCells goes the other way and must keep the same column order: the fixed columns, one column
 * for each detail key, and `other` last.
 */
#include "import/tablerow.h"

#include "import/csvtable.h"
#include "import/fieldtext.h"

#include "astro/astro.h"
#include "common/columns.h"
#include "common/timetext.h"
#include "obsfile/details.h"
#include "obsfile/fields.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace import {

namespace {

// These are indexes into TableColumns() and TableHeader::cellOf, so their order must match the
// table's. FirstDetail is 7, the count of fixed columns before it, and serves as the base for
// DetailColumn.
enum Column { No, Name, Longitude, Latitude, Altitude, D, R, FirstDetail };

QString trimmed(const QString& s) {
    return common::TrimSpaces(s).toString();
}

// "d m s" from the three fields; trailing empty parts are left out and an inner empty one is 0.
QString angleCell(const QString& d, const QString& m, const QString& s) {
    // Only trailing gaps go, since the parts are read by position: "12", "", "30" gives "12 0 30",
    // while "12", "", "" gives "12". Three empty fields give an empty cell.
    QStringList parts{trimmed(d), trimmed(m), trimmed(s)};
    while (!parts.isEmpty() && parts.back().isEmpty())
        parts.removeLast();
    for (QString& p : parts)
        if (p.isEmpty())
            p = "0";
    return parts.join(u' ');
}

// Two digits in each part (20:02:05.3), as people read a time; the import keeps each part as
// written, so a field that held " 2" comes back as "02", the same number.
QString timeCell(const QString& h, const QString& m, const QString& s) {
    // A bare "::" has no part filled in, so the cell is left empty, which RowReader::time takes as
    // no time given.
    const QString t = common::TimeOfFields(h, m, s);
    return t == u"::" ? QString() : t;
}

// A datum is written by its name in the datum table ("NAD1927"), which people read; the file
// keeps its number. Only a number as the file writes it (0 to 20, no leading zero) is named, so
// that any other value comes back as it was.
QString datumCell(const QString& value) {
    const std::string name = astro::DatumNameOfValue(value.toStdString());
    return name.empty() ? value : QString::fromStdString(name);
}

// A datum cell: a name of the datum table becomes its number, anything else is read as written.
QString datumValue(const QString& cell) {
    const int n = astro::DatumNumber(cell.toStdString());
    return n < 0 ? cell : QString::number(n);
}

// The items of a tail written without its line.
std::vector<obsfile::DetailItem> itemsOf(const QString& tail) {
    // ReadTail expects a whole list line, so the tail is put behind a blank one of full length and
    // a separator.
    const QString line = QString(obsfile::ListLineLength, u' ') + u'|' + tail;
    return obsfile::ReadTail(line, obsfile::RecordDetailColumn).items;
}

// Reads one row into one record. It keeps references to the cells, header and batch, which must
// outlive it, and run() moves the record out, so an object serves for a single run.
class RowReader {
public:
    RowReader(const QStringList& cells, const TableHeader& header, const QString& file, int line, bool comma,
              ImportBatch& batch)
        : cells_(cells), header_(header), comma_(comma), batch_(batch), index_(int(batch.records.size())) {
        record_.file = file;
        record_.line = line;
    }
    void run();

private:
    // A column absent from the header (-1) and a row too short to reach it both give an empty
    // string, so callers treat them like an empty cell.
    QString rawCell(int column) const {
        const int i = header_.cellOf[size_t(column)];
        return i >= 0 && i < cells_.size() ? cells_[i] : QString();
    }
    // A line break inside a quoted cell has no place in a list line: it becomes a blank.
    QString cell(int column) const {
        // "\r\n" stands first in the pattern so that the pair becomes one blank, not two.
        static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
        return trimmed(rawCell(column).replace(lineBreak, QStringLiteral(" ")));
    }
    QString name(int column) const { return TableColumns()[column]; }
    // Ties the message to the record through index_ and marks the record; reading goes on, so one
    // row can collect several problems.
    void problem(const QString& text) {
        batch_.problems.push_back({record_.file, record_.line, text, index_});
        record_.hasProblem = true;
    }
    QString fit(int column, const QString& text, int width);
    void angle(int column, double limit, int degreeWidth, QString& d, QString& m, QString& s);
    void time(int column, QString& h, QString& m, QString& s);
    void details();

    const QStringList& cells_;
    const TableHeader& header_;
    const bool comma_;
    ImportBatch& batch_;
    // The place the record will take in batch_.records, fixed at construction. It holds only if
    // nothing else is appended to the batch before run() pushes the record.
    const int index_;
    ImportedRecord record_;
};

QString RowReader::fit(int column, const QString& text, int width) {
    const QString stored = FitNumber(text, width);
    // Comparing as numbers lets a mere change of writing pass, such as 5.0 stored as 5. The sign
    // needs its own check because -0 equals 0 as a number, yet the minus of "-0" counts when
    // minutes and seconds follow.
    if (stored.toDouble() != text.toDouble() || stored.contains(u'-') != text.contains(u'-'))
        problem(QCoreApplication::translate("import",
                                            "%1 \"%2\" is longer than its %3 columns; \"%4\" would be stored")
                    .arg(name(column), text, QString::number(width), stored));
    return stored;
}

// An empty or unreadable cell leaves d, m and s as they were; only the unreadable one is a
// problem. A value beyond the limit is reported but still stored.
void RowReader::angle(int column, double limit, int degreeWidth, QString& d, QString& m, QString& s) {
    const QString v = cell(column);
    if (v.isEmpty())
        return;
    const std::optional<AngleText> a = ReadAngle(v, comma_);
    if (!a) {
        problem(QCoreApplication::translate("import", "%1 \"%2\" does not read (decimal degrees or d m s)")
                    .arg(name(column), v));
        return;
    }
    if (std::fabs(a->degrees) > limit)
        problem(QCoreApplication::translate("import", "%1 \"%2\" is beyond \u00b1%3\u00b0")
                    .arg(name(column), v, QString::number(limit)));
    // Parts not given stay empty instead of becoming 0, so that angleCell can write the angle back
    // with as many parts as it had.
    d = fit(column, a->d, degreeWidth);
    m = a->m.isEmpty() ? QString() : fit(column, a->m, 2);
    s = a->s.isEmpty() ? QString() : fit(column, a->s, 4);
}

void RowReader::time(int column, QString& h, QString& m, QString& s) {
    const QString v = cell(column);
    if (v.isEmpty())
        return;
    const std::optional<TimeText> t = ReadTime(v, comma_);
    if (!t) {
        problem(
            QCoreApplication::translate("import", "%1 \"%2\" does not read (h:m:s)").arg(name(column), v));
        return;
    }
    // Leading zeros come off before the width is checked, so they don't count against the 2, 2 and
    // 5 columns.
    h = fit(column, WithoutLeadingZeros(t->h), 2);
    m = fit(column, WithoutLeadingZeros(t->m), 2);
    s = fit(column, WithoutLeadingZeros(t->s), 5);
}

// The detail columns, each after the earlier occurrences of its key that `other` keeps, so that
// the value of the column stays the one that holds; then the rest of `other`.
void RowReader::details() {
    // The last table column is `other`. Cells of repeated `other` columns are joined on with a
    // blank, which keeps their items apart, and their line breaks become blanks for the same
    // reason as in cell().
    QString otherCells = cell(int(TableColumns().size()) - 1);
    for (const int i : header_.moreOther)
        if (i < cells_.size())
            otherCells += u' ' + trimmed(QString(cells_[i]).replace(u'\n', u' ').replace(u'\r', u' '));
    std::vector<obsfile::DetailItem> other = itemsOf(otherCells);
    // With k=1 in `other` and 2 in the column of k, the record gets k=1 and then k=2. TableCells
    // takes the last occurrence for the column, so 2 returns to the column and k=1 to `other`.
    for (const obsfile::RecordKey k : DetailKeyOrder()) {
        const QString key = obsfile::KeyName(k);
        for (auto it = other.begin(); it != other.end();)
            if (it->key == key) {
                record_.details << it->text;
                it = other.erase(it);
            } else {
                ++it;
            }
        QString v = cell(DetailColumn(k));
        if (v.isEmpty())
            continue;
        // The name is turned into its number first, so the checks below see the value that will be
        // stored.
        if (k == obsfile::RecordKey::Datum)
            v = datumValue(v);
        // With decimal commas, only a value that is a number as a whole is rewritten; commas in
        // other text stay.
        if (comma_ && StrictNumberText(v, true))
            v = *StrictNumberText(v, true);
        // Blanks separate the items of a tail, so a value holding one would break into two items
        // when read back. It is the one case here where a given value is dropped.
        if (v.contains(u' ')) {
            problem(QCoreApplication::translate("import", "%1 \"%2\" holds a blank; it would be left out")
                        .arg(key, v));
            continue;
        }
        if (!obsfile::DetailValueReads(key, v))
            problem(QCoreApplication::translate("import", "%1 \"%2\" does not read; it would be kept as text")
                        .arg(key, v));
        record_.details << key + u'=' + v;
    }
    for (const obsfile::DetailItem& item : other)
        record_.details << item.text;
}

void RowReader::run() {
    obsfile::ObservationRecord& r = record_.record;
    // Must come before the checks: it overwrites the flag that problem() sets. Starting from
    // `duplicated` marks every row of a table that names a column twice.
    record_.hasProblem = header_.duplicated;
    record_.number = cell(No);
    // The number is kept whole in the record; the message shows its right-hand end. If the width
    // were 3, "1234" would be announced as "234".
    if (common::CharCount(record_.number) > obsfile::RecordNumberWidth)
        problem(QCoreApplication::translate("import",
                                            "no \"%1\" is longer than its %2 columns; \"%3\" would be stored")
                    .arg(record_.number, QString::number(obsfile::RecordNumberWidth),
                         record_.number.right(obsfile::RecordNumberWidth)));
    // Looks at the raw cell, because cell() has already replaced the line breaks.
    if (const QString raw = trimmed(rawCell(Name)); raw.contains(u'\n') || raw.contains(u'\r'))
        problem(QCoreApplication::translate("import",
                                            "name \"%1\" holds a line break; it would be stored with a blank")
                    .arg(raw));
    const int nameWidth = obsfile::LayoutOf(obsfile::RecordField::Name).width;
    r.Name = FitText(cell(Name), nameWidth);
    if (r.Name != cell(Name))
        problem(QCoreApplication::translate(
                    "import", "name \"%1\" is longer than its %2 columns; \"%3\" would be stored")
                    .arg(cell(Name), QString::number(nameWidth), r.Name));
    // The degree widths leave room for a sign: 4 columns hold "-179" and 3 hold "-89".
    angle(Longitude, 180, 4, r.LongD, r.LongM, r.LongS);
    angle(Latitude, 90, 3, r.LatD, r.LatM, r.LatS);
    if (const QString alt = cell(Altitude); !alt.isEmpty()) {
        if (const std::optional<QString> n = StrictNumberText(alt, comma_))
            r.Alt = fit(Altitude, *n, 4);
        else
            problem(QCoreApplication::translate("import", "altitude \"%1\" does not read (metres)").arg(alt));
    }
    time(D, r.TdH, r.TdM, r.TdS);
    time(R, r.TrH, r.TrM, r.TrS);
    details();
    // The record is appended whatever problems it has, which makes index_ in those problems point
    // at it.
    batch_.records.push_back(std::move(record_));
}

} // namespace

std::vector<obsfile::RecordKey> DetailKeyOrder() {
    std::vector<obsfile::RecordKey> keys;
    for (const obsfile::RecordKeyEntry& e : obsfile::RecordKeys)
        keys.push_back(e.key);
    return keys;
}

// RecordKeys is indexed by the key's enum value, so its entries must stand in enum order.
// tableColumn counts from the first detail column: 2 there means column 9.
int DetailColumn(obsfile::RecordKey key) {
    return FirstDetail + obsfile::RecordKeys[size_t(key)].tableColumn;
}

std::optional<TableHeader> ReadTableHeader(const QStringList& cells, const QString& file, int line,
                                           ImportBatch& batch) {
    TableHeader h;
    h.cellOf.assign(size_t(TableColumns().size()), -1);
    bool any = false;
    for (int i = 0; i < int(cells.size()); ++i) {
        const QString name = trimmed(cells[i]);
        // Searches from the last column down, ignoring case, and ends at -1 when no name matches.
        // An empty heading is skipped without a warning.
        qsizetype column = TableColumns().size() - 1;
        while (column >= 0 && TableColumns()[column].compare(name, Qt::CaseInsensitive) != 0)
            --column;
        if (column < 0) {
            if (!name.isEmpty())
                batch.warnings.push_back(
                    {file, line,
                     QCoreApplication::translate("import", "column \"%1\" is not read").arg(name)});
            continue;
        }
        any = true;
        // A reference, so that the assignment below records the first cell of this name; later
        // ones find it set and are treated as repeats.
        int& cell = h.cellOf[size_t(column)];
        if (cell < 0) {
            cell = i;
            continue;
        }
        h.duplicated = true;
        if (column == TableColumns().size() - 1)
            h.moreOther.push_back(i);
        // Cells are counted from 1 for the reader: indexes 2 and 5 appear as cells 3 and 6.
        batch.AddProblem(
            {file, line,
             QCoreApplication::translate(
                 "import", "column \"%1\" is given twice (cells %2 and %3); no row is added unless all are")
                 .arg(name, QString::number(cell + 1), QString::number(i + 1))});
    }
    if (!any) {
        batch.AddProblem({file, line,
                          QCoreApplication::translate("import", "the first row names none of the columns %1")
                              .arg(TableColumns().join(", "))});
        return std::nullopt;
    }
    return h;
}

void ReadTableRow(const TableHeader& header, const QStringList& cells, const QString& file, int line,
                  bool decimalComma, ImportBatch& batch) {
    RowReader(cells, header, file, line, decimalComma, batch).run();
}

QStringList TableCells(const QString& line) {
    const obsfile::ObservationRecord r = obsfile::DecodeObservation(line);
    // The order here must follow the Column enum, since the detail cells are appended right after.
    QStringList cells{trimmed(obsfile::RecordNumberField(line).toString()),
                      trimmed(r.Name),
                      angleCell(r.LongD, r.LongM, r.LongS),
                      angleCell(r.LatD, r.LatM, r.LatS),
                      trimmed(r.Alt),
                      timeCell(r.TdH, r.TdM, r.TdS),
                      timeCell(r.TrH, r.TrM, r.TrS)};
    // Each detail column holds the last occurrence of its key; everything else goes to `other`,
    // also a tail that is not details (kept, so that nothing is lost).
    const obsfile::DetailTail tail = obsfile::ReadTail(line, obsfile::RecordDetailColumn);
    // A tail that isn't details is split into items as well, so its text passes through the same
    // steps and ends up in `other`.
    std::vector<obsfile::DetailItem> items =
        tail.kind == obsfile::TailKind::Other ? itemsOf(common::FromColumn(line, obsfile::RecordDetailColumn))
                                              : tail.items;
    for (qsizetype c = FirstDetail; c < TableColumns().size() - 1; ++c) {
        const auto last = std::find_if(items.rbegin(), items.rend(), [&](const obsfile::DetailItem& i) {
            return i.key == TableColumns()[c];
        });
        // An item without a value would read back as no item at all: it stays in `other`.
        if (last == items.rend() || last->value.isEmpty()) {
            // The empty cell keeps later columns in their places.
            cells << QString();
            continue;
        }
        cells << (last->key == obsfile::KeyName(obsfile::RecordKey::Datum) ? datumCell(last->value)
                                                                           : last->value);
        // std::next(last).base() is the forward iterator to the item `last` refers to; last.base()
        // would be the one after it. The value is copied to the cell first because erasing
        // invalidates `last`.
        items.erase(std::next(last).base());
    }
    QStringList other;
    for (const obsfile::DetailItem& item : items)
        other << item.text;
    // What remains, including earlier occurrences of a key, keeps its order from the line.
    cells << other.join(u' ');
    return cells;
}
} // namespace import
