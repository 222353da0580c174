/*
 * Reads binned shorelines from a netCDF file into lists of points in degrees. A small owner of the
 * file handle loads each variable whole, and the reader checks that the arrays match before it
 * walks from bin to segment to points. Segments of other levels, or with points beyond the arrays,
 * are left out. The shared set is loaded at its first use and then stays in memory.
 */
#include "app/coastlines.h"

#include <QFile>

#include <netcdf.h>

#include <cstdint>

namespace coastlines {

namespace {

// A netCDF file, closed when done with.
class File {
public:
    explicit File(const QString& path) {
        ok_ = nc_open(QFile::encodeName(path).constData(), NC_NOWRITE, &id_) == NC_NOERR;
    }
    ~File() {
        if (ok_)
            nc_close(id_);
    }
    // A copy would hold the same id, and the file would be closed twice.
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    bool ok() const { return ok_; }

    // The whole of variable `name`, or none when it is missing or of another length.
    template <class T> std::optional<std::vector<T>> values(const char* name) const {
        int var = 0, dims = 0, dim[NC_MAX_VAR_DIMS];
        size_t length = 1;
        // The tests run in order: the variable must have exactly one dimension before its
        // dimension id and length are asked for.
        if (nc_inq_varid(id_, name, &var) != NC_NOERR || nc_inq_varndims(id_, var, &dims) != NC_NOERR ||
            dims != 1 || nc_inq_vardimid(id_, var, dim) != NC_NOERR ||
            nc_inq_dimlen(id_, dim[0], &length) != NC_NOERR)
            return std::nullopt;
        std::vector<T> out(length);
        int status = NC_NOERR;
        // The element size picks the netCDF call, so T must be a 16-bit or 32-bit integer. The
        // library converts from the stored type and reports values that do not fit, which ends in
        // no result.
        if constexpr (sizeof(T) == 4)
            status = nc_get_var_int(id_, var, reinterpret_cast<int*>(out.data()));
        else
            status = nc_get_var_short(id_, var, reinterpret_cast<short*>(out.data()));
        if (status != NC_NOERR)
            return std::nullopt;
        return out;
    }

private:
    int id_ = 0;
    bool ok_ = false;
};

} // namespace

QString DefaultFile() {
    return QStringLiteral("/usr/share/gmt-gshhg/binned_GSHHS_l.nc");
}

std::optional<std::vector<Piece>> Read(const QString& path, QString* error) {
    const File file(path);
    if (!file.ok()) {
        *error = QStringLiteral("cannot open %1").arg(path);
        return std::nullopt;
    }
    const auto size = file.values<int32_t>("Bin_size_in_minutes");
    const auto across = file.values<int32_t>("N_bins_in_360_longitude_range");
    const auto firstSegment = file.values<int32_t>("Id_of_first_segment_in_a_bin");
    const auto segments = file.values<int16_t>("N_segments_in_a_bin");
    const auto info = file.values<int32_t>("Embedded_npts_levels_exit_entry_for_a_segment");
    const auto firstPoint = file.values<int32_t>("Id_of_first_point_in_a_segment");
    const auto dx = file.values<int16_t>("Relative_longitude_from_SW_corner_of_bin");
    const auto dy = file.values<int16_t>("Relative_latitude_from_SW_corner_of_bin");
    // The presence tests come first because the later ones dereference the arrays. Equal sizes let
    // the loops below use one index for both arrays of a pair.
    if (!size || !across || !firstSegment || !segments || !info || !firstPoint || !dx || !dy ||
        size->empty() || across->empty() || (*size)[0] <= 0 || (*across)[0] <= 0 ||
        segments->size() != firstSegment->size() || firstPoint->size() != info->size() ||
        dy->size() != dx->size()) {
        *error = QStringLiteral("%1 is not a file of binned shorelines").arg(path);
        return std::nullopt;
    }
    const double bin = (*size)[0] / 60.0;
    const int nx = (*across)[0];
    std::vector<Piece> pieces;
    // With bins of 1200 minutes (20°) and 18 across, bin 19 is column 1 of row 1: west is 20° and
    // south is 90 - 2 * 20 = 50°.
    for (size_t b = 0; b < firstSegment->size(); ++b) {
        // Bins run west to east from 0°, rows from the north pole down.
        const double west = double(int(b) % nx) * bin, south = 90.0 - double(int(b) / nx + 1) * bin;
        for (int k = 0; k < (*segments)[b]; ++k) {
            const size_t s = size_t((*firstSegment)[b]) + size_t(k);
            if (s >= info->size())
                break;
            // The points' count above bit 9, the level in bits 6 to 8.
            const uint32_t word = uint32_t((*info)[s]);
            // A word of 5184 gives 5184 >> 9 = 10 points, and (5184 >> 6) & 7 = 1 as the level.
            // The unsigned type keeps a set top bit from spreading in the shift.
            const size_t count = word >> 9;
            const unsigned level = (word >> 6) & 7;
            const size_t first = size_t((*firstPoint)[s]);
            if (level != 1 || first + count > dx->size())
                continue;
            Piece piece;
            piece.reserve(count);
            // The fractions are stored as signed shorts, so the cast restores 0 to 65535: a stored
            // -1 becomes 65535, the far edge of the bin.
            for (size_t i = first; i < first + count; ++i)
                piece.push_back(
                    {west + uint16_t((*dx)[i]) * bin / 65535.0, south + uint16_t((*dy)[i]) * bin / 65535.0});
            // A single point draws no line.
            if (piece.size() > 1)
                pieces.push_back(std::move(piece));
        }
    }
    return pieces;
}

// The reason for a failure is dropped and the empty list is kept, so a file installed later is
// seen only after a restart.
const std::vector<Piece>& Shared() {
    static const std::vector<Piece> shared = [] {
        QString error;
        return Read(DefaultFile(), &error).value_or(std::vector<Piece>{});
    }();
    return shared;
}

} // namespace coastlines
