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
    // An asymmetric letter, the right arrow and a byte that is no UTF-8 ("?").
    drawText(canvas, 1, 1, std::string("R\x1a") + static_cast<char>(200));
    EXPECT_TRUE(screenMatches({
        "111111111111111111111111",
        "11EEEE1111111111111EEE11",
        "11E111E111111E1111E111E1",
        "11E111E1111111E1111111E1",
        "11EEEE111EEEEEEE11111E11",
        "11E1E111111111E11111E111",
        "11E11E1111111E1111111111",
        "11E111E1111111111111E111",
        "111111111111111111111111",
        "111111111111111111111111",
    }));
}

// The screen after drawing text at (0, 0), as art.
rastertest::Art drawnAlone(const std::string& text) {
    blankScreen(8 * 12, 8);
    drawText(canvas, 0, 0, text);
    return rastertest::wholeScreenArt();
}

// Each character the font lacks is one "?", and so is each byte that begins
// no UTF-8 character: the text takes a cell for each.
TEST(RasterText, WhatTheFontLacksIsAQuestionMarkACharacterEach) {
    struct Case {
        std::string text;
        int marks;
    };
    const Case cases[] = {
        {std::string(1, '\0'), 1},
        {"\x01\x17\x1c\x1f\x7f", 5},      // control codes beside the arrows
        {"\xc2\x80\xc2\x9f", 2},           // C1 control characters
        {"\xe2\x82\xac", 1},                // the euro sign, U+20AC
        {"\xf0\x9f\x98\x80", 1},           // an emoji, U+1F600
        {"\xe9\xff", 2},                     // Latin-1 bytes, no UTF-8
        {"\x80\xbf", 2},                     // continuation bytes alone
        {"\xc3", 1},                          // a character cut at the end
        {"\xe2\x82", 2},                     // cut after its second byte
        {"\xc0\xaf", 2},                     // an overlong "/"
        {"\xed\xa0\x80", 3},                // a surrogate
        {"\xf4\x90\x80\x80", 4},           // above U+10FFFF
    };
    for (const Case& c : cases) {
        EXPECT_EQ(drawnAlone(c.text), drawnAlone(std::string(static_cast<std::size_t>(c.marks), '?')))
            << testing::PrintToString(c.text);
        EXPECT_EQ(textWidth(c.text), 8 * c.marks) << testing::PrintToString(c.text);
    }
    // A cut character does not swallow the letter after it.
    EXPECT_EQ(drawnAlone("\xc3" "A\xe2\x82" "B"), drawnAlone("?A??B"));
}

// A letter of several bytes takes one cell: the text after it is where it
// would be after an ASCII letter, and a centred or right-aligned text is
// placed by its characters.
TEST(RasterText, EachCharacterTakesOneCellWhateverItsBytes) {
    const std::string word = "Temp\xc3\xa9rature";  // 11 characters in 12 bytes
    EXPECT_EQ(textWidth(word), 88);
    blankScreen(8 * 12, 8);
    drawText(canvas, 0, 0, "Temp");
    drawText(canvas, 32, 0, "\xc3\xa9");
    drawText(canvas, 40, 0, "rature");
    EXPECT_EQ(drawnAlone(word), rastertest::wholeScreenArt());
    EXPECT_NE(drawnAlone("\xc3\xa9"), drawnAlone("?"));
    EXPECT_NE(drawnAlone("\xc3\xa9"), drawnAlone("e"));
    for (const auto& [justify, left] : {std::pair{HorizontalJustify::Centre, 100 - 44},
                                        std::pair{HorizontalJustify::Right, 100 - 87}}) {
        blankScreen(200, 8);
        setTextJustify(canvas, justify, VerticalJustify::Top);
        drawText(canvas, 100, 0, word);
        const rastertest::Art placed = rastertest::wholeScreenArt();
        blankScreen(200, 8);
        drawText(canvas, left, 0, word);
        EXPECT_EQ(placed, rastertest::wholeScreenArt()) << static_cast<int>(justify);
    }
    // Cut off on the left, the letters still stand in their own cells.
    blankScreen(8 * 12, 8);
    drawText(canvas, -16, 0, "\xc3\xa9\xc3\xa9" "E\xc3\x9f");
    drawText(canvas, -2147483647, 0, std::string(200, '\xc3') + "\xa9");
    const rastertest::Art cut = rastertest::wholeScreenArt();
    EXPECT_EQ(cut, drawnAlone("E\xc3\x9f"));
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
