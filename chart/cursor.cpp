#include "chart/cursor.h"

#include <string>

#include "chart/x_readout.h"
#include "platform/screen.h"
#include "text/number_format.h"

namespace {

constexpr int CrosshairColour = 11;
constexpr int ReadoutColour = 7;
// The readout box's right edge stays at this column on every screen size.
constexpr int ReadoutFrameRight = 200;

// With x values the box reaches to just before the help lines' column.
int readoutFrameRight(const PlotFrame& frame, const ScreenSize& screen) {
    return frame.xValues != nullptr ? (screen.maxX / 20) * 8 - 3 : ReadoutFrameRight;
}
int readoutClearRight(const PlotFrame& frame, const ScreenSize& screen) {
    return frame.xValues != nullptr ? (screen.maxX / 20) * 8 - 1 : screen.maxX / 3;
}

int armX(const ScreenSize& screen) { return screen.maxX / 45; }
int armY(const ScreenSize& screen) { return screen.maxY / 20; }

// Clears the rectangle (inclusive corners) through a clipping viewport, then
// gives the viewport before it back (and the current position goes to its
// corner, as a new viewport puts it).
void clearRectangle(Canvas& canvas, int left, int top, int right, int bottom) {
    const Viewport kept = canvas.state.viewport;
    setViewport(canvas, left, top, right, bottom, Clipping::On);
    clearViewport(canvas);
    setViewport(canvas, kept.left, kept.top, kept.right, kept.bottom, kept.clipping);
}

// Calls transfer(n, px, py) for entry n of every pixel under both bars.
template <typename Transfer>
void forEachCrosshairPixel(const ScreenSize& screen, int x, int y, Transfer transfer) {
    int n = 0;
    auto next = [&](int px, int py) {
        // Both screens need under 80 entries; only a far larger screen could
        // run past the buffer, and its extra pixels are then left alone.
        if (n >= MaxSavedPixels) {
            return;
        }
        ++n;
        transfer(n, px, py);
    };
    for (int px = x - armX(screen); px <= x + armX(screen); ++px) {
        next(px, y);
    }
    for (int py = y - armY(screen); py <= y + armY(screen); ++py) {
        next(x, py);
    }
}

// The readout text of one value; left out while the plot frame has not been
// laid out (only pies drawn so far), where the value would divide by zero.
std::string readoutText(const char* label, bool known, double value, int decimals) {
    std::string text = label;
    if (known) {
        text += signAlign(formatValue(value, decimals));
    }
    return text;
}

// Whether a move by (dx, dy) to (x, y) would leave the plot rectangle on
// the side it goes toward.  Only that side is looked at: a cursor outside
// the plot may still move back toward it.
bool moveRefused(const PlotFrame& frame, int dx, int dy, int x, int y) {
    const int top = frame.plotBottom - frame.plotHeight;
    return (dx < 0 && x < frame.plotLeft) || (dx > 0 && x > frame.plotLeft + frame.plotWidth) ||
           (dy > 0 && y > frame.plotBottom) || (dy < 0 && y < top);
}

}  // namespace

void saveUnderCrosshair(const Canvas& canvas, SavedPixels& saved, const ScreenSize& screen, int x, int y) {
    forEachCrosshairPixel(screen, x, y, [&](int n, int px, int py) {
        saved.entries[static_cast<std::size_t>(n)] = static_cast<std::uint16_t>(getPixel(canvas, px, py));
    });
}

void restoreUnderCrosshair(Canvas& canvas, const SavedPixels& saved, const ScreenSize& screen, int x, int y) {
    forEachCrosshairPixel(screen, x, y,
                          [&](int n, int px, int py) { putPixel(canvas, px, py, saved.entries[static_cast<std::size_t>(n)]); });
}

