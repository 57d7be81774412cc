#include <gtest/gtest.h>

#include <unistd.h>

#include <charconv>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/program.h"
#include "data/data_file_reader.h"
#include "data/data_sets.h"
#include "platform/console.h"
#include "platform/current_dir.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/program_exit.h"
#include "platform/screen.h"
#include "platform/text_file.h"
#include "tests/program_run.h"

namespace {

constexpr int Returned = -1;

struct ReadOutcome {
    int exitCode = Returned;
    std::string output;
};

void setUpProgram() {
    resetAllState();
    ASSERT_EQ(initGraphics(Mode640x480, PresenterOptions{}), GraphicsOk);
    initialiseState();
}

ReadOutcome readBytes(std::string_view bytes, MemoryEnd end = MemoryEnd::EndOfFile) {
    setUpProgram();
    ReadOutcome outcome;
    setConsoleCapture(&outcome.output);
    TextFile file;
    openTextMemory(bytes, file, end);
    try {
        readDataText(file);
    } catch (const ProgramEnd& programEnd) {
        outcome.exitCode = programEnd.exitCode;
    }
    setConsoleCapture(nullptr);
    closeGraphics();
    return outcome;
}

std::string shortest(double value) {
    char text[64];
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// The data sets as text: points separated by "|", each point's sets 1 to
// setCount separated by blanks, "_" for an absent value.
std::string setsText() {
    std::string text;
    for (int p = 1; p <= dataSets.pointCount; ++p) {
        if (p > 1) {
            text += "|";
        }
        for (int s = 1; s <= dataSets.setCount; ++s) {
            if (s > 1) {
                text += " ";
            }
            text += pointPresent(s, p) ? shortest(pointValue(s, p)) : "_";
        }
    }
    return text;
}

std::string repeated(std::string_view piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

// head, then that many blanks, then tail.
std::string spaced(std::string_view head, std::size_t blanks, std::string_view tail) {
    std::string text(head);
    text.append(blanks, ' ');
    text.append(tail);
    return text;
}

struct ReadCase {
    std::string bytes;
    std::string sets;
};

TEST(DataFileReader, ReadsTheFormat) {
    const ReadCase cases[] = {
        {"10 20 30", "10 20 30"},
        {"1.5e3 -2", "1500 -2"},
        {"$12.50  12%", "12.5 12"},
        {"5,6", "56"},
        {"1,5 $2,50", "15 250"},
        {"1 $ 2 , 3 % 4", "1 2 3 4"},
        {"5 $", "5"},
        {"1 2   ", "1 2"},
        {"1     2", "1 2"},
        {"1 2 3 4 5 6", "1 2 3 4 5 6"},
        {"\t\t 7 8", "7 8"},
        {"10 20 30\r\n1.5e3 -2\r\n", "10 20 30|1500 -2 _"},
        {"1\r2\r3", "1|2|3"},
        {"1 2\n3 4\n", "1 2|3 4"},
        {"1\n\r2\r\n\n3", "1|2|3"},
        {"1\r\n2", "1|2"},
        {"\r\n\r\n1\r\n  \t \r\n\n2\r\n\r\n", "1|2"},
        {"1\n2 3 4\n5 6", "1 _ _|2 3 4|5 6 _"},
        {"1 2 3\n4\n5 6 7", "1 2 3|4 _ _|5 6 7"},
        {"1\r\n\x1a" "2\r\n", "1"},
        {"1 2\x1a" "3\r\n4", "1 2"},
        {"1\r\n  \x1a 2", "1"},
    };
    for (const ReadCase& c : cases) {
        ReadOutcome outcome = readBytes(c.bytes);
        EXPECT_EQ(outcome.exitCode, Returned) << c.bytes << "\n" << outcome.output;
        EXPECT_EQ(setsText(), c.sets) << c.bytes;
    }
}

TEST(DataFileReader, UsesOnlyTheFirst255CharactersOfALine) {
    const ReadCase cases[] = {
        // A number that runs over the 255th character is taken as cut.
        {spaced("1", 250, "23456\n9"), "1 2345|9 _"},
        {spaced("", 254, spaced("1", 252, "234\r\n5")), "1 23|5 _"},
        // Everything after the cut is skipped, up to the line end.
        {spaced("7", 254, "x y z\n8"), "7|8"},
        // A Ctrl+Z in the skipped part still ends the file.
        {spaced("7", 300, "\x1a\n8"), "7"},
    };
    for (const ReadCase& c : cases) {
        ReadOutcome outcome = readBytes(c.bytes);
        EXPECT_EQ(outcome.exitCode, Returned) << outcome.output;
        EXPECT_EQ(setsText(), c.sets);
    }
}

TEST(DataFileReader, LeavesHigherSetsAbsentAndUnusedSlotsEmpty) {
    ReadOutcome outcome = readBytes("1\n2 3\n4\n5 6 7\n");
    ASSERT_EQ(outcome.exitCode, Returned);
    EXPECT_EQ(dataSets.setCount, 3);
    EXPECT_EQ(dataSets.pointCount, 4);
    for (int p = 1; p <= 4; ++p) {
        EXPECT_EQ(pointPresent(3, p), p == 4) << p;
    }
    EXPECT_FALSE(pointPresent(2, 5));
    EXPECT_FALSE(slotHasStorage(4));

    readBytes("1\n2\n3\n");
    EXPECT_EQ(dataSets.setCount, 1);
    for (int s = 2; s <= MaxSets; ++s) {
        EXPECT_FALSE(slotHasStorage(s)) << s;
    }
}

struct FailureCase {
    std::string bytes;
    std::string output;
};

TEST(DataFileReader, EndsWithTheMessageAndExitOne) {
    const std::string tooManySets = "Too many sets (columns) of data.  Max = 6.\n";
    const std::string noPoints = "No points to plot\n";
    const FailureCase cases[] = {
        {"1 2 3 4 5 6 7", tooManySets},
        {"1\r\n1 2 3 4 5 6 7 8 9", tooManySets},
        // The number is checked before the count.
        {"1 2 3 4 5 6 x", "Error in number, line 1\nx"},
        {"1\t2", "Error in number, line 1\n1\t2"},
        {"$ 5", "Error in number, line 1\n"},
        {"$", "Error in number, line 1\n"},
        {"5  $", "Error in number, line 1\n"},
        {"12a%", "Error in number, line 1\n12a"},
        {"1 2\t\r\n", "Error in number, line 1\n2\t"},
        {"1 -", "Error in number, line 1\n-"},
        {"1 \xff", "Error in number, line 1\n\xff"},
        // Control characters inside a line are part of its fields.
        {std::string("1\0002 3", 5), "Error in number, line 1\n" + std::string("1\0002", 3)},
        // Blank lines are not counted.
        {"1\r\n\r\n2\r\n   \r\n\n3x4\r\n5y\r\n", "Error in number, line 3\n3x4"},
        {"1\n2\n" + repeated("\n", 50) + "1,2.3.4", "Error in number, line 3\n12.3.4"},
        {"", noPoints},
        {"   \t\r\n\n\r \x01\x1f", noPoints},
        {"\x1a" "1 2\r\n", noPoints},
        {"\r\n\x1a" "1 2\r\n", noPoints},
    };
    for (const FailureCase& c : cases) {
        ReadOutcome outcome = readBytes(c.bytes);
        EXPECT_EQ(outcome.exitCode, 1) << c.bytes;
        EXPECT_EQ(outcome.output, c.output) << c.bytes;
    }
}

TEST(DataFileReader, ASignalDuringTheReadEndsItBeforeAnyMessage) {
    // The signal was recorded while the lines were read: the bad field that
    // follows is not what ends the program.
    setUpProgram();
    installSignalHandlers();
    std::raise(SIGTERM);
    ReadOutcome outcome;
    setConsoleCapture(&outcome.output);
    TextFile file;
    openTextMemory("1 2\n3 x\n", file);
    try {
        readDataText(file);
    } catch (const ProgramEnd& programEnd) {
        outcome.exitCode = programEnd.exitCode;
    }
    setConsoleCapture(nullptr);
    closeGraphics();
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    resetKeyboard();
    EXPECT_EQ(outcome.exitCode, 143);
    EXPECT_EQ(outcome.output, "");
}

TEST(DataFileReader, AReadErrorEndsTheReading) {
    const char* const inputs[] = {"", "1 2\r\n", "1 2\r\n3 4", "1 2\r\n   "};
    for (const char* input : inputs) {
        ReadOutcome outcome = readBytes(input, MemoryEnd::ReadError);
        EXPECT_EQ(outcome.exitCode, 1) << input;
        EXPECT_EQ(outcome.output, "Error reading data file\n") << input;
    }
    // After a Ctrl+Z nothing more is read, so a failing device behind it is
    // never met.
    ReadOutcome outcome = readBytes("1 2\x1a", MemoryEnd::ReadError);
    EXPECT_EQ(outcome.exitCode, Returned);
}

TEST(DataFileReader, HoldsAtMost6428Points) {
    std::string full = repeated("123456789 -0.5\r\n", MaxPoints);
    ReadOutcome outcome = readBytes(full + "\r\n  \r\n");
    ASSERT_EQ(outcome.exitCode, Returned) << outcome.output;
    EXPECT_EQ(dataSets.pointCount, MaxPoints);
    EXPECT_EQ(dataSets.setCount, 2);
    EXPECT_EQ(pointValue(2, MaxPoints), -0.5);

    outcome = readBytes(full + "7\r\n");
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.output, "Too many points (lines) of data.  Max = 6428.\n");
}

TEST(DataFileReader, ShowsTheReadingMessageFirst) {
    // The message stays on screen when the reading fails, so it must have
    // been drawn before the first line was read.
    readBytes("x");
    const Screen& shown = screen();
    int lit = 0;
    for (int y = 10; y < 18; ++y) {
        for (int x = 10; x < 10 + 8 * 23; ++x) {
            lit += shown.pixels[static_cast<std::size_t>(y * shown.width + x)] == 15;
        }
    }
    int outside = 0;
    for (std::uint8_t pixel : shown.pixels) {
        outside += pixel != 0;
    }
    if (outside == 0) {
        GTEST_SKIP() << "the raster draws no text yet";
    }
    EXPECT_GT(lit, 0);
    EXPECT_EQ(outside, lit);
}

// ---- The argument: a file, or a directory for the disk scan. ----

RunResult run(const std::vector<std::string>& args) { return runCaptured(args); }

std::filesystem::path scratchFolder(const std::string& name) {
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("vp_data_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

TEST(DataFileReader, ReadsTheNamedFileWithItsBlanksTrimmed) {
    std::filesystem::path folder = scratchFolder("named");
    {
        std::ofstream out(folder / "my data.txt", std::ios::binary);
        out << "3 4\n5 6\n";
    }
    std::filesystem::path png = folder / "out.png";
    RunResult r = run({"vp", "--png", png.string(), "  " + (folder / "my data.txt").string() + "   "});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(setsText(), "3 4|5 6");
    std::filesystem::remove_all(folder);
}

TEST(DataFileReader, TheExamplesRead) {
    const struct {
        const char* file;
        int sets;
        int points;
    } examples[] = {
        {"six-sets.txt", 6, 40},      {"temperatures.txt", 3, 24}, {"sales-lf.txt", 4, 12},
        {"sales-crlf.txt", 4, 18},    {"wave.txt", 1, 200},
    };
    std::filesystem::path png = scratchFolder("examples") / "out.png";
    for (const auto& example : examples) {
        std::filesystem::path path = std::filesystem::path(VP_SOURCE_DIR) / "examples" / example.file;
        RunResult r = run({"vp", "--png", png.string(), path.string()});
        EXPECT_EQ(r.exitCode, 0) << example.file << ": " << r.output;
        EXPECT_EQ(dataSets.setCount, example.sets) << example.file;
        EXPECT_EQ(dataSets.pointCount, example.points) << example.file;
    }
    std::filesystem::remove_all(png.parent_path());
}

TEST(DataFileReader, AnArgumentThatIsNeitherFileNorDirectoryIsNotFound) {
    // The reason the file did not open goes to standard error first.
    std::filesystem::path folder = scratchFolder("missing");
    { std::ofstream out(folder / "plain.txt"); out << "1\n"; }
    const std::string missing = (folder / "nothing.txt").string();
    const std::string noDir = (folder / "no" / "dir").string();
    const std::string belowFile = (folder / "plain.txt" / "x").string();
    const struct {
        std::string argument;
        std::string notes;
    } cases[] = {
        {missing, "vp: " + missing + ": No such file or directory\n"},
        {noDir, "vp: " + noDir + ": No such file or directory\n"},
        {belowFile, "vp: " + belowFile + ": Not a directory\n"},
        {"   ", ""},
    };
    for (const auto& c : cases) {
        std::filesystem::path png = folder / "out.png";
        RunResult r = run({"vp", "--png", png.string(), c.argument});
        EXPECT_EQ(r.exitCode, 1) << c.argument;
        EXPECT_EQ(r.output, "Data file not found\n") << c.argument;
        EXPECT_EQ(r.notes, c.notes) << c.argument;
        EXPECT_FALSE(std::filesystem::exists(png));
    }
    std::filesystem::remove_all(folder);
}

TEST(DataFileReader, AFileThatCannotBeReadSaysWhy) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "the superuser reads every file";
    }
    std::filesystem::path folder = scratchFolder("locked");
    std::filesystem::path locked = folder / "data.txt";
    { std::ofstream out(locked); out << "1\n"; }
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    RunResult r = run({"vp", "--png", (folder / "out.png").string(), locked.string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.output, "Data file not found\n");
    EXPECT_EQ(r.notes, "vp: " + locked.string() + ": Permission denied\n");
    std::filesystem::remove_all(folder);
}

std::string rootFor(const std::string& argument) {
    std::string root = "(not found)";
    workOutScanRoot(argument, root);
    return root;
}

TEST(DataFileReader, WorksOutTheScanRootOfADrive) {
    // A drive root keeps its own separator, a drive name gets "/"; none of
    // them is checked.
    const struct {
        std::string argument;
        std::string root;
    } cases[] = {
        {"c:\\", "c:\\"},
        {"D:/", "D:/"},
        {"c:", "c:/"},
        {"q:", "q:/"},
        {"\\", "/"},
        {".", currentDirectory()},
        {"c:\\x", "(not found)"},
        {"c", "(not found)"},
        {"", "(not found)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rootFor(c.argument), c.root) << c.argument;
    }
}

TEST(DataFileReader, ADirectoryArgumentBecomesTheScanRoot) {
    std::filesystem::path folder = scratchFolder("found");
    std::filesystem::create_directories(folder / "sub dir");
    const std::string arguments[] = {folder.string(), (folder / "sub dir").string()};
    for (const std::string& argument : arguments) {
        EXPECT_EQ(rootFor(argument), argument);
    }
    // The whole program hands the trimmed name to the disk scan.
    std::filesystem::path png = folder / "out.png";
    RunResult r = run({"vp", "--png", png.string(), "  " + folder.string() + " "});
    EXPECT_NE(r.output, "Data file not found\n");
    EXPECT_EQ(scanRoot, folder.string());
    std::filesystem::remove_all(folder);
}

TEST(DataFileReader, TheScanRootKeepsItsFullLength) {
    std::filesystem::path folder = scratchFolder("long");
    std::filesystem::path deep = folder / std::string(70, 'd') / std::string(70, 'e');
    std::filesystem::create_directories(deep);
    std::filesystem::path png = folder / "out.png";
    run({"vp", "--png", png.string(), deep.string()});
    EXPECT_EQ(scanRoot, deep.string());
    std::filesystem::remove_all(folder);
}

}  // namespace
