// What the program makes of its argument: the data file read with its
// reading message, a failed read ended with its message, a signal or a
// closed window during the read, and the directory that becomes the scan
// root.
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/data_argument.h"
#include "app/program_end.h"
#include "app/scan_root.h"
#include "data/data_file_reader.h"
#include "data/data_sets.h"
#include "platform/console.h"
#include "platform/current_dir.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/signals.h"
#include "platform/text_file.h"
#include "tests/app/program_run.h"
#include "tests/support/sets_text.h"

namespace {

using ::setsText;

// The sets of the last read or run.
DataSets sets;
// The canvas the reading message is drawn on.
Canvas canvas;

// Points are joined by "|" and the values of a point by a blank, so the lines "3 4" and "5 6" give
// "3 4|5 6". A whole run's sets must first be copied into the shared sets to show here.
std::string setsText() { return setsText(sets); }

// What the program does with a failed read: its message on standard output
// byte for byte and exit 1, or, after a signal, the signal's exit and no
// message at all.
struct FailureEnd {
    int exitCode = -1;
    std::string output;
};

// The program leaves a failed read by throwing ProgramEnd, and the catch turns that into an exit
// code to compare; -1 remains if nothing was thrown. The graphics check is an EXPECT because a
// fatal assertion cannot stand in a function that returns a value.
FailureEnd endFor(const ReadFailure& failure) {
    FailureEnd end;
    EXPECT_EQ(initGraphics(canvas, screenSizeFor(Mode640x480), PresenterOptions{}), GraphicsOk);
    setConsoleCapture(&end.output);
    try {
        endOnReadFailure(failure);
    } catch (const ProgramEnd& programEnd) {
        end.exitCode = programEnd.exitCode;
    }
    // The capture points into end, so it is taken back before the function returns; a later
    // console write would otherwise go through a pointer to a local that is gone.
    setConsoleCapture(nullptr);
    closeGraphics();
    return end;
}

// A bad number prints its line number and then the field, with no newline after it; an empty field
// still leaves the newline before it. The other kinds here print a fixed text that ends in a
// newline and shows neither line nor field.
TEST(DataFileReader, AFailedReadEndsWithItsMessageAndExitOne) {
    const struct {
        ReadFailureKind kind;
        int line;
        const char* field;
        const char* output;
    } cases[] = {
        {ReadFailureKind::BadNumber, 12, "3x4", "Error in number, line 12\n3x4"},
        {ReadFailureKind::BadNumber, 1, "", "Error in number, line 1\n"},
        {ReadFailureKind::TooManySets, 0, "", "Too many sets (columns) of data.  Max = 6.\n"},
        {ReadFailureKind::TooManyPoints, 0, "", "Too many points (lines) of data.  Max = 6428.\n"},
        {ReadFailureKind::NoPoints, 0, "", "No points to plot\n"},
        {ReadFailureKind::ReadError, 0, "", "Error reading data file\n"},
        {ReadFailureKind::OutOfMemory, 0, "", "Not enough memory.\n"},
    };
    for (const auto& c : cases) {
        FailureEnd end = endFor(ReadFailure{c.kind, c.line, c.field});
        EXPECT_EQ(end.exitCode, 1) << c.output;
        EXPECT_EQ(end.output, c.output);
    }
}

TEST(DataFileReader, ASignalDuringTheReadEndsItBeforeAnyMessage) {
    // The signal was recorded while the lines were read: the bad field that
    // the read stopped at, or the stop itself, is not what ends the program.
    const ReadFailureKind kinds[] = {ReadFailureKind::BadNumber, ReadFailureKind::Stopped,
                                     ReadFailureKind::NoPoints};
    for (ReadFailureKind kind : kinds) {
        installSignalHandlers();
        // raise returns after the handler has run, so the signal is on record before endFor
        // starts. Without the handlers installed first, SIGTERM's default action would end the
        // test process.
        std::raise(SIGTERM);
        FailureEnd end = endFor(ReadFailure{kind, 2, "x"});
        // Handlers and the recorded signal belong to the process, not to the test: left in place,
        // they would carry over to the next kind and to later tests.
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
        forgetSignal();
        // 143 is 128 + 15, the shell's exit status for a process ended by SIGTERM.
        EXPECT_EQ(end.exitCode, 143);
        EXPECT_EQ(end.output, "");
    }
}

TEST(DataFileReader, TheProgramStopsReadingOnASignal) {
    // The stop request the program hands the reader is the recorded signal.
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("vp_data_signal_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        std::ofstream out(folder / "data.txt", std::ios::binary);
        out << "1 2\n3 x\n";
    }
    ASSERT_EQ(initGraphics(canvas, screenSizeFor(Mode640x480), PresenterOptions{}), GraphicsOk);
    installSignalHandlers();
    std::raise(SIGTERM);
    std::string output;
    setConsoleCapture(&output);
    int exitCode = -1;
    TextFile file;
    ASSERT_TRUE(openTextFile((folder / "data.txt").string(), file));
    try {
        loadDataText(canvas, file, sets);
    } catch (const ProgramEnd& programEnd) {
        exitCode = programEnd.exitCode;
    }
    setConsoleCapture(nullptr);
    closeGraphics();
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    forgetSignal();
    EXPECT_EQ(exitCode, 143);
    EXPECT_EQ(output, "");
    EXPECT_EQ(sets.pointCount, 0);
    // loadDataText has to give the descriptor back even when it leaves by the exception.
    EXPECT_EQ(file.descriptor, -1);
    std::filesystem::remove_all(folder);
}

TEST(DataFileReader, AWindowClosedDuringTheReadEndsTheRunNormally) {
    // The writer stays, silent: only the read's poll, which sees the closed
    // window, ends the wait, and the run ends with 0 and says nothing.
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ASSERT_EQ(initGraphics(canvas, screenSizeFor(Mode640x480), PresenterOptions{}), GraphicsOk);
    // The request comes after the reset, so that it is still pending when the read polls. The
    // second reset further down keeps it from reaching later tests.
    resetKeyboard();
    requestQuit();
    std::string output;
    setConsoleCapture(&output);
    // loadArgument takes a name, so the open read end is passed as a path: descriptor 5 becomes
    // "/dev/fd/5". The write end stays open in this process, which keeps the read from seeing an
    // end of file.
    std::string name = "/dev/fd/" + std::to_string(ends[0]);
    std::string root;
    int exitCode = -1;
    try {
        TextFile followed;
        loadArgument(canvas, name, sets, root, CommandLine{}, followed);
    } catch (const ProgramEnd& programEnd) {
        exitCode = programEnd.exitCode;
    }
    setConsoleCapture(nullptr);
    closeGraphics();
    resetKeyboard();
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(output, "");
    ::close(ends[0]);
    ::close(ends[1]);
}

TEST(DataFileReader, ShowsTheReadingMessageFirst) {
    // The message stays on screen when the reading fails, so it must have
    // been drawn before the first line was read.
    ASSERT_EQ(initGraphics(canvas, screenSizeFor(Mode640x480), PresenterOptions{}), GraphicsOk);
    std::string output;
    setConsoleCapture(&output);
    TextFile file;
    openTextMemory("x", file);
    int exitCode = -1;
    try {
        loadDataText(canvas, file, sets);
    } catch (const ProgramEnd& programEnd) {
        exitCode = programEnd.exitCode;
    }
    setConsoleCapture(nullptr);
    closeGraphics();
    EXPECT_EQ(exitCode, 1);
    EXPECT_EQ(output, "Error in number, line 1\nx");
    const Screen& shown = canvas.screen;
    int lit = 0;
    // The box covers x 10 to 193 (8 * 23 = 184 columns) and y 10 to 17. A true comparison adds 1,
    // so lit counts the pixels in it that have colour 15.
    for (int y = 10; y < 18; ++y) {
        for (int x = 10; x < 10 + 8 * 23; ++x) {
            lit += shown.pixels[static_cast<std::size_t>(y * shown.width + x)] == 15;
        }
    }
    int outside = 0;
    for (std::uint8_t pixel : shown.pixels) {
        outside += pixel != 0;
    }
    EXPECT_GT(lit, 0) << "the reading message was not drawn";
    // outside counts the nonzero pixels of the whole screen, those in the box included. Equal
    // counts therefore mean that nothing was drawn beyond the box, and nothing inside it in
    // another colour.
    EXPECT_EQ(outside, lit);
}

// ---- The argument: a file, or a directory for the disk scan. ----

RunResult run(const std::vector<std::string>& args) { return runCaptured(args); }

// The process id keeps test programs that run side by side apart, and the removal clears what an
// aborted run with the same id left behind. "named" in process 4321 gives "vp_data_named_4321"
// under the temporary directory.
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
    sets = r.ended.sets;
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
        EXPECT_EQ(r.ended.sets.setCount, example.sets) << example.file;
        EXPECT_EQ(r.ended.sets.pointCount, example.points) << example.file;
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
        // Empty for the argument of three blanks: trimmed, it names nothing, and the run gives no
        // reason beside its message on standard output.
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
    // Permission bits do not hold the superuser back, so the open would succeed and the failure
    // could not be provoked.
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
    // The removal works in spite of the file's mode 0, since deleting an entry needs rights to its
    // directory, not to the file.
    std::filesystem::remove_all(folder);
}

