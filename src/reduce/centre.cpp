#include "reduce/reduce.h"

#include <algorithm>

namespace reduce {

// The box of all disappearance and reappearance points. The start values take part in the
// comparisons, so the box always reaches at least to ±10000 km where no point lies beyond.
Centre centreOf(const Reduction& reduction) {
    float minX = 10000.0f, maxX = -10000.0f, minY = 10000.0f, maxY = -10000.0f;
    const size_t n = std::min(reduction.ChordX.size(), reduction.ChordY.size());
    for (size_t k = 0; k < n; ++k) {
        for (int j = 0; j < 2; ++j) {
            const float x = reduction.ChordX[k][j];
            const float y = reduction.ChordY[k][j];
            // Only x is tested: y is NoValue exactly when x is.
            if (x == NoValue)
                continue;
            if (minX > x)
                minX = x;
            if (maxX < x)
                maxX = x;
            if (minY > y)
                minY = y;
            if (maxY < y)
                maxY = y;
        }
    }
    Centre c;
    c.CentreX = (maxX + minX) / 2;
    c.CentreY = (maxY + minY) / 2;
    c.HalfRangeX = (maxX - minX) / 2;
    c.HalfRangeY = (maxY - minY) / 2;
    c.HalfExtent = c.HalfRangeX;
    if (c.HalfRangeX < c.HalfRangeY)
        c.HalfExtent = c.HalfRangeY;
    return c;
}

} // namespace reduce
