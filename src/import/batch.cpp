#include "import/batch.h"

#include "common/columns.h"
#include "obsfile/fields.h"

#include <algorithm>

namespace import {

QString ProblemText(const Problem& p) {
    if (p.line <= 0)
        return QString("%1: %2").arg(p.file, p.text);
    return QString("%1:%2: %3").arg(p.file, QString::number(p.line), p.text);
}

void ImportBatch::AddProblem(Problem problem) {
    if (problem.record >= 0 && size_t(problem.record) < records.size())
        records[size_t(problem.record)].hasProblem = true;
    problems.push_back(std::move(problem));
}

bool ImportBatch::AnyUnreadable() const {
    return std::any_of(problems.begin(), problems.end(), [](const Problem& p) { return p.unreadable; });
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
    QString line = common::RightField(common::TrimSpaces(number), obsfile::RecordNumberWidth) +
                   obsfile::EncodeObservation(record);
    if (!items.isEmpty())
        line += u'|' + items.join(u' ');
    return line;
}

} // namespace import
