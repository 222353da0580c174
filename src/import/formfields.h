#pragma once

#include "import/batch.h"

#include <QHash>
#include <QString>

// The fields of one report form as read, before they become a record (reportrecord.cpp).
namespace import {

struct FormField {
    QString value; ///< after the colon, blanks trimmed; never empty (an empty value is not given)
    int line = 0;
};

struct Form {
    QString file;
    QHash<QString, FormField> fields; ///< by the key as the form spells it ("Acc_D")
    QHash<QString, int> keyLines;     ///< every known key that appeared, also with an empty value
};

/// The record, its problems and its warnings of one form, appended to `batch`.
void MapReport(const Form& form, ImportBatch& batch);

} // namespace import
