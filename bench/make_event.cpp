// Writes the observation file of N observers (eventfile.h) for whole-process timing of
// tessarc-reduce:
//   make_event N OUT.OBS
#include "eventfile.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    const int n = argc == 3 ? std::atoi(argv[1]) : 0;
    if (n < 0 || argc != 3) {
        std::fprintf(stderr, "usage: make_event N OUT.OBS (N from 0)\n");
        return 2;
    }
    const obsfile::ObservationFile file = benchevent::EventFile(n);
    QString error;
    if (!obsfile::WriteObservationFile(QString::fromLocal8Bit(argv[2]), file, &error)) {
        std::fprintf(stderr, "make_event: %s\n", qUtf8Printable(error));
        return 1;
    }
    return 0;
}
