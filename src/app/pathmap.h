#pragma once

#include "astrometry/path.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QPainter;

// The path map: the observers and the shadow's path on longitude and latitude, in a plate carrée
// whose longitudes are shrunk by the cosine of a standard parallel (so the map is true to shape
// near it), with a graticule. What the path window draws, hit-tests and zooms; no widgets here.
namespace pathmap {

struct Observer {
    astrometry::GroundPoint place;
    QString label, name, result; ///< the record number, the observer, RecordResult
    int row = 0;                 ///< the record's row in the document's lines
};

/// What the map shows.
struct Content {
    std::vector<astrometry::PathLine> lines; ///< empty: no path
    std::vector<Observer> observers;
    /// Shorelines drawn under the rest, each an open line, longitudes in any range; not owned,
    /// none: no shorelines.
    const std::vector<std::vector<astrometry::GroundPoint>>* shorelines = nullptr;
};

/// The observers of the record lines `records` (their places as the reduction reads them) and
/// the path's `lines`.
Content ContentOf(const QStringList& records, std::vector<astrometry::PathLine> lines);

/// Where the map looks: the point at the middle of the area, its scale, and the standard
/// parallel of the projection (kept while panning, so the map does not stretch as it moves).
struct View {
    double longitude = 0.0, latitude = 0.0; ///< degrees, at the area's middle
    double pixelsPerDegree = 2.0;           ///< along a meridian, device-independent pixels
    double parallel = 0.0;                  ///< degrees
};

/// The point of the area `area` where the map puts `g`; longitudes are taken within 180° of the
/// view's, so a map across the antimeridian is continuous.
QPointF ToScreen(const View& view, const QRectF& area, const astrometry::GroundPoint& g);
/// The ground point at `at`: longitude in (-180, 180], latitude unclamped.
astrometry::GroundPoint FromScreen(const View& view, const QRectF& area, QPointF at);

/// The view that shows every observer and the lines near them (the vertices within the time the
/// centre line takes, from its vertex nearest the observers' middle, to run as far as the
/// farthest observer is from that middle), with a margin; with no observers, the whole of the
/// lines; with neither, the whole Earth.
View FitView(const Content& content, const QSizeF& area);
/// The view zoomed by `factor` (above 1: in) keeping the ground point under `at` where it is.
View ZoomedAbout(const View& view, const QRectF& area, QPointF at, double factor);
/// The view moved with a drag of `delta` pixels.
View PannedBy(const View& view, QPointF delta);

/// The index in content.observers of the observer nearest to `at` within `tolerance` pixels.
std::optional<size_t> ObserverAt(const Content& content, const View& view, const QRectF& area, QPointF at,
                                 double tolerance);

/// The spacing of the graticule, degrees, for `pixelsPerDegree`: the smallest of 1, 2 and 5
/// times a power of ten (and 10, 15, 30) at least `minimum` pixels apart.
double GraticuleStep(double pixelsPerDegree, double minimum = 70.0);

/// Draws the map on `painter` over `area`: a white ground, the graticule with its degrees at the
/// edges, the shorelines in grey blue, the lines (the centre line red, the limits blue, the 1σ limits thin
/// and dashed blue), the observers as dots coloured by result (positive green, negative red, unsure orange,
/// other grey) with their record numbers, a key, and `note` when there is no path.
void Draw(QPainter& painter, const QRectF& area, const Content& content, const View& view,
          const QString& note);

} // namespace pathmap
