// Builds the synthetic trees the walk benchmarks read.
//
//   walk_tree_gen ROOT             about 200k files in 20k directories, with
//                                  sparse files of varied sizes, extensions
//                                  and dates, some dot-directories and one
//                                  wide directory
//   walk_tree_gen --deep N ROOT    N directories nested in one another, each
//                                  named "d", with one file at the bottom
//   walk_tree_gen --deep-files N ROOT
//                                  the same chain with a file of 4 KiB at
//                                  every level
//   walk_tree_gen --wide N ROOT    one directory of N empty files
//   walk_tree_gen --directories N ROOT
//                                  the first tree with N directories of ten
//                                  files instead of 20k (100000: a million
//                                  files)
//
// ROOT must not exist.  The same tree is built on every run.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::size_t DirectoryCount = 20000;
constexpr int FilesPerDirectory = 10;
constexpr int Fanout = 12;
constexpr int WideFiles = 10000;

const char* const extensions[] = {
    "c", "h", "cpp", "hpp", "txt", "md", "png", "jpg", "o", "a", "so", "py", "js", "json",
    "html", "css", "gz", "xz", "tar", "log", "dat", "bin", "pdf", "svg", "rs", "go", "java",
    "class", "sh", "mk", "in", "am", "cfg", "ini", "xml", "yml", "toml", "lock", "", nullptr,
};

bool makeFile(int dirFd, const std::string& name, off_t size, std::time_t mtime) {
    int fd = openat(dirFd, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    bool ok = ftruncate(fd, size) == 0;
    timespec times[2] = {{mtime, 0}, {mtime, 0}};
    ok = futimens(fd, times) == 0 && ok;
    close(fd);
    return ok;
}

// Each level is made and entered relative to the one above it, so the
// depth is not bounded by the length of a path.
int buildDeepTree(const std::string& root, long depth, bool fileAtEveryLevel) {
    int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        std::perror(root.c_str());
        return 1;
    }
    for (long level = 1; level <= depth; ++level) {
        if (fileAtEveryLevel && !makeFile(fd, "level.dat", 4096, 1700000000)) {
            std::perror("level.dat");
            close(fd);
            return 1;
        }
        int next = -1;
        if (mkdirat(fd, "d", 0755) != 0 || (next = openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) < 0) {
            std::fprintf(stderr, "level %ld: %s\n", level, std::strerror(errno));
            close(fd);
            return 1;
        }
        close(fd);
        fd = next;
    }
    bool ok = makeFile(fd, "bottom.dat", 4096, 1700000000);
    close(fd);
    if (!ok) {
        std::perror("bottom.dat");
        return 1;
    }
    std::printf("%ld nested directories\n", depth);
    return 0;
}

int buildWideDirectory(const std::string& root, long count) {
    int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        std::perror(root.c_str());
        return 1;
    }
    for (long i = 0; i < count; ++i) {
        std::string name = "file" + std::to_string(i);
        int file = openat(fd, name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (file < 0) {
            std::perror(name.c_str());
            close(fd);
            return 1;
        }
        close(file);
    }
    close(fd);
    std::printf("%ld files in one directory\n", count);
    return 0;
}

int usage() {
    std::fprintf(stderr, "usage: walk_tree_gen [--deep N | --deep-files N | --wide N | --directories N] ROOT\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        return usage();
    }
    std::string root = argv[argc - 1];
    long count = 0;
    if (argc == 4) {
        char* end = nullptr;
        count = std::strtol(argv[2], &end, 10);
        if (*argv[2] == '\0' || *end != '\0' || count < 1 ||
            (std::strcmp(argv[1], "--deep") != 0 && std::strcmp(argv[1], "--deep-files") != 0 &&
             std::strcmp(argv[1], "--wide") != 0 &&
             std::strcmp(argv[1], "--directories") != 0)) {
            return usage();
        }
    }
    if (mkdir(root.c_str(), 0755) != 0) {
        std::perror(root.c_str());
        return 1;
    }
    std::size_t directoryCount = DirectoryCount;
    if (argc == 4 && std::strcmp(argv[1], "--directories") == 0) {
        directoryCount = static_cast<std::size_t>(count);
    } else if (argc == 4) {
        if (std::strcmp(argv[1], "--wide") == 0) {
            return buildWideDirectory(root, count);
        }
        return buildDeepTree(root, count, std::strcmp(argv[1], "--deep-files") == 0);
    }
    std::mt19937_64 random(20261230);
    std::vector<std::string> dirs{root};
    // Breadth first: directory i holds up to Fanout subdirectories.
    for (std::size_t parent = 0; dirs.size() < directoryCount; ++parent) {
        for (int k = 0; k < Fanout && dirs.size() < directoryCount; ++k) {
            std::string path = dirs[parent];
            path.append(random() % 17 == 0 ? "/.dir" : "/dir").append(std::to_string(k));
            if (mkdir(path.c_str(), 0755) != 0) {
                std::perror(path.c_str());
                return 1;
            }
            dirs.push_back(path);
        }
    }
    // The wide directory: the longest single search step of the walk.
    dirs.push_back(root + "/wide");
    if (mkdir(dirs.back().c_str(), 0755) != 0) {
        std::perror(dirs.back().c_str());
        return 1;
    }
    constexpr std::time_t from = 788918400;   // 1995
    constexpr std::time_t span = 1000000000;  // to 2026
    std::size_t extensionCount = sizeof extensions / sizeof extensions[0] - 1;
    long files = 0;
    for (std::size_t d = 0; d < dirs.size(); ++d) {
        int dirFd = open(dirs[d].c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dirFd < 0) {
            std::perror(dirs[d].c_str());
            return 1;
        }
        int count = d + 1 == dirs.size() ? WideFiles : FilesPerDirectory;
        for (int f = 0; f < count; ++f) {
            std::string name("file");
            name.append(std::to_string(f));
            const char* extension = extensions[random() % extensionCount];
            if (*extension != '\0') {
                name.append(1, '.').append(extension);
            }
            // Mostly small files, a few large ones; all sparse.
            off_t size = static_cast<off_t>(random() % 65536);
            if (random() % 1000 == 0) {
                size = static_cast<off_t>(random() % (8LL << 30));
            }
            if (!makeFile(dirFd, name, size, from + static_cast<std::time_t>(random() % span))) {
                std::perror(name.c_str());
                return 1;
            }
            ++files;
        }
        close(dirFd);
    }
    std::printf("%zu directories, %ld files\n", dirs.size(), files);
    return 0;
}
