// Whole --follow runs on a pipe that a writer fills in pieces, with pauses
// between them: the points the run kept at its end, their numbers, and the
// notes of the lines it skipped.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/program_run.h"
#include "tests/support/sets_text.h"

namespace {

// Writes the pieces into the pipe's write end, a pause before each, then
// closes it: the end of the followed input.
void writePieces(int writeEnd, const std::vector<std::string>& pieces, std::chrono::milliseconds pause) {
    for (const std::string& piece : pieces) {
        std::this_thread::sleep_for(pause);
        std::size_t done = 0;
        while (done < piece.size()) {
            const ssize_t wrote = ::write(writeEnd, piece.data() + done, piece.size() - done);
            if (wrote <= 0) break;
            done += static_cast<std::size_t>(wrote);
        }
    }
    ::close(writeEnd);
}

RunResult followPipe(const std::vector<std::string>& options, const std::vector<std::string>& pieces,
                     std::chrono::milliseconds pause = std::chrono::milliseconds(60)) {
    int ends[2];
    EXPECT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    std::thread writer(writePieces, ends[1], pieces, pause);
    std::vector<std::string> args = {"vp", "--follow", "--png", "/dev/null"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back("/dev/fd/" + std::to_string(ends[0]));
    RunResult result = runCaptured(args);
    writer.join();
    ::close(ends[0]);
    return result;
}

std::string numbered(int from, int to) {
    std::string lines;
    for (int n = from; n <= to; ++n) {
        lines += std::to_string(n) + " " + std::to_string(n % 10) + "\n";
    }
    return lines;
}

TEST(Follow, ThePointsKeptWhenAPipeEnds) {
    struct Case {
        const char* name;
        std::vector<std::string> options;
        std::vector<std::string> pieces;
        std::string points;  // setsText of the sets kept
        int firstPoint;
        std::string notes;
    };
    const Case cases[] = {
        {"pieces cut inside lines", {}, {"1 2\n3", " 4\n5 6", "\n7 8"}, "1 2|3 4|5 6|7 8", 1, ""},
        {"bad lines later on skipped",
         {},
         {"1 2\n", "3 x\n4 5\n", "1 2 3 4 5 6 7\n6 7\n"},
         "1 2|4 5|6 7",
         1,
         "vp: line 2: \"x\" is not a number; the line is skipped\n"
         "vp: line 4 has 7 columns, more than 6; the line is skipped\n"},
        {"the last points", {"--last", "3"}, {numbered(1, 5), numbered(6, 9)}, "7 7|8 8|9 9", 7, ""},
        {"the window of 6428", {}, {numbered(1, 4000), numbered(4001, 7000)}, "", 573, ""},
        {"header lines skipped, CSV names",
         {"--csv", "--skip-lines", "1", "--columns", "2,3"},
         {"procs ---memory---\n a b c\n", " 1 2 3\n", " 4 5 6\n"},
         "2 3|5 6",
         1,
         ""},
    };
    for (const Case& c : cases) {
        const RunResult r = followPipe(c.options, c.pieces);
        EXPECT_EQ(r.exitCode, 0) << c.name << ": " << r.output << r.notes;
        EXPECT_EQ(r.notes, c.notes) << c.name;
        EXPECT_EQ(r.ended.sets.firstPointNumber, c.firstPoint) << c.name;
        if (!c.points.empty()) {
            EXPECT_EQ(setsText(r.ended.sets), c.points) << c.name;
        } else {
            ASSERT_EQ(r.ended.sets.pointCount, MaxPoints) << c.name;
            EXPECT_EQ(pointValue(r.ended.sets, 1, 1), c.firstPoint) << c.name;
            EXPECT_EQ(pointValue(r.ended.sets, 1, MaxPoints), 7000) << c.name;
        }
    }
    // With --max-points the window holds as many; --last beyond 6428 with it.
    const RunResult wide = followPipe({"--max-points", "5000"}, {numbered(1, 4000), numbered(4001, 7000)});
    EXPECT_EQ(wide.ended.sets.pointCount, 5000);
    EXPECT_EQ(wide.ended.sets.firstPointNumber, 2001);
    EXPECT_EQ(pointValue(wide.ended.sets, 1, 5000), 7000);
    const RunResult last = followPipe({"--max-points", "9000", "--last", "6500"}, {numbered(1, 4000), numbered(4001, 7000)});
    EXPECT_EQ(last.ended.sets.pointCount, 6500);
    EXPECT_EQ(last.ended.sets.firstPointNumber, 501);
    const RunResult named = followPipe({"--csv", "--skip-lines", "1"}, {"procs\n a b\n 1 2\n"});
    EXPECT_EQ(named.ended.sets.names[2], "b");
}

TEST(Follow, TheViewOfTheKeysIsKeptForTheLinesThatCome) {
    // The writer pauses long after the first lines: the keys are typed on
    // the first chart, and the lines after them are drawn in their view.
    const RunResult r = followPipe({"--keys", "B>"}, {"1\n2\n", "3\n"}, std::chrono::milliseconds(400));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(setsText(r.ended.sets), "1|2|3");
    EXPECT_EQ(r.ended.view.plotType, PlotType::Bar);
    EXPECT_EQ(r.ended.view.lineThickness, 3);
}

TEST(Follow, AFailedFirstReadEndsWithItsMessage) {
    const RunResult bad = followPipe({}, {"1\n", "2 x\n"}, std::chrono::milliseconds(0));
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_EQ(bad.output, "Error in number, line 2\nx");
    const RunResult empty = followPipe({}, {"\n \n"});
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_EQ(empty.output, "No points to plot\n");
}

}  // namespace
