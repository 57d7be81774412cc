#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/run_scene.h"
#include "app/key_loop.h"
#include "app/key_tables.h"
#include "app/program.h"
#include "app/program_end.h"
#include "app/run_polls.h"
#include "app/run_state.h"
#include "chart/chart_driver.h"
#include "chart/plot_layout.h"
#include "data/data_sets.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "tests/app/driven_run.h"
#include "tests/support/signal_helpers.h"

namespace {

using Keys = std::vector<std::uint8_t>;

Keys text(const std::string& s) { return Keys(s.begin(), s.end()); }

Keys operator+(Keys a, const Keys& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const Keys esc = {27};
// A key that no command uses.
constexpr std::uint8_t UnusedKey = 0xFF;

// A chart as start-up leaves it: one set of a few points, drawn as a Line
// chart, on the offscreen 640x480 screen.
class KeyLoop : public ::testing::Test {
protected:
    void SetUp() override { start({3, 5, 2, 8, 6}); }

    void start(const std::vector<double>& values) {
        ASSERT_TRUE(startDrivenRun(current));
        prepareSet(current.sets, 1);
        for (std::size_t p = 0; p < values.size(); ++p) setPoint(current.sets, 1, static_cast<int>(p) + 1, values[p]);
        current.sets.setCount = 1;
        current.sets.pointCount = static_cast<int>(values.size());
        current.view.hasNegative = hasNegativeValue(current.sets);
        drawChart(PlotType::Line, chartScene(current));
    }

    void TearDown() override {
        closeGraphics();
        forgetEarlierRuns();
    }

    // Types the keys and runs the loop; the keys must end it with Esc.  A
    // key of its own typed after them tells: the loop stopped at Esc leaves
    // it waiting, behind what followed Esc, which is left as it was.
    void run(const Keys& keys) {
        pushKeyBytes(keys + Keys{UnusedKey});
        keyLoop(current);
        Keys left;
        bool stoppedAtEsc = false;
        while (!stoppedAtEsc && keyWaiting()) {
            const std::uint8_t key = readKey();
            stoppedAtEsc = key == UnusedKey;
            if (!stoppedAtEsc) {
                left.push_back(key);
            }
        }
        pushKeyBytes(left);
        if (!stoppedAtEsc) {
            FAIL() << "the loop asked for another key after the last one";
        }
    }

    // Types the keys and runs the loop until no key is left, where the run's
    // normal end (0) follows, or until the run ends on its own; returns the
    // exit code.
    int runOut(const Keys& keys) {
        pushKeyBytes(keys);
        try {
            keyLoop(current);
        } catch (const ProgramEnd& end) {
            return end.exitCode;
        }
        return 0;
    }

    // The run the test drives and looks into.
    RunState current;
};

struct ViewCase {
    const char* name;
    Keys keys;  // Esc is added at the end
    PlotType plotType;
    int smoothness;
    int lineThickness;
    bool whiteLines;
};

TEST_F(KeyLoop, CommandsChangeTheView) {
    const std::vector<ViewCase> cases = {
        {"B", text("B"), PlotType::Bar, 3, 1, false},
        {"lower-case b", text("b"), PlotType::Bar, 3, 1, false},
        {"C", text("C"), PlotType::Curve, 3, 1, false},
        {"C then L", text("CL"), PlotType::Line, 3, 1, false},
        {"S", text("S"), PlotType::Stacked, 3, 1, false},
        {"lower-case i", text("i"), PlotType::Pie, 3, 1, false},
        {"- sharpens a curve", text("C-"), PlotType::Curve, 4, 1, false},
        {"- stops at 6", text("c----"), PlotType::Curve, 6, 1, false},
        {"+ smooths a curve", text("C+"), PlotType::Curve, 2, 1, false},
        {"+ stops at 1", text("C+++"), PlotType::Curve, 1, 1, false},
        {"- off a curve", text("-"), PlotType::Line, 3, 1, false},
        {"+ off a curve", text("B+"), PlotType::Bar, 3, 1, false},
        {"smoothness kept on another kind", text("C--B-+L"), PlotType::Line, 5, 1, false},
        {">", text(">"), PlotType::Line, 3, 3, false},
        {"> twice", text(">>"), PlotType::Line, 3, 3, false},
        {"> then <", text("B><"), PlotType::Bar, 3, 1, false},
        {"< at 1", text("<"), PlotType::Line, 3, 1, false},
        {"full stop and comma", text(">,.") + text("<.,."), PlotType::Line, 3, 1, false},
        {"W", text("W"), PlotType::Line, 3, 1, true},
        {"w twice", text("wW"), PlotType::Line, 3, 1, false},
        {"unknown keys", text("XZ0 \r\t?"), PlotType::Line, 3, 1, false},
        // Extended codes are never commands, even when they equal a letter:
        // F8 is 42h ("B"), Alt+C 2Eh ("."), Alt+F3 6Ah (upper-cased "J").
        {"extended letters", Keys{0, 0x42, 0, 0x2E, 0, 0x6A, 0, 0x4C}, PlotType::Line, 3, 1, false},
    };
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        run(c.keys + esc);
        EXPECT_EQ(current.view.plotType, c.plotType);
        EXPECT_EQ(current.view.smoothness, c.smoothness);
        EXPECT_EQ(current.view.lineThickness, c.lineThickness);
        EXPECT_EQ(current.view.whiteLines, c.whiteLines);
    }
}

TEST_F(KeyLoop, StackedAndPieRefusedWithNegativeValues) {
    const std::vector<std::pair<Keys, PlotType>> cases = {
        {text("S"), PlotType::Line},
        {text("I"), PlotType::Line},
        {text("BS"), PlotType::Bar},
        {text("CiS"), PlotType::Curve},
        {text("SIB"), PlotType::Bar},
    };
    for (const auto& [keys, expected] : cases) {
        start({3, -5, 2});
        ASSERT_TRUE(current.view.hasNegative);
        run(keys + esc);
        EXPECT_EQ(current.view.plotType, expected) << std::string(keys.begin(), keys.end());
    }
}

TEST_F(KeyLoop, NumbersAndMarkersOnAPieDoNothing) {
    run(text("INPnp") + esc);
    EXPECT_EQ(current.view.plotType, PlotType::Pie);
    EXPECT_TRUE(current.view.numbersShown);
    EXPECT_FALSE(current.view.pointsShown);
}

TEST_F(KeyLoop, FirstNRemovesTheNumbers) {
    run(text("N") + esc);
    EXPECT_FALSE(current.view.numbersShown);
}

TEST_F(KeyLoop, EscEndsTheLoopAsAnOrdinaryOrExtendedCode) {
    const std::vector<Keys> cases = {{27, 'B'}, {0, 27, 'B'}, {'w', 0, 27, 'B'}};
    for (const Keys& keys : cases) {
        SetUp();
        run(keys);
        EXPECT_EQ(current.view.plotType, PlotType::Line);
        // The key after Esc is left for whoever reads next.
        ASSERT_TRUE(keyWaiting());
        EXPECT_EQ(readKey(), 'B');
    }
}

TEST_F(KeyLoop, KeysAreComparedUpperCased) {
    const std::vector<std::pair<Keys, std::uint8_t>> cases = {
        {Keys{'b'}, 'B'},
        {Keys{'z'}, 'Z'},
        {Keys{'a'}, 'A'},
        {Keys{'{'}, '{'},
        {Keys{'`'}, '`'},
        {Keys{0, 0x73}, 0x53},  // Ctrl+Left
        {Keys{0, 0x74}, 0x54},  // Ctrl+Right
        {Keys{0, 0x68}, 0x48},  // Alt+F1
        {Keys{0, 0x7A}, 0x5A},
        {Keys{0, 0x7B}, 0x7B},
        {Keys{0, 0x60}, 0x60},
    };
    for (const auto& [keys, expected] : cases) {
        SetUp();
        EXPECT_EQ(runOut(keys), 0);
        EXPECT_EQ(upperCode(keys.back()), expected) << int(keys.back());
    }
}

TEST_F(KeyLoop, WaitKeyTellsExtendedKeysApart) {
    pushKeyBytes({'a', 0, 0x48, 0, 0, 13});
    EXPECT_EQ(waitKey(current), (KeyPress{'a', false}));
    EXPECT_EQ(waitKey(current), (KeyPress{0x48, true}));
    EXPECT_EQ(waitKey(current), (KeyPress{0, true}));
    EXPECT_EQ(waitKey(current), (KeyPress{13, false}));
}

TEST_F(KeyLoop, ScriptedKeysComeFirst) {
    setScriptedKeys({'x', 0, 0x50});
    pushKeyBytes({'t'});
    EXPECT_EQ(waitKey(current), (KeyPress{'x', false}));
    EXPECT_EQ(waitKey(current), (KeyPress{0x50, true}));
    EXPECT_EQ(waitKey(current), (KeyPress{'t', false}));
}

TEST_F(KeyLoop, OffscreenWithNoKeyLeftEndsNormally) {
    setScriptedKeys({'B'});
    EXPECT_EQ(waitKey(current), (KeyPress{'B', false}));
    // No key will come: the wait says so, and the loop returns to the run's
    // normal end, which writes the PNG.
    EXPECT_EQ(waitKey(current), std::nullopt);
    EXPECT_EQ(runOut({}), 0);
    EXPECT_EQ(current.view.plotType, PlotType::Line);
}

// A signal recorded while the chart was drawn (the curve's stop request
// says so at once) ends the run at the next key wait, with 128 + its
// number, before the key typed meanwhile is taken.
TEST_F(KeyLoop, ARecordedSignalEndsTheRunAtTheNextKeyWait) {
    for (int signalNumber : {SIGINT, SIGTERM}) {
        SetUp();
        SignalHandlers handlers;
        pushKeyBytes({'B'});
        std::raise(signalNumber);
        EXPECT_TRUE(curveStopRequested(current.canvas.screen));
        EXPECT_EQ(runOut({}), 128 + signalNumber);
        EXPECT_EQ(current.view.plotType, PlotType::Line);
        EXPECT_EQ(readKey(), 'B');
    }
}

TEST_F(KeyLoop, ClosedWindowIsEsc) {
    setScriptedKeys({'B'});
    pushKeyBytes({'C'});
    requestQuit();
    EXPECT_EQ(waitKey(current), (KeyPress{27, false}));
    run({});
    EXPECT_EQ(current.view.plotType, PlotType::Line);
}

TEST_F(KeyLoop, NumbersAndMarkersGoOnWithoutARedraw) {
    const std::vector<std::pair<Keys, std::pair<bool, bool>>> cases = {
        {text("N"), {false, false}},
        {text("NN"), {true, false}},
        {text("nnn"), {false, false}},
        {text("P"), {true, true}},
        {text("pP"), {true, false}},
        {text("PN"), {false, true}},
        {text("PBIN"), {true, true}},
    };
    for (const auto& [keys, shown] : cases) {
        SetUp();
        run(keys + esc);
        EXPECT_EQ(current.view.numbersShown, shown.first) << std::string(keys.begin(), keys.end());
        EXPECT_EQ(current.view.pointsShown, shown.second) << std::string(keys.begin(), keys.end());
    }
}

// A pixel that no chart of the fixture draws on: a redraw clears it, the
// keys that only add to the picture (or do nothing) leave it.
TEST_F(KeyLoop, WhichKeysRedraw) {
    struct Case {
        Keys before;
        Keys key;
        bool redraws;
    };
    const std::vector<Case> cases = {
        {{}, text("B"), true},
        {text("B"), text("b"), true},
        {{}, text("L"), true},
        {text("C"), text("C"), true},
        {{}, text("S"), true},
        {{}, text("I"), true},
        {{}, text("W"), true},
        {{}, text(">"), true},
        {text(">"), text(">"), false},
        {{}, text("<"), false},
        {text(">"), text("<"), true},
        {{}, text(","), false},
        {{}, text("."), false},
        {{}, text("-"), false},
        {text("C"), text("-"), true},
        {text("C---"), text("-"), false},
        {text("C+"), text("+"), true},
        {text("C++"), text("+"), false},
        {{}, text("N"), true},
        {text("N"), text("N"), false},
        {{}, text("P"), false},
        {text("P"), text("P"), true},
        {text("I"), text("N"), false},
        {text("I"), text("P"), false},
        {{}, text("H"), false},
        {{}, text("X"), false},
        {{}, Keys{0, 'B'}, false},
        {{}, Keys{0, 'L'}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before.begin(), c.before.end()) + " then " +
                     std::string(c.key.begin(), c.key.end()));
        SetUp();
        run(c.before + esc);
        const int x = current.program.screen.maxX;
        putPixel(current.canvas, x, 0, 13);
        run(c.key + esc);
        EXPECT_EQ(getPixel(current.canvas, x, 0) != 13, c.redraws);
    }
}

