#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/console.h"
#include "platform/png_writer.h"
#include "platform/safe_output.h"
#include "platform/screen.h"
#include "platform/signals.h"
#include "tests/support/png_reading.h"
#include "tests/support/signal_helpers.h"

namespace {

// The canvas the tests draw on and write out.
Canvas canvas;

namespace fs = std::filesystem;

fs::path scratch(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("vp_png_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir / name;
}

// A folder of its own for a test that looks at every entry in it.
fs::path emptyFolder(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("vp_png_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::set<std::string> entriesOf(const fs::path& dir) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

std::string contentOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// A screen whose PNG is far more than the tests' size limit: noise, which
// no compression level squeezes below a few kilobytes.
void drawBusyScreen() {
    resetCanvas(canvas, 640, 480);
    std::uint32_t noise = 12345;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            noise = noise * 1664525u + 1013904223u;
            putPixel(canvas, x, y, static_cast<int>(noise >> 28));
        }
    }
}


TEST(PngOutput, EveryPaletteColourSurvivesTheFile) {
    resetCanvas(canvas, 64, 40);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 64; ++x) {
            putPixel(canvas, x, y, (x / 4 + y) % 16);
        }
    }
    fs::path path = scratch("colours.png");
    std::string error;
    ASSERT_TRUE(writeScreenPng(canvas.screen, path.string(), error)) << error;
    expectSameAsScreen(readPng(path), canvas.screen);
    EXPECT_FALSE(fs::exists(path.string() + ".partial"));
}

// Two pixels share a byte of the file: a width that is no multiple of two
// ends each row in half a byte, whose pixel must not run into the next row.
TEST(PngOutput, OddWidthsKeepEveryPixelInItsPlace) {
    for (int width : {1, 3, 5, 17}) {
        resetCanvas(canvas, width, 3);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < width; ++x) {
                putPixel(canvas, x, y, 15 - (x + 5 * y) % 16);
            }
        }
        fs::path path = scratch("odd.png");
        std::string error;
        ASSERT_TRUE(writeScreenPng(canvas.screen, path.string(), error)) << error;
        SCOPED_TRACE("width " + std::to_string(width));
        expectSameAsScreen(readPng(path), canvas.screen);
    }
}

// The 16 colours take 4 bits a pixel, which keeps the files small.
TEST(PngOutput, TheFileIsAFourBitPaletteImageOfSixteenColours) {
    resetCanvas(canvas, 64, 40);
    fs::path path = scratch("depth.png");
    std::string error;
    ASSERT_TRUE(writeScreenPng(canvas.screen, path.string(), error)) << error;
    std::string bytes = contentOf(path);
    ASSERT_GT(bytes.size(), 33u);
    EXPECT_EQ(bytes.substr(12, 4), "IHDR");
    EXPECT_EQ(static_cast<int>(bytes[24]), 4);  // bit depth
    EXPECT_EQ(static_cast<int>(bytes[25]), 3);  // palette colour type
    std::size_t plte = bytes.find("PLTE");
    ASSERT_NE(plte, std::string::npos);
    auto length = static_cast<unsigned char>(bytes[plte - 1]);
    EXPECT_EQ(length, 16u * 3u);
}

TEST(PngOutput, TheTemporaryFileNeverTakesANameThatExists) {
    // Whatever stands where the temporary file would be made (a link to a
    // file, a link to nowhere, a FIFO) is left as it is, and the file is
    // made under another name.
    fs::path dir = emptyFolder("planted");
    writeFile(dir / "victim", "keep me");
    fs::create_symlink(dir / "victim", dir / "link");
    fs::create_symlink(dir / "nowhere", dir / "dangling");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    writeFile(dir / "chart.png", "old");
    setTemporaryNamesForTests({"link", "dangling", "fifo"});
    resetCanvas(canvas, 64, 40);
    std::string error;
    bool written = writeScreenPng(canvas.screen, (dir / "chart.png").string(), error);
    setTemporaryNamesForTests({});
    ASSERT_TRUE(written) << error;
    expectSameAsScreen(readPng(dir / "chart.png"), canvas.screen);
    EXPECT_EQ(contentOf(dir / "victim"), "keep me");
    EXPECT_FALSE(fs::exists(dir / "nowhere"));
    EXPECT_TRUE(fs::is_symlink(dir / "link"));
    EXPECT_TRUE(fs::is_symlink(dir / "dangling"));
    EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
    EXPECT_EQ(entriesOf(dir), (std::set<std::string>{"chart.png", "victim", "link", "dangling", "fifo"}));
    fs::remove_all(dir);
}

