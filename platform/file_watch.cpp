/*
 * Follows a growing file or a stream through a FileWatch, whose kind, chosen once by
 * startFileWatch, decides how the other functions wait and read. An idle wait uses
 * watchWaitDescriptor and watchWaitTimeoutMs, and takeWatchEvents then empties the inotify queue.
 * Events carry no data: takeNewBytes finds new bytes by reading on from watch.offset, which it
 * alone advances after the start, and lookAtFile compares that offset and the open file's identity
 * with what is on disk.
 */
#include "platform/file_watch.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/signals.h"

namespace {

// The open file itself, through its descriptor's name in /proc: the watch is
// on the file being read, whatever its name names meanwhile.
constexpr std::uint32_t FileEvents = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVE_SELF | IN_DELETE_SELF;
// A file of the name made or moved there: the name replaced.
constexpr std::uint32_t DirectoryEvents = IN_CREATE | IN_MOVED_TO;

constexpr std::size_t ReadBlock = 64 * 1024;

bool isStandardInput(const std::string& path) { return path.empty() || path == "-"; }

// The root needs its own case, as the part before its slash is empty: "/a.log" gives "/",
// "logs/a.log" gives "logs", and a bare "a.log" gives ".".
std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseNameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Sets up every watch the file needs or none: on failure notify is closed and back at -1, so the
// caller can fall back to polling.
bool startNotify(FileWatch& watch) {
    watch.notify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch.notify < 0) {
        return false;
    }
    const std::string self = "/proc/self/fd/" + std::to_string(watch.descriptor);
    if (::inotify_add_watch(watch.notify, self.c_str(), FileEvents) < 0) {
        ::close(watch.notify);
        watch.notify = -1;
        return false;
    }
    if (!isStandardInput(watch.path)) {
        // Without the directory's watch a replaced file would not be seen.
        watch.directoryWatch = ::inotify_add_watch(watch.notify, directoryOf(watch.path).c_str(),
                                                   DirectoryEvents | IN_ONLYDIR);
        if (watch.directoryWatch < 0) {
            ::close(watch.notify);
            watch.notify = -1;
            return false;
        }
    }
    return true;
}

}  // namespace

void startFileWatch(FileWatch& watch, const std::string& path, int descriptor, WatchMethod method) {
    // Must come before the reset below, which would overwrite notify and leak the open inotify
    // descriptor.
    stopFileWatch(watch);
    watch = FileWatch{};
    watch.descriptor = descriptor;
    watch.path = path;
    watch.baseName = baseNameOf(path);
    struct stat info {};
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        watch.kind = WatchKind::Stream;
        return;
    }
    // Standard input may be a regular file read from where it stands.
    const off_t at = ::lseek(descriptor, 0, SEEK_CUR);
    // Bytes consumed before the watch began are not taken again: a descriptor standing at 100
    // starts with offset 100. A failed lseek counts as 0.
    watch.offset = at > 0 ? static_cast<std::uint64_t>(at) : 0;
    watch.kind = method == WatchMethod::Best && startNotify(watch) ? WatchKind::Notified : WatchKind::Polled;
}

void stopFileWatch(FileWatch& watch) {
    // Closing the inotify descriptor drops its watches too, so none is removed singly. The -1 set
    // below makes a second call harmless.
    if (watch.notify >= 0) {
        ::close(watch.notify);
    }
    watch.notify = -1;
    watch.directoryWatch = -1;
}

int watchWaitDescriptor(const FileWatch& watch) {
    switch (watch.kind) {
    case WatchKind::Stream:
        return watch.descriptor;
    case WatchKind::Notified:
        return watch.notify;
    case WatchKind::Polled:
        break;
    }
    return -1;
}

int watchWaitTimeoutMs(const FileWatch& watch) { return watch.kind == WatchKind::Polled ? PollIntervalMs : -1; }

