#pragma once

#include "astro/astro.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Record layouts of the two series files below the data root, and their portable reading.
// Both files are packed little-endian records with no header; each field is assembled from its
// bytes, so neither the host's byte order nor its struct padding matters.
namespace astro {

/// One 32-byte record of moon/nutation.dat: a term of the nutation series.
struct NutationTerm {
    int16_t D = 0, M = 0, MPrime = 0, F = 0, Omega = 0; ///< multiples of the five arguments
    double S = 0.0;     ///< sine coefficient of the nutation in longitude, 0.0001"
    float SRate = 0.0f; ///< rate of S, 0.0001" per Julian century
    double K = 0.0;     ///< cosine coefficient of the nutation in obliquity, 0.0001"
    int16_t KRate = 0;  ///< rate of K, 0.0001" per Julian century
};

/// One 26-byte record of planets/earth.dat: the term A tau^Power cos(B + Frequency tau).
struct EarthSeriesTerm {
    char Coordinate = '1';  ///< '1' x, '2' y, '3' z (heliocentric, ecliptic and equinox J2000.0)
    char Power = '0';       ///< power of tau, '0' to '5'
    double Amplitude = 0.0; ///< AU
    double Phase = 0.0;     ///< radians
    double Frequency = 0.0; ///< radians per Julian millennium
};

inline constexpr std::size_t NutationRecordSize = 32;
inline constexpr std::size_t EarthRecordSize = 26;
/// Records read from the nutation file; any after them are ignored.
inline constexpr std::size_t NutationTermCount = 63;
/// The record count of the Earth file is held in a 16-bit integer: records past this are ignored.
inline constexpr std::size_t MaxEarthRecords = 32767;

/// Decodes one nutation record from NutationRecordSize bytes.
NutationTerm DecodeNutationTerm(const unsigned char* bytes);
/// Encodes one nutation record into NutationRecordSize bytes.
void EncodeNutationTerm(const NutationTerm& term, unsigned char* bytes);
/// Decodes one Earth record from EarthRecordSize bytes.
EarthSeriesTerm DecodeEarthTerm(const unsigned char* bytes);
/// Encodes one Earth record into EarthRecordSize bytes.
void EncodeEarthTerm(const EarthSeriesTerm& term, unsigned char* bytes);

/// True when an Earth record can be summed: coordinate digit '1'..'3', power digit '0'..'5',
/// and finite amplitude, phase and frequency. Other records are skipped by the reader.
bool IsUsableEarthTerm(const EarthSeriesTerm& term);

/// A series file read in whole records into the caller's buffer, so that a reader allocates
/// no buffer of its own and reads no further than it needs. Opening never creates the file, and
/// only a regular file is opened: its type is tested first, so a FIFO in its place never blocks.
class SeriesFile {
public:
    SeriesFile(const std::string& path, std::size_t recordSize);
    ~SeriesFile();
    SeriesFile(const SeriesFile&) = delete;
    SeriesFile& operator=(const SeriesFile&) = delete;

    /// False when the file does not exist, is not a regular file or cannot be opened.
    bool isOpen() const { return file_ != nullptr; }
    /// Missing, NotRegular or Unreadable when it is not open or a read failed, else Found.
    DataFileState state() const;
    /// Reads up to `count` whole records into `buffer` (count times the record size in bytes).
    /// Returns how many were read: fewer than `count` at the end of the file, where a trailing
    /// partial record is not counted, or after a failure.
    std::size_t read(unsigned char* buffer, std::size_t count);
    /// True when the file is not open or a read failed (a folder in the file's place): the
    /// reader then treats the file as missing.
    bool failed() const;

private:
    std::FILE* file_ = nullptr;
    std::size_t recordSize_;
    DataFileState state_ = DataFileState::Found;
};

/// Reads at most maxBytes bytes of a file in binary mode. Returns false, with bytes empty,
/// when the file does not exist or cannot be opened; it is never created.
bool ReadFileBytes(const std::string& path, std::size_t maxBytes, std::vector<unsigned char>& bytes);

/// The whole records of a nutation file, at most NutationTermCount of them; a trailing partial
/// record is ignored. found is false when the file could not be opened (then no terms).
std::vector<NutationTerm> ReadNutationTerms(const std::string& path, bool& found);

/// The usable records of an Earth series file in file order, from at most MaxEarthRecords whole
/// records; records failing IsUsableEarthTerm are left out. found as for ReadNutationTerms.
std::vector<EarthSeriesTerm> ReadEarthTerms(const std::string& path, bool& found);

} // namespace astro