// workOutScanRoot leaves root alone when the argument gives no scan root, so the preset text comes
// back as the sign of that.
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
    // "c" and "c:\x" are no drive forms, so they are looked up in the real file system, relative
    // to the current directory; the expected result rests on no such directories being there.
    for (const auto& c : cases) {
        EXPECT_EQ(rootFor(c.argument), c.root) << c.argument;
    }
}

TEST(DataFileReader, OnlyANameThatIsNoDriveFormIsLookedUp) {
    // The rules themselves, with a made-up file system that holds "docs".
    std::vector<std::string> looked;
    auto isDirectory = [&looked](const std::string& name) {
        looked.push_back(name);
        return name == "docs";
    };
    const struct {
        std::string argument;
        std::string root;
    } cases[] = {
        {".", "/current"}, {"c:\\", "c:\\"}, {"c:", "c:/"}, {"\\", "/"},
        {"docs", "docs"},  {"doc", "(not found)"}, {"", "(not found)"},
    };
    for (const auto& c : cases) {
        std::string root = "(not found)";
        workOutScanRoot(c.argument, "/current", isDirectory, root);
        EXPECT_EQ(root, c.root) << c.argument;
    }
    // Comparing the whole list shows that the drive forms, "." and the empty name never reach the
    // lookup, and that "docs" and "doc" are asked about once each, in that order.
    EXPECT_EQ(looked, (std::vector<std::string>{"docs", "doc"}));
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
    // The folder holds one empty directory and no files, so the exit code is not checked; what
    // counts is that the argument was taken as a directory and reached scanRoot without its outer
    // blanks.
    RunResult r = run({"vp", "--png", png.string(), "  " + folder.string() + " "});
    EXPECT_NE(r.output, "Data file not found\n");
    EXPECT_EQ(r.ended.scanRoot, folder.string());
    std::filesystem::remove_all(folder);
}

TEST(DataFileReader, TheScanRootKeepsItsFullLength) {
    std::filesystem::path folder = scratchFolder("long");
    // The two names and their separators add 142 characters to the folder's path, so a root cut to
    // a shorter fixed length would differ from the argument.
    std::filesystem::path deep = folder / std::string(70, 'd') / std::string(70, 'e');
    std::filesystem::create_directories(deep);
    std::filesystem::path png = folder / "out.png";
    RunResult r = run({"vp", "--png", png.string(), deep.string()});
    EXPECT_EQ(r.ended.scanRoot, deep.string());
    std::filesystem::remove_all(folder);
}

}  // namespace