TEST(PngOutput, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
    // Past the size limit every write fails with "File too large".
    fs::path dir = emptyFolder("limit");
    writeFile(dir / "chart.png", "old");
    drawBusyScreen();
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 2048;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    bool written = writeScreenPng(canvas.screen, (dir / "chart.png").string(), error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_FALSE(written);
    EXPECT_EQ(error, std::strerror(EFBIG));
    EXPECT_EQ(contentOf(dir / "chart.png"), "old");
    EXPECT_EQ(entriesOf(dir), std::set<std::string>{"chart.png"});
    fs::remove_all(dir);
}

TEST(PngOutput, ASignalStopsTheWriteAndLeavesNoTemporaryFile) {
    fs::path dir = emptyFolder("signal");
    writeFile(dir / "chart.png", "old");
    drawBusyScreen();
    SignalHandlers handlers;
    std::raise(SIGTERM);
    ASSERT_EQ(pendingSignal(), SIGTERM);
    std::string error;
    EXPECT_FALSE(writeScreenPng(canvas.screen, (dir / "chart.png").string(), error));
    EXPECT_EQ(contentOf(dir / "chart.png"), "old");
    EXPECT_EQ(entriesOf(dir), std::set<std::string>{"chart.png"});
    fs::remove_all(dir);
}

TEST(PngOutput, ASignalEndsAWriteThatWaitsForAReader) {
    // A pipe that is full and never read: the write waits until the signal.
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::fcntl(ends[1], F_SETFL, O_NONBLOCK);
    char block[4096] = {};
    while (::write(ends[1], block, sizeof block) > 0) {
    }
    ::fcntl(ends[1], F_SETFL, 0);
    drawBusyScreen();
    SignalHandlers handlers;
    std::string error;
    bool written = true;
    {
        DelayedSignal signal(SIGINT, std::chrono::milliseconds(100));
        written = writeScreenPng(canvas.screen, "/dev/fd/" + std::to_string(ends[1]), error);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(pendingSignal(), SIGINT);
    ::close(ends[0]);
    ::close(ends[1]);
}

TEST(PngOutput, APipeGetsThePngWrittenIntoIt) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    std::string received;
    std::thread reader([&] {
        char block[4096];
        ssize_t got = 0;
        while ((got = ::read(ends[0], block, sizeof block)) > 0) {
            received.append(block, static_cast<std::size_t>(got));
        }
    });
    drawBusyScreen();
    std::string error;
    bool written = writeScreenPng(canvas.screen, "/dev/fd/" + std::to_string(ends[1]), error);
    ::close(ends[1]);
    reader.join();
    ::close(ends[0]);
    ASSERT_TRUE(written) << error;
    fs::path dir = emptyFolder("pipe");
    writeFile(dir / "received.png", received);
    expectSameAsScreen(readPng(dir / "received.png"), canvas.screen);
    fs::remove_all(dir);
}

TEST(PngOutput, AnUnwritablePlaceFailsAndLeavesNoFile) {
    resetCanvas(canvas, 16, 16);
    fs::path path = scratch("missing-folder") / "x.png";
    std::string error;
    EXPECT_FALSE(writeScreenPng(canvas.screen, path.string(), error));
    EXPECT_EQ(error, std::strerror(ENOENT));
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(fs::exists(path.string() + ".partial"));
}

}  // namespace
