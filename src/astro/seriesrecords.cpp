/*
 * Converts nutation and Earth series records between their packed little-endian bytes and structs,
 * and reads them from disk. SeriesFile hands out raw records in runs, which the caller decodes,
 * and keeps a state that tells why a file could not be used. ReadNutationTerms and ReadEarthTerms
 * instead load a bounded part of a file through ReadFileBytes and return decoded vectors. Decoding
 * itself checks nothing, so Earth terms have to pass IsUsableEarthTerm before they are summed.
 */
#include "astro/seriesrecords.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace astro {

namespace {

// Little-endian field access: the value's bits are assembled byte by byte, then copied into
// the field's type, so the host's byte order and alignment play no part.
template <typename T, typename Bits> T GetLE(const unsigned char* p) {
    static_assert(sizeof(T) == sizeof(Bits));
    Bits bits = 0;
    // Each byte is widened before it is shifted, since a shift of up to 56 bits would not fit an
    // int. The bytes 34 12 (hex) become 0x1234.
    for (std::size_t i = 0; i < sizeof(Bits); ++i)
        bits = static_cast<Bits>(bits | (static_cast<Bits>(p[i]) << (8 * i)));
    T value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The inverse of GetLE. Bits comes first in the template list so that callers name the stored
// width and T is deduced; a field whose size differs from that width does not compile.
template <typename Bits, typename T> void PutLE(T value, unsigned char* p) {
    static_assert(sizeof(T) == sizeof(Bits));
    Bits bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (std::size_t i = 0; i < sizeof(Bits); ++i)
        p[i] = static_cast<unsigned char>((bits >> (8 * i)) & 0xFFu);
}

int16_t GetInt16(const unsigned char* p) {
    return GetLE<int16_t, uint16_t>(p);
}
float GetFloat(const unsigned char* p) {
    return GetLE<float, uint32_t>(p);
}
double GetDouble(const unsigned char* p) {
    return GetLE<double, uint64_t>(p);
}

} // namespace

// The fields are packed without padding, so the doubles sit at offsets 10 and 22 and the struct
// cannot simply be copied over the bytes. b must have 32 readable bytes.
NutationTerm DecodeNutationTerm(const unsigned char* b) {
    NutationTerm t;
    t.D = GetInt16(b + 0);
    t.M = GetInt16(b + 2);
    t.MPrime = GetInt16(b + 4);
    t.F = GetInt16(b + 6);
    t.Omega = GetInt16(b + 8);
    t.S = GetDouble(b + 10);
    t.SRate = GetFloat(b + 18);
    t.K = GetDouble(b + 22);
    t.KRate = GetInt16(b + 30);
    return t;
}

// Must keep the same offsets and widths as DecodeNutationTerm; a decoded record then encodes to
// the same field bits.
void EncodeNutationTerm(const NutationTerm& t, unsigned char* b) {
    PutLE<uint16_t>(t.D, b + 0);
    PutLE<uint16_t>(t.M, b + 2);
    PutLE<uint16_t>(t.MPrime, b + 4);
    PutLE<uint16_t>(t.F, b + 6);
    PutLE<uint16_t>(t.Omega, b + 8);
    PutLE<uint64_t>(t.S, b + 10);
    PutLE<uint32_t>(t.SRate, b + 18);
    PutLE<uint64_t>(t.K, b + 22);
    PutLE<uint16_t>(t.KRate, b + 30);
}

// Coordinate and Power are kept as the characters stored in the file, not as numbers. A record
// takes 26 bytes.
EarthSeriesTerm DecodeEarthTerm(const unsigned char* b) {
    EarthSeriesTerm t;
    t.Coordinate = static_cast<char>(b[0]);
    t.Power = static_cast<char>(b[1]);
    t.Amplitude = GetDouble(b + 2);
    t.Phase = GetDouble(b + 10);
    t.Frequency = GetDouble(b + 18);
    return t;
}

void EncodeEarthTerm(const EarthSeriesTerm& t, unsigned char* b) {
    b[0] = static_cast<unsigned char>(t.Coordinate);
    b[1] = static_cast<unsigned char>(t.Power);
    PutLE<uint64_t>(t.Amplitude, b + 2);
    PutLE<uint64_t>(t.Phase, b + 10);
    PutLE<uint64_t>(t.Frequency, b + 18);
}

// The summation uses these digits as array indices, so the limits protect its tables: Power '5'
// reaches the last of the seven powers of time. The finite test keeps a single NaN or infinity
// from spoiling the whole sum.
bool IsUsableEarthTerm(const EarthSeriesTerm& t) {
    return t.Coordinate >= '1' && t.Coordinate <= '3' && t.Power >= '0' && t.Power <= '5' &&
           std::isfinite(t.Amplitude) && std::isfinite(t.Phase) && std::isfinite(t.Frequency);
}

SeriesFile::SeriesFile(const std::string& path, std::size_t recordSize) : recordSize_(recordSize) {
    // The type first: opening a FIFO would wait for a writer, a device would stream for ever.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    // Tested before error, because a missing path may set the error code as well and would then be
    // reported as Unreadable. status follows symbolic links, so a link to a regular file is
    // accepted.
    if (status.type() == std::filesystem::file_type::not_found) {
        state_ = DataFileState::Missing;
        return;
    }
    if (error) {
        state_ = DataFileState::Unreadable;
        return;
    }
    if (status.type() != std::filesystem::file_type::regular) {
        state_ = DataFileState::NotRegular;
        return;
    }
    file_ = std::fopen(path.c_str(), "rb"); // "rb" never creates the file
    if (!file_)
        state_ = DataFileState::Unreadable;
    // Unbuffered: each read goes straight into the caller's buffer, with no buffer of the
    // stream's own to allocate and fill.
    if (file_)
        std::setvbuf(file_, nullptr, _IONBF, 0);
}

SeriesFile::~SeriesFile() {
    if (file_)
        std::fclose(file_);
}

// Counts whole records only, and continues where the previous call stopped. With 26-byte records,
// a file of 70 bytes yields 2, and the last 18 bytes are not counted. A short count can mean the
// end of the file or an error, which state() tells apart.
std::size_t SeriesFile::read(unsigned char* buffer, std::size_t count) {
    return file_ ? std::fread(buffer, recordSize_, count, file_) : 0;
}

bool SeriesFile::failed() const {
    return !file_ || std::ferror(file_);
}

// Ask again after reading: a file that opened well turns from Found to Unreadable once a read
// fails. The first test also keeps a null file_ away from ferror, as every failed open sets
// another state.
DataFileState SeriesFile::state() const {
    if (state_ != DataFileState::Found)
        return state_;
    return std::ferror(file_) ? DataFileState::Unreadable : DataFileState::Found;
}

const char* DataFileStateText(DataFileState state) {
    switch (state) {
    case DataFileState::Found:
        break;
    case DataFileState::Missing:
        return "not found";
    case DataFileState::NotRegular:
        return "is not a regular file";
    case DataFileState::Unreadable:
        return "cannot be read";
    case DataFileState::BadData:
        return "is not a valid series file (bad data)";
    }
    return "";
}

bool ReadFileBytes(const std::string& path, std::size_t maxBytes, std::vector<unsigned char>& bytes) {
    bytes.clear();
    // ifstream in input mode never creates the file.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    // Sized to the limit first, then cut to what arrived, so a large maxBytes is allocated even
    // for a small file.
    bytes.resize(maxBytes);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(maxBytes));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    // Only bad() counts as failure. A file shorter than maxBytes sets the end and fail bits as
    // well, yet its bytes are good and the result is true.
    if (in.bad()) { // e.g. a folder of that name: treated like a missing file
        bytes.clear();
        return false;
    }
    return true;
}

