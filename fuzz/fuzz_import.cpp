// Report forms and record tables from outside: any bytes read without harm; every record read
// fits its columns and its detail items hold no blank; and the table of the lines an import
// gives reads back to the same lines.
#include "import/csvtable.h"
#include "import/plan.h"
#include "import/reportform.h"

#include "obsfile/details.h"

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok) {
    if (!ok)
        std::abort();
}

QStringList linesOf(import::ImportBatch batch) {
    const import::Plan plan = import::PlanImport(std::move(batch), {}, {});
    return import::ApplyPlan(plan, import::Choice::All).lines;
}

void checkBatch(const import::ImportBatch& batch) {
    for (const import::ImportedRecord& r : batch.records) {
        check(obsfile::RecordCuts(r.record).empty());
        for (const QString& item : r.details)
            check(!item.isEmpty() && !item.contains(u' '));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const import::ImportBatch reports = import::ReadReportForm(bytes, "f");
    checkBatch(reports);
    const import::ImportBatch table = import::ReadTable(bytes, "t");
    checkBatch(table);
    for (const import::ImportBatch* batch : {&reports, &table}) {
        const QStringList lines = linesOf(*batch);
        check(linesOf(import::ReadTable(import::WriteTable(lines), "back")) == lines);
    }
    return 0;
}
