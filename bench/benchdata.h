#pragma once

#include "astro/astro.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// The data root of the benchmarks, found from the executable as the programs find theirs (the
// executable's folder, its links resolved): the benchmarks lie in bench/ of the build tree, and
// the build's data root is bin/ beside it. A benchmark that reduces needs the nutation and Earth
// series; without them it would time a reduction that silently leaves nutation and aberration
// out, so it ends with an error instead, wherever it is run from.
namespace benchdata {

/// bin/ beside the folder of the running executable (empty when that cannot be found).
inline std::string BuildDataRoot() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", error);
    return error ? std::string() : (exe.parent_path().parent_path() / "bin").string();
}

/// The build's series files, in a data set of its own with a fresh cache. When a series file
/// is missing or empty there, says which and ends the program with status 1.
inline astro::DataSet BuildData() {
    static const std::string root = [] {
        const std::string r = BuildDataRoot();
        for (const char* file : {"moon/nutation.dat", "planets/earth.dat"}) {
            std::ifstream f(r + '/' + file);
            if (r.empty() || !f || f.peek() == std::ifstream::traits_type::eof()) {
                std::fprintf(stderr,
                             "the data file %s/%s is missing or empty: build the series files "
                             "(target tessarc_series_data) and run the benchmark where the build put it\n",
                             r.c_str(), file);
                std::exit(1);
            }
        }
        return r;
    }();
    return astro::DataSet(root);
}

} // namespace benchdata
