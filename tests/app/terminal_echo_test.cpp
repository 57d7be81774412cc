// The field echoed by "Error in number" as the user's terminal gets it: the
// program runs with its standard output on a pseudo-terminal, and on a pipe
// for comparison.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

extern char** environ;

namespace {

// Everything that can be read from the descriptor until it stays quiet for
// a while (a terminal's master side has no end of its own).
std::string drain(int descriptor) {
    std::string bytes;
    pollfd request{descriptor, POLLIN, 0};
    while (::poll(&request, 1, 200) > 0) {
        char block[4096];
        ssize_t got = ::read(descriptor, block, sizeof block);
        if (got <= 0) {
            break;
        }
        bytes.append(block, static_cast<std::size_t>(got));
    }
    return bytes;
}

// Runs the program with standard output on the descriptor; gives its exit
// code.
int runWithOutputOn(int output, const std::string& dataFile, const std::string& png) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string program = VP_BINARY;
    std::string pngOption = "--png";
    char* argv[] = {program.data(), pngOption.data(), const_cast<char*>(png.c_str()),
                    const_cast<char*>(dataFile.c_str()), nullptr};
    pid_t child = 0;
    int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return -1;
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A pseudo-terminal whose slave side passes output bytes as they are (no
// line end translation), so the test sees what the program wrote.
struct PseudoTerminal {
    int master = -1;
    int slave = -1;
    bool open() {
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
            return false;
        }
        const char* name = ::ptsname(master);
        slave = name == nullptr ? -1 : ::open(name, O_RDWR | O_NOCTTY);
        termios settings{};
        if (slave < 0 || ::tcgetattr(slave, &settings) != 0) {
            return false;
        }
        settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
        return ::tcsetattr(slave, TCSANOW, &settings) == 0;
    }
    ~PseudoTerminal() {
        if (slave >= 0) {
            ::close(slave);
        }
        if (master >= 0) {
            ::close(master);
        }
    }
};

TEST(TerminalEcho, ControlBytesOfTheFieldReachATerminalAsQuestionMarks) {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vp_echo_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string field = "a\x1b[31mb\x07\tc\x7f\xc3\xa9";
    std::string dataFile = (folder / "data.txt").string();
    {
        std::ofstream out(dataFile, std::ios::binary);
        out << "1 2\n3 " << field << " 4\n";
    }
    std::string png = (folder / "out.png").string();
    const std::string heading = "Error in number, line 2\n";

    PseudoTerminal terminal;
    if (!terminal.open()) {
        GTEST_SKIP() << "no pseudo-terminal";
    }
    EXPECT_EQ(runWithOutputOn(terminal.slave, dataFile, png), 1);
    // Bytes of 128 and above (UTF-8) are kept.  The field gets a line end,
    // so the shell's prompt is not stuck to it.
    EXPECT_EQ(drain(terminal.master), heading + "a?[31mb??c?\xc3\xa9\n");

    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    EXPECT_EQ(runWithOutputOn(ends[1], dataFile, png), 1);
    ::close(ends[1]);
    EXPECT_EQ(drain(ends[0]), heading + field);
    ::close(ends[0]);

    // An empty field leaves the heading's line end the last byte: no second one.
    {
        std::ofstream out(dataFile, std::ios::binary);
        out << "1 2\n3  $\n";
    }
    EXPECT_EQ(runWithOutputOn(terminal.slave, dataFile, png), 1);
    EXPECT_EQ(drain(terminal.master), heading);
    std::filesystem::remove_all(folder);
}

}  // namespace
