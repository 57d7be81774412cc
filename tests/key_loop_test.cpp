/*
 * Feeds key bytes to the chart program's key loop and checks the view state they leave behind. The
 * KeyLoop tests build a small chart in memory, queue keys and call keyLoop or waitKey directly;
 * the loop ends by returning on Esc or by throwing ProgramEnd once the keys run out. The
 * KeyLoopProgram tests go through runProgram with a data file and a key script, and look at the
 * exit code and the PNG. View, data sets and key queues are global, so a test that runs several
 * cases sets the chart up again before each one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/key_loop.h"
#include "app/program.h"
#include "app/view_state.h"
#include "chart/chart_driver.h"
#include "data/data_sets.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/program_exit.h"

namespace {

using Keys = std::vector<std::uint8_t>;

// One key byte per character, with no Esc added, so the caller chooses how the keys end.
Keys text(const std::string& s) { return Keys(s.begin(), s.end()); }

// The first operand is taken by value, so the caller's keys stay as they are while the copy grows.
Keys operator+(Keys a, const Keys& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const Keys esc = {27};

// A chart as start-up leaves it: one set of a few points, drawn as a Line
// chart, on the offscreen 640x480 screen.
class KeyLoop : public ::testing::Test {
protected:
    void SetUp() override { start({3, 5, 2, 8, 6}); }

    // Can be called again within a test, because it resets the global state before it builds the
    // chart. The graphics must be up and both counts set before drawChart, which comes last.
    void start(const std::vector<double>& values) {
        resetAllState();
        ASSERT_EQ(initGraphics(Mode640x480, PresenterOptions{}), GraphicsOk);
        initialiseState();
        prepareSet(1);
        // Sets and points are numbered from 1, so values[0] becomes point 1 of set 1.
        for (std::size_t p = 0; p < values.size(); ++p) setPoint(1, static_cast<int>(p) + 1, values[p]);
        dataSets.setCount = 1;
        dataSets.pointCount = static_cast<int>(values.size());
        drawChart(PlotType::Line);
    }

    void TearDown() override {
        closeGraphics();
        resetAllState();
    }

    // Types the keys and runs the loop; the keys must end it with Esc.
    void run(const Keys& keys) {
        pushKeyBytes(keys);
        try {
            keyLoop();
        } catch (const ProgramEnd&) {
            // Running out of keys throws, so coming here means that no key in the list ended the
            // loop.
            FAIL() << "the loop asked for another key after the last one";
        }
    }

    // Types the keys and runs the loop until it asks for one more key, which
    // offscreen ends the program normally; returns the exit code.
    int runOut(const Keys& keys) {
        pushKeyBytes(keys);
        try {
            keyLoop();
        } catch (const ProgramEnd& end) {
            return end.exitCode;
        }
        // The loop returned by itself, as it does on Esc. -1 keeps that apart from the exit code 0
        // of a normal end.
        return -1;
    }
};

// One row: the keys to type and the whole view expected after them. Settings the keys do not touch
// are expected at their starting values: Line, smoothness 3, thickness 1, white lines off.
struct ViewCase {
    const char* name;
    Keys keys;  // Esc is added at the end
    PlotType plotType;
    int smoothness;
    int lineThickness;
    bool whiteLines;
};

TEST_F(KeyLoop, CommandsChangeTheView) {
    // Smoothness runs from 1 to 6 and moves only while a curve is shown. "C--B-+L" goes from 3 to
    // 4 to 5 on the curve, ignores - and + on the bars, and still holds 5 as a line chart.
    // Thickness goes from 1 straight to 3 and back.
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
        // The fixture's own set-up ran only once, before the first case. Without this call the
        // chart kind, smoothness and toggles of one case would carry over into the next.
        SetUp();
        run(c.keys + esc);
        EXPECT_EQ(view.plotType, c.plotType);
        EXPECT_EQ(view.smoothness, c.smoothness);
        EXPECT_EQ(view.lineThickness, c.lineThickness);
        EXPECT_EQ(view.whiteLines, c.whiteLines);
    }
}

TEST_F(KeyLoop, StackedAndPieRefusedWithNegativeValues) {
    // A refused key leaves the kind as it was and the loop goes on: "CiS" stays at Curve through
    // two refusals, and "SIB" still obeys the B after them.
    const std::vector<std::pair<Keys, PlotType>> cases = {
        {text("S"), PlotType::Line},
        {text("I"), PlotType::Line},
        {text("BS"), PlotType::Bar},
        {text("CiS"), PlotType::Curve},
        {text("SIB"), PlotType::Bar},
    };
    for (const auto& [keys, expected] : cases) {
        start({3, -5, 2});
        // Set after start(), so that the reset in there cannot clear it again.
        view.hasNegative = true;
        run(keys + esc);
        EXPECT_EQ(view.plotType, expected) << std::string(keys.begin(), keys.end());
    }
}

TEST_F(KeyLoop, NumbersAndMarkersOnAPieDoNothing) {
    run(text("INPnp") + esc);
    EXPECT_EQ(view.plotType, PlotType::Pie);
    EXPECT_TRUE(view.numbersShown);
    EXPECT_FALSE(view.pointsShown);
}

TEST_F(KeyLoop, FirstNRemovesTheNumbers) {
    // Numbers are shown from the start, so the first N takes them away.
    run(text("N") + esc);
    EXPECT_FALSE(view.numbersShown);
}

TEST_F(KeyLoop, EscEndsTheLoopAsAnOrdinaryOrExtendedCode) {
    // In the last case w is carried out first, then 0 and 27 together make one extended key that
    // ends the loop, and B is still unread.
    const std::vector<Keys> cases = {{27, 'B'}, {0, 27, 'B'}, {'w', 0, 27, 'B'}};
    for (const Keys& keys : cases) {
        SetUp();
        run(keys);
        EXPECT_EQ(view.plotType, PlotType::Line);
        EXPECT_EQ(view.lastKey, 27);
        // The key after Esc is left for whoever reads next.
        ASSERT_TRUE(keyWaiting());
        EXPECT_EQ(readKey(), 'B');
    }
}

// Only 'a' to 'z' (61h to 7Ah) are folded, by taking off 20h; the neighbours 60h and 7Bh mark both
// edges. The folding applies to extended codes as well, so Ctrl+Left is seen as 53h and not 73h.
TEST_F(KeyLoop, LastKeyIsUpperCased) {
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
        // The keys run out instead of ending in Esc, since an Esc would replace lastKey with 27.
        EXPECT_EQ(runOut(keys), 0);
        EXPECT_EQ(view.lastKey, expected) << int(keys.back());
        EXPECT_EQ(view.extendedKey, keys.size() == 2);
    }
}

// A 0 byte announces an extended key and the byte after it is the code. In 0, 0 the second 0 is
// therefore itself a code and not a new prefix, which leaves 13 an ordinary key. The 'a' comes
// back in lower case: folding is the loop's work, not waitKey's.
TEST_F(KeyLoop, WaitKeyTellsExtendedKeysApart) {
    pushKeyBytes({'a', 0, 0x48, 0, 0, 13});
    EXPECT_EQ(waitKey(), 'a');
    EXPECT_FALSE(view.extendedKey);
    EXPECT_EQ(waitKey(), 0x48);
    EXPECT_TRUE(view.extendedKey);
    EXPECT_EQ(waitKey(), 0);
    EXPECT_TRUE(view.extendedKey);
    EXPECT_EQ(waitKey(), 13);
    EXPECT_FALSE(view.extendedKey);
}

TEST_F(KeyLoop, ScriptedKeysComeFirst) {
    // The 0 prefix works in scripted keys too, and the extended flag must drop again when reading
    // moves on to the pushed ones.
    setScriptedKeys({'x', 0, 0x50});
    pushKeyBytes({'t'});
    EXPECT_EQ(waitKey(), 'x');
    EXPECT_FALSE(view.extendedKey);
    EXPECT_EQ(waitKey(), 0x50);
    EXPECT_TRUE(view.extendedKey);
    EXPECT_EQ(waitKey(), 't');
    EXPECT_FALSE(view.extendedKey);
}

TEST_F(KeyLoop, OffscreenWithNoKeyLeftEndsNormally) {
    setScriptedKeys({'B'});
    EXPECT_EQ(waitKey(), 'B');
    try {
        waitKey();
        FAIL() << "waitKey returned with no key left";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.exitCode, 0);
    }
}

// A quit request goes ahead of keys that already wait in either queue. It also lasts: run({}) adds
// no key, yet the loop ends, and the chart is still a Line because neither B nor C was obeyed.
TEST_F(KeyLoop, ClosedWindowIsEsc) {
    setScriptedKeys({'B'});
    pushKeyBytes({'C'});
    requestQuit();
    EXPECT_EQ(waitKey(), 27);
    EXPECT_FALSE(view.extendedKey);
    run({});
    EXPECT_EQ(view.plotType, PlotType::Line);
}

// The whole program with --png and --keys.
class KeyLoopProgram : public ::testing::Test {
protected:
    std::string dataPath = ::testing::TempDir() + "key_loop_data.txt";
    std::string pngPath = ::testing::TempDir() + "key_loop_out.png";

    void SetUp() override {
        // The unnamed stream closes at the end of this statement, so the data is on disk before
        // the program opens it.
        std::ofstream(dataPath) << "3 1\n5 2\n2 4\n8 3\n6 5\n";
        // A PNG left by an earlier run would let pngWritten succeed without the program writing
        // one.
        std::remove(pngPath.c_str());
    }
    void TearDown() override {
        std::remove(dataPath.c_str());
        std::remove(pngPath.c_str());
    }

    // Runs the program with its console output captured and expects it to print nothing. The
    // capture points at a local string, so it must be taken off before this function returns.
    int run(const std::string& keys) {
        std::string output;
        setConsoleCapture(&output);
        int code = runProgram({"vp", "--png", pngPath, "--keys", keys, dataPath});
        setConsoleCapture(nullptr);
        EXPECT_EQ(output, "");
        return code;
    }

    bool pngWritten() const {
        std::ifstream in(pngPath, std::ios::binary);
        // A PNG begins with an 8-byte signature that has the letters PNG in bytes 2 to 4. A
        // missing or shorter file fails on the count of bytes read.
        char signature[8] = {};
        in.read(signature, 8);
        return in.gcount() == 8 && std::string(signature + 1, 3) == "PNG";
    }
};

TEST_F(KeyLoopProgram, EscWritesThePngAndEndsNormally) {
    EXPECT_EQ(run("B{Esc}"), 0);
    EXPECT_TRUE(pngWritten());
    EXPECT_EQ(view.plotType, PlotType::Bar);
}

TEST_F(KeyLoopProgram, UsedUpKeysWriteThePngAndEndNormally) {
    // There is no Esc here: the script simply runs out, which must still write the picture and
    // give exit code 0. The two - keys take smoothness from 3 to 5, and the keys between them and
    // W change none of the checked values.
    EXPECT_EQ(run("C--{Right 3}W"), 0);
    EXPECT_TRUE(pngWritten());
    EXPECT_EQ(view.plotType, PlotType::Curve);
    EXPECT_EQ(view.smoothness, 5);
    EXPECT_TRUE(view.whiteLines);
}

}  // namespace
