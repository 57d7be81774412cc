// Every glyph and every primitive on one full-size screen.  Set
// VP_RASTER_SHOWCASE to a file name to get the picture as a PNG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "platform/font.h"
#include "platform/png_writer.h"
#include "platform/screen.h"
#include "tests/platform/raster_support.h"

namespace {

// The canvas the tests draw on.
Canvas canvas;

// Resets the shared canvas first, so a repeated call draws the same picture. The blocks below
// share its settings, and a block that changes the line style or viewport puts it back before the
// next one draws.
void drawShowcase() {
    resetCanvas(canvas, 640, 480);
    setColour(canvas, 15);
    for (int code = 0; code < 128; ++code) {
        const char c = static_cast<char>(code);
        // The explicit length of 1 lets code 0 through as a character too. Cells go 32 to a row:
        // 'A' is 65, column 1 of row 2, so it lands at (18, 32).
        drawText(canvas, 8 + (code % 32) * 10, 8 + (code / 32) * 12, std::string_view(&c, 1));
    }
    drawText(canvas, 8, 60, "The quick brown fox jumps over the lazy dog. 0123456789");
    drawText(canvas, 8, 72, "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG! %&@#$*+-=/\\|_~^`'\"");
    drawText(canvas, 8, 84, "Pie by extension: 12,345,678 bytes (42.5%) [a] {b} <c> (d);");
    for (char32_t code = 0xA0; code <= 0xFF; ++code) {
        // Two UTF-8 bytes cover this range: 0xE9 gives 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
        const char bytes[] = {static_cast<char>(0xC0 | (code >> 6)), static_cast<char>(0x80 | (code & 0x3F))};
        drawText(canvas, 340 + static_cast<int>(code % 32) * 9, 8 + static_cast<int>((code - 0xA0) / 32) * 12,
                 std::string_view(bytes, 2));
    }

    for (int i = 0; i < 16; ++i) {
        // Colour 0 is the blank background, so the first line of each fan takes 8 to stay visible.
        setColour(canvas, i == 0 ? 8 : i);
        drawLine(canvas, 20, 110, 20 + i * 8, 200);
        drawLine(canvas, 180, 110 + i * 6, 300, 110);
    }
    setColour(canvas, 14);
    setLineStyle(canvas, LineStyle::Dotted, 1);
    drawLine(canvas, 320, 110, 460, 200);
    drawRectangle(canvas, 320, 210, 460, 250);
    setLineStyle(canvas, LineStyle::Solid, 3);
    setColour(canvas, 12);
    drawLine(canvas, 480, 110, 620, 200);
    drawLine(canvas, 480, 200, 520, 110);
    drawRectangle(canvas, 480, 210, 620, 250);
    setLineStyle(canvas, LineStyle::Solid, 1);

    setColour(canvas, 15);
    for (int i = 0; i < 5; ++i) {
        setFillColour(canvas, i + 1);
        // Bars are 25 wide on a pitch of 40, which leaves 15 for the depth of 12 before the next
        // one starts.
        drawBar3d(canvas, 20 + i * 40, 300 - i * 20, 45 + i * 40, 400, 12, i % 2 == 0 ? Bar3dTop::Yes : Bar3dTop::No);
    }
    setFillColour(canvas, 9);
    fillBar(canvas, 230, 300, 270, 400);

    setColour(canvas, 11);
    drawCircle(canvas, 330, 330, 40);
    setLineStyle(canvas, LineStyle::Solid, 3);
    drawCircle(canvas, 330, 330, 20);
    setLineStyle(canvas, LineStyle::Solid, 1);
    const int angles[] = {0, 40, 100, 210, 300, 360};
    for (int i = 0; i < 5; ++i) {
        setColour(canvas, 15);
        setFillColour(canvas, i + 9);
        drawPieSlice(canvas, 470, 340, angles[i], angles[i + 1], 60);
    }
    setColour(canvas, 15);
    drawPieSlice(canvas, 590, 300, 90, 0, 30);

    setColour(canvas, 10);
    drawRectangle(canvas, 20, 420, 120, 470);
    drawLine(canvas, 20, 420, 120, 470);
    setFillColour(canvas, 4);
    // The diagonal is at y = 425 for x = 30, so the seed (30, 460) lies in the lower left
    // triangle. Colour 10 is the one both the outline and the diagonal were drawn in.
    floodFill(canvas, 30, 460, 10);

    setViewport(canvas, 150, 420, 250, 470, Clipping::On);
    setColour(canvas, 13);
    drawCircle(canvas, 50, 25, 60);
    // Coordinates count from the viewport's corner. This line crosses the left edge at y = 10 and
    // the right edge, x = 100, at y = 30, so both ends are cut.
    drawLine(canvas, -50, 0, 200, 50);
    setViewport(canvas, 0, 0, 639, 479, Clipping::On);
    setColour(canvas, 7);
    drawRectangle(canvas, 150, 420, 250, 470);

    setColour(canvas, 15);
    for (int h = 0; h < 3; ++h) {
        for (int v = 0; v < 3; ++v) {
            const int x = 330 + h * 100;
            const int y = 430 + v * 16;
            putPixel(canvas, x, y, 12);
            // The casts use 0 to 2 as enumerator values, so this grid depends on how both enums
            // are numbered.
            setTextJustify(canvas, static_cast<HorizontalJustify>(h), static_cast<VerticalJustify>(v));
            drawText(canvas, x, y, "Jy");
        }
    }
    setTextJustify(canvas, HorizontalJustify::Left, VerticalJustify::Top);
}

TEST(RasterShowcase, EveryPrintableGlyphIsDrawnAndDistinct) {
    drawShowcase();
    if (const char* path = std::getenv("VP_RASTER_SHOWCASE")) {
        std::string error;
        ASSERT_TRUE(writeScreenPng(canvas.screen, path, error)) << error;
    }
    // One set serves the three ranges below, so a glyph is also compared with those of earlier
    // ranges.
    std::set<Glyph> seen;
    auto expectDrawnAndNew = [&seen](char32_t code) {
        const Glyph& g = glyphFor(code);
        int ink = 0;
        for (const std::uint8_t row : g) {
            ink += row != 0 ? 1 : 0;
            // Bit 0 is the rightmost column of an 8-pixel cell; it must stay empty or adjacent
            // letters would join.
            EXPECT_EQ(row & 1, 0) << "glyph " << static_cast<unsigned>(code) << " touches its right neighbour";
        }
        EXPECT_GT(ink, 0) << "glyph " << static_cast<unsigned>(code) << " is blank";
        EXPECT_TRUE(seen.insert(g).second) << "glyph " << static_cast<unsigned>(code) << " repeats an earlier one";
    };
    for (char32_t code = 33; code <= 126; ++code) {
        expectDrawnAndNew(code);
    }
    for (char32_t code = 24; code <= 27; ++code) {
        expectDrawnAndNew(code);
    }
    // The no-break space is a blank like the space.
    EXPECT_EQ(glyphFor(0xA0), glyphFor(U' '));
    for (char32_t code = 0xA1; code <= 0xFF; ++code) {
        expectDrawnAndNew(code);
    }
    // A small letter is never the capital drawn again, nor the reverse.
    for (char32_t code = 0xC0; code <= 0xDE; ++code) {
        // 0xD7 and 0xF7 are the multiplication and division signs, not two cases of one letter.
        if (code != 0xD7) {
            EXPECT_NE(glyphFor(code), glyphFor(code + 0x20)) << "glyph " << static_cast<unsigned>(code);
        }
    }
    // These codes sit just outside the drawn ranges, such as 23 and 28 around 24 to 27, or far
    // beyond them.
    for (const char32_t code : {0U, 23U, 28U, 31U, 127U, 0x80U, 0x9FU, 0x100U, 0x20ACU, 0x10FFFFU, 0xFFFFFFFFU}) {
        EXPECT_EQ(glyphFor(code), glyphFor(U'?')) << "code " << static_cast<unsigned>(code);
    }
}

}  // namespace