// A trailing partial record is dropped: 100 bytes give 3 terms and leave 4 bytes unused. An empty
// file gives no terms but still sets found to true.
std::vector<NutationTerm> ReadNutationTerms(const std::string& path, bool& found) {
    std::vector<unsigned char> bytes;
    found = ReadFileBytes(path, NutationTermCount * NutationRecordSize, bytes);
    std::vector<NutationTerm> terms;
    for (std::size_t at = 0; at + NutationRecordSize <= bytes.size(); at += NutationRecordSize)
        terms.push_back(DecodeNutationTerm(bytes.data() + at));
    return terms;
}

// Unusable records are skipped and the rest keep their file order, on which the amplitude cut in
// SumEarthVelocity depends. The limit counts records before this filter, and found says only that
// the file was read, not that it held a usable term.
std::vector<EarthSeriesTerm> ReadEarthTerms(const std::string& path, bool& found) {
    std::vector<unsigned char> bytes;
    found = ReadFileBytes(path, MaxEarthRecords * EarthRecordSize, bytes);
    std::vector<EarthSeriesTerm> terms;
    for (std::size_t at = 0; at + EarthRecordSize <= bytes.size(); at += EarthRecordSize) {
        const EarthSeriesTerm term = DecodeEarthTerm(bytes.data() + at);
        if (IsUsableEarthTerm(term))
            terms.push_back(term);
    }
    return terms;
}

} // namespace astro
