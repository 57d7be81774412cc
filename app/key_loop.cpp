// Reading keys, and the key command loop.

#include "app/key_loop.h"

#include <array>

#include "app/run_scene.h"
#include "app/command_line.h"
#include "app/compare_views.h"
#include "app/disk_views.h"
#include "app/follow_run.h"
#include "app/key_tables.h"
#include "app/program_end.h"
#include "app/run_state.h"
#include "chart/chart_driver.h"
#include "chart/cursor.h"
#include "chart/overlays.h"
#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "platform/presenter.h"
#include "platform/screen.h"

namespace {

void redraw(RunState& run) { drawChart(run.view.plotType, chartScene(run)); }

bool always(const RunState&) { return true; }
bool notPie(const RunState& run) { return run.view.plotType != PlotType::Pie; }
bool noNegative(const RunState& run) { return !run.view.hasNegative; }
bool thinLines(const RunState& run) { return run.view.lineThickness == 1; }
bool thickLines(const RunState& run) { return run.view.lineThickness > 1; }
bool curveNotSharpest(const RunState& run) { return run.view.plotType == PlotType::Curve && run.view.smoothness < 6; }
bool curveNotSmoothest(const RunState& run) { return run.view.plotType == PlotType::Curve && run.view.smoothness > 1; }

void toggleCursor(RunState& run) {
    if (run.view.cursorHidden) {
        showCursor(cursorScene(run), run.view.cursorX, run.view.cursorY);
    } else {
        hideCursor(cursorScene(run));
    }
}

// Turning numbers or markers on draws them onto the picture on the screen;
// turning them off needs a redraw without them.
void toggleNumbers(RunState& run) {
    if (!run.view.numbersShown) {
        drawXNumbers(chartScene(run));
        run.view.numbersShown = true;
    } else {
        run.view.numbersShown = false;
        redraw(run);
    }
}

void toggleMarkers(RunState& run) {
    if (!run.view.pointsShown) {
        drawMarkers(chartScene(run));
        run.view.pointsShown = true;
    } else {
        run.view.pointsShown = false;
        redraw(run);
    }
}

void showKind(RunState& run, PlotType kind) {
    run.view.plotType = kind;
    redraw(run);
}

void showBar(RunState& run) { showKind(run, PlotType::Bar); }
void showCurve(RunState& run) { showKind(run, PlotType::Curve); }
void showLine(RunState& run) { showKind(run, PlotType::Line); }
void showStacked(RunState& run) { showKind(run, PlotType::Stacked); }

void showPie(RunState& run) {
    run.view.plotType = PlotType::Pie;
    clearViewport(run.canvas);
    redraw(run);
}

void thickenLines(RunState& run) {
    run.view.lineThickness = 3;
    redraw(run);
}

void thinLinesOut(RunState& run) {
    run.view.lineThickness = 1;
    redraw(run);
}

void flipWhiteLines(RunState& run) {
    run.view.whiteLines = !run.view.whiteLines;
    redraw(run);
}

void sharpenCurve(RunState& run) {
    ++run.view.smoothness;
    redraw(run);
}

void smoothCurve(RunState& run) {
    --run.view.smoothness;
    redraw(run);
}

void nothing(RunState&) {}

struct CommandAction {
    Command command;
    bool (*condition)(const RunState&);
    void (*effect)(RunState&);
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

void moveCommand(RunState& run, std::uint8_t code) {
    for (const MoveKey& key : moveKeys) {
        if (key.code == code) {
            moveCursor(cursorScene(run), key.dx, key.dy);
            return;
        }
    }
}

// The disk keys act on the views of a comparison when there is one.
void diskCommand(RunState& run, const DiskKey& key) {
    const bool comparing = run.disk.comparing;
    switch (key.command) {
    case DiskCommand::ShowFolders:
        comparing ? showChangeFolderView(run) : showFolderView(run);
        break;
    case DiskCommand::OpenFolder:
        comparing ? openChangedFolderOfRow(run, key.row) : openFolderOfRow(run, key.row);
        break;
    case DiskCommand::ShowParent:
        comparing ? showChangedParentFolder(run) : showParentFolder(run);
        break;
    case DiskCommand::YearOrder:
        comparing ? flipChangeYearOrder(run) : flipYearOrder(run);
        break;
    }
}

void keyCommand(RunState& run, std::uint8_t code) {
    for (const CommandKey& key : commandKeys) {
        if (key.code == code) {
            const CommandAction& action = commandActions[static_cast<std::size_t>(key.command)];
            if (action.condition(run)) action.effect(run);
            return;
        }
    }
    if (!run.view.diskMode) {
        return;
    }
    for (const DiskKey& key : diskKeys) {
        if (key.code == code) {
            diskCommand(run, key);
            return;
        }
    }
}

// A key of the --keys script; an extended key is a 0 and its scan code.
KeyPress scriptedKey() {
    const std::uint8_t code = readScriptedByte();
    return code == 0 ? KeyPress{readScriptedByte(), true} : KeyPress{code, false};
}

bool drawingOffscreen(const CommandLine& line) {
    return line.png || presenterKind() == PresenterKind::Offscreen;
}

}  // namespace

std::optional<KeyPress> waitKey(RunState& run) {
    // What came while the chart was drawn (a signal, a window that could not
    // be opened) ends the run before any key is taken.
    endIfInterrupted();
    // A closed window is Esc at every wait, even with --keys keys left.
    if (quitRequested()) {
        return KeyPress{KeyEsc, false};
    }
    if (scriptedKeysLeft()) return scriptedKey();
    const Screen& shown = run.canvas.screen;
    if (run.follow.on) {
        // The lines that come are read and drawn while no key comes.
        if (!followUntilKey(run)) return std::nullopt;
    } else if (drawingOffscreen(run.commandLine) && !pollKeyboard(shown)) {
        return std::nullopt;
    }
    // The idle call may block for a moment, so a key already typed ahead is
    // taken at once; the polls present the screen in the meantime.
    while (!pollKeyboard(shown)) {
        idleCall(shown);
        endIfInterrupted();
    }
    endIfInterrupted();
    const std::uint8_t code = readKey();
    return code == 0 ? KeyPress{readKey(), true} : KeyPress{code, false};
}

void keyLoop(RunState& run) {
    // Whether the key came as an extended key only picks the table: Esc ends
    // the loop either way.
    std::uint8_t code = 0;
    do {
        const std::optional<KeyPress> key = waitKey(run);
        if (!key) {
            return;
        }
        code = upperCode(key->code);
        // A followed file cut short shows no chart until it has points again.
        if (run.sets.pointCount == 0 && run.follow.on) {
            continue;
        }
        if (key->extended) {
            moveCommand(run, code);
        } else {
            keyCommand(run, code);
        }
    } while (code != KeyEsc);
}
