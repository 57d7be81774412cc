#include "chart/cursor.h"

#include <array>
#include <cstdint>
#include <string>

#include "app/program.h"
#include "app/view_state.h"
#include "chart/plot_frame.h"
#include "platform/key_codes.h"
#include "platform/screen.h"
#include "text/number_format.h"

namespace {

constexpr int MaxSavedPixels = 400;
constexpr int CrosshairColour = 11;
constexpr int ReadoutColour = 7;
// Ctrl+Left and Ctrl+Right as the key loop stores them: their scan codes
// 73h and 74h upper-cased.
constexpr std::uint8_t LastKeyCtrlLeft = 0x53;
constexpr std::uint8_t LastKeyCtrlRight = 0x54;
// The readout box's right edge stays at this column on every screen size.
constexpr int ReadoutFrameRight = 200;

struct CursorRecord {
    // Entries 1..MaxSavedPixels; entry 0 is unused.
    std::array<std::uint16_t, MaxSavedPixels + 1> savedPixels{};
};

CursorRecord cursor;

int armX() { return program.maxX / 45; }
int armY() { return program.maxY / 20; }

// Clears the rectangle (inclusive corners) through a clipping viewport, then
// gives the whole screen back as the viewport.
void clearRectangle(int left, int top, int right, int bottom) {
    setViewport(left, top, right, bottom, Clipping::On);
    clearViewport();
    setViewport(0, 0, program.maxX, program.maxY, Clipping::On);
}

// Reads (save) or writes back (erase) the pixels under both bars, the
// horizontal bar first; the centre pixel has an entry in each pass.
void transferPixels(int x, int y, bool save) {
    int n = 0;
    auto transfer = [&](int px, int py) {
        // Both screens need under 80 entries; only a far larger screen could
        // run past the buffer, and its extra pixels are then left alone.
        if (n >= MaxSavedPixels) {
            return;
        }
        ++n;
        if (save) {
            cursor.savedPixels[n] = static_cast<std::uint16_t>(getPixel(px, py));
        } else {
            putPixel(px, py, cursor.savedPixels[n]);
        }
    };
    for (int px = x - armX(); px <= x + armX(); ++px) {
        transfer(px, y);
    }
    for (int py = y - armY(); py <= y + armY(); ++py) {
        transfer(x, py);
    }
}

// The readout text of one value; left out while the plot frame has not been
// laid out (only pies drawn so far), where the value would divide by zero.
std::string readoutText(const char* label, bool known, double value) {
    std::string text = label;
    if (known) {
        text += signAlign(formatValue(value));
    }
    return text;
}

void drawCrosshair(int x, int y) {
    setLineStyle(LineStyle::Dotted, 1);
    setColour(CrosshairColour);
    drawLine(x, y - armY(), x, y - 1);
    drawLine(x, y + 1, x, y + armY());
    drawLine(x - armX(), y, x - 1, y);
    drawLine(x + 1, y, x + armX(), y);
    view.cursorX = x;
    view.cursorY = y;

    clearReadoutText();
    setColour(ReadoutColour);
    setTextJustify(HorizontalJustify::Left, VerticalJustify::Bottom);

    const bool xKnown = frame.xStep != 0.0;
    const bool yKnown = frame.plotHeight != 0;
    double xValue = 0.0;
    double yValue = 0.0;
    if (xKnown) {
        xValue = (view.cursorX - frame.plotLeft) / frame.xStep + 1;
    }
    if (yKnown) {
        if (view.hasNegative) {
            yValue = static_cast<double>(frame.plotBottom - view.cursorY) / frame.plotHeight *
                         frame.ySpan +
                     frame.yMin;
        } else {
            yValue = static_cast<double>(frame.zeroY - view.cursorY) / frame.plotHeight *
                     frame.yTopValue;
        }
    }

    setLineStyle(LineStyle::Solid, 1);
    const int left = program.maxX / 10;
    drawRectangle(left, program.maxY - 43, ReadoutFrameRight, program.maxY - 4);
    drawText(left + 12, program.maxY - 25, readoutText("x:", xKnown, xValue));
    drawText(left + 12, program.maxY - 12, readoutText("y:", yKnown, yValue));
    view.cursorHidden = false;
}

// Whether a move to (x, y) would leave the plot rectangle on the side the
// key that asked for it points to.
bool moveRefused(int x, int y) {
    const int top = frame.plotBottom - frame.plotHeight;
    switch (view.lastKey) {
    case ScanLeft:
    case LastKeyCtrlLeft:
        return x < frame.plotLeft;
    case ScanDown:
    case ScanPgDn:
        return y > frame.plotBottom;
    case ScanUp:
    case ScanPgUp:
        return y < top;
    case ScanRight:
    case LastKeyCtrlRight:
        return x > frame.plotLeft + frame.plotWidth;
    default:
        return false;
    }
}

}  // namespace

void resetCursorState() { cursor = CursorRecord{}; }

void crosshair(int x, int y, CrosshairMode mode) {
    switch (mode) {
    case CrosshairMode::Save:
        transferPixels(x, y, true);
        break;
    case CrosshairMode::Erase:
        transferPixels(x, y, false);
        break;
    default:
        drawCrosshair(x, y);
        break;
    }
}

void showCursor(int x, int y) {
    crosshair(x, y, CrosshairMode::Save);
    crosshair(x, y, CrosshairMode::Draw);
    view.cursorHidden = false;
}

void hideCursor() {
    crosshair(view.cursorX, view.cursorY, CrosshairMode::Erase);
    clearRectangle(program.maxX / 10, program.maxY - 43, program.maxX / 3, program.maxY - 2);
    view.cursorHidden = true;
}

void moveCursor(int x, int y) {
    if (view.plotType == PlotType::Pie || moveRefused(x, y)) {
        return;
    }
    if (!view.cursorHidden) {
        crosshair(view.cursorX, view.cursorY, CrosshairMode::Erase);
    }
    crosshair(x, y, CrosshairMode::Save);
    crosshair(x, y, CrosshairMode::Draw);
}

void clearReadoutText() {
    clearRectangle(program.maxX / 10, program.maxY - 40, program.maxX / 3, program.maxY - 12);
}
