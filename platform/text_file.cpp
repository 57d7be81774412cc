#include "platform/text_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/signals.h"

namespace {

constexpr std::size_t ReadBlockSize = 64 * 1024;
// How long one wait for bytes lasts before the poll and the signals are
// looked at again.  It also bounds the delay of a signal that arrives just
// before the wait begins.
constexpr int ReadWaitMs = 25;

// True when a recorded signal or the file's poll stops the read; the file
// then fails for good.
bool interrupted(TextFile& file) {
    if (pendingSignal() != 0) {
        file.interrupted = ReadInterruption::Signal;
    } else if (file.poll && file.poll()) {
        file.interrupted = ReadInterruption::Polled;
    }
    if (file.interrupted == ReadInterruption::None) {
        return false;
    }
    file.failed = true;
    return true;
}

// Waits until the descriptor has bytes, its end or an error to give; false
// when the read was interrupted first.  A pipe or a terminal can keep the
// program here for as long as its writer likes.
bool waitForBytes(TextFile& file) {
    for (;;) {
        if (interrupted(file)) {
            return false;
        }
        pollfd request{file.descriptor, POLLIN, 0};
        int ready = ::poll(&request, 1, ReadWaitMs);
        if (ready > 0 || (ready < 0 && errno != EINTR)) {
            return true;
        }
    }
}

// Refills the buffer of a range of a regular file, whose bytes are always
// there: no wait, only the signals and the poll looked at before each block.
bool refillRange(TextFile& file) {
    if (interrupted(file)) {
        return false;
    }
    if (file.offset >= file.rangeEnd) {
        file.atEnd = true;
        return false;
    }
    const auto wanted = static_cast<std::size_t>(std::min<std::int64_t>(ReadBlockSize, file.rangeEnd - file.offset));
    const long got = readBytesAt(file, file.offset, reinterpret_cast<char*>(file.buffer.get()), wanted);
    if (got > 0) {
        file.offset += got;
        file.position = 0;
        file.filled = static_cast<std::size_t>(got);
        return true;
    }
    // A file that shrank under the read ends where it now ends.
    (got == 0 ? file.atEnd : file.failed) = true;
    return false;
}

// Refills the buffer from the descriptor; false at the end or on an error.
bool refill(TextFile& file) {
    if (file.descriptor < 0) {
        if (file.memoryEnd == MemoryEnd::ReadError) {
            file.failed = true;
        } else {
            file.atEnd = true;
        }
        return false;
    }
    if (!file.buffer) {
        file.buffer = std::make_unique_for_overwrite<std::uint8_t[]>(ReadBlockSize);
    }
    if (file.ranged) {
        return refillRange(file);
    }
    for (;;) {
        if (!waitForBytes(file)) {
            return false;
        }
        ssize_t got = ::read(file.descriptor, file.buffer.get(), ReadBlockSize);
        if (got > 0) {
            file.position = 0;
            file.filled = static_cast<std::size_t>(got);
            return true;
        }
        if (got == 0) {
            file.atEnd = true;
            return false;
        }
        // A descriptor left non-blocking by whoever passed it in can say
        // "again" after the wait: that is no error.
        if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) {
            file.failed = true;
            return false;
        }
    }
}

}  // namespace

bool openTextFile(const std::string& name, TextFile& file, ReadPoll poll) {
    file = TextFile{};
    file.poll = std::move(poll);
    if (name == "-") {
        file.descriptor = STDIN_FILENO;
        return true;
    }
    int descriptor = -1;
    // A blocked open (a FIFO without a writer) returns EINTR on a signal.
    while ((descriptor = ::open(name.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC)) < 0 && errno == EINTR) {
        if (pendingSignal() != 0) {
            file.interrupted = ReadInterruption::Signal;
            break;
        }
    }
    if (descriptor < 0) {
        file.openError = errno;
        return false;
    }
    struct stat info {};
    if (::fstat(descriptor, &info) != 0 || S_ISDIR(info.st_mode)) {
        file.openError = S_ISDIR(info.st_mode) ? EISDIR : errno;
        ::close(descriptor);
        return false;
    }
    file.descriptor = descriptor;
    file.ownsDescriptor = true;
    return true;
}

void openTextMemory(std::string_view bytes, TextFile& file, MemoryEnd end) {
    file = TextFile{};
    file.buffer = std::make_unique_for_overwrite<std::uint8_t[]>(bytes.size());
    if (!bytes.empty()) {
        std::memcpy(file.buffer.get(), bytes.data(), bytes.size());
    }
    file.filled = bytes.size();
    file.memoryEnd = end;
}

int readTextByteSlow(TextFile& file) {
    if (file.position >= file.filled) {
        if (file.failed) {
            return TextFileError;
        }
        if (file.atEnd || !refill(file)) {
            return file.failed ? TextFileError : TextFileEnd;
        }
    }
    return file.buffer[file.position++];
}

bool unreadRegularBytes(const TextFile& file, std::int64_t& from, std::int64_t& to) {
    struct stat info {};
    if (file.descriptor < 0 || file.ranged || file.filled != 0 || file.atEnd || file.failed ||
        ::fstat(file.descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        return false;
    }
    const off_t at = ::lseek(file.descriptor, 0, SEEK_CUR);
    if (at < 0 || at > info.st_size) {
        return false;
    }
    from = at;
    to = info.st_size;
    return true;
}

void openTextFileRange(const TextFile& whole, std::int64_t from, std::int64_t to, TextFile& range, ReadPoll poll) {
    range = TextFile{};
    range.descriptor = whole.descriptor;
    range.ranged = true;
    range.offset = from;
    range.rangeEnd = to;
    range.poll = std::move(poll);
}

long readBytesAt(const TextFile& file, std::int64_t offset, char* bytes, std::size_t size) {
    for (;;) {
        const ssize_t got = ::pread(file.descriptor, bytes, size, static_cast<off_t>(offset));
        if (got >= 0 || errno != EINTR) {
            return got < 0 ? -1 : static_cast<long>(got);
        }
    }
}

void closeTextFile(TextFile& file) {
    if (file.ownsDescriptor && file.descriptor >= 0) {
        ::close(file.descriptor);
    }
    file.descriptor = -1;
    file.ownsDescriptor = false;
}
