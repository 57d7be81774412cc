// Reading keys, and the key command loop.

#include "app/key_loop.h"

#include <array>

#include "app/chart_scene.h"
#include "app/command_line.h"
#include "app/program_end.h"
#include "app/view_state.h"
#include "chart/chart_driver.h"
#include "chart/cursor.h"
#include "chart/overlays.h"
#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "platform/presenter.h"
#include "platform/screen.h"

namespace {

// Every code is upper-cased as if it were a character, extended codes too:
// that is what makes Alt+F1 (68h) move like Up (48h) and Ctrl+Left (73h)
// arrive as 53h.
constexpr std::uint8_t upperCode(std::uint8_t code) {
    return (code >= 0x61 && code <= 0x7A) ? static_cast<std::uint8_t>(code - 0x20) : code;
}

struct MoveKey {
    std::uint8_t code;  // after upper-casing
    int dx;
    int dy;
};

constexpr std::array<MoveKey, 8> moveKeys = {{
    {ScanLeft, -1, 0},
    {ScanRight, 1, 0},
    {ScanUp, 0, -1},
    {ScanDown, 0, 1},
    {upperCode(ScanCtrlLeft), -5, 0},
    {upperCode(ScanCtrlRight), 5, 0},
    {ScanPgDn, 0, 5},
    {ScanPgUp, 0, -5},
}};
static_assert(moveKeys.size() == 8);

void redraw() { drawChart(view.plotType, chartScene()); }

bool always() { return true; }
bool notPie() { return view.plotType != PlotType::Pie; }
bool noNegative() { return !view.hasNegative; }
bool thinLines() { return view.lineThickness == 1; }
bool thickLines() { return view.lineThickness > 1; }
bool curveNotSharpest() { return view.plotType == PlotType::Curve && view.smoothness < 6; }
bool curveNotSmoothest() { return view.plotType == PlotType::Curve && view.smoothness > 1; }

void toggleCursor() {
    if (view.cursorHidden) {
        showCursor(cursorScene(), view.cursorX, view.cursorY);
    } else {
        hideCursor(cursorScene());
    }
}

// Turning numbers or markers on draws them onto the picture on the screen;
// turning them off needs a redraw without them.
void toggleNumbers() {
    if (!view.numbersShown) {
        drawXNumbers(chartScene());
        view.numbersShown = true;
    } else {
        view.numbersShown = false;
        redraw();
    }
}

void toggleMarkers() {
    if (!view.pointsShown) {
        drawMarkers(chartScene());
        view.pointsShown = true;
    } else {
        view.pointsShown = false;
        redraw();
    }
}

void showKind(PlotType kind) {
    view.plotType = kind;
    redraw();
}

void showBar() { showKind(PlotType::Bar); }
void showCurve() { showKind(PlotType::Curve); }
void showLine() { showKind(PlotType::Line); }
void showStacked() { showKind(PlotType::Stacked); }

void showPie() {
    view.plotType = PlotType::Pie;
    clearViewport();
    redraw();
}

void thickenLines() {
    view.lineThickness = 3;
    redraw();
}

void thinLinesOut() {
    view.lineThickness = 1;
    redraw();
}

void flipWhiteLines() {
    view.whiteLines = !view.whiteLines;
    redraw();
}

void sharpenCurve() {
    ++view.smoothness;
    redraw();
}

void smoothCurve() {
    --view.smoothness;
    redraw();
}

void nothing() {}

struct CommandKey {
    std::uint8_t code;  // after upper-casing
    bool (*condition)();
    void (*effect)();
};

constexpr std::array<CommandKey, 14> commandKeys = {{
    {'H', always, toggleCursor},
    {'N', notPie, toggleNumbers},
    {'P', notPie, toggleMarkers},
    {'B', always, showBar},
    {'C', always, showCurve},
    {'L', always, showLine},
    {'S', noNegative, showStacked},
    {'I', noNegative, showPie},
    {'>', thinLines, thickenLines},
    {'<', thickLines, thinLinesOut},
    {'W', always, flipWhiteLines},
    {'-', curveNotSharpest, sharpenCurve},
    {'+', curveNotSmoothest, smoothCurve},
    {KeyEsc, always, nothing},
}};
static_assert(commandKeys.size() == 14);

void moveCommand(std::uint8_t code) {
    for (const MoveKey& key : moveKeys) {
        if (key.code == code) {
            moveCursor(cursorScene(), view.cursorX + key.dx, view.cursorY + key.dy);
            return;
        }
    }
}

void keyCommand(std::uint8_t code) {
    for (const CommandKey& key : commandKeys) {
        if (key.code == code) {
            if (key.condition()) key.effect();
            return;
        }
    }
}

// A key byte of the --keys script; an extended key is a 0 and its scan code.
std::uint8_t scriptedKey() {
    std::uint8_t code = readScriptedByte();
    view.extendedKey = code == 0;
    return view.extendedKey ? readScriptedByte() : code;
}

bool drawingOffscreen() {
    return commandLine.png || presenterKind() == PresenterKind::Offscreen;
}

}  // namespace

std::uint8_t waitKey() {
    // A closed window is Esc at every wait, even with --keys keys left.
    if (quitRequested()) {
        view.extendedKey = false;
        return KeyEsc;
    }
    if (scriptedKeysLeft()) return scriptedKey();
    if (drawingOffscreen() && !keyWaiting()) finishNormally();
    // The idle call may block for a moment, so a key already typed ahead is
    // taken at once; the polls present the screen in the meantime.
    while (!keyWaiting()) idleCall();
    std::uint8_t code = readKey();
    view.extendedKey = code == 0;
    return view.extendedKey ? readKey() : code;
}

void keyLoop() {
    do {
        view.lastKey = upperCode(waitKey());
        if (view.extendedKey) {
            moveCommand(view.lastKey);
        } else {
            keyCommand(view.lastKey);
        }
    } while (view.lastKey != KeyEsc);
}
