// The screen, its drawing settings, viewports and the plain pixel and
// rectangle operations.
#include <algorithm>
#include <cstring>

#include "platform/raster_internal.h"
#include "platform/screen.h"

namespace {
Screen theScreen;
GraphicsState theState;
}  // namespace

namespace raster {

Rect clipRect() { return clipRectOf(theScreen, theState.viewport); }

Coord originX() { return theState.viewport.left; }
Coord originY() { return theState.viewport.top; }

void fillRect(const Rect& area, std::uint8_t colour) {
    if (area.empty()) {
        return;
    }
    const auto width = static_cast<std::size_t>(area.right - area.left + 1);
    for (Coord y = area.top; y <= area.bottom; ++y) {
        std::memset(pixelAt(theScreen, area.left, y), colour, width);
    }
}

}  // namespace raster

using raster::Coord;
using raster::Rect;

Screen& screen() { return theScreen; }
GraphicsState& graphicsState() { return theState; }

void resetScreen(int width, int height) {
    theScreen.width = std::max(width, 0);
    theScreen.height = std::max(height, 0);
    theScreen.pixels.assign(static_cast<std::size_t>(theScreen.width) * static_cast<std::size_t>(theScreen.height), 0);
    theState = GraphicsState{};
    theState.viewport = Viewport{0, 0, theScreen.width - 1, theScreen.height - 1, Clipping::On};
}

int aspectRadiusY(int r) {
    if (theScreen.height != 350) {
        return r;
    }
    // A 640x350 screen is shown stretched to a 4:3 frame, so a vertical pixel
    // is 1920/1400 times as tall as a horizontal one is wide.
    const std::int64_t scaled = static_cast<std::int64_t>(r < 0 ? -r : r) * 1400;
    const auto rounded = static_cast<int>((scaled + 960) / 1920);
    return r < 0 ? -rounded : rounded;
}

void setColour(int colour) { theState.colour = colour & 15; }
int getColour() { return theState.colour; }
void setFillColour(int colour) { theState.fillColour = colour & 15; }

void setLineStyle(LineStyle style, int thickness) {
    theState.lineStyle = style;
    theState.thickness = thickness == 3 ? 3 : 1;
}

void setTextJustify(HorizontalJustify horizontal, VerticalJustify vertical) {
    theState.horizontal = horizontal;
    theState.vertical = vertical;
}

void setViewport(int left, int top, int right, int bottom, Clipping clipping) {
    theState.viewport = Viewport{left, top, right, bottom, clipping};
    theState.currentX = 0;
    theState.currentY = 0;
}

void clearViewport() {
    const Viewport& v = theState.viewport;
    const Rect whole{0, 0, theScreen.width - 1, theScreen.height - 1};
    raster::fillRect(raster::intersect(whole, Rect{v.left, v.top, v.right, v.bottom}), 0);
    theState.currentX = 0;
    theState.currentY = 0;
}

void moveTo(int x, int y) {
    theState.currentX = x;
    theState.currentY = y;
}

void fillBar(int left, int top, int right, int bottom) {
    const Coord ox = raster::originX();
    const Coord oy = raster::originY();
    const Rect bar = raster::normalised(ox + left, oy + top, ox + right, oy + bottom);
    raster::fillRect(raster::intersect(bar, raster::clipRect()), static_cast<std::uint8_t>(theState.fillColour));
}

int getPixel(int x, int y) {
    const Coord sx = raster::originX() + x;
    const Coord sy = raster::originY() + y;
    if (!raster::clipRect().contains(sx, sy)) {
        return 0;
    }
    return *raster::pixelAt(theScreen, sx, sy);
}

void putPixel(int x, int y, int colour) {
    const Coord sx = raster::originX() + x;
    const Coord sy = raster::originY() + y;
    if (!raster::clipRect().contains(sx, sy)) {
        return;
    }
    *raster::pixelAt(theScreen, sx, sy) = static_cast<std::uint8_t>(colour & 15);
}

int textWidth(std::string_view text) { return static_cast<int>(text.size()) * 8; }
