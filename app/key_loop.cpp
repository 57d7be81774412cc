// Reading keys, and the key command loop.

#include "app/key_loop.h"

#include <array>

#include "app/chart_scene.h"
#include "app/command_line.h"
#include "app/key_tables.h"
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

struct CommandAction {
    Command command;
    bool (*condition)();
    void (*effect)();
};

// In the order of Command, so a command's action is commandActions[command].
constexpr std::array<CommandAction, CommandCount> commandActions = {{
    {Command::ToggleCursor, always, toggleCursor},
    {Command::ToggleNumbers, notPie, toggleNumbers},
    {Command::ToggleMarkers, notPie, toggleMarkers},
    {Command::ShowBar, always, showBar},
    {Command::ShowCurve, always, showCurve},
    {Command::ShowLine, always, showLine},
    {Command::ShowStacked, noNegative, showStacked},
    {Command::ShowPie, noNegative, showPie},
    {Command::ThickLines, thinLines, thickenLines},
    {Command::ThinLines, thickLines, thinLinesOut},
    {Command::FlipWhiteLines, always, flipWhiteLines},
    {Command::SharpenCurve, curveNotSharpest, sharpenCurve},
    {Command::SmoothCurve, curveNotSmoothest, smoothCurve},
    {Command::Quit, always, nothing},
}};

constexpr bool everyCommandHasItsAction() {
    for (std::size_t i = 0; i < commandActions.size(); ++i) {
        const CommandAction& action = commandActions[i];
        if (static_cast<std::size_t>(action.command) != i || !action.condition || !action.effect) return false;
    }
    return true;
}
static_assert(everyCommandHasItsAction(), "commandActions must give every Command its action, in enumeration order");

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
            const CommandAction& action = commandActions[static_cast<std::size_t>(key.command)];
            if (action.condition()) action.effect();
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
