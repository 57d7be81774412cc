#include "platform/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

constexpr std::size_t ReadBlockSize = 64 * 1024;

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
    file.buffer.resize(ReadBlockSize);
    for (;;) {
        ssize_t got = ::read(file.descriptor, file.buffer.data(), file.buffer.size());
        if (got > 0) {
            file.position = 0;
            file.filled = static_cast<std::size_t>(got);
            return true;
        }
        if (got == 0) {
            file.atEnd = true;
            return false;
        }
        if (errno != EINTR) {
            file.failed = true;
            return false;
        }
    }
}

}  // namespace

bool openTextFile(const std::string& name, TextFile& file) {
    file = TextFile{};
    if (name == "-") {
        file.descriptor = STDIN_FILENO;
        return true;
    }
    int descriptor = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    struct stat info {};
    if (::fstat(descriptor, &info) != 0 || S_ISDIR(info.st_mode)) {
        ::close(descriptor);
        return false;
    }
    file.descriptor = descriptor;
    file.ownsDescriptor = true;
    return true;
}

void openTextMemory(std::string_view bytes, TextFile& file, MemoryEnd end) {
    file = TextFile{};
    file.buffer.assign(bytes.begin(), bytes.end());
    file.filled = file.buffer.size();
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

void closeTextFile(TextFile& file) {
    if (file.ownsDescriptor && file.descriptor >= 0) {
        ::close(file.descriptor);
    }
    file.descriptor = -1;
    file.ownsDescriptor = false;
}
