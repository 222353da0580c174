#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPointF>
#include <QRawFont>
#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

class QPainter;

// The record numbers at the chord ends: writing them, and placing them so that none overlaps
// another.
namespace plot {

/// Writes texts with the top-left corner of their cell at a point. On an image a text's glyphs
/// are looked up once and drawn as a glyph run (at both ends of a chord), which is several
/// times faster than laying the text out each time; texts with a character the font lacks, and
/// other targets (PDF, SVG, printer), take the ordinary text path.
class LabelWriter {
public:
    LabelWriter(QPainter& painter, const QFont& font);

    void setText(const QString& text);
    /// Writes the current text at `corner` unless it lies far outside `box`.
    void draw(QPointF corner, const QRectF& box);
    /// Width and height of the cell of the current text, device-independent pixels.
    QSizeF size();

private:
    QPainter& painter_;
    QFontMetricsF metrics_;
    bool raster_;
    QRawFont raw_;
    QString text_;
    QGlyphRun glyphs_;
    double advance_ = 0.0;          ///< width of the glyph run
    QHash<QString, double> widths_; ///< of texts drawn without a glyph run
};

/// Finds room for number cells on an area: each cell goes to the first free place of a fixed
/// list around its end point (the designed place, with its top-left corner at the end, first;
/// then the other three corners; then rings further out, for which a leader is drawn), or
/// nowhere. Free means inside the area, clear of every blocked rectangle and of every cell placed
/// before by at least one pixel. What is taken is kept as a grid of bits a sixth of a line
/// high, rounded outward, so a test costs a few words whatever the crowd.
class NumberPlacer {
public:
    /// `lineHeight`: the height of a number's cell, which sets the grid and the rings' steps.
    NumberPlacer(const QRectF& area, double lineHeight);

    /// Keeps numbers off `rect` (the title, the scale bar, the arrows).
    void block(const QRectF& rect);
    /// The cell for a number of `size` at the end point `anchor`, whose marker has `radius`, now
    /// taken; nothing when no place of the list is free.
    std::optional<QRectF> place(QPointF anchor, QSizeF size, double radius);
    /// True when a cell at this place would need a leader back to its end point.
    static bool needsLeader(QPointF anchor, const QRectF& cell, double radius);

private:
    struct Span {
        int left, top, right, bottom; // grid cells, inclusive
    };
    Span spanOf(const QRectF& r) const;
    bool isFree(const QRectF& cell) const;
    void occupy(const QRectF& cell);

    QRectF area_;
    double step_, grid_, perCell_;
    int columns_, rows_, words_;
    std::vector<quint64> bits_; // rows_ rows of words_ words
};

} // namespace plot
