// Lines, rectangles and three-dimensional bars.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/raster_internal.h"
#include "platform/screen.h"

namespace raster {

namespace {

using Wide = __int128;

// Offset along the minor axis after i steps along the major one: i * minor /
// major rounded to nearest, halves towards the end point.
Coord minorOffset(Coord i, Coord major, Coord minor) {
    return static_cast<Coord>((Wide{2} * i * minor + major) / (Wide{2} * major));
}

// First step in [low, high] whose minor offset is at least target, or high + 1.
Coord firstStepReaching(Coord low, Coord high, Coord major, Coord minor, Coord target) {
    Coord end = high + 1;
    while (low < end) {
        const Coord mid = low + (end - low) / 2;
        if (minorOffset(mid, major, minor) >= target) {
            end = mid;
        } else {
            low = mid + 1;
        }
    }
    return low;
}

bool maskBit(std::uint16_t mask, Coord step) { return ((mask >> (15 - (step & 15))) & 1U) != 0; }

}  // namespace

void walkLine(Screen& s, Coord x1, Coord y1, Coord x2, Coord y2, const Rect& clip, std::uint8_t colour,
              std::uint16_t mask) {
    if (intersect(normalised(x1, y1, x2, y2), clip).empty()) {
        return;
    }
    const Coord dx = x2 >= x1 ? x2 - x1 : x1 - x2;
    const Coord dy = y2 >= y1 ? y2 - y1 : y1 - y2;
    if (dx == 0 && dy == 0) {
        if ((mask & 0x8000U) != 0) {
            *pixelAt(s, x1, y1) = colour;
        }
        return;
    }
    // Solid upright and level lines, as the charts draw most, are a column
    // or a row of the clip: the same pixels as the walk, without it.
    if (mask == SolidMask && (dx == 0 || dy == 0)) {
        const Rect run = intersect(normalised(x1, y1, x2, y2), clip);
        if (dx == 0) {
            fillColumn(pixelAt(s, run.left, run.top), s.width, run.bottom - run.top + 1, colour);
        } else {
            std::memset(pixelAt(s, run.left, run.top), colour, static_cast<std::size_t>(run.right - run.left + 1));
        }
        return;
    }
    const bool xMajor = dx >= dy;
    const Coord major = xMajor ? dx : dy;
    const Coord minor = xMajor ? dy : dx;
    const Coord majorStart = xMajor ? x1 : y1;
    const Coord minorStart = xMajor ? y1 : x1;
    const Coord majorSign = (xMajor ? x2 >= x1 : y2 >= y1) ? 1 : -1;
    const Coord minorSign = (xMajor ? y2 >= y1 : x2 >= x1) ? 1 : -1;
    const Coord majorLow = xMajor ? clip.left : clip.top;
    const Coord majorHigh = xMajor ? clip.right : clip.bottom;
    const Coord minorLow = xMajor ? clip.top : clip.left;
    const Coord minorHigh = xMajor ? clip.bottom : clip.right;

    Coord first = 0;
    Coord last = major;
    // A line wholly inside the clip, as most are, needs no search for its ends.
    if (!clip.containsRect(normalised(x1, y1, x2, y2))) {
        // The steps whose major coordinate lies inside the clip...
        first = std::max<Coord>(majorSign > 0 ? majorLow - majorStart : majorStart - majorHigh, 0);
        last = std::min(majorSign > 0 ? majorHigh - majorStart : majorStart - majorLow, major);
        // ...narrowed to those whose minor coordinate does too (it moves one way).
        const Coord minorNear = minorSign > 0 ? minorLow - minorStart : minorStart - minorHigh;
        const Coord minorFar = minorSign > 0 ? minorHigh - minorStart : minorStart - minorLow;
        if (first > last) {
            return;
        }
        first = firstStepReaching(first, last, major, minor, minorNear);
        last = firstStepReaching(first, last, major, minor, minorFar + 1) - 1;
        if (first > last) {
            return;
        }
    }

    // From the first point (as most lines start) the offset is 0 and the
    // remainder major, without the wide division.
    Coord offset = 0;
    Coord remainder = major;
    if (first != 0) {
        const Wide start = Wide{2} * first * minor + major;
        offset = static_cast<Coord>(start / (Wide{2} * major));
        remainder = static_cast<Coord>(start % (Wide{2} * major));
    }
    const Coord twiceMajor = 2 * major;
    const Coord twiceMinor = 2 * minor;
    // The walk moves through the pixel array by a fixed stride along the
    // major axis, and by another whenever the minor offset steps.
    const Coord width = s.width;
    const Coord majorStride = xMajor ? majorSign : majorSign * width;
    const Coord minorStride = xMajor ? minorSign * width : minorSign;
    const Coord a = majorStart + majorSign * first;
    const Coord b = minorStart + minorSign * offset;
    Coord index = xMajor ? b * width + a : a * width + b;
    std::uint8_t* const pixels = s.pixels.data();
    const bool solid = mask == SolidMask;
    for (Coord step = first; step <= last; ++step) {
        if (solid || maskBit(mask, step)) {
            pixels[index] = colour;
        }
        index += majorStride;
        remainder += twiceMinor;
        if (remainder >= twiceMajor) {
            remainder -= twiceMajor;
            index += minorStride;
        }
    }
}

}  // namespace raster

