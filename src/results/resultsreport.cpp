/*
 * Lays out an event's results as plain text in columns. Each record line becomes a row of cells
 * through recordCells, which the report and the clipboard list share, and TextTable sets the
 * column widths once all rows are in. ResultsReport puts the heading, the observer table, the
 * chord ends and the fit's table together, leaving out the parts whose pointer in the input is
 * null. RecordResult decides the word for a record's outcome and also serves the JSON, GeoJSON and
 * KML exports.
 */
#include "results/resultsreport.h"

#include "common/columns.h"
#include "common/timetext.h"
#include "common/version.h"
#include "obsfile/details.h"
#include "obsfile/fields.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace results {

namespace {

QString trimmed(const QString& s) {
    return common::TrimSpaces(s).toString();
}

// The outer trim removes the blanks that empty parts leave at the ends: "12", "30", "" gives "12
// 30", and three empty parts give an empty cell.
QString angle(const QString& d, const QString& m, const QString& s) {
    return QStringList{trimmed(d), trimmed(m), trimmed(s)}.join(u' ').trimmed();
}

// A time counts only with all three parts filled; hours and minutes without seconds are no time.
bool timed(const QString& h, const QString& m, const QString& s) {
    return !trimmed(h).isEmpty() && !trimmed(m).isEmpty() && !trimmed(s).isEmpty();
}

QString time(const QString& h, const QString& m, const QString& s) {
    return timed(h, m, s) ? common::TimeOfFields(h, m, s) : QString("-");
}

// NoValue is a marker, compared exactly, so it must reach this function unchanged by any
// arithmetic.
QString km(float value) {
    return value == reduce::NoValue ? QString("-") : QString::number(value, 'f', 3);
}

// The chord's length, km, or "-" without both ends.
QString chord(const reduce::ChordRow& x, const reduce::ChordRow& y) {
    if (x[0] == reduce::NoValue || x[1] == reduce::NoValue)
        return "-";
    // The length is the straight distance between the two ends: from (1, 2) to (4, 6) it is
    // "5.000". The differences are taken in double, though the ends are floats.
    return QString::number(std::hypot(double(x[1]) - x[0], double(y[1]) - y[0]), 'f', 3);
}

// A table for a fixed-pitch font: each column as wide as its widest cell (in characters), at least its width
// in `widths` (negative: left-justified), one blank between columns, no blanks at the line ends.
class TextTable {
public:
    explicit TextTable(std::vector<int> widths) : widths_(std::move(widths)) {}
    // Widens the columns but formats nothing yet. A row may have fewer cells than there are widths
    // but not more, because the index is not checked.
    void add(const QStringList& cells) {
        for (qsizetype i = 0; i < cells.size(); ++i) {
            int& w = widths_[size_t(i)];
            const int length = int(common::CharCount(cells[i]));
            // The sign carries the justification and has to survive the widening: a width of -16
            // with a cell of 20 characters becomes -20.
            if (std::abs(w) < length)
                w = w < 0 ? -length : length;
        }
        rows_ << cells;
    }
    // Pads only now, when the widths are final, so that a wide cell in the last row also moves the
    // rows before it.
    QString text() const {
        QString out;
        for (const QStringList& cells : rows_) {
            QString line;
            for (qsizetype i = 0; i < cells.size(); ++i) {
                const int w = widths_[size_t(i)];
                const QString fill(std::max<qsizetype>(0, std::abs(w) - common::CharCount(cells[i])), u' ');
                line += (w < 0 ? cells[i] + fill : fill + cells[i]) + u' ';
            }
            // Only the end is trimmed: a right-justified first column keeps its leading blanks.
            while (line.endsWith(u' '))
                line.chop(1);
            out += line + u'\n';
        }
        return out;
    }

private:
    // The magnitude is the column's width in characters; a negative sign means left-justified.
    std::vector<int> widths_;
    QList<QStringList> rows_;
};

// The record's number, name, position and times: the first columns of the observer tables.
QStringList recordCells(const QString& line) {
    const obsfile::ObservationRecord r = obsfile::DecodeObservation(line);
    return {trimmed(obsfile::RecordNumberField(line).toString()),
            trimmed(r.Name),
            angle(r.LongD, r.LongM, r.LongS),
            angle(r.LatD, r.LatM, r.LatS),
            trimmed(r.Alt),
            time(r.TdH, r.TdM, r.TdS),
            time(r.TrH, r.TrM, r.TrS)};
}

// The header, the widths and the cells of recordCells are matched by position, seven of each; a
// new column has to be added to all three in the same place.
const QStringList RecordHeader{"No", "Observer", "Longitude", "Latitude", "Alt", "D (UT)", "R (UT)"};
const std::vector<int> RecordWidths{3, -16, -14, -13, 5, -14, -14};

QString observerTable(const ResultsInput& in) {
    std::vector<int> widths = RecordWidths;
    // Extends a copy, because ObserverListText uses RecordWidths without the result and chord
    // columns.
    widths.insert(widths.end(), {-9, 10});
    TextTable table(widths);
    table.add(RecordHeader + QStringList{"Result", "Chord km"});
    for (qsizetype k = 0; k < in.lines.size(); ++k) {
        const QString& line = in.lines[k];
        // A list line past the end of the reduction's rows shows "-" for its chord, as does every
        // line without a reduction.
        const bool reduced = in.reduction && size_t(k) < in.reduction->ChordX.size();
        table.add(recordCells(line) +
                  QStringList{RecordResult(line), reduced ? chord(in.reduction->ChordX[size_t(k)],
                                                                  in.reduction->ChordY[size_t(k)])
                                                          : "-"});
    }
    return "Observers\n" + table.text();
}

// Dereferences `in.reduction`, so it may be called only when there is one; ResultsReport checks
// this. Lines without a chord row are left out of this table, while the observer table still lists
// them.
QString endTable(const ResultsInput& in) {
    TextTable table({3, -16, 10, 10, 10, 10});
    table.add({"No", "Observer", "D x", "D y", "R x", "R y"});
    const reduce::Reduction& r = *in.reduction;
    for (qsizetype k = 0; k < in.lines.size() && size_t(k) < r.ChordX.size(); ++k) {
        const reduce::ChordRow& x = r.ChordX[size_t(k)];
        const reduce::ChordRow& y = r.ChordY[size_t(k)];
        table.add({trimmed(obsfile::RecordNumberField(in.lines[k]).toString()),
                   trimmed(obsfile::DecodeObservation(in.lines[k]).Name), km(x[0]), km(y[0]), km(x[1]),
                   km(y[1])});
    }
    QString text = "Chord ends on the fundamental plane (km)\n" + table.text();
    // The centre appears only as part of this section, so in the text it needs a reduction too.
    if (in.centre)
        text += QString("Centre of the ends: x %1, y %2; half extent %3\n")
                    .arg(km(in.centre->CentreX), km(in.centre->CentreY), km(in.centre->HalfExtent));
    return text;
}

} // namespace

