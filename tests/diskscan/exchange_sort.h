// The gap sort written out exchange by exchange, as the reference the table
// sorts are held to: the gap starts at the table's length and is halved; at
// each gap, passes over the table exchange every pair that gap apart whose
// first total is larger, until a pass exchanges none.  The order it leaves
// equal totals in is the order the sorts must give.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

// Sorts t ascending by total(entry).
template <typename Entry, typename Total>
void sortByExchanges(std::vector<Entry>& t, Total total) {
    const std::size_t n = t.size();
    std::size_t gap = n;
    while (gap > 1) {
        gap /= 2;
        bool sorted;
        do {
            sorted = true;
            for (std::size_t i = 0; i + gap < n; ++i) {
                if (total(t[i]) > total(t[i + gap])) {
                    std::swap(t[i], t[i + gap]);
                    sorted = false;
                }
            }
        } while (!sorted);
    }
}
