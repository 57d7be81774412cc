// The canvas's drawing settings, viewports and the plain pixel and rectangle
// operations.
#include <algorithm>
#include <cstring>

#include "platform/raster_internal.h"
#include "platform/screen.h"

namespace raster {

// Both edges are painted, so left 2 to right 5 sets 4 bytes a row. The memset checks no bounds:
// callers must cut the area to the screen first.
void fillRect(Screen& s, const Rect& area, std::uint8_t colour) {
    if (area.empty()) {
        return;
    }
    const auto width = static_cast<std::size_t>(area.right - area.left + 1);
    for (Coord y = area.top; y <= area.bottom; ++y) {
        std::memset(pixelAt(s, area.left, y), colour, width);
    }
}

}  // namespace raster

using raster::Coord;
using raster::Rect;

// Sets every pixel to 0 and puts the settings back to their defaults, with the viewport over the
// whole screen. Negative sizes count as 0, which keeps the pixel count from wrapping to a huge
// value.
void resetCanvas(Canvas& canvas, int width, int height) {
    Screen& s = canvas.screen;
    s.width = std::max(width, 0);
    s.height = std::max(height, 0);
    s.pixels.assign(static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.height), 0);
    canvas.state = GraphicsState{};
    canvas.state.viewport = Viewport{0, 0, s.width - 1, s.height - 1, Clipping::On};
}

int aspectRadiusY(const Canvas& canvas, int r) {
    if (canvas.screen.height != 350) {
        return r;
    }
    // A 640x350 screen is shown stretched to a 4:3 frame, so a vertical pixel
    // is 1920/1400 times as tall as a horizontal one is wide.
    const std::int64_t scaled = static_cast<std::int64_t>(r < 0 ? -r : r) * 1400;
    // Adding half the divisor rounds to nearest: r = 100 gives (140000 + 960) / 1920 = 73, where
    // plain division would give 72. Working on the magnitude makes -100 give exactly -73.
    const auto rounded = static_cast<int>((scaled + 960) / 1920);
    return r < 0 ? -rounded : rounded;
}

// Only the low four bits count, so 17 selects colour 1.
void setColour(Canvas& canvas, int colour) { canvas.state.colour = colour & 15; }
int getColour(const Canvas& canvas) { return canvas.state.colour; }
void setFillColour(Canvas& canvas, int colour) { canvas.state.fillColour = colour & 15; }

void setLineStyle(Canvas& canvas, LineStyle style, int thickness) {
    canvas.state.lineStyle = style;
    canvas.state.thickness = thickness == 3 ? 3 : 1;
}

void setTextJustify(Canvas& canvas, HorizontalJustify horizontal, VerticalJustify vertical) {
    canvas.state.horizontal = horizontal;
    canvas.state.vertical = vertical;
}

// The corners are stored as given, neither ordered nor cut to the screen, so code that paints must
// clip for itself.
void setViewport(Canvas& canvas, int left, int top, int right, int bottom, Clipping clipping) {
    canvas.state.viewport = Viewport{left, top, right, bottom, clipping};
    canvas.state.currentX = 0;
    canvas.state.currentY = 0;
}

void clearViewport(Canvas& canvas) {
    const Viewport& v = canvas.state.viewport;
    const Rect whole{0, 0, canvas.screen.width - 1, canvas.screen.height - 1};
    // The viewport may reach past the screen, so it is cut to it before filling. Colour 0 is used
    // whatever the fill colour, and the clipping mode is not consulted.
    raster::fillRect(canvas.screen, raster::intersect(whole, Rect{v.left, v.top, v.right, v.bottom}), 0);
    canvas.state.currentX = 0;
    canvas.state.currentY = 0;
}

void moveTo(Canvas& canvas, int x, int y) {
    canvas.state.currentX = x;
    canvas.state.currentY = y;
}

void fillBar(Canvas& canvas, int left, int top, int right, int bottom) {
    // Coord is wider than int, so adding the origin to extreme arguments does not overflow before
    // the clip.
    const Coord ox = raster::originX(canvas);
    const Coord oy = raster::originY(canvas);
    const Rect bar = raster::normalised(ox + left, oy + top, ox + right, oy + bottom);
    raster::fillRect(canvas.screen, raster::intersect(bar, raster::clipRect(canvas)),
                     static_cast<std::uint8_t>(canvas.state.fillColour));
}

int getPixel(const Canvas& canvas, int x, int y) {
    const Coord sx = raster::originX(canvas) + x;
    const Coord sy = raster::originY(canvas) + y;
    // A position outside the clip reads as 0, the same answer as a pixel of colour 0.
    if (!raster::clipRect(canvas).contains(sx, sy)) {
        return 0;
    }
    const Screen& s = canvas.screen;
    return s.pixels[static_cast<std::size_t>(sy) * static_cast<std::size_t>(s.width) + static_cast<std::size_t>(sx)];
}

void putPixel(Canvas& canvas, int x, int y, int colour) {
    const Coord sx = raster::originX(canvas) + x;
    const Coord sy = raster::originY(canvas) + y;
    if (!raster::clipRect(canvas).contains(sx, sy)) {
        return;
    }
    *raster::pixelAt(canvas.screen, sx, sy) = static_cast<std::uint8_t>(colour & 15);
}
