/*
 * Draws short texts quickly and finds them places that do not overlap. LabelWriter holds one
 * current text: setText prepares it, then size and draw use either a ready glyph run or the
 * ordinary text path. NumberPlacer keeps a bitmap of taken grid cells over the area; block marks
 * obstacles, and place tries positions around an anchor and marks the one it returns. Places are
 * never given back or moved, so obstacles must be blocked first and earlier labels get the better
 * places.
 */
#include "plot/labels.h"

#include <QList>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace plot {
namespace {

constexpr double Gap = 1.0; // px kept free between two cells
constexpr int Rings = 3;    // rings of places beyond the four corners

bool finite(QPointF p) {
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

// Text extends right and down from its corner, so a corner past the right or bottom edge shows
// nothing. The margins on the other sides let in texts that begin outside the box and reach into
// it.
bool nearTarget(QPointF corner, const QRectF& box, double lineHeight) {
    return finite(corner) && corner.x() <= box.right() && corner.y() <= box.bottom() &&
           corner.x() >= box.left() - 4.0 * box.width() && corner.y() >= box.top() - 4.0 * lineHeight;
}

double distanceTo(QPointF p, const QRectF& r) {
    const double dx = std::max({r.left() - p.x(), 0.0, p.x() - r.right()});
    const double dy = std::max({r.top() - p.y(), 0.0, p.y() - r.bottom()});
    return std::hypot(dx, dy);
}

} // namespace

// Glyph runs are used only on a raster engine with a usable raw font. Otherwise drawText takes
// over with the painter's own font, which must then match the font measured here.
LabelWriter::LabelWriter(QPainter& painter, const QFont& font)
    : painter_(painter), metrics_(font, painter.device()),
      raster_(painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster) {
    if (raster_)
        raw_ = QRawFont::fromFont(QFont(font, painter.device()));
    raster_ = raster_ && raw_.isValid();
}

void LabelWriter::setText(const QString& text) {
    text_ = text;
    // Cleared before any early return, because an empty run is what sends size and draw to the
    // ordinary text path.
    glyphs_ = {};
    if (!raster_ || text.isEmpty())
        return;
    const QList<quint32> indexes = raw_.glyphIndexesForString(text);
    // The run needs one glyph for each UTF-16 unit. Index 0 means the font lacks the character,
    // which drawText can still take from another font.
    if (indexes.size() != text.size() || indexes.contains(0u))
        return;
    const QList<QPointF> advances = raw_.advancesForGlyphIndexes(indexes);
    QList<QPointF> positions;
    positions.reserve(advances.size());
    QPointF pen(0.0, 0.0);
    for (const QPointF& a : advances) {
        positions.append(pen);
        pen += a;
    }
    glyphs_.setRawFont(raw_);
    glyphs_.setGlyphIndexes(indexes);
    glyphs_.setPositions(positions);
    advance_ = pen.x();
}

void LabelWriter::draw(QPointF corner, const QRectF& box) {
    if (text_.isEmpty() || !nearTarget(corner, box, metrics_.height()))
        return;
    const QPointF baseline(corner.x(), corner.y() + metrics_.ascent());
    if (!glyphs_.glyphIndexes().isEmpty())
        painter_.drawGlyphRun(baseline, glyphs_);
    else
        painter_.drawText(baseline, text_);
}

// From the glyph run's advances where there is one: measuring the text would shape it again.
QSizeF LabelWriter::size() {
    if (!glyphs_.glyphIndexes().isEmpty())
        return {advance_, metrics_.height()};
    auto found = widths_.constFind(text_);
    if (found == widths_.constEnd())
        found = widths_.insert(text_, metrics_.horizontalAdvance(text_));
    return {*found, metrics_.height()};
}

NumberPlacer::NumberPlacer(const QRectF& area, double lineHeight) : area_(area) {
    step_ = std::isfinite(lineHeight) && lineHeight > 1.0 ? lineHeight : 1.0;
    // A sixth of a line, but never more than 4096 cells a side, whatever the area.
    grid_ = std::max({step_ / 6.0, area.width() / 4096.0, area.height() / 4096.0});
    perCell_ = 1.0 / grid_;
    // At least one cell each way, so the last index never falls below 0. An area of 800 x 600 with
    // a line height of 18 gives cells of 3, 267 columns, 200 rows and 5 words a row.
    columns_ = std::max(1, int(std::ceil(area.width() / grid_)));
    rows_ = std::max(1, int(std::ceil(area.height() / grid_)));
    words_ = (columns_ + 63) / 64;
    bits_.assign(size_t(rows_) * size_t(words_), 0);
}

// Every grid cell the rectangle touches (clamped to the area). Called for every place tried, so
// without floor(): the clamped values are not negative, where truncation is floor.
NumberPlacer::Span NumberPlacer::spanOf(const QRectF& r) const {
    const auto index = [](double v, int last) { return v <= 0.0 ? 0 : v >= last ? last : int(v); };
    return {index((r.left() - area_.left()) * perCell_, columns_ - 1),
            index((r.top() - area_.top()) * perCell_, rows_ - 1),
            index((r.right() - area_.left()) * perCell_, columns_ - 1),
            index((r.bottom() - area_.top()) * perCell_, rows_ - 1)};
}

namespace {
// Bits first..last (inclusive) of word w of a row.
quint64 maskOf(int w, int first, int last) {
    const int lo = std::max(first - 64 * w, 0), hi = std::min(last - 64 * w, 63);
    // Bit 63 has its own case because shifting by 64 is undefined. Bits 60..70 give bits 60..63 in
    // word 0 and 0..6 in word 1.
    const quint64 upTo = hi == 63 ? ~quint64(0) : (quint64(1) << (hi + 1)) - 1;
    return upTo & ~((quint64(1) << lo) - 1);
}
} // namespace

bool NumberPlacer::isFree(const QRectF& cell) const {
    if (cell.left() < area_.left() || cell.top() < area_.top() || cell.right() > area_.right() ||
        cell.bottom() > area_.bottom())
        return false;
    // Only the test is widened, not what occupy marks, so the gap between two labels counts once.
    const Span s = spanOf(cell.adjusted(-Gap, -Gap, Gap, Gap));
    for (int y = s.top; y <= s.bottom; ++y) {
        const quint64* row = bits_.data() + size_t(y) * size_t(words_);
        for (int w = s.left / 64; w <= s.right / 64; ++w)
            if (row[w] & maskOf(w, s.left, s.right))
                return false;
    }
    return true;
}

void NumberPlacer::occupy(const QRectF& cell) {
    const Span s = spanOf(cell);
    for (int y = s.top; y <= s.bottom; ++y) {
        quint64* row = bits_.data() + size_t(y) * size_t(words_);
        for (int w = s.left / 64; w <= s.right / 64; ++w)
            row[w] |= maskOf(w, s.left, s.right);
    }
}

// The intersection test matters: spanOf clamps, so a rectangle wholly outside would otherwise mark
// cells along the edge.
void NumberPlacer::block(const QRectF& rect) {
    if (rect.isValid() && rect.intersects(area_))
        occupy(rect.intersected(area_));
}

std::optional<QRectF> NumberPlacer::place(QPointF anchor, QSizeF size, double radius) {
    if (!finite(anchor) || !area_.contains(anchor))
        return std::nullopt;
    const double w = size.width(), h = size.height();
    // The designed place first (top-left corner at the end), then the other three corners.
    const QPointF corners[4] = {{0, 0}, {-w, 0}, {0, -h}, {-w, -h}};
    for (const QPointF& c : corners) {
        const QRectF cell(anchor + c, size);
        if (isFree(cell)) {
            occupy(cell);
            return cell;
        }
    }
    // Then the eight directions, ring by ring, each place clear of the marker.
    static constexpr int directions[8][2] = {{1, 0}, {-1, 0}, {0, 1},  {0, -1},
                                             {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    for (int ring = 1; ring <= Rings; ++ring) {
        // The distance from the anchor to the cell's near edge, along each axis the direction
        // uses: radius 4 and a step of 18 give 5, 23 and 41.
        const double d = radius + Gap + (ring - 1) * step_;
        for (const auto& dir : directions) {
            const QPointF centre(anchor.x() + dir[0] * (d + w / 2.0), anchor.y() + dir[1] * (d + h / 2.0));
            const QRectF cell(centre - QPointF(w / 2.0, h / 2.0), size);
            if (isFree(cell)) {
                occupy(cell);
                return cell;
            }
        }
    }
    return std::nullopt;
}

// A corner place touches the anchor and needs no line, nor does a straight neighbour in the first
// ring, at radius + 1. With the step of 18, the second ring lies at radius + 19 and gets one.
bool NumberPlacer::needsLeader(QPointF anchor, const QRectF& cell, double radius) {
    return distanceTo(anchor, cell) > radius + 2.0 * Gap;
}

} // namespace plot
