#include "app/recordlistdelegate.h"

#include "common/columns.h"
#include "obsfile/records.h"
#include "results/resultsreport.h"

#include <QStringList>

namespace {

// Each column is as wide as the widest text its fields give (a longitude "-165 53 30.2", a time
// "21:14:39.30"); a negative width is left-justified. Text longer than its column (a line that
// is no record) pushes the rest on rather than being hidden.
constexpr int Widths[] = {3, -16, -12, -11, 4, -11, -11, -8};

QString Row(const QStringList& cells) {
    QString row;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        const int w = Widths[i];
        const QString fill(std::max<qsizetype>(0, std::abs(w) - common::CharCount(cells[i])), u' ');
        row += (i > 0 ? QStringLiteral(" ") : QString()) + (w < 0 ? cells[i] + fill : fill + cells[i]);
    }
    return row;
}

} // namespace

QString RecordListDelegate::ColumnsText(const QString& line) {
    QStringList cells = results::RecordCells(line);
    cells << results::RecordResult(line);
    const QString tail = common::FromColumn(line, obsfile::ListLineLength + 1);
    return Row(cells) + (tail.isEmpty() ? QString() : QStringLiteral("  ") + tail);
}

QString RecordListDelegate::HeaderText() {
    return Row({tr("No"), tr("Observer"), tr("Longitude"), tr("Latitude"), tr("Alt"), tr("D (UT)"),
                tr("R (UT)"), tr("Result")});
}

QString RecordListDelegate::displayText(const QVariant& value, const QLocale&) const {
    return ColumnsText(value.toString());
}
