// The 8x8 bitmap font: printable ASCII 32..126 and the arrows 24..27; every
// other code is drawn as a small hollow box.
#pragma once

#include <array>
#include <cstdint>

// Eight rows, top first; bit 7 of a row is the leftmost pixel.
using Glyph = std::array<std::uint8_t, 8>;

const Glyph& glyphFor(unsigned char code);