TEST_F(KeyLoop, NegativeValuesStillRedrawOtherKinds) {
    start({3, -5, 2});
    ASSERT_TRUE(current.view.hasNegative);
    for (const char* keys : {"S", "I", "si"}) {
        putPixel(current.canvas, current.program.screen.maxX, 0, 13);
        run(text(keys) + esc);
        EXPECT_EQ(getPixel(current.canvas, current.program.screen.maxX, 0), 13) << keys;
        EXPECT_EQ(current.view.plotType, PlotType::Line);
    }
    putPixel(current.canvas, current.program.screen.maxX, 0, 13);
    run(text("B") + esc);
    EXPECT_NE(getPixel(current.canvas, current.program.screen.maxX, 0), 13);
}

TEST_F(KeyLoop, MoveKeysAndTheirAliases) {
    struct Case {
        const char* name;
        Keys keys;
        int dx;
        int dy;
    };
    const std::vector<Case> cases = {
        {"Left", {0, 0x4B}, -1, 0},
        {"Alt+F4", {0, 0x6B}, -1, 0},
        {"Right", {0, 0x4D}, 1, 0},
        {"Alt+F6", {0, 0x6D}, 1, 0},
        {"Up", {0, 0x48}, 0, -1},
        {"Alt+F1", {0, 0x68}, 0, -1},
        {"Down", {0, 0x50}, 0, 1},
        {"Alt+F9", {0, 0x70}, 0, 1},
        {"Ctrl+Left", {0, 0x73}, -5, 0},
        {"Del", {0, 0x53}, -5, 0},
        {"Ctrl+Right", {0, 0x74}, 5, 0},
        {"Shift+F1", {0, 0x54}, 5, 0},
        {"Page Down", {0, 0x51}, 0, 5},
        {"Alt+F10", {0, 0x71}, 0, 5},
        {"Page Up", {0, 0x49}, 0, -5},
        {"Alt+F2", {0, 0x69}, 0, -5},
        {"Right twice, Up", {0, 0x4D, 0, 0x4D, 0, 0x48}, 2, -1},
        {"Home, End, F1", {0, 0x47, 0, 0x4F, 0, 0x3B}, 0, 0},
        // Ordinary codes of the same values are not moves: "K" is 4Bh.
        {"K, M, H twice, P twice", text("KMHHPP"), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const int x = current.view.cursorX;
        const int y = current.view.cursorY;
        run(c.keys + esc);
        EXPECT_EQ(current.view.cursorX, x + c.dx);
        EXPECT_EQ(current.view.cursorY, y + c.dy);
        EXPECT_EQ(current.view.cursorHidden, c.dx == 0 && c.dy == 0);
    }
}

TEST_F(KeyLoop, HShowsAndHidesTheCursor) {
    run(text("H") + esc);
    EXPECT_FALSE(current.view.cursorHidden);
    run(text("h") + esc);
    EXPECT_TRUE(current.view.cursorHidden);
    // A move shows a hidden cursor; moves on a pie are refused.
    run(Keys{0, 0x4D} + esc);
    EXPECT_FALSE(current.view.cursorHidden);
    const int x = current.view.cursorX;
    run(text("I") + Keys{0, 0x4D, 0, 0x50} + esc);
    EXPECT_EQ(current.view.cursorX, x);
}

// The whole program with --png and --keys.
class KeyLoopProgram : public ::testing::Test {
protected:
    // One name per process: ctest runs the tests of this class side by side.
    std::string unique = std::to_string(::getpid());
    std::string dataPath = ::testing::TempDir() + "key_loop_data_" + unique + ".txt";
    std::string pngPath = ::testing::TempDir() + "key_loop_out_" + unique + ".png";

    void SetUp() override {
        std::ofstream(dataPath) << "3 1\n5 2\n2 4\n8 3\n6 5\n";
        std::remove(pngPath.c_str());
    }
    void TearDown() override {
        std::remove(dataPath.c_str());
        std::remove(pngPath.c_str());
    }

    int run(const std::string& keys) {
        std::string output;
        setConsoleCapture(&output);
        int code = runProgram({"vp", "--png", pngPath, "--keys", keys, dataPath},
                              [this](RunState& ended) { view = ended.view; });
        setConsoleCapture(nullptr);
        EXPECT_EQ(output, "");
        return code;
    }

    bool pngWritten() const {
        std::ifstream in(pngPath, std::ios::binary);
        char signature[8] = {};
        in.read(signature, 8);
        return in.gcount() == 8 && std::string(signature + 1, 3) == "PNG";
    }

    ViewState view;  // as the last run left it
};

TEST_F(KeyLoopProgram, EscWritesThePngAndEndsNormally) {
    EXPECT_EQ(run("B{Esc}"), 0);
    EXPECT_TRUE(pngWritten());
    EXPECT_EQ(view.plotType, PlotType::Bar);
}

TEST_F(KeyLoopProgram, UsedUpKeysWriteThePngAndEndNormally) {
    EXPECT_EQ(run("C--{Right 3}W"), 0);
    EXPECT_TRUE(pngWritten());
    EXPECT_EQ(view.plotType, PlotType::Curve);
    EXPECT_EQ(view.smoothness, 5);
    EXPECT_TRUE(view.whiteLines);
}

}  // namespace
