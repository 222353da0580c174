#pragma once

#include "astrometry/path.h"

#include <QString>

#include <optional>
#include <vector>

// Coastlines for the path map, from the binned shorelines of the GSHHG data set (Debian's
// gmt-gshhg-low), read through the netCDF library. Each bin of the file holds the pieces of the
// shorelines that cross it, their points as 16-bit fractions of the bin from its south-west
// corner; the pieces are drawn as they are, open lines, which is all a map of lines needs.
namespace coastlines {

/// One piece of shoreline, points in order, degrees (longitude in [0, 360)).
using Piece = std::vector<astrometry::GroundPoint>;

/// Where the data set is looked for: the low resolution file of gmt-gshhg-low.
QString DefaultFile();

/// The shorelines between land and sea (level 1; the lakes of the low resolution would only
/// scatter dashes over a regional map) in `path`; none, with the reason in *error, when the
/// file cannot be opened or lacks a variable of the binned layout.
std::optional<std::vector<Piece>> Read(const QString& path, QString* error);

/// The shorelines of DefaultFile(), read once and kept: empty when the file is not there.
const std::vector<Piece>& Shared();

} // namespace coastlines
