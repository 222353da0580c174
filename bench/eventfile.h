#pragma once

#include "obsfile/details.h"
#include "obsfile/obsfile.h"
#include "obsfile/records.h"

#include <QString>

#include <algorithm>

// The observation file of N observers that the whole-process figures and the report benchmarks
// use: the event of the reduction benchmark, observers spread over some hundred kilometres,
// each with both times, and every seventh name outside ASCII with quotes in it, so that the file
// is saved as UTF-8 and the JSON has strings to escape and encode.
namespace benchevent {

inline obsfile::ObservationFile EventFile(int n) {
    obsfile::ObservationFile file;
    file.headerLine = obsfile::EncodeHeader({"(704) Interamnia", "2002", "7", "14", "TYC5678", "18", "23",
                                             "45.678", "-5", "30", "12.3", "2.345", "-12.34", "4.41"});
    for (int i = 0; i < n; ++i) {
        const QString name = (i % 7 == 3 ? QString("Müller \"%1\"") : QString("Observer %1")).arg(i);
        const obsfile::ObservationRecord r{name,
                                           QString::number(10 + i % 5),
                                           QString::number(i % 60),
                                           QString::number(i % 600 / 10.0, 'f', 1),
                                           "48",
                                           QString::number(i % 60),
                                           "12.0",
                                           "500",
                                           "21",
                                           "15",
                                           QString::number(5 + i % 40 / 10.0, 'f', 2),
                                           "21",
                                           "15",
                                           QString::number(10 + i % 30 / 10.0, 'f', 2)};
        file.lines << obsfile::RecordNumberText(i + 1) + obsfile::EncodeObservation(r);
    }
    return file;
}

/// Gives `count` records of `file`, evenly spread over its N, a free clock (`clock=free`).
inline void FreeClocks(obsfile::ObservationFile& file, int count) {
    const int n = int(file.lines.size());
    for (int k = 0; k < count && k < n; ++k) {
        const int line = k * (n / std::max(count, 1));
        file.lines[line] = obsfile::EditRecordDetails(
                               file.lines[line], {{QStringLiteral("clock"), QStringLiteral("free")}}, nullptr)
                               .value();
    }
}

} // namespace benchevent