using raster::Coord;

namespace {

// A line in the current colour, style and thickness, viewport coordinates.
void styledLine(Canvas& canvas, Coord x1, Coord y1, Coord x2, Coord y2) {
    const GraphicsState& state = canvas.state;
    const Coord ox = state.viewport.left;
    const Coord oy = state.viewport.top;
    const raster::Rect clip = raster::clipRectOf(canvas.screen, state.viewport);
    const auto colour = static_cast<std::uint8_t>(state.colour);
    const std::uint16_t mask = state.lineStyle == LineStyle::Dotted ? raster::DottedMask : raster::SolidMask;
    raster::walkLine(canvas.screen, ox + x1, oy + y1, ox + x2, oy + y2, clip, colour, mask);
    if (state.thickness != 3) {
        return;
    }
    // A thick line is the walk repeated one pixel to either side across its
    // major direction, so each walk point gains its two neighbours.
    const Coord dx = x2 >= x1 ? x2 - x1 : x1 - x2;
    const Coord dy = y2 >= y1 ? y2 - y1 : y1 - y2;
    const Coord shiftX = dx >= dy ? 0 : 1;
    const Coord shiftY = dx >= dy ? 1 : 0;
    for (const Coord side : {Coord{-1}, Coord{1}}) {
        raster::walkLine(canvas.screen, ox + x1 + side * shiftX, oy + y1 + side * shiftY, ox + x2 + side * shiftX,
                         oy + y2 + side * shiftY, clip, colour, mask);
    }
}

void rectangleOutline(Canvas& canvas, Coord left, Coord top, Coord right, Coord bottom) {
    const raster::Rect r = raster::normalised(left, top, right, bottom);
    // Opposite sides walk the same way so that a dotted pattern lines up.
    styledLine(canvas, r.left, r.top, r.right, r.top);
    styledLine(canvas, r.right, r.top, r.right, r.bottom);
    styledLine(canvas, r.left, r.bottom, r.right, r.bottom);
    styledLine(canvas, r.left, r.top, r.left, r.bottom);
}

}  // namespace

void lineTo(Canvas& canvas, int x, int y) {
    GraphicsState& state = canvas.state;
    styledLine(canvas, state.currentX, state.currentY, x, y);
    state.currentX = x;
    state.currentY = y;
}

void drawLine(Canvas& canvas, int x1, int y1, int x2, int y2) { styledLine(canvas, x1, y1, x2, y2); }

void drawRectangle(Canvas& canvas, int left, int top, int right, int bottom) {
    rectangleOutline(canvas, left, top, right, bottom);
}

void drawBar3d(Canvas& canvas, int left, int top, int right, int bottom, int depth, Bar3dTop top3d) {
    const raster::Rect front = raster::normalised(left, top, right, bottom);
    fillBar(canvas, left, top, right, bottom);
    rectangleOutline(canvas, front.left, front.top, front.right, front.bottom);
    if (depth <= 0) {
        return;
    }
    const Coord d = depth;
    const Coord rise = d * 3 / 4;
    const Coord l = front.left;
    const Coord t = front.top;
    const Coord r = front.right;
    const Coord b = front.bottom;
    styledLine(canvas, r, b, r + d, b - rise);
    styledLine(canvas, r + d, b - rise, r + d, t - rise);
    if (top3d == Bar3dTop::Yes) {
        styledLine(canvas, l, t, l + d, t - rise);
        styledLine(canvas, l + d, t - rise, r + d, t - rise);
        styledLine(canvas, r, t, r + d, t - rise);
    }
}
