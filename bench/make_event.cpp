// Writes the observation file of N observers (eventfile.h) for whole-process timing of
// tessarc-reduce, K of its records with a free clock (none when K is left out):
//   make_event N OUT.OBS [K]
#include "eventfile.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    const int n = argc == 3 || argc == 4 ? std::atoi(argv[1]) : 0;
    const int freeClocks = argc == 4 ? std::atoi(argv[3]) : 0;
    if (n < 0 || freeClocks < 0 || (argc != 3 && argc != 4)) {
        std::fprintf(stderr, "usage: make_event N OUT.OBS [K] (N from 0, K free clocks)\n");
        return 2;
    }
    obsfile::ObservationFile file = benchevent::EventFile(n);
    benchevent::FreeClocks(file, freeClocks);
    QString error;
    if (!obsfile::WriteObservationFile(QString::fromLocal8Bit(argv[2]), file, &error)) {
        std::fprintf(stderr, "make_event: %s\n", qUtf8Printable(error));
        return 1;
    }
    return 0;
}
