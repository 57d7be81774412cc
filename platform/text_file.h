// Reading a data file byte by byte.  "-" is standard input.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct TextFile {
    int descriptor = -1;
    bool ownsDescriptor = false;
    std::vector<std::uint8_t> buffer;
    std::size_t position = 0;
    std::size_t filled = 0;
    bool failed = false;
};

inline constexpr int TextFileEnd = -1;
inline constexpr int TextFileError = -2;

// Opens the named file for reading; fails for a directory or anything that
// cannot be opened.
bool openTextFile(const std::string& name, TextFile& file);
// The next byte 0..255, TextFileEnd at the end, TextFileError on a read error.
int readTextByte(TextFile& file);
void closeTextFile(TextFile& file);
