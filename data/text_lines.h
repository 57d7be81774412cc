// What both data file readers take as a line: the bytes up to a carriage
// return, a line feed or a Ctrl+Z (which also ends the file), or the end of
// the file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/text_file.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

constexpr int CtrlZ = 0x1A;
constexpr int CarriageReturn = 0x0D;
constexpr int LineFeed = 0x0A;

// The length of the line's part of run: up to its first carriage return,
// line feed or Ctrl+Z, or all of run.  Sixteen bytes a step where SSE2 is
// there (every x86-64), a byte a step elsewhere and for the tail.  Inline:
// the default reader looks at every line with it.
inline std::size_t lineLength(std::string_view run) {
    const char* const data = run.data();
    const std::size_t size = run.size();
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i feed = _mm_set1_epi8(LineFeed);
    const __m128i ret = _mm_set1_epi8(CarriageReturn);
    const __m128i ctrlZ = _mm_set1_epi8(CtrlZ);
    for (; i + 16 <= size; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const __m128i ends = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, feed), _mm_cmpeq_epi8(bytes, ret)),
                                          _mm_cmpeq_epi8(bytes, ctrlZ));
        if (const int mask = _mm_movemask_epi8(ends); mask != 0) {
            return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
        }
    }
#endif
    for (; i < size; ++i) {
        if (data[i] == LineFeed || data[i] == CarriageReturn || data[i] == CtrlZ) {
            return i;
        }
    }
    return size;
}

// Appends the rest of the current line to `line`, which keeps at most
// maxLength bytes (the others are read and dropped), and takes the byte that
// ends it.  `ended` is set when a Ctrl+Z or the end of the file ended it.
// A line feed after a carriage return is left to the caller.  False when the
// file could not be read.
bool readRestOfLine(TextFile& file, std::string& line, std::size_t maxLength, bool& ended);