// An explicit result in the record wins over what its times suggest. Without one, a single
// complete time, D or R, is enough for "positive"; an observing interval counts only when neither
// time is complete.
QString RecordResult(const QString& line) {
    const obsfile::RecordDetails d = obsfile::ParseRecordDetails(line);
    if (d.result)
        return obsfile::ResultText(*d.result);
    const obsfile::ObservationRecord r = obsfile::DecodeObservation(line);
    if (timed(r.TdH, r.TdM, r.TdS) || timed(r.TrH, r.TrM, r.TrS))
        return "positive";
    return d.hasInterval() ? "negative" : "-";
}

QStringList RecordCells(const QString& line) {
    return recordCells(line);
}

QString ObserverListText(const QStringList& lines) {
    TextTable table(RecordWidths);
    table.add(RecordHeader);
    for (const QString& line : lines)
        table.add(recordCells(line));
    // The table ends its rows with LF, so the whole text is converted at the end. Without any
    // lines the result is just the header row.
    return table.text().replace(u'\n', QStringLiteral("\r\n"));
}

QString ResultsReport(const ResultsInput& in) {
    const obsfile::EventHeader& e = in.event;
    QString text = "Occultation results\n";
    text += QString("Reduced by %1\n").arg(QLatin1String(common::ProducerName));
    text += QString("Asteroid: %1\n").arg(trimmed(e.Asteroid));
    text += QString("Star: %1\n").arg(trimmed(e.Star));
    text += QString("Date: %1-%2-%3\n").arg(trimmed(e.Year), trimmed(e.Month), trimmed(e.Day));
    if (in.reduction)
        text += QString("Event: %1\n").arg(in.reduction->EventTitle.trimmed());
    text += u'\n' + observerTable(in);
    if (in.reduction)
        text += u'\n' + endTable(in);
    // The fit's table is trimmed so that exactly one blank line precedes it and one line feed ends
    // the report, whatever blank lines it brings itself.
    if (in.fit)
        text += u'\n' + fit::Table(*in.fit).trimmed() + u'\n';
    return text;
}

} // namespace results
