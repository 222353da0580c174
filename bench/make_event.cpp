// Writes an observation file of N observers for whole-process timing of tessarc-reduce:
//   make_event N OUT.OBS
// The event and the observers are those of the reduction benchmark: observers spread over some
// hundred kilometres, each with both times, some names outside ASCII so the file is saved as
// UTF-8 and the JSON escapes and encodes more than plain letters.
#include "obsfile/obsfile.h"
#include "obsfile/records.h"

#include <QString>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    const int n = argc == 3 ? std::atoi(argv[1]) : 0;
    if (n < 0 || n > obsfile::MaxRecordLines || argc != 3) {
        std::fprintf(stderr, "usage: make_event N OUT.OBS (N from 0 to %d)\n", obsfile::MaxRecordLines);
        return 2;
    }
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
    QString error;
    if (!obsfile::WriteObservationFile(QString::fromLocal8Bit(argv[2]), file, &error)) {
        std::fprintf(stderr, "make_event: %s\n", qUtf8Printable(error));
        return 1;
    }
    return 0;
}
