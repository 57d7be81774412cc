// Flood fill: 4-connected, scanline by scanline, with an explicit stack so
// that any region size is safe.
#include <cstdint>
#include <vector>

#include "platform/raster_internal.h"
#include "platform/screen.h"

using raster::Coord;

// Paints the region around a seed point, bounded by the border colour and the clip rectangle;
// border pixels keep their colour. Each seed taken off the stack is widened to a full run in its
// row, painted and marked done. That run then leaves new seeds in the rows above and below, until
// the stack is empty.
void floodFill(Canvas& canvas, int x, int y, int borderColour) {
    const raster::Rect clip = raster::clipRect(canvas);
    const Coord seedX = raster::originX(canvas) + x;
    const Coord seedY = raster::originY(canvas) + y;
    if (!clip.contains(seedX, seedY)) {
        return;
    }
    Screen& s = canvas.screen;
    const auto border = static_cast<std::uint8_t>(borderColour & 15);
    const auto fill = static_cast<std::uint8_t>(canvas.state.fillColour);
    if (*raster::pixelAt(s, seedX, seedY) == border) {
        return;
    }
    // Both edges are inclusive, hence the + 1: columns 0 to 639 give 640. The seed lies in the
    // clip, so neither size is below 1.
    const Coord width = clip.right - clip.left + 1;
    const Coord height = clip.bottom - clip.top + 1;
    // Pixels already of the fill colour are not a border, so the fill has to
    // remember where it has been to end.
    std::vector<std::uint8_t> done(static_cast<std::size_t>(width * height), 0);
    const auto doneAt = [&](Coord px, Coord py) -> std::uint8_t& {
        return done[static_cast<std::size_t>((py - clip.top) * width + (px - clip.left))];
    };
    const auto open = [&](Coord px, Coord py) {
        return doneAt(px, py) == 0 && *raster::pixelAt(s, px, py) != border;
    };

    struct Seed {
        Coord x;
        Coord y;
    };
    std::vector<Seed> stack{{seedX, seedY}};
    while (!stack.empty()) {
        const Seed seed = stack.back();
        stack.pop_back();
        // A run can be seeded from several neighbouring runs; once it is painted, its remaining
        // seeds are dropped here.
        if (!open(seed.x, seed.y)) {
            continue;
        }
        Coord left = seed.x;
        // The clip test must come first, as open indexes both arrays unchecked.
        while (left > clip.left && open(left - 1, seed.y)) {
            --left;
        }
        Coord right = seed.x;
        while (right < clip.right && open(right + 1, seed.y)) {
            ++right;
        }
        for (Coord px = left; px <= right; ++px) {
            *raster::pixelAt(s, px, seed.y) = fill;
            doneAt(px, seed.y) = 1;
        }
        for (const Coord ny : {seed.y - 1, seed.y + 1}) {
            if (ny < clip.top || ny > clip.bottom) {
                continue;
            }
            // One seed per open run is enough, since widening finds the rest: open pixels at 3, 4
            // and 6 push 3 and 6.
            bool inRun = false;
            for (Coord px = left; px <= right; ++px) {
                const bool o = open(px, ny);
                if (o && !inRun) {
                    stack.push_back({px, ny});
                }
                inRun = o;
            }
        }
    }
}
