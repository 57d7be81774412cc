// Reading a data file byte by byte, from a file, standard input ("-") or
// memory.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// What an in-memory file reports after its last byte: the end of the file, or
// a read error (so a failing device can be stood in for without one).
enum class MemoryEnd : std::uint8_t { EndOfFile, ReadError };

// Why an open or a read gave up before it was done: a signal was recorded
// (platform/signals.h), or the file's poll asked it to stop.
enum class ReadInterruption : std::uint8_t { None, Signal, Polled };

// Asked while a read waits for bytes and before every block it reads, so a
// long read can keep a window shown; true stops the read.
using ReadPoll = std::function<bool()>;

struct TextFile {
    int descriptor = -1;
    bool ownsDescriptor = false;
    // Left uninitialised until bytes are read into it: a short file would
    // otherwise pay for clearing a whole block.
    std::unique_ptr<std::uint8_t[]> buffer;
    std::size_t position = 0;
    std::size_t filled = 0;
    bool failed = false;
    bool atEnd = false;
    MemoryEnd memoryEnd = MemoryEnd::EndOfFile;
    int openError = 0;  // why the open failed (an errno value; EISDIR for a directory)
    ReadInterruption interrupted = ReadInterruption::None;
    ReadPoll poll;      // empty: nothing but a signal stops the read
    // A range of a regular file (openTextFileRange): its bytes from
    // `offset` up to `rangeEnd`, read at their places, so that several
    // ranges of one descriptor can be read at once.
    bool ranged = false;
    std::int64_t offset = 0;
    std::int64_t rangeEnd = 0;
};

inline constexpr int TextFileEnd = -1;
inline constexpr int TextFileError = -2;

// Opens the named file for reading; "-" is standard input.  Fails for a
// directory and for anything that cannot be opened, with the reason in
// file.openError; any other readable file opens, pipes and devices included.
// Opening a FIFO waits for its writer; a signal gives up that wait (the open
// fails with EINTR and file.interrupted says Signal).  The poll is kept for
// the reads.
bool openTextFile(const std::string& name, TextFile& file, ReadPoll poll = {});
// An in-memory file holding a copy of the bytes.
void openTextMemory(std::string_view bytes, TextFile& file, MemoryEnd end = MemoryEnd::EndOfFile);
// Refills the buffer, or gives TextFileEnd or TextFileError.  While it waits
// for bytes, and before every block, it looks for a recorded signal and asks
// the file's poll: either stops the read at once, as a read error with
// file.interrupted saying why.
int readTextByteSlow(TextFile& file);
// The next byte 0..255, TextFileEnd at the end, TextFileError on a read error
// or an interrupted read.  Both are sticky: every later call gives the same
// result.  Inline, as the reader calls it for every byte of the file.
inline int readTextByte(TextFile& file) {
    if (file.position < file.filled) {
        return file.buffer[file.position++];
    }
    return readTextByteSlow(file);
}
// The bytes already read into the buffer and not yet taken, so a reader can
// scan a run of them at once; skipBufferedBytes takes count of them.
inline std::string_view bufferedBytes(const TextFile& file) {
    return std::string_view(reinterpret_cast<const char*>(file.buffer.get()) + file.position,
                            file.filled - file.position);
}
inline void skipBufferedBytes(TextFile& file, std::size_t count) { file.position += count; }
// The bytes a regular file has from where its read stands to its end: true
// with that offset and the file's size, when the file is a regular one (a
// file opened by name, or standard input redirected from one) of which no
// byte has been read yet; false for a pipe, a device, memory or a read
// begun.
bool unreadRegularBytes(const TextFile& file, std::int64_t& from, std::int64_t& to);
// Opens bytes from..to of `whole`'s descriptor (which `whole` keeps and
// closes) as a file of their own, read at their places.  The poll is the
// range's own: a range read in another thread must not ask the window.
void openTextFileRange(const TextFile& whole, std::int64_t from, std::int64_t to, TextFile& range,
                       ReadPoll poll = {});
// Reads up to `size` bytes at `offset` of the file's descriptor: the count
// read, 0 past the end, -1 on an error.  For looking ahead in a regular file
// without moving its read.
long readBytesAt(const TextFile& file, std::int64_t offset, char* bytes, std::size_t size);

// Closes the descriptor (never standard input); safe to call twice.
void closeTextFile(TextFile& file);