bool takeWatchEvents(FileWatch& watch) {
    if (watch.kind != WatchKind::Notified) {
        return true;
    }
    bool concerned = false;
    alignas(inotify_event) char events[4096];
    for (;;) {
        const ssize_t got = ::read(watch.notify, events, sizeof events);
        if (got <= 0) {
            // Empty (EAGAIN), or a signal: the rest is taken at the next look.
            return concerned;
        }
        for (ssize_t at = 0; at < got;) {
            inotify_event event{};
            std::memcpy(&event, events + at, sizeof event);
            const char* name = events + at + sizeof event;
            // Events of the file's own watch all count; those of the directory count only for the
            // followed name. The name is padded with null bytes, so it is compared as a C string.
            if (event.wd != watch.directoryWatch || (event.len > 0 && watch.baseName == name)) {
                concerned = true;
            }
            // len includes the padding: with a 16-byte header and a len of 16, the next event
            // starts 32 bytes on.
            at += static_cast<ssize_t>(sizeof event + event.len);
        }
    }
}

TakenBytes takeNewBytes(FileWatch& watch, std::string& into, std::size_t most) {
    const std::size_t before = into.size();
    // Bytes already appended outrank the reason for stopping, so an end or error met after them is
    // reported as Some and left for a later call to meet.
    const auto result = [&](TakenBytes none) { return into.size() > before ? TakenBytes::Some : none; };
    while (into.size() - before < most) {
        if (pendingSignal() != 0) {
            return result(TakenBytes::NoneYet);
        }
        if (watch.kind == WatchKind::Stream) {
            // A zero timeout keeps the read below from blocking. A closed pipe also polls as
            // ready, which lets that read return 0 and reveal the end.
            pollfd request{watch.descriptor, POLLIN, 0};
            const int ready = ::poll(&request, 1, 0);
            if (ready == 0) {
                return result(TakenBytes::NoneYet);
            }
            if (ready < 0) {
                if (errno == EINTR) continue;
                return result(TakenBytes::Failed);
            }
        }
        const std::size_t at = into.size();
        // With most at 100000, the first round asks for 65536 bytes and, if that is filled, the
        // second for 34464.
        const std::size_t block = std::min(ReadBlock, most - (at - before));
        into.resize(at + block);
        const ssize_t got = watch.kind == WatchKind::Stream
                                ? ::read(watch.descriptor, into.data() + at, block)
                                : ::pread(watch.descriptor, into.data() + at, block, static_cast<off_t>(watch.offset));
        // Cuts off the part of the block that was not filled, all of it on an error, so the caller
        // sees only real bytes.
        into.resize(at + static_cast<std::size_t>(got > 0 ? got : 0));
        if (got > 0) {
            watch.offset += static_cast<std::uint64_t>(got);
            continue;
        }
        if (got == 0) {
            // A regular file may still grow, so its end means only nothing yet.
            return result(watch.kind == WatchKind::Stream ? TakenBytes::Ended : TakenBytes::NoneYet);
        }
        if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) {
            return result(TakenBytes::Failed);
        }
        // An interrupted read goes round again, where pendingSignal decides whether to give up.
        if (errno != EINTR) {
            return result(TakenBytes::NoneYet);
        }
    }
    return TakenBytes::Some;
}

FileChange lookAtFile(const FileWatch& watch) {
    if (watch.kind == WatchKind::Stream) {
        return FileChange::None;
    }
    struct stat open {};
    if (::fstat(watch.descriptor, &open) != 0) {
        return FileChange::None;
    }
    if (!isStandardInput(watch.path)) {
        struct stat named {};
        // Inode numbers are unique only within a device, so both are compared.
        if (::stat(watch.path.c_str(), &named) == 0 && (named.st_dev != open.st_dev || named.st_ino != open.st_ino)) {
            return FileChange::Replaced;
        }
    }
    // With 500 bytes taken, a size of 200 is Truncated, while exactly 500 is None.
    return static_cast<std::uint64_t>(open.st_size) < watch.offset ? FileChange::Truncated : FileChange::None;
}
