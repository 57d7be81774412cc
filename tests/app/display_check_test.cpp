// The adapter check against the video drivers SDL starts, and the window
// opening only at the first picture.  SDL's dummy driver stands in for a
// display: it counts as one when SDL_VIDEODRIVER names it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/presenter.h"
#include "tests/app/program_run.h"

namespace {

// Sets the display variables for one case and puts the old values back.
// XDG_RUNTIME_DIR goes too, or a Wayland session's default socket would
// still be found.
struct DisplayEnvironment {
    struct Saved {
        std::string name;
        std::optional<std::string> value;
    };
    std::vector<Saved> saved;

    DisplayEnvironment(const char* display, const char* videoDriver) {
        set("DISPLAY", display);
        set("WAYLAND_DISPLAY", nullptr);
        set("SDL_VIDEODRIVER", videoDriver);
        set("XDG_RUNTIME_DIR", nullptr);
    }
    ~DisplayEnvironment() {
        windowReleaseVideo();
        for (const Saved& s : saved) {
            if (s.value) {
                setenv(s.name.c_str(), s.value->c_str(), 1);
            } else {
                unsetenv(s.name.c_str());
            }
        }
    }
    void set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        saved.push_back({name, old != nullptr ? std::optional<std::string>(old) : std::nullopt});
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
};

const std::string AdapterMessage = "Sorry, this program requires an EGA or VGA system\n";

TEST(DisplayCheck, NoDisplayGivesTheAdapterMessageAndOneReason) {
    struct Case {
        const char* display;
        const char* videoDriver;
        std::vector<std::string> args;
        std::string notes;
    };
    const Case cases[] = {
        {nullptr, nullptr, {"vp"},
         "vp: no display found (DISPLAY is not set); use --png FILE to draw offscreen\n"},
        {nullptr, nullptr, {"vp", "tests/no-such-file"},
         "vp: no display found (DISPLAY is not set); use --png FILE to draw offscreen\n"},
        // A display name that no server can answer for.
        {":65001", nullptr, {"vp", "tests/no-such-file"},
         "vp: no display found (cannot open display :65001); use --png FILE to draw offscreen\n"},
        {nullptr, "x11", {"vp", "tests/no-such-file"},
         "vp: no display found (SDL_VIDEODRIVER=x11 did not start, DISPLAY is not set); use --png FILE to draw "
         "offscreen\n"},
    };
    for (const Case& c : cases) {
        RunResult r;
        {
            DisplayEnvironment environment(c.display, c.videoDriver);
            r = runCaptured(c.args);
        }
        SCOPED_TRACE(c.args.back());
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.output, AdapterMessage);
        EXPECT_EQ(r.notes, c.notes);
    }
}

TEST(DisplayCheck, ANamedDummyDriverCountsAsADisplay) {
    DisplayEnvironment environment(nullptr, "dummy");
    RunResult r = runCaptured({"vp", "--keys", "{Esc}", "examples/six-sets.txt"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(r.notes, "");
}

TEST(DisplayCheck, TheWindowOpensOnlyAtTheFirstPicture) {
    DisplayEnvironment environment(nullptr, "dummy");
    std::string usage;
    for (const std::string& line : usageLines()) {
        usage += line + "\n";
    }
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string output;
        bool windowShown;
    };
    const Case cases[] = {
        {{"vp"}, 2, usage, false},
        {{"vp", "tests/no-such-file"}, 1, "Data file not found\n", false},
        {{"vp", "--keys", "B{Esc}", "examples/six-sets.txt"}, 0, "", false},
        // The curve polls the keyboard while it is traced over a drawn chart.
        {{"vp", "--keys", "C{Esc}", "examples/six-sets.txt"}, 0, "", true},
    };
    for (const Case& c : cases) {
        RunResult r = runCaptured(c.args);
        SCOPED_TRACE(c.args[c.args.size() / 2]);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.output, c.output);
        EXPECT_EQ(windowWasShown(), c.windowShown);
    }
}

}  // namespace
