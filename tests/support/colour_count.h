// Counting the pixels of one colour on a screen, in screen coordinates
// whatever the viewport; places off the screen count as no pixel.
#pragma once

#include <algorithm>
#include <cstddef>

#include "platform/screen.h"

// In the rectangle with these inclusive corners.
inline int countColour(const Screen& s, int colour, int left, int top, int right, int bottom) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, s.width - 1);
    bottom = std::min(bottom, s.height - 1);
    int count = 0;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            count += s.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(s.width) + static_cast<std::size_t>(x)] == colour ? 1 : 0;
        }
    }
    return count;
}

// In the rows top..bottom across the whole width.
inline int countColourInRows(const Screen& s, int colour, int top, int bottom) {
    return countColour(s, colour, 0, top, s.width - 1, bottom);
}

// On the whole screen.
inline int countColour(const Screen& s, int colour) { return countColourInRows(s, colour, 0, s.height - 1); }
