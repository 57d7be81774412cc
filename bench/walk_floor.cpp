// The floor of a directory walk: threads doing openat, getdents64 and
// fstatat on every entry and nothing else (no order, no tables, no paths),
// for bench/walk_floor.sh to hold the scan against.
//
//   walk_floor [--threads N] ROOT    N threads (default: one a core); prints
//                                    the entries and directories seen
//
// Directories wait as open descriptors on one stack; a thread goes on with
// the first subdirectory it found and leaves the others there, and takes
// the last one pushed when it has none, so the walk stays roughly depth
// first and few are open.
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int OpenFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
// Beyond this many waiting directories a thread walks a new one itself.
constexpr std::size_t MaxWaiting = 4096;

struct Floor {
    std::mutex lock;
    std::condition_variable work;
    std::vector<int> waiting;  // open directories not yet read
    std::size_t busy = 0;      // threads reading one
    std::atomic<long> entries{0};
    std::atomic<long> directories{0};
};

void readDirectory(Floor& floor, int fd, std::vector<int>& found) {
    alignas(8) char block[32768];
    long entries = 0;
    for (;;) {
        const long length = getdents64(fd, block, sizeof block);
        if (length <= 0) {
            break;
        }
        for (long at = 0; at < length;) {
            const auto* item = reinterpret_cast<const dirent64*>(block + at);
            at += item->d_reclen;
            const char* name = item->d_name;
            if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) {
                continue;
            }
            ++entries;
            struct stat st;
            if (fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode)) {
                const int child = openat(fd, name, OpenFlags);
                if (child >= 0) {
                    found.push_back(child);
                }
            }
        }
    }
    close(fd);
    floor.entries += entries;
    ++floor.directories;
}

void runThread(Floor& floor) {
    std::vector<int> found;
    int next = -1;  // a directory the thread keeps for itself
    std::unique_lock<std::mutex> held(floor.lock);
    for (;;) {
        if (next < 0) {
            floor.work.wait(held, [&floor] { return !floor.waiting.empty() || floor.busy == 0; });
            if (floor.waiting.empty()) {
                break;
            }
            next = floor.waiting.back();
            floor.waiting.pop_back();
            ++floor.busy;
        }
        held.unlock();
        found.clear();
        readDirectory(floor, next, found);
        next = -1;
        // Past the limit, the thread reads what it found itself, depth first.
        while (found.size() > 1 && found.size() + floor.waiting.size() > MaxWaiting) {
            const int below = found.back();
            found.pop_back();
            std::vector<int> more;
            readDirectory(floor, below, more);
            found.insert(found.end(), more.begin(), more.end());
        }
        if (!found.empty()) {
            next = found.front();
        }
        held.lock();
        if (found.size() > 1) {
            floor.waiting.insert(floor.waiting.end(), found.rbegin(), found.rend() - 1);
            for (std::size_t i = 1; i < found.size(); ++i) {
                floor.work.notify_one();
            }
        }
        if (next < 0) {
            --floor.busy;
            if (floor.busy == 0 && floor.waiting.empty()) {
                floor.work.notify_all();
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    int threads = static_cast<int>(std::thread::hardware_concurrency());
    const char* root = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--threads") == 0 && i + 1 < argc) {
            threads = std::atoi(argv[++i]);
        } else {
            root = argv[i];
        }
    }
    if (root == nullptr || threads < 1) {
        std::fprintf(stderr, "usage: walk_floor [--threads N] ROOT\n");
        return 2;
    }
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
    Floor floor;
    const int fd = open(root, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        std::perror(root);
        return 1;
    }
    floor.waiting.push_back(fd);
    std::vector<std::thread> pool;
    for (int i = 1; i < threads; ++i) {
        pool.emplace_back(runThread, std::ref(floor));
    }
    runThread(floor);
    for (std::thread& thread : pool) {
        thread.join();
    }
    std::printf("%ld entries in %ld directories\n", floor.entries.load(), floor.directories.load());
    return 0;
}
