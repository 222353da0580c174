// Writes the two series files of the data root from the published sources:
//   gendata <sources folder> <data root>
// <sources>/nutation-1980-63-terms.csv -> <root>/moon/nutation.dat
// <sources>/VSOP87A.ear                -> <root>/planets/earth.dat
#include "astro/seriesrecords.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using astro::EarthSeriesTerm;
using astro::NutationTerm;

// Returns false in every case, so a caller can report and give up in one statement, `return
// Fail(...)`. `main` turns that false into exit status 1.
bool Fail(const std::string& message) {
    std::cerr << "gendata: " << message << '\n';
    return false;
}

// Parses a whole field as a number; false for empty or trailing text.
bool ParseNumber(const std::string& text, double& value) {
    const char* begin = text.c_str();
    char* end = nullptr;
    // `strtod` skips leading blanks itself and the loop below skips trailing spaces, so padded
    // fixed-width fields parse: "  1.50 " gives 1.5, while "1.5x" fails. A number too large for a
    // double comes back infinite and is refused with "inf" and "nan". `value` is overwritten even
    // on failure.
    value = std::strtod(begin, &end);
    while (*end == ' ')
        ++end;
    return end != begin && *end == '\0' && std::isfinite(value);
}

bool ToInt16(double value, int16_t& out) {
    const double r = std::nearbyint(value); // halves to even
    // The range is tested after rounding and before the cast, which is undefined for values that
    // do not fit: 32767.4 passes as 32767, 32767.5 rounds to 32768 and fails. The negated form
    // also refuses NaN.
    if (!(r >= -32768.0 && r <= 32767.0))
        return false;
    out = static_cast<int16_t>(r);
    return true;
}

// One data row "D,M,M',F,Omega,S,S',K,K'" of the nutation table.
bool ParseNutationRow(const std::string& line, NutationTerm& t) {
    std::vector<double> v;
    std::stringstream fields(line);
    for (std::string field; std::getline(fields, field, ',');) {
        double x = 0.0;
        if (!ParseNumber(field, x))
            return false;
        v.push_back(x);
    }
    // Must come before the indexing below, which reads `v[0]` to `v[8]`.
    if (v.size() != 9)
        return false;
    t.S = v[5];
    t.SRate = static_cast<float>(v[6]);
    t.K = v[7];
    // K' is stored as a whole number like the five multipliers, so 0.5 becomes 0 and 1.5 becomes
    // 2. On false, `t` may be partly filled.
    return ToInt16(v[0], t.D) && ToInt16(v[1], t.M) && ToInt16(v[2], t.MPrime) && ToInt16(v[3], t.F) &&
           ToInt16(v[4], t.Omega) && ToInt16(v[8], t.KRate);
}

bool ReadNutationTable(const std::string& path, std::vector<NutationTerm>& terms) {
    std::ifstream in(path);
    if (!in)
        return Fail("cannot read " + path);
    bool header = true;
    for (std::string line; std::getline(in, line);) {
        // With CRLF line ends `getline` leaves the '\r', which would make `ParseNumber` refuse the
        // last field.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        // The first line that is neither blank nor a '#' comment is dropped unchecked. Without a
        // header line the first term would be lost, and the count check below would then fail.
        if (header) { // the column names
            header = false;
            continue;
        }
        NutationTerm t;
        if (!ParseNutationRow(line, t))
            return Fail("bad nutation row: " + line);
        terms.push_back(t);
    }
    if (terms.size() != astro::NutationTermCount)
        return Fail("expected 63 nutation terms in " + path);
    return true;
}

// A term line of VSOP87A.ear, Fortran layout 1x,4i1,i5,12i3,f15.11,2f18.11,f14.11,f20.11:
// column 4 the variable, 5 the power; A in columns 80-97, B in 98-111, the frequency in 112-131.
bool ParseEarthLine(const std::string& line, EarthSeriesTerm& t) {
    // Indexes are the column less one, so column 80 is `substr(79, ...)`. The last field ends at
    // 111 + 20 = 131, hence the minimum length; anything after it, such as a '\r', is ignored.
    if (line.size() < 131 || line[1] != '1' || line[2] != '3')
        return false;
    t.Coordinate = line[3];
    t.Power = line[4];
    // Only the coordinate and power are set when `IsUsableEarthTerm` runs; the three numbers are
    // parsed after it.
    return astro::IsUsableEarthTerm(t) && ParseNumber(line.substr(79, 18), t.Amplitude) &&
           ParseNumber(line.substr(97, 14), t.Phase) && ParseNumber(line.substr(111, 20), t.Frequency);
}

bool ReadEarthSeries(const std::string& path, std::vector<EarthSeriesTerm>& terms) {
    std::ifstream in(path);
    if (!in)
        return Fail("cannot read " + path);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(" VSOP87", 0) == 0 || line.find_first_not_of(" \r") == std::string::npos)
            continue;
        EarthSeriesTerm t;
        if (!ParseEarthLine(line, t))
            return Fail("bad VSOP87 term line: " + line.substr(0, 40));
        terms.push_back(t);
    }
    if (terms.empty() || terms.size() > astro::MaxEarthRecords)
        return Fail("unexpected number of VSOP87 terms in " + path);
    // The reader stops after the first amplitude below 0.00001 AU: largest terms first.
    std::stable_sort(terms.begin(), terms.end(), [](const EarthSeriesTerm& a, const EarthSeriesTerm& b) {
        // Equal amplitudes keep their file order, so the same source gives the same output.
        // `ParseNumber` has already refused NaN, which would break this ordering.
        return a.Amplitude > b.Amplitude;
    });
    return true;
}

template <typename Term, typename Encode>
bool WriteRecords(const std::filesystem::path& path, const std::vector<Term>& terms, std::size_t size,
                  Encode encode) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    // Records lie back to back with no header or count: record i starts at i * size, and `encode`
    // must stay within its `size` bytes.
    std::vector<unsigned char> bytes(terms.size() * size);
    for (std::size_t i = 0; i < terms.size(); ++i)
        encode(terms[i], bytes.data() + i * size);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a late write error shows in the test below. So does a folder
    // that could not be created, as the open then fails.
    out.close();
    return out ? true : Fail("cannot write " + path.string());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: gendata <sources folder> <data root>\n";
        return 2;
    }
    const std::filesystem::path sources = argv[1];
    const std::filesystem::path root = argv[2];
    std::vector<NutationTerm> nutation;
    std::vector<EarthSeriesTerm> earth;
    // Both sources are read and checked before anything is written, so a bad source leaves
    // existing data files untouched.
    if (!ReadNutationTable((sources / "nutation-1980-63-terms.csv").string(), nutation) ||
        !ReadEarthSeries((sources / "VSOP87A.ear").string(), earth))
        return 1;
    if (!WriteRecords(root / "moon" / "nutation.dat", nutation, astro::NutationRecordSize,
                      astro::EncodeNutationTerm) ||
        !WriteRecords(root / "planets" / "earth.dat", earth, astro::EarthRecordSize, astro::EncodeEarthTerm))
        return 1;
    return 0;
}
