#include "import/batch.h"

#include "common/columns.h"

namespace import {

QString ProblemText(const Problem& p) {
    if (p.line <= 0)
        return QString("%1: %2").arg(p.file, p.text);
    return QString("%1:%2: %3").arg(p.file, QString::number(p.line), p.text);
}

bool ImportBatch::HasProblem(int index) const {
    for (const Problem& p : problems)
        if (p.record == index)
            return true;
    return false;
}

void ImportBatch::Append(ImportBatch other) {
    const int shift = int(records.size());
    for (ImportedRecord& r : other.records)
        records.push_back(std::move(r));
    for (std::vector<Problem>* list : {&other.problems, &other.warnings}) {
        std::vector<Problem>& into = list == &other.problems ? problems : warnings;
        for (Problem& p : *list) {
            if (p.record >= 0)
                p.record += shift;
            into.push_back(std::move(p));
        }
    }
}

QString ListLine(const QString& number, const obsfile::ObservationRecord& record, const QStringList& items) {
    // The details written as the format writes them. A table's items go in as they stand: a key
    // given twice and an item that is not key=value keep their place, which an edit of keys
    // could not give back.
    QString line = common::RightField(common::TrimSpaces(number), 3) + obsfile::EncodeObservation(record);
    if (!items.isEmpty())
        line += u'|' + items.join(u' ');
    return line;
}

} // namespace import
