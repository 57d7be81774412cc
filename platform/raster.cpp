// Placeholder: the raster is being written.
#include "platform/screen.h"

namespace {
Screen theScreen;
GraphicsState theState;
}  // namespace

Screen& screen() { return theScreen; }
GraphicsState& graphicsState() { return theState; }

void resetScreen(int width, int height) {
    theScreen.width = width;
    theScreen.height = height;
    theScreen.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    theState = GraphicsState{};
    theState.viewport = Viewport{0, 0, width - 1, height - 1, Clipping::On};
}

int aspectRadiusY(int r) { return r; }
void setColour(int colour) { theState.colour = colour & 15; }
int getColour() { return theState.colour; }
void setFillColour(int colour) { theState.fillColour = colour & 15; }
void setLineStyle(LineStyle style, int thickness) {
    theState.lineStyle = style;
    theState.thickness = thickness;
}
void setTextJustify(HorizontalJustify horizontal, VerticalJustify vertical) {
    theState.horizontal = horizontal;
    theState.vertical = vertical;
}
void setViewport(int, int, int, int, Clipping) {}
void clearViewport() {}
void moveTo(int, int) {}
void lineTo(int, int) {}
void drawLine(int, int, int, int) {}
void drawRectangle(int, int, int, int) {}
void fillBar(int, int, int, int) {}
void drawBar3d(int, int, int, int, int, Bar3dTop) {}
void drawCircle(int, int, int) {}
void drawPieSlice(int, int, int, int, int) {}
void floodFill(int, int, int) {}
int getPixel(int, int) { return 0; }
void putPixel(int, int, int) {}
void drawText(int, int, std::string_view) {}
int textWidth(std::string_view text) { return static_cast<int>(text.size()) * 8; }
