// The 8x8 bitmap font: printable ASCII 32..126, the arrows 24..27 and the
// printable Latin-1 characters U+00A0..U+00FF (the accented letters, ß, °,
// µ and the other signs); every other character is drawn as "?".
#pragma once

#include <array>
#include <cstdint>

// Eight rows, top first; bit 7 of a row is the leftmost pixel.
using Glyph = std::array<std::uint8_t, 8>;

// The glyph of a character code (a Unicode code point).
const Glyph& glyphFor(char32_t code);
