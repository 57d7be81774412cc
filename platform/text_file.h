// Reading a data file byte by byte, from a file, standard input ("-") or
// memory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What an in-memory file reports after its last byte: the end of the file, or
// a read error (so a failing device can be stood in for without one).
enum class MemoryEnd : std::uint8_t { EndOfFile, ReadError };

struct TextFile {
    int descriptor = -1;
    bool ownsDescriptor = false;
    std::vector<std::uint8_t> buffer;
    std::size_t position = 0;
    std::size_t filled = 0;
    bool failed = false;
    bool atEnd = false;
    MemoryEnd memoryEnd = MemoryEnd::EndOfFile;
};

inline constexpr int TextFileEnd = -1;
inline constexpr int TextFileError = -2;

// Opens the named file for reading; "-" is standard input.  Fails for a
// directory and for anything that cannot be opened; any other readable file
// opens, pipes and devices included.
bool openTextFile(const std::string& name, TextFile& file);
// An in-memory file holding a copy of the bytes.
void openTextMemory(std::string_view bytes, TextFile& file, MemoryEnd end = MemoryEnd::EndOfFile);
// The next byte 0..255, TextFileEnd at the end, TextFileError on a read error.
// Both are sticky: every later call gives the same result.
int readTextByte(TextFile& file);
// Closes the descriptor (never standard input); safe to call twice.
void closeTextFile(TextFile& file);
