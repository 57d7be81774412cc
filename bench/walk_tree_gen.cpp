// Builds the synthetic tree the walk benchmarks read: about 200k files in
// 20k directories, with sparse files of varied sizes, extensions and dates,
// some dot-directories and one wide directory.
//
//   walk_tree_gen ROOT
//
// ROOT must not exist.  The same tree is built on every run.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int DirectoryCount = 20000;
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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: walk_tree_gen ROOT\n");
        return 2;
    }
    std::string root = argv[1];
    if (mkdir(root.c_str(), 0755) != 0) {
        std::perror(root.c_str());
        return 1;
    }
    std::mt19937_64 random(20261230);
    std::vector<std::string> dirs{root};
    // Breadth first: directory i holds up to Fanout subdirectories.
    for (std::size_t parent = 0; dirs.size() < DirectoryCount; ++parent) {
        for (int k = 0; k < Fanout && dirs.size() < DirectoryCount; ++k) {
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
