/*
 * Decides whether two output names lead to one file by looking both up first. Two existing regular
 * files are compared by device and inode, two missing ones by their last entry and the inode of
 * their directories. Every other pairing counts as different.
 */
#include "platform/same_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace {

enum class Lookup { Found, Missing, Unknown };

Lookup lookUp(const std::string& name, struct stat& status) {
    int result = name == "-" ? ::fstat(STDOUT_FILENO, &status) : ::stat(name.c_str(), &status);
    if (result == 0) {
        return Lookup::Found;
    }
    // Only ENOENT counts as missing; another error, such as EACCES, stays Unknown and makes
    // sameOutputFile answer false.
    return errno == ENOENT && name != "-" ? Lookup::Missing : Lookup::Unknown;
}

bool sameInode(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The directory part of a name and its last entry ("out.png" is "." and
// "out.png").
std::pair<std::string, std::string> splitName(const std::string& name) {
    std::size_t slash = name.rfind('/');
    if (slash == std::string::npos) {
        return {".", name};
    }
    return {slash == 0 ? "/" : name.substr(0, slash), name.substr(slash + 1)};
}

}  // namespace

bool sameOutputFile(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    Lookup lookA = lookUp(a, first);
    Lookup lookB = lookUp(b, second);
    if (lookA == Lookup::Found && lookB == Lookup::Found) {
        return S_ISREG(first.st_mode) && S_ISREG(second.st_mode) && sameInode(first, second);
    }
    if (lookA != Lookup::Missing || lookB != Lookup::Missing) {
        return false;
    }
    auto [directoryA, entryA] = splitName(a);
    auto [directoryB, entryB] = splitName(b);
    // The two stat buffers are reused for the directories: "out.png" and "./out.png" both split
    // into "." and "out.png", so they match.
    return entryA == entryB && !entryA.empty() && ::stat(directoryA.c_str(), &first) == 0 &&
           ::stat(directoryB.c_str(), &second) == 0 && sameInode(first, second);
}
