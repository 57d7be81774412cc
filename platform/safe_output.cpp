#include "platform/safe_output.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>

#include "platform/signals.h"

namespace {

constexpr int TemporaryNameAttempts = 100;
// How long one wait for room lasts before the signals are looked at again.
constexpr int WriteWaitMs = 25;

std::vector<std::string> testTemporaryNames;

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// A link that names the program's own standard output or error, such as
// /dev/stdout when the output goes to a regular file: the descriptor is
// written, as renaming over the link would replace the link.  -1 otherwise.
int descriptorBehindLink(const std::string& path, const struct stat& target) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) {
        return -1;
    }
    for (int descriptor : {STDOUT_FILENO, STDERR_FILENO}) {
        struct stat open {};
        if (::fstat(descriptor, &open) == 0 && sameFile(open, target)) {
            return descriptor;
        }
    }
    return -1;
}

// Opens an existing file that is written in place.  Opening a FIFO waits for
// its reader; a signal ends that wait.  -1 with errno set on failure.
int openInPlace(const std::string& path) {
    for (;;) {
        int descriptor = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (descriptor >= 0 || errno != EINTR || pendingSignal() != 0) {
            return descriptor;
        }
    }
}

std::string directoryOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::uint64_t randomBits() {
    std::uint64_t bits = 0;
    if (::getentropy(&bits, sizeof bits) != 0) {
        static std::uint64_t counter = 0;
        bits = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
               (static_cast<std::uint64_t>(::getpid()) << 32) ^ ++counter * 0x9E3779B97F4A7C15ull;
    }
    return bits;
}

std::string temporaryName(int attempt, std::string_view suffix) {
    if (static_cast<std::size_t>(attempt) < testTemporaryNames.size()) {
        return testTemporaryNames[static_cast<std::size_t>(attempt)];
    }
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::uint64_t bits = randomBits();
    std::string name = ".vp-";
    for (int i = 0; i < 10; ++i) {
        name.push_back(letters[bits % 62]);
        bits /= 62;
    }
    return name.append(suffix);
}

// Creates the temporary file beside path.  O_EXCL with O_NOFOLLOW makes a
// name that is taken by anything (a link planted there included) fail, and
// the next name is tried.  -1 with errno set on failure.
int createTemporary(const std::string& path, std::string_view suffix, std::string& temporary) {
    std::string directory = directoryOf(path) + "/";
    for (int attempt = 0; attempt < TemporaryNameAttempts; ++attempt) {
        temporary = directory + temporaryName(attempt, suffix);
        int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (descriptor >= 0 || errno != EEXIST) {
            return descriptor;
        }
    }
    errno = EEXIST;
    return -1;
}

// Writes to a file opened here and closes it.
bool writeAndClose(int descriptor, const OutputWriter& write, std::string& error) {
    bool written = write(descriptor, error);
    if (::close(descriptor) != 0 && written) {
        error = std::strerror(errno);
        written = false;
    }
    return written;
}

// The file that replaces a regular file takes its permission bits and, where
// the process may give them (as root), its owner and group, before a byte is
// written: a private report stays private.  A link at path is replaced, never
// followed, so the new file has the usual mode and owner then.  The set-user
// and set-group bits are not taken over.  False with errno set when the
// permission bits could not be set.
bool keepOwnerAndMode(int descriptor, const std::string& path) {
    struct stat old {};
    if (::lstat(path.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) {
        return true;
    }
    struct stat made {};
    if (::fstat(descriptor, &made) == 0 && (made.st_uid != old.st_uid || made.st_gid != old.st_gid)) {
        // Without the right to give the file away, the group alone may still
        // be one the process belongs to; both may fail, and the file then
        // stays the process's own.
        const bool given = ::fchown(descriptor, old.st_uid, old.st_gid) == 0 ||
                           ::fchown(descriptor, static_cast<uid_t>(-1), old.st_gid) == 0;
        static_cast<void>(given);
    }
    return ::fchmod(descriptor, old.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO)) == 0;
}

bool writeReplacing(const std::string& path, std::string_view suffix, const OutputWriter& write,
                    std::string& error) {
    std::string temporary;
    int descriptor = createTemporary(path, suffix, temporary);
    if (descriptor < 0) {
        error = std::strerror(errno);
        return false;
    }
    bool written = keepOwnerAndMode(descriptor, path);
    if (!written) {
        error = std::strerror(errno);
    }
    written = written && write(descriptor, error);
    // The bytes are on the disk before the name points at them.
    if (written && ::fsync(descriptor) != 0) {
        error = std::strerror(errno);
        written = false;
    }
    if (::close(descriptor) != 0 && written) {
        error = std::strerror(errno);
        written = false;
    }
    if (written && ::rename(temporary.c_str(), path.c_str()) != 0) {
        error = std::strerror(errno);
        written = false;
    }
    if (!written) {
        ::unlink(temporary.c_str());
    }
    return written;
}

// Waits until the descriptor takes bytes; false when a signal came meanwhile.
bool waitForRoom(int descriptor) {
    for (;;) {
        if (pendingSignal() != 0) {
            return false;
        }
        pollfd request{descriptor, POLLOUT, 0};
        int ready = ::poll(&request, 1, WriteWaitMs);
        if (ready > 0 || (ready < 0 && errno != EINTR)) {
            return true;
        }
    }
}

}  // namespace

int writeAllOrErrno(int descriptor, const void* bytes, std::size_t length) {
    const char* data = static_cast<const char*>(bytes);
    std::size_t done = 0;
    while (done < length) {
        if (!waitForRoom(descriptor)) {
            return EINTR;
        }
        ssize_t put = ::write(descriptor, data + done, length - done);
        if (put > 0) {
            done += static_cast<std::size_t>(put);
        } else if (put == 0) {
            return EIO;
        } else if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) {
            return errno;
        }
    }
    return 0;
}

bool writeAllBytes(int descriptor, std::string_view bytes, std::string& error) {
    const int failure = writeAllOrErrno(descriptor, bytes.data(), bytes.size());
    if (failure != 0) {
        error = failure == EINTR ? "interrupted" : std::strerror(failure);
    }
    return failure == 0;
}

bool writeOutputSafely(const std::string& path, std::string_view temporarySuffix, const OutputWriter& write,
                       std::string& error) {
    // Past the file size limit a write then fails with EFBIG, which is
    // reported, instead of the signal ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    if (path == "-") {
        return write(STDOUT_FILENO, error);
    }
    struct stat target {};
    if (::stat(path.c_str(), &target) == 0) {
        int named = S_ISREG(target.st_mode) ? descriptorBehindLink(path, target) : -1;
        if (named >= 0) {
            return write(named, error);
        }
        if (!S_ISREG(target.st_mode)) {
            int descriptor = openInPlace(path);
            if (descriptor < 0) {
                error = pendingSignal() != 0 ? "interrupted" : std::strerror(errno);
                return false;
            }
            struct stat opened {};
            // A name that became a regular file since it was looked at is
            // replaced like any other.
            if (::fstat(descriptor, &opened) != 0 || !S_ISREG(opened.st_mode)) {
                return writeAndClose(descriptor, write, error);
            }
            ::close(descriptor);
        }
    }
    return writeReplacing(path, temporarySuffix, write, error);
}

void setTemporaryNamesForTests(const std::vector<std::string>& names) { testTemporaryNames = names; }
