#pragma once

#include "plot/plot.h"

#include <QColor>
#include <QLineF>
#include <QPolygonF>

#include <optional>
#include <vector>

class QPainter;

// What the record details add to the plot: each record's track over its observing interval
// (a miss dashed, an unsure record dotted, a positive record's track outside its chord thin and
// dotted), error bars of the ends' timing accuracy, and records left out of the fit dimmed.
namespace plot {

/// A colour brought 60 % of the way to the background: how a record with fit=no is drawn.
QColor Dimmed(const QColor& colour, const QColor& background);

/// The error bar of an end of row k (0 disappearance, 1 reappearance) in plot units (km,
/// relative to `centre`): from P - sigma v to P + sigma v, with P the end point, sigma its
/// sigmaD or sigmaR and v the shadow's velocity there (reduce::EndVelocity). Nothing when the
/// end has no value or no sigma.
std::optional<QLineF> ErrorBar(const reduce::Reduction& reduction, const reduce::Centre& centre, qsizetype k,
                               int end);

/// The pieces of row k's track drawn for a positive record: the track before its disappearance
/// and after its reappearance (an end is placed where the track passes nearest to it), in plot
/// units. Without either end the whole track is outside.
std::vector<QPolygonF> TrackOutsideChord(const reduce::Reduction& reduction, const reduce::Centre& centre,
                                         qsizetype k);

/// Draws a polyline given in plot units with the painter's pen: whole when it lies on `box` (so a
/// dash pattern runs on), else segment by segment, each clipped to `box`.
void DrawPolyline(QPainter& painter, const Frame& frame, const QRectF& box, const QPolygonF& units);

/// Draws the tracks (view.ShowTracks) and error bars (view.ShowErrorBars) of rows
/// 0..rowCount-1. Draws nothing for a reduction without details.
void DrawDetails(QPainter& painter, const Frame& frame, const QRectF& box, const ViewState& view,
                 const Palette& colours, const reduce::Reduction& reduction, const reduce::Centre& centre,
                 int rowCount);

} // namespace plot
