#pragma once

#include "common/columns.h"
#include "obsfile/records.h"

#include <QStringList>

namespace testsupport {

/// The lines with the leading zeros of their six time fields dropped ("02" as " 2"), as a table
/// import stores the times of a record that a report form's import stored as written.
inline QStringList PlainTimes(QStringList lines) {
    for (QString& line : lines) {
        obsfile::ObservationRecord r = obsfile::DecodeObservation(line);
        for (QString* part : {&r.TdH, &r.TdM, &r.TdS, &r.TrH, &r.TrM, &r.TrS}) {
            QString t = common::TrimSpaces(*part).toString();
            while (t.size() > 1 && t[0] == u'0' && t[1] != u'.')
                t.remove(0, 1);
            *part = t;
        }
        line = line.left(3) + obsfile::EncodeObservation(r) + common::FromColumn(line, 61);
    }
    return lines;
}

} // namespace testsupport
