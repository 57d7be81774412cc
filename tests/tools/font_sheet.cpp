// Draws the 8x8 font large, for a person to read: every glyph of the font
// blown up with its code under it, then sample lines drawn as the program
// draws text (at its own size and doubled, as a window shows it).
//
//   font_sheet OUT.png
#include <cstdio>
#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/png_writer.h"
#include "platform/screen.h"

namespace {

constexpr int Scale = 5;                  // screen pixels a font pixel
constexpr int CellWidth = 8 * Scale + 8;  // a glyph and the gap after it
constexpr int CellHeight = 8 * Scale + 14;
constexpr int Columns = 16;
constexpr int Margin = 8;

// The codes the font draws, in rows of 16 as the sheet shows them.
std::vector<char32_t> fontCodes() {
    std::vector<char32_t> codes = {24, 25, 26, 27};
    codes.resize(Columns, 0);
    for (char32_t code = 32; code <= 126; ++code) {
        codes.push_back(code);
    }
    codes.push_back(0);
    for (char32_t code = 0xA0; code <= 0xFF; ++code) {
        codes.push_back(code);
    }
    return codes;
}

std::string hexCode(char32_t code) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(code));
    return text;
}

// A glyph blown up: each font pixel a square, a pixel's width of the
// background left between squares so that single pixels can be counted.
void drawLargeGlyph(Canvas& canvas, int left, int top, const Glyph& glyph) {
    setFillColour(canvas, 8);
    fillBar(canvas, left - 1, top - 1, left + 8 * Scale - 1, top + 8 * Scale - 1);
    setFillColour(canvas, 0);
    fillBar(canvas, left, top, left + 8 * Scale - 2, top + 8 * Scale - 2);
    setFillColour(canvas, 15);
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            if ((glyph[static_cast<std::size_t>(row)] & (0x80U >> column)) != 0) {
                const int x = left + column * Scale;
                const int y = top + row * Scale;
                fillBar(canvas, x, y, x + Scale - 2, y + Scale - 2);
            }
        }
    }
}

// A text drawn at the font's size, then copied three times as large below
// it, as a window three times the screen's size shows it.
constexpr int SampleScale = 3;
constexpr int SampleHeight = 12 + 8 * SampleScale + 10;

int drawSample(Canvas& canvas, int top, const std::string& text) {
    setColour(canvas, 15);
    drawText(canvas, Margin, top, text);
    const int width = textWidth(text);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < width; ++x) {
            setFillColour(canvas, getPixel(canvas, Margin + x, top + y));
            const int left = Margin + SampleScale * x;
            const int upper = top + 12 + SampleScale * y;
            fillBar(canvas, left, upper, left + SampleScale - 1, upper + SampleScale - 1);
        }
    }
    return top + SampleHeight;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: font_sheet OUT.png\n");
        return 2;
    }
    const std::vector<char32_t> codes = fontCodes();
    const int rows = static_cast<int>((codes.size() + Columns - 1) / Columns);
    const std::vector<std::string> samples = {
        "Temp\xC3\xA9rature Gr\xC3\xB6\xC3\x9F" "e \xC2\xB5s \xC2\xB0" "C",
        "TEMP\xC3\x89RATURE GR\xC3\x96\xC3\x9F" "E \xC3\x85R \xC3\x98L",
        "\xC3\x80\xC3\x81\xC3\x82\xC3\x83\xC3\x84\xC3\x85\xC3\x86\xC3\x87\xC3\x88\xC3\x89\xC3\x8A\xC3\x8B"
        "\xC3\x8C\xC3\x8D\xC3\x8E\xC3\x8F\xC3\x90\xC3\x91\xC3\x92\xC3\x93\xC3\x94\xC3\x95\xC3\x96\xC3\x97"
        "\xC3\x98\xC3\x99\xC3\x9A\xC3\x9B\xC3\x9C\xC3\x9D\xC3\x9E\xC3\x9F",
        "\xC3\xA0\xC3\xA1\xC3\xA2\xC3\xA3\xC3\xA4\xC3\xA5\xC3\xA6\xC3\xA7\xC3\xA8\xC3\xA9\xC3\xAA\xC3\xAB"
        "\xC3\xAC\xC3\xAD\xC3\xAE\xC3\xAF\xC3\xB0\xC3\xB1\xC3\xB2\xC3\xB3\xC3\xB4\xC3\xB5\xC3\xB6\xC3\xB7"
        "\xC3\xB8\xC3\xB9\xC3\xBA\xC3\xBB\xC3\xBC\xC3\xBD\xC3\xBE\xC3\xBF",
        "\xC3\xA9t\xC3\xA9 o\xC3\xB9 \xC3\xA2me na\xC3\xAF" "ve No\xC3\xAB" "l \xC3\x87" "a",
        "\xC2\xBF" "Qu\xC3\xA9? \xC2\xA1" "Ni\xC3\xB1o! S\xC3\xA3o cora\xC3\xA7\xC3\xB5" "es",
        "\xC3\x84rger \xC3\x96l \xC3\x9C" "ber Stra\xC3\x9F" "e \xC3\x86" "ble",
        "25\xC2\xB0" "C \xC2\xB1" "0,5 \xC2\xB5m \xC2\xA3" "5 \xC2\xA5" "9 \xC2\xA2" "1 \xC2\xA7" "3 \xC2\xB6",
        "\xC2\xA9 \xC2\xAE \xC2\xAB" "x\xC2\xBB 2\xC3\x97" "3 6\xC3\xB7" "2 x\xC2\xB2 y\xC2\xB3 \xC2\xBD \xC2\xBC \xC2\xBE",
        "S\xC3\x83O CORA\xC3\x87\xC3\x95" "ES M\xC3\x85L \xC3\xA5 \xC3\xA2 \xC3\x82",
        "Not in the font: \xE2\x82\xAC \xE2\x86\x92 \xCE\xB1, bad: \xE9\xFF\x80",
    };
    const int height = Margin + rows * CellHeight + static_cast<int>(samples.size()) * SampleHeight + Margin;
    Canvas canvas;
    resetCanvas(canvas, Margin * 2 + Columns * CellWidth, height);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (codes[i] == 0) {
            continue;
        }
        const int left = Margin + static_cast<int>(i % Columns) * CellWidth;
        const int top = Margin + static_cast<int>(i / Columns) * CellHeight;
        drawLargeGlyph(canvas, left, top, glyphFor(codes[i]));
        setColour(canvas, 7);
        drawText(canvas, left + 12, top + 8 * Scale + 3, hexCode(codes[i]));
    }
    int top = Margin + rows * CellHeight;
    for (const std::string& sample : samples) {
        top = drawSample(canvas, top, sample);
    }
    std::string error;
    if (!writeScreenPng(canvas.screen, argv[1], error)) {
        std::fprintf(stderr, "font_sheet: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
