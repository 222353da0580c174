#pragma once

#include "astrometry/path.h"
#include "results/astrometryreport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// The shadow's observed path as GeoJSON (RFC 7946): a LineString per piece of each line, split
// at the antimeridian and where the line leaves the Earth, and a Point per observer.
namespace results {

/// The lines of the path of a fitted event: every 10 s within 15 minutes either side of the
/// astrometry's instant, while the shadow is on the Earth and the star above the horizon, with
/// the 1σ limits when the fit has a covariance (astrometry::PathLines). Empty without an
/// astrometry.
std::vector<astrometry::PathLine> PathOf(const AstrometryReport& report, const reduce::Reduction& reduction,
                                         const fit::Result& fit);

/// A line cut into pieces: where consecutive vertices are more than `step` seconds apart (the
/// line left the Earth between them), and at the antimeridian, where both pieces get the point
/// on it (longitude +180 on one side, -180 on the other, the latitude and time interpolated).
std::vector<astrometry::PathLine> SplitLine(const astrometry::PathLine& line, double step = 10.0);

/// Where the record `line` puts its observer: the longitude (east positive) and latitude of its
/// D, M and S texts, the sign anywhere in the degrees, as the reduction reads them; degrees.
astrometry::GroundPoint ObserverPlace(const QString& line);

/// The FeatureCollection: each piece of each line with the properties "kind" ("centre",
/// "limit" or "sigma") and "times" (the UTC of each vertex, ISO 8601, the date rolling over past
/// midnight), then a Point per observer with "label", "name" and "result". Coordinates are
/// longitude, latitude in degrees, six decimals.
QByteArray PathGeoJson(const std::vector<astrometry::PathLine>& lines, double eventJD,
                       const QStringList& observerLines);

/// The same as KML: a Placemark per piece of each line (named by its kind, the limits and the
/// centre in their own styles) and a Placemark per observer, coloured by its result (positive
/// green, negative red, unsure yellow, other grey), with its label as name and name and result
/// as description.
QByteArray PathKml(const std::vector<astrometry::PathLine>& lines, const QString& title,
                   const QStringList& observerLines);

} // namespace results
