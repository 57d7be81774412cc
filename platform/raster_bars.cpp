// Many filled bars, each pixel once: the bars are sorted into the columns
// they cover, and each column is painted from its last bar back to its first.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/raster_internal.h"
#include "platform/screen.h"

namespace {

using ColumnBar = BarFillScratch::ColumnBar;
using RowSpan = BarFillScratch::RowSpan;

// Each pixel of the rows of one column once: the bars are taken last drawn
// first, and a bar paints only the rows that no later bar has claimed.
// nextFree[y] leads to the first unclaimed row at or below y.
int firstFree(std::vector<int>& nextFree, int y) {
    int* next = nextFree.data();
    // Path halving: every other row on the way is linked two steps on.
    while (next[y] != y) {
        next[y] = next[next[y]];
        y = next[y];
    }
    return y;
}

// A column with few bars keeps the rows claimed so far as a short list of
// separate spans, top first, instead of a link for every row it reaches.
constexpr int FewColumnBars = 48;

void paintRows(std::uint8_t* column, int width, int top, int bottom, std::uint8_t colour) {
    raster::fillColumn(column + static_cast<std::ptrdiff_t>(top) * width, width, bottom - top + 1, colour);
}

// The same pixels as the row links give: the bars last drawn first, each
// painting the rows between the spans claimed before it, then claiming its own.
void paintFewColumnBars(std::uint8_t* column, int width, const ColumnBar* bars, int count,
                        std::vector<RowSpan>& claimed) {
    claimed.clear();
    for (int k = count - 1; k >= 0; --k) {
        const ColumnBar& b = bars[k];
        int y = b.top;
        std::size_t i = 0;
        // Spans wholly above the bar, with no row next to it, stay as they are.
        while (i < claimed.size() && claimed[i].bottom + 1 < b.top) {
            ++i;
        }
        const std::size_t firstMet = i;
        int top = b.top;
        int bottom = b.bottom;
        for (; i < claimed.size() && claimed[i].top <= b.bottom + 1; ++i) {
            const RowSpan c = claimed[i];
            if (c.top > y) {
                paintRows(column, width, y, std::min(c.top - 1, b.bottom), b.colour);
            }
            y = std::max(y, c.bottom + 1);
            top = std::min(top, c.top);
            bottom = std::max(bottom, c.bottom);
        }
        if (y <= b.bottom) {
            paintRows(column, width, y, b.bottom, b.colour);
        }
        // The spans the bar meets or touches become one.
        if (i == firstMet) {
            claimed.insert(claimed.begin() + static_cast<std::ptrdiff_t>(firstMet), RowSpan{top, bottom});
        } else {
            claimed[firstMet] = RowSpan{top, bottom};
            claimed.erase(claimed.begin() + static_cast<std::ptrdiff_t>(firstMet) + 1,
                          claimed.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

// The bars, inside the screen, painted column by column.
void paintColumns(Screen& s, const std::vector<FilledBar>& bars, BarFillScratch& scratch) {
    const int width = s.width;
    const auto columns = static_cast<std::size_t>(width);
    std::vector<int>& columnStart = scratch.columnStart;
    std::vector<int>& columnTop = scratch.columnTop;
    std::vector<int>& columnBottom = scratch.columnBottom;
    std::vector<ColumnBar>& byColumn = scratch.byColumn;
    // Bars by column, in drawing order within each column, and the rows each
    // column's bars reach.
    columnStart.assign(columns + 1, 0);
    columnTop.assign(columns, s.height);
    columnBottom.assign(columns, -1);
    for (const FilledBar& b : bars) {
        for (auto x = static_cast<std::size_t>(b.left); x <= static_cast<std::size_t>(b.right); ++x) {
            ++columnStart[x + 1];
            columnTop[x] = std::min(columnTop[x], b.top);
            columnBottom[x] = std::max(columnBottom[x], b.bottom);
        }
    }
    for (std::size_t x = 0; x < columns; ++x) {
        columnStart[x + 1] += columnStart[x];
    }
    byColumn.resize(static_cast<std::size_t>(columnStart[columns]));
    scratch.columnFill.assign(columnStart.begin(), columnStart.end() - 1);
    for (const FilledBar& b : bars) {
        for (auto x = static_cast<std::size_t>(b.left); x <= static_cast<std::size_t>(b.right); ++x) {
            byColumn[static_cast<std::size_t>(scratch.columnFill[x]++)] = ColumnBar{b.top, b.bottom, b.colour};
        }
    }
    scratch.nextFree.resize(static_cast<std::size_t>(s.height) + 1);
    int* nextFree = scratch.nextFree.data();
    for (std::size_t x = 0; x < columns; ++x) {
        const int first = columnStart[x];
        const int last = columnStart[x + 1];
        if (first == last) {
            continue;
        }
        std::uint8_t* column = s.pixels.data() + x;
        if (last - first <= FewColumnBars) {
            paintFewColumnBars(column, width, &byColumn[static_cast<std::size_t>(first)], last - first,
                               scratch.claimed);
            continue;
        }
        for (int y = columnTop[x]; y <= columnBottom[x] + 1; ++y) {
            nextFree[y] = y;
        }
        for (int k = last - 1; k >= first; --k) {
            const ColumnBar& b = byColumn[static_cast<std::size_t>(k)];
            // Rows painted here link straight past the bar: once it is done
            // all of its rows are claimed, and the search only ever moves
            // down from rows it has not painted yet.
            const int past = b.bottom + 1;
            int y = firstFree(scratch.nextFree, b.top);
            while (y <= b.bottom) {
                while (y <= b.bottom && nextFree[y] == y) {
                    column[static_cast<std::ptrdiff_t>(y) * width] = b.colour;
                    nextFree[y] = past;
                    ++y;
                }
                y = firstFree(scratch.nextFree, y);
            }
        }
    }
}

}  // namespace

void fillBars(Canvas& canvas, const std::vector<FilledBar>& bars, BarFillScratch& scratch) {
    const raster::Rect clip = raster::clipRect(canvas);
    const raster::Coord ox = raster::originX(canvas);
    const raster::Coord oy = raster::originY(canvas);
    // Clipped, a bar's corners are screen coordinates again, which fit an int.
    scratch.clipped.clear();
    for (const FilledBar& b : bars) {
        const raster::Rect area =
            raster::intersect(raster::normalised(ox + b.left, oy + b.top, ox + b.right, oy + b.bottom), clip);
        if (!area.empty()) {
            scratch.clipped.push_back(FilledBar{static_cast<int>(area.left), static_cast<int>(area.top),
                                                static_cast<int>(area.right), static_cast<int>(area.bottom),
                                                static_cast<std::uint8_t>(b.colour & 15)});
        }
    }
    if (!scratch.clipped.empty()) {
        paintColumns(canvas.screen, scratch.clipped, scratch);
    }
}