void drawCrosshair(Canvas& canvas, const PlotFrame& frame, bool hasNegative, const ScreenSize& screen, int x,
                   int y) {
    setLineStyle(canvas, LineStyle::Dotted, 1);
    setColour(canvas, CrosshairColour);
    drawLine(canvas, x, y - armY(screen), x, y - 1);
    drawLine(canvas, x, y + 1, x, y + armY(screen));
    drawLine(canvas, x - armX(screen), y, x - 1, y);
    drawLine(canvas, x + 1, y, x + armX(screen), y);

    clearReadoutText(canvas, screen, frame);
    setColour(canvas, ReadoutColour);
    setTextJustify(canvas, HorizontalJustify::Left, VerticalJustify::Bottom);

    const bool xKnown = frame.xStep != 0.0;
    const bool yKnown = frame.plotHeight != 0;
    double xValue = 0.0;
    double yValue = 0.0;
    if (xKnown) {
        xValue = (x - frame.plotLeft) / frame.xStep + frame.firstPointNumber;
    }
    if (yKnown) {
        if (hasNegative || frame.ownYRange) {
            yValue = static_cast<double>(frame.plotBottom - y) / frame.plotHeight * frame.ySpan + frame.yMin;
        } else {
            yValue = static_cast<double>(frame.zeroY - y) / frame.plotHeight * frame.yTopValue;
        }
    }

    setLineStyle(canvas, LineStyle::Solid, 1);
    const int left = screen.maxX / 10;
    drawRectangle(canvas, left, screen.maxY - 43, readoutFrameRight(frame, screen), screen.maxY - 4);
    drawText(canvas, left + 12, screen.maxY - 25,
             xKnown && frame.xValues != nullptr ? xReadoutText(frame, x)
                                                : readoutText("x:", xKnown, xValue, frame.labelDecimals));
    drawText(canvas, left + 12, screen.maxY - 12, readoutText("y:", yKnown, yValue, frame.labelDecimals));
}

void crosshair(const CursorScene& scene, int x, int y, CrosshairMode mode) {
    switch (mode) {
    case CrosshairMode::Save:
        saveUnderCrosshair(scene.canvas, scene.savedPixels, scene.screen, x, y);
        break;
    case CrosshairMode::Erase:
        restoreUnderCrosshair(scene.canvas, scene.savedPixels, scene.screen, x, y);
        break;
    case CrosshairMode::Draw:
        drawCrosshair(scene.canvas, scene.frame, scene.view.hasNegative, scene.screen, x, y);
        scene.view.cursorX = x;
        scene.view.cursorY = y;
        scene.view.cursorHidden = false;
        break;
    }
}

void showCursor(const CursorScene& scene, int x, int y) {
    crosshair(scene, x, y, CrosshairMode::Save);
    crosshair(scene, x, y, CrosshairMode::Draw);
    scene.view.cursorHidden = false;
}

void hideCursor(const CursorScene& scene) {
    crosshair(scene, scene.view.cursorX, scene.view.cursorY, CrosshairMode::Erase);
    const ScreenSize& screen = scene.screen;
    clearRectangle(scene.canvas, screen.maxX / 10, screen.maxY - 43, readoutClearRight(scene.frame, screen),
                   screen.maxY - 2);
    scene.view.cursorHidden = true;
}

void moveCursor(const CursorScene& scene, int dx, int dy) {
    const int x = scene.view.cursorX + dx;
    const int y = scene.view.cursorY + dy;
    if (scene.view.plotType == PlotType::Pie || moveRefused(scene.frame, dx, dy, x, y)) {
        return;
    }
    if (!scene.view.cursorHidden) {
        crosshair(scene, scene.view.cursorX, scene.view.cursorY, CrosshairMode::Erase);
    }
    crosshair(scene, x, y, CrosshairMode::Save);
    crosshair(scene, x, y, CrosshairMode::Draw);
}

void clearReadoutText(Canvas& canvas, const ScreenSize& screen, const PlotFrame& frame) {
    clearRectangle(canvas, screen.maxX / 10, screen.maxY - 40, readoutClearRight(frame, screen), screen.maxY - 12);
}
