// The writer of bench/follow_bench.sh: appends lines of six numbers to a
// file that vp follows, one write(2) a line, as a logger does.
//
//   follow_writer rate FILE LINES_PER_SECOND SECONDS
//       lines evenly spaced at that rate for that long
//   follow_writer latency FILE COUNT LOG
//       COUNT lines 150 to 350 ms apart; the CLOCK_REALTIME nanoseconds
//       just before each write go to LOG, one a line
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <string>

namespace {

long long nanoseconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

void sleepUntil(long long monotonicNs) {
    timespec until{static_cast<time_t>(monotonicNs / 1000000000LL), static_cast<long>(monotonicNs % 1000000000LL)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) != 0) {
    }
}

// Line n: six values that wander, as a sensor's do.
std::string line(long n, std::mt19937& random) {
    std::string text;
    char field[32];
    for (int s = 1; s <= 6; ++s) {
        const double value = 60 + 40 * std::sin(n / 300.0 + s) + 10.0 * (random() % 1000) / 1000.0 + 5 * s;
        std::snprintf(field, sizeof field, "%s%.3f", s > 1 ? " " : "", value);
        text += field;
    }
    return text + "\n";
}

bool writeLine(int file, const std::string& text) {
    return ::write(file, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

int usage() {
    std::fprintf(stderr, "usage: follow_writer rate FILE LINES_PER_SECOND SECONDS\n"
                         "       follow_writer latency FILE COUNT LOG\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        return usage();
    }
    const std::string mode = argv[1];
    const int file = ::open(argv[2], O_WRONLY | O_APPEND | O_CLOEXEC);
    if (file < 0) {
        std::perror(argv[2]);
        return 1;
    }
    std::mt19937 random(7);
    if (mode == "rate") {
        const double rate = std::atof(argv[3]);
        const double seconds = std::atof(argv[4]);
        const long total = std::lround(rate * seconds);
        const long long start = nanoseconds(CLOCK_MONOTONIC);
        for (long n = 0; n < total; ++n) {
            sleepUntil(start + static_cast<long long>(n * 1e9 / rate));
            if (!writeLine(file, line(n, random))) return 1;
        }
        return 0;
    }
    if (mode == "latency") {
        const long count = std::atol(argv[3]);
        FILE* log = std::fopen(argv[4], "w");
        if (log == nullptr) {
            std::perror(argv[4]);
            return 1;
        }
        long long next = nanoseconds(CLOCK_MONOTONIC);
        for (long n = 0; n < count; ++n) {
            next += (150 + static_cast<long long>(random() % 200)) * 1000000LL;
            sleepUntil(next);
            const long long before = nanoseconds(CLOCK_REALTIME);
            if (!writeLine(file, line(n, random))) return 1;
            std::fprintf(log, "%lld\n", before);
        }
        std::fclose(log);
        return 0;
    }
    return usage();
}
