#pragma once

#include <utility>

// The ordering procedure of the observation list's sorts: a Shell sort with halving gaps and a
// shrinking pass limit that exchanges two entries only when the first key is strictly greater.
// It is not stable, and users' files are saved in the order it leaves, so the order of equal
// keys is part of the behaviour: do not replace it by std::sort or a stable sort.
namespace listsort {

/// Sorts positions 0..n-1. `greater(i, j)` compares the current keys at positions i and j;
/// `exchange(i, j)` swaps whatever lives at the two positions (lines, and distances with them).
template <class Greater, class Exchange> void OrderList(int n, Greater greater, Exchange exchange) {
    const int m = n - 1;
    int gap = m / 2;
    if (gap < 1)
        gap = 1;
    for (; gap != 0; gap /= 2) {
        int limit = m - gap;
        int last;
        do {
            last = 0;
            for (int i = 0; i <= limit; ++i) {
                if (greater(i, i + gap)) {
                    exchange(i, i + gap);
                    last = i;
                }
            }
            limit = last - gap;
        } while (last > 0);
    }
}

/// Exchanges two values through a temporary copy of the first.
template <class T> void SwapValues(T& a, T& b) {
    T t = std::move(a);
    a = std::move(b);
    b = std::move(t);
}

} // namespace listsort
