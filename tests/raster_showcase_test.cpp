// Every glyph and every primitive on one full-size screen.  Set
// VP_RASTER_SHOWCASE to a file name to get the picture as a PNG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "platform/font.h"
#include "platform/png_writer.h"
#include "platform/screen.h"
#include "raster_support.h"

namespace {

void drawShowcase() {
    resetScreen(640, 480);
    setColour(15);
    // 32 glyphs go to a row, 10 pixels apart, with rows 12 apart: code 127 lands at (8 + 31 * 10,
    // 8 + 3 * 12) = (318, 44).
    for (int code = 0; code < 128; ++code) {
        const char c = static_cast<char>(code);
        // The length of 1 is given because c has no terminator after it, and code 0 would
        // otherwise read as an empty string.
        drawText(8 + (code % 32) * 10, 8 + (code / 32) * 12, std::string_view(&c, 1));
    }
    drawText(8, 60, "The quick brown fox jumps over the lazy dog. 0123456789");
    drawText(8, 72, "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG! %&@#$*+-=/\\|_~^`'\"");
    drawText(8, 84, "Pie by extension: 12,345,678 bytes (42.5%) [a] {b} <c> (d);");

    for (int i = 0; i < 16; ++i) {
        // Colour 0 is the background and would not show, so the first pair of lines takes 8.
        setColour(i == 0 ? 8 : i);
        drawLine(20, 110, 20 + i * 8, 200);
        drawLine(180, 110 + i * 6, 300, 110);
    }
    setColour(14);
    setLineStyle(LineStyle::Dotted, 1);
    drawLine(320, 110, 460, 200);
    drawRectangle(320, 210, 460, 250);
    setLineStyle(LineStyle::Solid, 3);
    setColour(12);
    drawLine(480, 110, 620, 200);
    drawLine(480, 200, 520, 110);
    drawRectangle(480, 210, 620, 250);
    setLineStyle(LineStyle::Solid, 1);

    setColour(15);
    for (int i = 0; i < 5; ++i) {
        setFillColour(i + 1);
        drawBar3d(20 + i * 40, 300 - i * 20, 45 + i * 40, 400, 12, i % 2 == 0 ? Bar3dTop::Yes : Bar3dTop::No);
    }
    setFillColour(9);
    fillBar(230, 300, 270, 400);

    setColour(11);
    drawCircle(330, 330, 40);
    setLineStyle(LineStyle::Solid, 3);
    drawCircle(330, 330, 20);
    setLineStyle(LineStyle::Solid, 1);
    // Neighbouring entries bound a slice, so six angles make five slices that meet edge to edge
    // round the full circle.
    const int angles[] = {0, 40, 100, 210, 300, 360};
    for (int i = 0; i < 5; ++i) {
        setColour(15);
        setFillColour(i + 9);
        drawPieSlice(470, 340, angles[i], angles[i + 1], 60);
    }
    setColour(15);
    drawPieSlice(590, 300, 90, 0, 30);

    setColour(10);
    drawRectangle(20, 420, 120, 470);
    drawLine(20, 420, 120, 470);
    setFillColour(4);
    // At x = 30 the diagonal is at y = 425, so the seed lies below it; outline and diagonal are
    // both colour 10 and hold the fill to the lower left triangle.
    floodFill(30, 460, 10);

    setViewport(150, 420, 250, 470, Clipping::On);
    setColour(13);
    // Radius 60 about (50, 25) overshoots the 101 by 51 viewport on all four sides, so the picture
    // shows the clipping.
    drawCircle(50, 25, 60);
    drawLine(-50, 0, 200, 50);
    setViewport(0, 0, 639, 479, Clipping::On);
    setColour(7);
    drawRectangle(150, 420, 250, 470);

    setColour(15);
    for (int h = 0; h < 3; ++h) {
        for (int v = 0; v < 3; ++v) {
            const int x = 330 + h * 100;
            const int y = 430 + v * 16;
            // Marks the anchor, so the picture shows how each pairing of justifications places the
            // text around it.
            putPixel(x, y, 12);
            setTextJustify(static_cast<HorizontalJustify>(h), static_cast<VerticalJustify>(v));
            drawText(x, y, "Jy");
        }
    }
    setTextJustify(HorizontalJustify::Left, VerticalJustify::Top);
}

TEST(RasterShowcase, EveryPrintableGlyphIsDrawnAndDistinct) {
    drawShowcase();
    if (const char* path = std::getenv("VP_RASTER_SHOWCASE")) {
        std::string error;
        ASSERT_TRUE(writeScreenPng(screen(), path, error)) << error;
    }
    std::set<Glyph> seen;
    // Leaves out 32, the space, which has no ink to check for.
    for (int code = 33; code <= 126; ++code) {
        const Glyph& g = glyphFor(static_cast<unsigned char>(code));
        int ink = 0;
        for (const std::uint8_t row : g) {
            // Counts rows with ink, not pixels; bit 0 is the column that must stay free on the
            // right.
            ink += row != 0 ? 1 : 0;
            EXPECT_EQ(row & 1, 0) << "glyph " << code << " touches its right neighbour";
        }
        EXPECT_GT(ink, 0) << "glyph " << code << " is blank";
        EXPECT_TRUE(seen.insert(g).second) << "glyph " << code << " repeats an earlier one";
    }
    for (int code = 24; code <= 27; ++code) {
        EXPECT_TRUE(seen.insert(glyphFor(static_cast<unsigned char>(code))).second) << "arrow " << code;
    }
    // By now seen holds the 94 printable glyphs and the 4 arrows, and the box must equal none of
    // them.
    EXPECT_EQ(seen.count(glyphFor(200)), 0u) << "the box for unknown codes looks like a character";
}

}  // namespace
