// The readers of the two series files: the input is split into a nutation file and an Earth
// file (the first two bytes give the nutation file's length), both written to a data root of
// our own, then the nutation and the aberration day numbers are computed for two dates: no
// crash and no read outside the records, whatever the files hold; random bytes are bad data,
// never a missing file.
#include "astro/astro.h"
#include "astro/series.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

void check(bool ok) {
    if (!ok)
        std::abort();
}

bool readable(astro::DataFileState state) {
    return state == astro::DataFileState::Found || state == astro::DataFileState::BadData;
}

void writeFile(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    check(f != nullptr);
    check(size == 0 || std::fwrite(data, 1, size, f) == size);
    check(std::fclose(f) == 0);
}

// A data root of this process, removed when it ends.
struct DataRoot {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("tessarc-fuzz-series-" + std::to_string(::getpid()));
    DataRoot() {
        std::filesystem::create_directories(path / "moon");
        std::filesystem::create_directories(path / "planets");
    }
    ~DataRoot() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

// Made at the first call, removed when the process ends.
DataRoot& Root() {
    static DataRoot root;
    return root;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Root();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const size_t nutationSize = std::min<size_t>(size - 2, size_t(data[0]) | size_t(data[1]) << 8);
    const astro::DataSet files(Root().path.string());
    writeFile(astro::NutationFilePath(files), data + 2, nutationSize);
    writeFile(astro::EarthFilePath(files), data + 2 + nutationSize, size - 2 - nutationSize);

    // J2000.0 (tau = 0) and a date of 2024, as ApparentPlace would ask.
    for (double jd : {2451545.0, 2460361.5}) {
        float dPsi = 0.0f, dEps = 0.0f, C = 0.0f, D = 0.0f;
        double eps = 0.0;
        const astro::DataFileState nutation = astro::Nutation(files, jd, dPsi, dEps, eps);
        const astro::DataFileState earth = astro::AberrationDayNumbers(files, jd, C, D);
        // Both files exist and are regular: whatever they hold, they are found or bad data.
        check(readable(nutation) && readable(earth));
    }
    return 0;
}
