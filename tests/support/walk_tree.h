// A temporary directory tree for the directory search and walk tests: files
// of chosen sizes (sparse, so large sizes cost no disk) and dates.  Made
// with the system's calls alone, so that a test of any layer can use it.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <string>
#include <vector>

namespace walktest {

// Noon on the first of July of the year in local time: the same calendar
// year in every time zone.
inline std::time_t midYear(int year) {
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = 6;
    parts.tm_mday = 1;
    parts.tm_hour = 12;
    parts.tm_isdst = -1;
    return std::mktime(&parts);
}

inline void check(bool ok, const std::string& what) {
    if (!ok) {
        throw std::runtime_error(what);
    }
}

inline void setYear(int dirFd, const std::string& name, int year) {
    timespec times[2];
    times[0].tv_sec = midYear(year);
    times[0].tv_nsec = 0;
    times[1] = times[0];
    check(utimensat(dirFd, name.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0, "utimensat " + name);
}

// Removes a tree of any depth without recursion and with two descriptors
// at most, opening each level relative to its parent.
inline void removeTree(const std::string& root) {
    std::vector<std::string> names;  // the path below root, one name a level
    int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    for (;;) {
        DIR* stream = fdopendir(dup(fd));
        if (stream == nullptr) {
            break;
        }
        std::string subdirectory;
        while (dirent* item = readdir(stream)) {
            std::string name = item->d_name;
            if (name == "." || name == "..") {
                continue;
            }
            struct stat st;
            if (fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode)) {
                subdirectory = name;
                break;
            }
            unlinkat(fd, name.c_str(), 0);
        }
        closedir(stream);
        if (!subdirectory.empty()) {
            fchmodat(fd, subdirectory.c_str(), 0700, 0);
            int next = openat(fd, subdirectory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (next < 0) {
                if (unlinkat(fd, subdirectory.c_str(), AT_REMOVEDIR) != 0) {
                    break;
                }
                continue;
            }
            close(fd);
            fd = next;
            names.push_back(subdirectory);
            continue;
        }
        if (names.empty()) {
            break;
        }
        int parent = openat(fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        close(fd);
        if (parent < 0) {
            return;
        }
        fd = parent;
        unlinkat(fd, names.back().c_str(), AT_REMOVEDIR);
        names.pop_back();
    }
    close(fd);
    rmdir(root.c_str());
}

struct TempTree {
    std::string root;

    TempTree() {
        char pattern[] = "/tmp/vp-walk-XXXXXX";
        check(mkdtemp(pattern) != nullptr, "mkdtemp");
        root = pattern;
    }
    ~TempTree() { removeTree(root); }
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    std::string at(const std::string& relative) const { return root + "/" + relative; }

    void dir(const std::string& relative, int year = 2020) const {
        check(mkdir(at(relative).c_str(), 0755) == 0, "mkdir " + relative);
        setYear(AT_FDCWD, at(relative), year);
    }
    // A file whose size is a hole, so 5 GiB take no disk space.
    void file(const std::string& relative, std::int64_t size, int year = 2020) const {
        int fd = open(at(relative).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        check(fd >= 0, "create " + relative);
        check(ftruncate(fd, static_cast<off_t>(size)) == 0, "ftruncate " + relative);
        close(fd);
        setYear(AT_FDCWD, at(relative), year);
    }
    void link(const std::string& target, const std::string& relative) const {
        check(symlink(target.c_str(), at(relative).c_str()) == 0, "symlink " + relative);
    }
    void hardLink(const std::string& existing, const std::string& relative) const {
        check(::link(at(existing).c_str(), at(relative).c_str()) == 0, "link " + relative);
    }
    void mode(const std::string& relative, mode_t bits) const {
        check(chmod(at(relative).c_str(), bits) == 0, "chmod " + relative);
    }
};

// Gives up the right to read every directory while it lives, so that a
// directory of mode 0 is really unreadable: as root the effective user
// becomes 65534 (the tree must let that user in); any other user has no such
// right.  stillReadable() is true when the closed directory stays readable
// all the same, and the test should skip.
class WithoutReadRights {
public:
    explicit WithoutReadRights(const std::string& closedDirectory) : closed_(closedDirectory) {
        if (readable() && geteuid() == 0) {
            switched_ = seteuid(65534) == 0;
        }
    }
    ~WithoutReadRights() {
        if (switched_ && seteuid(0) != 0) {
            std::abort();  // the tests that follow would run with the wrong rights
        }
    }
    WithoutReadRights(const WithoutReadRights&) = delete;
    WithoutReadRights& operator=(const WithoutReadRights&) = delete;

    bool stillReadable() const { return readable(); }

private:
    bool readable() const { return faccessat(AT_FDCWD, closed_.c_str(), R_OK, AT_EACCESS) == 0; }

    std::string closed_;
    bool switched_ = false;
};

}  // namespace walktest
