// Text in the 8x8 font, a character at a time: a text is UTF-8, and each of
// its characters takes one 8-pixel cell whatever its bytes.
#include <algorithm>
#include <cstdint>

#include "platform/font.h"
#include "platform/raster_internal.h"
#include "platform/screen.h"
#include "platform/utf8.h"

using raster::Coord;

// Places the text's box by the justification, clips it, then paints the visible part of each
// glyph. Only set bits are written, so the background shows between the strokes. The canvas state
// is read but not changed.
void drawText(Canvas& canvas, int x, int y, std::string_view text) {
    const GraphicsState& state = canvas.state;
    const auto width = static_cast<Coord>(characterCount(text)) * 8;
    Coord left = raster::originX(canvas) + x;
    Coord top = raster::originY(canvas) + y;
    switch (state.horizontal) {
    case HorizontalJustify::Left:
        break;
    case HorizontalJustify::Centre:
        left -= width / 2;
        break;
    case HorizontalJustify::Right:
        // x is the last column covered: one character at x = 100 fills 93 to 100.
        left -= width - 1;
        break;
    }
    switch (state.vertical) {
    case VerticalJustify::Top:
        break;
    case VerticalJustify::Centre:
        top -= 4;
        break;
    case VerticalJustify::Bottom:
        top -= 7;
        break;
    }
    const raster::Rect clip = raster::clipRect(canvas);
    const raster::Rect box{left, top, left + width - 1, top + 7};
    const raster::Rect visible = raster::intersect(box, clip);
    // An empty text ends here too, as its width of 0 puts the box's right edge before its left.
    if (visible.empty()) {
        return;
    }
    Screen& s = canvas.screen;
    const auto colour = static_cast<std::uint8_t>(state.colour);
    Coord glyphLeft = left;
    for (std::size_t at = 0; at < text.size() && glyphLeft <= visible.right; glyphLeft += 8) {
        const TextCharacter character = characterAt(text, at);
        // The bytes are consumed before the skip below, so a character hidden on the left still
        // moves the text on.
        at += character.length;
        if (glyphLeft + 7 < visible.left) {
            continue;
        }
        const Glyph& glyph = glyphFor(character.code);
        // Columns count from the glyph's own left edge: a glyph at -3 with the clip starting at 0
        // begins at column 3.
        const Coord columnFrom = std::max(visible.left, glyphLeft) - glyphLeft;
        const Coord columnTo = std::min(visible.right, glyphLeft + 7) - glyphLeft;
        for (Coord sy = visible.top; sy <= visible.bottom; ++sy) {
            const std::uint8_t bits = glyph[static_cast<std::size_t>(sy - top)];
            for (Coord column = columnFrom; column <= columnTo; ++column) {
                // The top bit is the leftmost column.
                if ((bits & (0x80U >> column)) != 0) {
                    *raster::pixelAt(s, glyphLeft + column, sy) = colour;
                }
            }
        }
    }
}

// Uses the same 8 pixels a character as drawText, so a two-byte character adds 8, not 16.
int textWidth(std::string_view text) { return static_cast<int>(characterCount(text)) * 8; }
