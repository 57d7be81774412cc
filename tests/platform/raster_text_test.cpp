// Text placement, clipping and the glyphs reaching the screen.
#include <gtest/gtest.h>

#include <string>

#include "platform/screen.h"
#include "tests/platform/raster_support.h"

namespace {

using rastertest::canvas;

using rastertest::blankScreen;
using rastertest::Box;
using rastertest::inkBox;
using rastertest::screenMatches;

TEST(RasterText, GlyphsAreDrawnUprightWithTheBackgroundKept) {
    blankScreen(24, 10);
    setFillColour(canvas, 1);
    fillBar(canvas, 0, 0, 23, 9);
    setColour(canvas, 14);
    // An asymmetric letter, the right arrow and an unknown code (the hollow box).
    drawText(canvas, 1, 1, std::string("R\x1a") + static_cast<char>(200));
    EXPECT_TRUE(screenMatches({
        "111111111111111111111111",
        "11EEEE111111111111111111",
        "11E111E111111E1111EEEEE1",
        "11E111E1111111E111E111E1",
        "11EEEE111EEEEEEE11E111E1",
        "11E1E111111111E111E111E1",
        "11E11E1111111E1111E111E1",
        "11E111E11111111111EEEEE1",
        "111111111111111111111111",
        "111111111111111111111111",
    }));
}

TEST(RasterText, EveryCodeOutsideTheFontIsTheHollowBox) {
    for (const int code : {0, 1, 23, 28, 31, 127, 128, 200, 255}) {
        blankScreen(8, 8);
        drawText(canvas, 0, 0, std::string(1, static_cast<char>(code)));
        EXPECT_TRUE(screenMatches({
            "........",
            ".FFFFF..",
            ".F...F..",
            ".F...F..",
            ".F...F..",
            ".F...F..",
            ".FFFFF..",
            "........",
        })) << "code " << code;
    }
}

TEST(RasterText, JustificationPlacesTheTextAroundThePoint) {
    struct Case {
        HorizontalJustify horizontal;
        VerticalJustify vertical;
        int left;  // where the 16x8 cell of "Hg" lands for the point (30, 20)
        int top;
    };
    const Case cases[] = {
        {HorizontalJustify::Left, VerticalJustify::Top, 30, 20},
        {HorizontalJustify::Left, VerticalJustify::Centre, 30, 16},
        {HorizontalJustify::Left, VerticalJustify::Bottom, 30, 13},
        {HorizontalJustify::Centre, VerticalJustify::Top, 22, 20},
        {HorizontalJustify::Centre, VerticalJustify::Centre, 22, 16},
        {HorizontalJustify::Centre, VerticalJustify::Bottom, 22, 13},
        {HorizontalJustify::Right, VerticalJustify::Top, 15, 20},
        {HorizontalJustify::Right, VerticalJustify::Centre, 15, 16},
        {HorizontalJustify::Right, VerticalJustify::Bottom, 15, 13},
    };
    // The ink of "Hg" within its cell: 'H' from column 1, 'g' down to the last row.
    blankScreen(64, 40);
    drawText(canvas, 0, 0, "Hg");
    const Box ink = inkBox();
    ASSERT_EQ(ink, (Box{1, 0, 13, 7}));
    for (const Case& c : cases) {
        blankScreen(64, 40);
        setViewport(canvas, 2, 3, 63, 39, Clipping::On);
        setTextJustify(canvas, c.horizontal, c.vertical);
        drawText(canvas, 28, 17, "Hg");
        EXPECT_EQ(inkBox(), (Box{c.left + ink.left, c.top + ink.top, c.left + ink.right, c.top + ink.bottom}))
            << static_cast<int>(c.horizontal) << "," << static_cast<int>(c.vertical);
    }
}

TEST(RasterText, TextIsClippedToTheViewport) {
    blankScreen(24, 12);
    setViewport(canvas, 4, 2, 15, 6, Clipping::On);
    // The screen cells of "EEE" start at (-1, -1): only rows 3..7 of its glyphs
    // show, and just the bottom bar's end of the first one.
    drawText(canvas, -5, -3, "EEE");
    drawText(canvas, 2147483600, 0, "E");
    drawText(canvas, -2147483647, 0, std::string(100, 'E'));
    setTextJustify(canvas, HorizontalJustify::Right, VerticalJustify::Bottom);
    drawText(canvas, -2147483647, -2147483647, "E");
    setViewport(canvas, 0, 0, 23, 11, Clipping::On);
    EXPECT_TRUE(screenMatches({
        "........................",
        "........................",
        "........FFFF............",
        "........F...............",
        "........F...............",
        "....F...FFFFF...........",
        "........................",
        "........................",
    }));
    EXPECT_EQ(textWidth("Hello"), 40);
    EXPECT_EQ(textWidth(""), 0);
}

}  // namespace
