#pragma once

#include "reduce/reduce.h"

#include <initializer_list>

// Reductions built from given end points, for the centring and the distance tests.
namespace chords {

struct Chord {
    float x0, y0, x1, y1; // disappearance, reappearance; NoValue for an end without a time
};

inline reduce::Reduction Make(std::initializer_list<Chord> list) {
    reduce::Reduction r;
    for (const Chord& c : list) {
        // Columns 2 and 3 lie far off: they must never count.
        r.ChordX.push_back({c.x0, c.x1, c.x0 == reduce::NoValue ? c.x0 : -9000.0f,
                            c.x1 == reduce::NoValue ? c.x1 : 9000.0f});
        r.ChordY.push_back({c.y0, c.y1, c.y0 == reduce::NoValue ? c.y0 : 9000.0f,
                            c.y1 == reduce::NoValue ? c.y1 : -9000.0f});
    }
    return r;
}

} // namespace chords
