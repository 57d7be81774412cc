// Pieces shared by the raster's source files: the clip rectangle in screen
// coordinates and the unchecked pixel writes that run after a primitive has
// clipped itself.  Not for use outside platform/raster*.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/screen.h"

namespace raster {

// Screen coordinates are 64-bit inside the raster so that adding the viewport
// origin to any int coordinate cannot overflow.
using Coord = std::int64_t;

struct Rect {
    Coord left = 0;
    Coord top = 0;
    Coord right = -1;
    Coord bottom = -1;

    bool empty() const { return left > right || top > bottom; }
    bool contains(Coord x, Coord y) const { return x >= left && x <= right && y >= top && y <= bottom; }
    bool containsRect(const Rect& other) const {
        return other.left >= left && other.right <= right && other.top >= top && other.bottom <= bottom;
    }
};

// Inline, as every line and bar asks for them.
inline Rect intersect(const Rect& a, const Rect& b) {
    return {a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top, a.right < b.right ? a.right : b.right,
            a.bottom < b.bottom ? a.bottom : b.bottom};
}
// Corners in any order, as an inclusive rectangle.
inline Rect normalised(Coord x1, Coord y1, Coord x2, Coord y2) {
    return {x1 < x2 ? x1 : x2, y1 < y2 ? y1 : y2, x1 > x2 ? x1 : x2, y1 > y2 ? y1 : y2};
}

// The pixels drawing may touch now: the viewport within the screen when
// clipping is on, else the whole screen.  Inline: every line of a chart
// asks for it.
inline Rect clipRectOf(const Screen& s, const Viewport& v) {
    const Rect whole{0, 0, Coord{s.width} - 1, Coord{s.height} - 1};
    if (v.clipping == Clipping::Off) {
        return whole;
    }
    return intersect(whole, Rect{v.left, v.top, v.right, v.bottom});
}
inline Rect clipRect(const Canvas& canvas) { return clipRectOf(canvas.screen, canvas.state.viewport); }
inline Coord originX(const Canvas& canvas) { return canvas.state.viewport.left; }
inline Coord originY(const Canvas& canvas) { return canvas.state.viewport.top; }

inline std::uint8_t* pixelAt(Screen& s, Coord x, Coord y) {
    return s.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(s.width) +
           static_cast<std::size_t>(x);
}

// Fills a rectangle already inside the screen.
void fillRect(Screen& s, const Rect& area, std::uint8_t colour);

// Paints `rows` pixels of one column from `at` down, a row `width` bytes
// apart.  Four rows a step: for a tall run the loop around a store costs
// more than the store.  The upright lines and the bar painter share it.
inline void fillColumn(std::uint8_t* at, std::ptrdiff_t width, Coord rows, std::uint8_t colour) {
    Coord y = 0;
    for (; y + 4 <= rows; y += 4, at += 4 * width) {
        at[0] = colour;
        at[width] = colour;
        at[2 * width] = colour;
        at[3 * width] = colour;
    }
    for (; y < rows; ++y, at += width) {
        *at = colour;
    }
}

// Walks the line between two screen points, both ends included, and paints
// the walk points inside clip whose bit of mask is set; the mask is stepped
// from the first point, bit 15 first.
void walkLine(Screen& s, Coord x1, Coord y1, Coord x2, Coord y2, const Rect& clip, std::uint8_t colour,
              std::uint16_t mask);

inline constexpr std::uint16_t SolidMask = 0xFFFF;
inline constexpr std::uint16_t DottedMask = 0xCCCC;

}  // namespace raster
